// The saved list as the program installs it, on a settings folder written by hand: 250 entries,
// four of which the list cannot show, and a birthday far down. Neither "Save this view" nor a
// headless picture with an older story record loses any of them.
#include "data/catalogue.h"
#include "host/features.h"
#include "app/main_window.h"
#include "app/sky_app.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace caelora;

namespace {

// 250 entries: 246 moments and 4 the list cannot show, the birthday on the 245th entry.
constexpr int kMoments = 246;
constexpr int kBirthday = 240;

// Four entries the list cannot show, each as it is stored.
const std::vector<std::string>& unreadable() {
    static const std::vector<std::string> v = {
        R"({"name":"far future","lat":31.78,"lon":35.22,"jd":1e12})",
        R"({"name":"north of the pole","lat":95,"lon":0,"jd":2451545})",
        R"({"name":"no moment","lat":1,"lon":2})",
        R"("a note, not a moment")",
    };
    return v;
}

// The stored list: moments m0 .. m245 with the four unreadable entries among them.
std::string storedList(bool birthday) {
    std::string out = "[";
    for (int i = 0; i < kMoments; ++i) {
        if (i > 0) out += ",";
        if (i % 60 == 30) out += unreadable()[static_cast<std::size_t>(i / 60)] + ",";
        QJsonObject o{{"name", QString("m%1").arg(i)}, {"place", "Jerusalem"}, {"when", "1 Jan AD 2000, 12:00"},
                      {"yr", "AD 2000"}, {"lat", 31.78}, {"lon", 35.22}, {"tz", 2}, {"tzmode", "clock"},
                      {"jd", 2451545.0 + i}, {"proj", "camera"}, {"az", 180}, {"alt", 45}, {"fov", 100}};
        if (birthday && i == kBirthday) o["role"] = "birth";
        out += QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    }
    return out + "]";
}

void writeSettings(const QString& dir, const std::string& saved, const char* story) {
    QJsonObject o{{"velmora.calm", "0"}, {"velmora.toured", "1"}, {"velmora.saved", QString::fromStdString(saved)}};
    if (story) o["velmora.story"] = story;
    QFile f(dir + "/velmora.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(o).toJson());
}

std::string savedInFile(const QString& dir) {
    QFile f(dir + "/velmora.json");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object()["velmora.saved"].toString().toStdString();
}

// Every moment m0 .. m245 is in the stored text with its own moment, the birthday still on the
// 245th, and every unreadable entry byte for byte.
void expectAllKept(const std::string& text) {
    const QJsonArray a = QJsonDocument::fromJson(QByteArray::fromStdString(text)).array();
    std::set<int> seen;
    for (const QJsonValue& v : a) {
        const QString name = v.toObject()["name"].toString();
        if (!name.startsWith('m') || name.size() > 4) continue;
        const int i = name.mid(1).toInt();
        EXPECT_DOUBLE_EQ(v.toObject()["jd"].toDouble(), 2451545.0 + i) << name.toStdString();
        EXPECT_EQ(v.toObject()["role"].toString() == "birth", i == kBirthday) << name.toStdString();
        seen.insert(i);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kMoments));
    for (const std::string& u : unreadable()) EXPECT_NE(text.find(u), std::string::npos) << u;
}

} // namespace

TEST(SavedInProgram, SaveThisViewKeepsEveryStoredEntry) {
    QTemporaryDir dir;
    writeSettings(dir.path(), storedList(true), nullptr);
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    installFeatures(app, programFeatures());
    app.start();
    app.window().resize(1440, 900);
    app.window().show();
    QApplication::setActiveWindow(&app.window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));

    auto* save = app.window().findChild<QPushButton*>("savebtn");
    auto* note = app.window().findChild<QLabel*>("savednote");
    ASSERT_TRUE(save && note);
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::qWait(50);

    const std::string text = savedInFile(dir.path());
    expectAllKept(text);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(text)).array().size(), kMoments + 4 + 1);
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().contains("247 saved moments, more than 200")) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains("4 saved moments are not shown")) << note->text().toStdString();
}

// The older story record's dates are carried into the list at start, also for a headless
// picture: the write that carries them keeps the rest.
TEST(SavedInProgram, AScreenshotCarryingTheStoryDatesOverKeepsEveryEntry) {
    QTemporaryDir dir;
    writeSettings(dir.path(), storedList(false), R"({"on":true,"birth":"1990-5-17","lat":40.71,"lon":-74.01})");
    QProcess p;
    p.start(CAELORA_EXE, {"--screenshot", dir.filePath("sky.png"), "--settings", dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const std::string text = savedInFile(dir.path());
    const QJsonArray a = QJsonDocument::fromJson(QByteArray::fromStdString(text)).array();
    EXPECT_EQ(a.size(), kMoments + 4 + 1);
    EXPECT_EQ(a[0].toObject()["role"].toString(), "birth");
    for (const std::string& u : unreadable()) EXPECT_NE(text.find(u), std::string::npos) << u;
    std::set<QString> names;
    for (const QJsonValue& v : a) names.insert(v.toObject()["name"].toString());
    for (int i = 0; i < kMoments; ++i) EXPECT_TRUE(names.count(QString("m%1").arg(i))) << i;
}
