// The travel and layout features installed in the program: a scene row, the T and H keys, the
// Look list, and the music chip where no audio output exists.
#include "host/features.h"
#include "data/catalogue.h"
#include "app/calm_store.h"
#include "app/main_window.h"
#include "app/section.h"
#include "panels/places/location.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "panels/layout/music.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace caelora;

namespace {
struct AppFixture {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    AppFixture() {
        installFeatures(app, programFeatures());
        app.start();
        app.window().show();
    }
    template <class T>
    T* named(const char* id) {
        T* w = app.window().findChild<T*>(id);
        EXPECT_NE(w, nullptr) << "no widget " << id;
        return w;
    }
};
} // namespace

TEST(TravelInProgram, SceneRowKeysAndLookList) {
    AppFixture f;
    ViewModel& vm = f.app.vm();
    vm.setReduceMotion(true);
    QTest::mouseClick(f.app.panel().section("jumpsec")->header(), Qt::LeftButton);  // its rows are built as it opens
    QWidget* row = f.named<QWidget>("row_2");  // Crux over Jerusalem
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    EXPECT_EQ(vm.places[vm.placeIndex].label, "Jerusalem");
    EXPECT_TRUE(f.named<QWidget>("scard")->isVisible());
    EXPECT_FALSE(f.named<QLabel>("scnote")->text().isEmpty());

    QWidget* sky = f.named<QWidget>("c");
    sky->setFocus();
    QTest::keyClick(sky, Qt::Key_T);
    EXPECT_GT(vm.wide().uiScale, 1.0);
    EXPECT_EQ(f.app.store().get("tv"), "1");
    QTest::keyClick(sky, Qt::Key_T);
    EXPECT_DOUBLE_EQ(vm.wide().uiScale, 1.0);

    QTest::keyClick(sky, Qt::Key_H);
    EXPECT_TRUE(f.app.window().panel()->isHidden());
    QTest::keyClick(sky, Qt::Key_H);
    EXPECT_FALSE(f.app.window().panel()->isHidden());

    auto* face = f.named<QComboBox>("face");
    face->setCurrentIndex(3);  // East, after "turn to…"
    emit face->activated(3);
    EXPECT_DOUBLE_EQ(vm.state().az, 90);
    EXPECT_EQ(face->currentIndex(), 0);
}

// The keyboard comes back to the sky after typing and after a choice from a list, so the
// transport keys (Space, the arrows) drive time again and never re-open what was chosen.
TEST(TravelInProgram, KeyboardReturnsToTheSkyAfterAChoice) {
    AppFixture f;
    QApplication::setActiveWindow(&f.app.window());
    ViewModel& vm = f.app.vm();
    vm.setReduceMotion(true);  // jumps land at once
    QWidget* sky = f.named<QWidget>("c");
    EXPECT_EQ(QApplication::focusWidget(), sky) << "the sky starts with the keyboard";

    auto* search = f.named<QLineEdit>("psearch");
    search->setFocus();
    QTest::keyClicks(search, "London");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(vm.state().zone, "Europe/London");
    EXPECT_EQ(QApplication::focusWidget(), sky);
    const double jd = vm.state().jdUT;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_NEAR((vm.state().jdUT - jd) * 24, 1.0 / 6, 1e-6);

    f.app.panel().section("jumpsec")->setOpen(true);
    QApplication::processEvents();  // lay the opened section out
    QWidget* row = f.named<QWidget>("row_2");  // Crux over Jerusalem
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(vm.places[vm.placeIndex].label, "Jerusalem");
    EXPECT_EQ(QApplication::focusWidget(), sky);
    vm.choosePlace(*vm.places.find("Tokyo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(vm.state().playing) << "Space plays instead of opening the scene again";
    EXPECT_EQ(vm.places[vm.placeIndex].label, "Tokyo");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(vm.state().playing);

    auto* place = f.named<QComboBox>("place");
    place->setFocus();
    place->setCurrentIndex(*vm.places.find("Rome"));
    emit place->activated(place->currentIndex());
    EXPECT_EQ(QApplication::focusWidget(), sky);

    search->setFocus();
    QTest::mouseClick(sky, Qt::LeftButton, {}, QPoint(sky->width() / 2, sky->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), sky) << "a click on the sky takes the keyboard";
}

// The location note speaks of the place shown: it stays while the place does and goes when
// another place is chosen.
TEST(TravelInProgram, LocationNoteGoesWhenThePlaceChanges) {
    AppFixture f;
    ViewModel& vm = f.app.vm();
    auto* locnote = f.named<QLabel>("locnote");
    locnote->setText(applyLocationFailure(vm, LocationFailure::timeout));  // as a failed request leaves it
    ASSERT_FALSE(locnote->text().isEmpty());  // worded for the calm first visit or the full page
    vm.step(1);  // time moves; the place stays
    EXPECT_FALSE(locnote->text().isEmpty());
    vm.choosePlace(*vm.places.find("Rome"));
    EXPECT_TRUE(locnote->text().isEmpty()) << locnote->text().toStdString();

    locnote->setText(applyLocationFailure(vm, LocationFailure::unavailable));
    vm.setLatLon(10, 20);
    EXPECT_TRUE(locnote->text().isEmpty()) << "typed coordinates are another place too";
}

TEST(TravelInProgram, MusicIsOffAtStartAndDisabledWithoutAnOutput) {
    AppFixture f;
    EXPECT_GT(QFile(":/travel/music.mp3").size(), 1'000'000) << "the track is compiled in";
    auto* chip = f.named<QCheckBox>("L_music");
    EXPECT_FALSE(chip->isChecked());
    // The machine's own outputs do not matter: the music is told there is none.
    auto* music = f.app.services().find<Music>();
    ASSERT_NE(music, nullptr);
    music->hasAudioOutput = [] { return false; };
    chip->click();  // its section is closed at start
    EXPECT_FALSE(chip->isChecked());
    EXPECT_FALSE(chip->isEnabled());
    EXPECT_EQ(chip->toolTip(), "The music could not be played on this computer.");
}

TEST(TravelInProgram, SavePictureHandsThePngToSaveDownload) {
    AppFixture f;
    QByteArray body;
    std::string name;
    f.app.hostCommand = [&](const std::string& command, const QByteArray& b,
                            const std::map<std::string, std::string>& headers, std::string& result) {
        EXPECT_EQ(command, "save_download");
        body = b;
        name = headers.at("x-name");
        result = "/downloads/" + name;
        return true;
    };
    f.named<QPushButton>("savepic")->click();  // below the fold of the scrolling panel
    // The Save As dialog opens on the Downloads folder with the picture's own name; taken as
    // offered, the picture goes through the host.
    auto* dlg = f.named<QFileDialog>("savedlg");
    ASSERT_NE(dlg, nullptr);
    const QString offered = dlg->selectedFiles().value(0);
    EXPECT_EQ(QFileInfo(offered).absolutePath(),
              QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(offered).fileName().startsWith("caelora-sky-")) << offered.toStdString();
    static_cast<QDialog*>(dlg)->accept();  // as the Save button does
    EXPECT_EQ(name, QFileInfo(offered).fileName().toStdString());
    const QImage png = QImage::fromData(body, "png");
    EXPECT_FALSE(png.isNull());
    EXPECT_FALSE(png.text("Date").isEmpty());
    EXPECT_EQ(f.named<QLabel>("savenote")->text().toStdString(), "Saved the picture to /downloads/" + name);
}

// A settings file cut short: the program keeps what it holds, sets the file aside and says
// where in the panel.
TEST(TravelInProgram, ADamagedSettingsFileIsSetAsideAndSaid) {
    QTemporaryDir dir;
    {
        QFile f(QDir(dir.path()).filePath("velmora.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"velmora.saved":"[{\"name\":\"Giza\",\"lat\":29.98,\"lon\":31.13,\"jd\":2451545}]","velmora.tv":"1")");
    }
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    installFeatures(app, programFeatures());
    app.start();
    app.window().show();
    auto* note = app.window().findChild<QLabel*>("storenote");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().contains("velmora.json.unreadable-")) << note->text().toStdString();
    EXPECT_NE(app.window().findChild<QWidget*>("saved_0"), nullptr);
    EXPECT_EQ(app.store().get("tv"), "1");
    EXPECT_EQ(QDir(dir.path()).entryList({"velmora.json.unreadable-*"}).size(), 1);
}
