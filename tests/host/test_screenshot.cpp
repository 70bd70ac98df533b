// The whole program run headless: `caelora --screenshot` writes a PNG of the window.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace

TEST(Screenshot, WritesThePngOfTheWholeWindow) {
    QTemporaryDir dir;
    const QString png = dir.filePath("sky.png");
    const ProcessRun r = runCaelora({"--screenshot", png, "--size", "1000x700", "--settings", dir.filePath("settings"),
                              "--place", "Jerusalem", "--at", "2026-04-02T21:00", "--view", "dome", "--layer",
                              "grid=on"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(1000, 700));
}

TEST(Screenshot, BadArgumentExitsTwoAndNamesIt) {
    const ProcessRun r = runCaelora({"--screenshot", "x.png", "--fov", "wide"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("--fov")) << r.err.toStdString();
    const ProcessRun unknown = runCaelora({"--screenshot", "x.png", "--place", "Nowhere-at-all-zz"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("--place")) << unknown.err.toStdString();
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

TEST(Screenshot, UnwritableTargetIsAFailedRun) {
    QTemporaryDir dir;
    const ProcessRun r = runCaelora({"--screenshot", dir.filePath("no/such/folder/x.png"), "--settings", dir.path()});
    EXPECT_EQ(r.exitCode, 101);
    EXPECT_TRUE(r.err.contains("error while running Caelora: cannot write")) << r.err.toStdString();
}
