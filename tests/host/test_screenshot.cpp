// The whole program run headless: `caelora --screenshot` writes a PNG of the window.
#include "app/file_commit.h"
#include "app/screenshot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace caelora;

namespace {

struct ProcessRun {
    int exitCode = -1;
    QByteArray err, out;
};

ProcessRun runCaelora(const QStringList& args) {
    QProcess p;
    p.start(CAELORA_EXE, args);
    ProcessRun r;
    if (!p.waitForFinished(60000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = p.readAllStandardError();
    r.out = p.readAllStandardOutput();
    return r;
}

// What a box of the picture holds: how much of it is dark sky, and how many points of light
// (a pixel at least as bright as its eight neighbours and well above the sky) it has.
struct SkyPatch {
    double darkShare = 0;
    int points = 0;
};

SkyPatch measure(const QImage& img, const QRect& box) {
    constexpr int kDark = 40, kPoint = 110;  // grey levels 0..255
    SkyPatch m;
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const int v = qGray(img.pixel(x, y));
            dark += v < kDark;
            if (v < kPoint) continue;
            bool peak = true;
            for (int dy = -1; dy <= 1 && peak; ++dy)
                for (int dx = -1; dx <= 1 && peak; ++dx)
                    if ((dx || dy) && qGray(img.pixel(x + dx, y + dy)) > v) peak = false;
            m.points += peak;
        }
    m.darkShare = double(dark) / (box.width() * box.height());
    return m;
}

} // namespace

// Jerusalem two hours after sunset, as a dome with only the stars and the grid: a dark sky
// strewn with points of light. The box lies inside the dome, right of the side panel.
TEST(Screenshot, WritesThePngOfTheWholeWindow) {
    QTemporaryDir dir;
    const QString png = dir.filePath("sky.png");
    const ProcessRun r = runCaelora({"--screenshot", png, "--size", "1000x700", "--settings", dir.filePath("settings"),
                              "--place", "Jerusalem", "--at", "2026-04-02T21:00", "--view", "dome", "--layer",
                              "grid=on", "names=off", "modern=off", "scheme=off", "bodies=off"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    ASSERT_EQ(img.size(), QSize(1000, 700));
    const SkyPatch sky = measure(img, QRect(460, 160, 340, 340));
    EXPECT_GT(sky.darkShare, 0.95) << "a night sky is dark";
    EXPECT_GT(sky.points, 100) << "stars";
    std::printf("dark share %.3f, %d points of light\n", sky.darkShare, sky.points);
}

TEST(Screenshot, BadArgumentExitsTwoAndNamesIt) {
    const ProcessRun r = runCaelora({"--screenshot", "x.png", "--fov", "wide"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("--fov")) << r.err.toStdString();
    const ProcessRun unknown = runCaelora({"--screenshot", "x.png", "--place", "Nowhere-at-all-zz"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("--place")) << unknown.err.toStdString();
    // No 30 February becoming 1 March, no "nan" finding Nanjing.
    const ProcessRun day = runCaelora({"--screenshot", "x.png", "--at", "2024-02-30T12:00"});
    EXPECT_EQ(day.exitCode, 2);
    EXPECT_TRUE(day.err.contains("--at: no such day")) << day.err.toStdString();
    const ProcessRun nan = runCaelora({"--screenshot", "x.png", "--place", "nan,nan"});
    EXPECT_EQ(nan.exitCode, 2);
    EXPECT_TRUE(nan.err.contains("--place: latitude must be a number")) << nan.err.toStdString();
    EXPECT_FALSE(QFile::exists("x.png"));
}

// Qt takes its own arguments before ours are read: a style or platform choice does not stop
// the program, and a bad argument of ours still names itself.
TEST(Screenshot, QtsOwnArgumentsAreLeftToQt) {
    QTemporaryDir dir;
    const QString png = dir.filePath("sky.png");
    const ProcessRun r = runCaelora({"-style", "fusion", "--screenshot", png, "-platform", "offscreen", "--settings",
                                     dir.filePath("settings")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QImage(png).isNull());

    const ProcessRun bad = runCaelora({"-platform", "offscreen", "-style", "fusion", "--bogus"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("--bogus: unknown argument")) << bad.err.toStdString();
    EXPECT_FALSE(bad.err.contains("-platform")) << bad.err.toStdString();
}

TEST(Screenshot, HelpExitsZero) {
    const ProcessRun r = runCaelora({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("--screenshot"));
}

// A target that cannot be written is a failed run that says why in the system's words.
TEST(Screenshot, UnwritableTargetIsAFailedRunWithTheRealReason) {
    QTemporaryDir dir;
    const ProcessRun r = runCaelora({"--screenshot", dir.filePath("no/such/folder/x.png"), "--settings", dir.path()});
    EXPECT_EQ(r.exitCode, 101);
    EXPECT_TRUE(r.err.contains("error while running Caelora: cannot write")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("No such file or directory")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Unknown error")) << r.err.toStdString();
}

// An existing picture is replaced whole through a temporary file beside it, none left over.
TEST(Screenshot, ReplacesAnExistingPictureWhole) {
    QTemporaryDir dir;
    const QString png = dir.filePath("sky.png");
    {
        QFile old(png);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old picture");
    }
    const ProcessRun r = runCaelora({"--screenshot", png, "--size", "900x600", "--settings", dir.filePath("s")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QImage(png).size(), QSize(900, 600));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sky.png"});
}

// A disk that fills up part-way keeps the old picture as it was, and the error says what failed.
TEST(Screenshot, AFailedWriteKeepsTheOldPicture) {
    class FullDisk : public FileWriteOps {
    public:
        qint64 write(QFileDevice& f, const char* data, qint64 size) override {
            if (calls_++ == 0) return FileWriteOps::write(f, data, std::max<qint64>(1, size / 2));
            return -1;
        }

    private:
        int calls_ = 0;
    } full;
    QTemporaryDir dir;
    const QString png = dir.filePath("sky.png");
    {
        QFile old(png);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old picture");
    }
    QImage img(320, 200, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    const auto err = writeScreenshot(img, png, full);
    ASSERT_TRUE(err);
    EXPECT_TRUE(err->startsWith("cannot write " + png + ": write")) << err->toStdString();
    QFile old(png);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the old picture");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sky.png"});
    EXPECT_FALSE(writeScreenshot(img, png, diskWriteOps()));
    EXPECT_EQ(QImage(png).size(), QSize(320, 200));
}

TEST(Screenshot, ListIdsPrintsTheWindowsControls) {
    QTemporaryDir dir;
    const ProcessRun r = runCaelora({"--list-ids", "--settings", dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList ids = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    for (const char* id : {"c", "panel", "timessec", "jumpsec", "tslider", "psearch", "resetprefs", "here"})
        EXPECT_TRUE(ids.contains(id)) << id;
}

TEST(Screenshot, OpensSectionsAndRefusesViewsNotOffered) {
    QTemporaryDir dir;
    const QString png = dir.filePath("open.png");
    const ProcessRun ok = runCaelora({"--screenshot", png, "--settings", dir.path(), "--open", "placesec", "--open",
                                      "datesec"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    const ProcessRun unknown = runCaelora({"--screenshot", png, "--settings", dir.path(), "--open", "nosuchsec"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("--open")) << unknown.err.toStdString();
}

// The picture says where and when in its text chunks; --caption also writes it in a corner of
// the sky, and nowhere else.
TEST(Screenshot, TextChunksAlwaysAndTheCaptionOnRequest) {
    QTemporaryDir dir;
    const QStringList common = {"--size", "1000x700", "--settings", dir.filePath("settings"), "--place", "Jerusalem",
                                "--at", "2024-03-25T21:00", "--view", "dome"};
    {
        // A returning user's full page, with its transport bar (a first visit starts calm, without it).
        QDir().mkpath(dir.filePath("settings"));
        QFile store(dir.filePath("settings/velmora.json"));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(R"({"velmora.calm":"0"})");
    }
    const QString plain = dir.filePath("plain.png"), captioned = dir.filePath("caption.png");
    ASSERT_EQ(runCaelora(QStringList{"--screenshot", plain} + common).exitCode, 0);
    const ProcessRun r = runCaelora(QStringList{"--screenshot", captioned, "--caption"} + common);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage a(plain), b(captioned);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    struct Text {
        const char* key;
        const char* value;
    };
    const Text texts[] = {
        {"Place", "Jerusalem"},
        {"Latitude", "31.78"},
        {"Longitude", "35.21"},
        {"Date", "25 March 2024 AD (Gregorian calendar)"},
        {"Local time", "21:00 (Asia/Jerusalem, UTC+2)"},  // summer time begins on 29 March
        {"UT", "25 March 2024 AD, 19:00 UT"},
        {"View", "dome (whole sky)"},
    };
    for (const QImage* img : {&a, &b})
        for (const Text& t : texts) EXPECT_EQ(img->text(t.key), t.value) << t.key;
    EXPECT_TRUE(a.text("Software").startsWith("Caelora v")) << a.text("Software").toStdString();
    EXPECT_TRUE(a.text("Description").contains("Jerusalem · 31.78° N, 35.21° E"));

    // Only the corner of the sky view differs: the caption lies inside it, above the transport bar.
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_GT(changed.left(), a.width() / 2) << "right half";
    EXPECT_GT(changed.top(), a.height() / 2) << "lower half";
    EXPECT_LT(changed.bottom(), a.height() - 30) << "above the transport bar";
}
