// The controls and the transport keys, driven with QTest events under the offscreen platform.
#include "skylib/calendar.h"
#include "app/controls.h"
#include "app/keys.h"
#include "app/side_panel.h"
#include "app/section.h"
#include "app/view_model.h"
#include "sky/moment_range.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace caelora;

namespace {

// Shell assembles a window in the app's arrangement: the side panel on the left, and a stage
// holding the transport bar on the right, with the KeyFilter on the window. Each test builds its
// own Shell, so no model or focus state carries from one test to the next.
struct Shell {
    // Members are destroyed in reverse order of declaration, so declaring vm first keeps it alive
    // while window tears down its children.
    ViewModel vm;      // outlives the window: a focused field reports its edit as it is destroyed
    QWidget window;
    // Non-owning: adding the panel to the window's layout reparents it to the window.
    SidePanel* panel;
    Controls* controls;
    KeyFilter* keys;

    Shell() {
        auto* lay = new QHBoxLayout(&window);
        panel = new SidePanel;
        lay->addWidget(panel);
        auto* stage = new QWidget;
        lay->addWidget(stage);
        vm.applyPlace(0);
        // With the place's −4 offset, 16 h UT reads as noon local, which is the 720 minutes the
        // time slider shows in SyncShowsTheLocalReading.
        vm.setJd(sky::jdFromCal(2026, 3, 14, 16));  // 12:00 in Orlando (-4)
        controls = new Controls(vm, *panel, stage);
        // The transport widget comes from Controls, so it can only be placed on the stage once
        // Controls exists.
        stage->setLayout(new QHBoxLayout);
        stage->layout()->addWidget(controls->transport());
        // The filter takes the finished Controls, so it is built last.
        keys = new KeyFilter(&window, vm, *controls);
        window.resize(1200, 800);
        window.show();
        // Under the offscreen platform, setFocus in the tests only makes a widget the focus widget
        // while its window is active. Both calls make sure of that.
        QApplication::setActiveWindow(&window);
        window.activateWindow();
    }

    template <class W>
    W* find(const char* id) {
        W* w = window.findChild<W*>(id);
        // A missing id is recorded as a non-fatal failure naming it, and null is still returned.
        if (!w) ADD_FAILURE() << "no widget named " << id;
        return w;
    }

    // A key as the user types it: to the focus widget, or to the window when none has it.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        // The cast lets callers pass either Qt::Key values or plain ints.
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    }
};

} // namespace

TEST(Controls, EveryControlCarriesItsId) {
    Shell s;
    for (const char* id : {"place", "lat", "lon", "tzmode", "tzwrap", "tz", "year", "era", "day", "month", "yslider",
                           "ylab", "proj", "viewnote", "night", "fov", "fovl", "lim", "liml", "transport", "back1d",
                           "back1h", "rplay", "play", "fwd1h", "fwd1d", "tslider", "tlabel", "speed", "ownframe"})
        EXPECT_TRUE(s.window.findChild<QWidget*>(id)) << id;
    for (const LayerInfo& L : LAYERS) {
        auto* chip = s.find<QCheckBox>(("L_" + std::string(L.key)).c_str());
        ASSERT_TRUE(chip);
        // L.flag is a pointer to a bool member of the layer set, so this reads that layer's
        // default from DEFAULT_LAYERS.
        EXPECT_EQ(chip->isChecked(), DEFAULT_LAYERS.*L.flag) << L.key;
    }
    EXPECT_EQ(s.find<QComboBox>("speed")->currentText(), "10 min / s");
    EXPECT_EQ(s.find<QComboBox>("proj")->count(), 2);  // Orbit, Ring and Wheel come with their views
    EXPECT_EQ(s.find<QPushButton>("play")->toolTip(), "Play / pause (Space)");
}

TEST(Controls, PanelSectionsInOrderOnlyTheMapOpen) {
    Shell s;
    QStringList ids;
    for (Section* sec : s.panel->sections()) {
        ids << sec->objectName();
        EXPECT_EQ(sec->isOpen(), sec->objectName() == "mapsec") << sec->objectName().toStdString();
    }
    EXPECT_EQ(ids, (QStringList{"mapsec", "timecodesec", "storysec", "timessec", "eclipsesec", "jumpsec", "placesec", "datesec",
                                "waysec", "showsec"}));
    // isVisible is false when any ancestor is hidden or closed. The next line uses isHidden, which
    // is true only when the widget itself was hidden, so the wheel rows count as hidden in their
    // own right and not just because their section is shut.
    EXPECT_FALSE(s.find<QLabel>("viewnote")->isVisible());
    EXPECT_TRUE(s.find<QWidget>("slot_wheelrows")->isHidden());
}

TEST(Controls, SyncShowsTheLocalReading) {
    Shell s;
    EXPECT_EQ(s.find<QLineEdit>("year")->text(), "2026");
    EXPECT_EQ(s.find<QComboBox>("era")->currentText(), "AD");
    EXPECT_EQ(s.find<QComboBox>("month")->currentText(), "Mar");
    EXPECT_EQ(s.find<QLineEdit>("day")->text(), "14");
    // Minutes since local midnight: 12 × 60 = 720.
    EXPECT_EQ(s.find<QSlider>("tslider")->value(), 720);
    EXPECT_EQ(s.find<QLabel>("tlabel")->text(), "12:00");
    EXPECT_EQ(s.find<QLabel>("ylab")->text(), "AD 2026");
    EXPECT_EQ(s.find<QLabel>("liml")->text(), "city");
    EXPECT_EQ(s.find<QLabel>("fovl")->text(), "100°");
}

TEST(Controls, TypedDayIsClampedToTheMonth) {
    Shell s;
    QLineEdit* day = s.find<QLineEdit>("day");
    // Index 1 is Feb, since index 2 reads "Mar" above. 2026 is not a leap year, so a typed 31 must
    // come back as 28.
    s.find<QComboBox>("month")->setCurrentIndex(1);
    day->setFocus();
    // Selecting first makes the typed text replace the current "14" rather than append to it.
    day->selectAll();
    QTest::keyClicks(day, "31");
    QTest::keyClick(day, Qt::Key_Return);
    EXPECT_EQ(s.vm.getLocal().M, 2);
    EXPECT_EQ(s.vm.getLocal().D, 28);
    EXPECT_EQ(day->text(), "28");
}

TEST(Controls, GarbageLatitudeReadsAsZeroWithANote) {
    Shell s;
    QLineEdit* lat = s.find<QLineEdit>("lat");
    lat->setFocus();
    lat->selectAll();
    QTest::keyClicks(lat, "north-ish");
    QTest::keyClick(lat, Qt::Key_Return);
    // The unreadable entry is taken as 0, and the place moves to the custom entry because the
    // coordinates no longer match a listed one.
    EXPECT_EQ(s.vm.state().lat, 0);
    EXPECT_EQ(s.vm.placeIndex, s.vm.places.customIndex());
    QLabel* note = s.find<QLabel>("latlonnote");
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().startsWith("Latitude must be a number"));
}

TEST(Controls, HoursFromUtcShowsHoursAndMinutesAndRefusesGarbage) {
    Shell s;
    QLineEdit* tz = s.find<QLineEdit>("tz");
    EXPECT_EQ(tz->text(), "\u22124:00");  // Orlando in March, summer time
    tz->setFocus();
    tz->selectAll();
    QTest::keyClicks(tz, "+5:30");
    QTest::keyClick(tz, Qt::Key_Return);
    // "+5:30" gives 5 + 30/60 = 5.5 hours, a fixed offset, so no named zone stays in effect.
    EXPECT_EQ(s.vm.state().tz, 5.5);
    EXPECT_FALSE(s.vm.state().zone);
    EXPECT_EQ(tz->text(), "+5:30");

    // The field still has focus from the first entry, so only the text is reselected.
    tz->selectAll();
    QTest::keyClicks(tz, "soon");
    QTest::keyClick(tz, Qt::Key_Return);
    EXPECT_EQ(s.vm.state().tz, 5.5);  // nothing lost
    EXPECT_EQ(tz->text(), "+5:30");
    QLabel* note = s.find<QLabel>("latlonnote");
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().startsWith("Hours from UTC must look like")) << note->text().toStdString();

    s.vm.setTzMode(TzMode::clock);
    s.vm.setPlaceKeepUT(51.51, -0.13, 0, std::string("Europe/London"), TzMode::clock);
    s.vm.setLocal(1850, 1, 1, 12);
    // The model was changed directly, so the fields are told to reread it.
    s.vm.syncControls(true);
    // At longitude −0.13°, local mean time is 0.13 × 240 s ≈ 31 s behind UT, which shows as −0:01
    // when rounded to the minute.
    EXPECT_EQ(tz->text(), "\u22120:01");  // Sun time before 1900 (31 s), to the minute
}

TEST(Controls, ChipsShowTheirAmpersandAndTransportSymbolsHaveTheirGlyphs) {
    Shell s;
    // In button text a single & marks a shortcut letter, so a literal ampersand is written as &&.
    EXPECT_EQ(s.find<QCheckBox>("L_scheme")->text(), "Signs && decans");  // drawn as "Signs & decans"
    for (const char* id : {"back1d", "back1h", "rplay", "play", "fwd1h", "fwd1d"}) {
        QPushButton* b = s.find<QPushButton>(id);
        // QRawFont::fromFont resolves the font actually used. All three labels are checked on each
        // button because play and rplay switch between them while running.
        const QRawFont raw = QRawFont::fromFont(b->font());
        for (const char* label : {PLAY_LABEL, REVERSE_LABEL, PAUSE_LABEL})
            for (QChar c : QString::fromUtf8(label) + b->text())
                EXPECT_TRUE(raw.supportsCharacter(c)) << id << ": " << raw.familyName().toStdString() << " lacks U+"
                                                      << std::hex << int(c.unicode());
    }
}

TEST(Controls, LayerChipSetsTheFlag) {
    Shell s;
    QCheckBox* grid = s.find<QCheckBox>("L_grid");
    // The click lands near the left edge, where the box is drawn, rather than on the label text.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(6, grid->height() / 2));
    EXPECT_TRUE(s.vm.layers().grid);
    s.vm.setLayers(DEFAULT_LAYERS);
    // Resetting the model's layers unticks the chip, so the chips follow the model and not only
    // the reverse.
    EXPECT_FALSE(grid->isChecked());
}

TEST(Controls, NightListOffersDarkBlueTrueBlackAndRed) {
    Shell s;
    auto* night = s.find<QComboBox>("night");
    ASSERT_EQ(night->count(), 3);
    EXPECT_EQ(night->itemText(2), "Red");
    struct Step {
        int row;
        bool black, red;
    };
    // Red is chosen a second time after Dark blue to show it sets both flags again. Row 0 clears
    // both.
    for (const Step& st : {Step{2, true, true}, Step{1, true, false}, Step{2, true, true}, Step{0, false, false}}) {
        night->setCurrentIndex(st.row);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it by hand.
        emit night->activated(st.row);
        EXPECT_EQ(s.vm.wide().trueBlack, st.black) << st.row;
        EXPECT_EQ(s.vm.wide().redNight, st.red) << st.row;
    }
    s.vm.setNightRed(true);  // a restore: the list follows
    EXPECT_EQ(night->currentIndex(), 2);
}

TEST(Keys, TransportKeysActWhereNoTextFieldHasFocus) {
    Shell s;
    // With the window focused, s.key delivers to a widget that does not block the transport keys.
    s.window.setFocus();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        double hours;
    };
    const Case steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1.0 / 6},  {Qt::Key_Left, Qt::NoModifier, -1.0 / 6},
        {Qt::Key_Right, Qt::ShiftModifier, 1},     {Qt::Key_Left, Qt::ShiftModifier, -1},
        {Qt::Key_PageUp, Qt::NoModifier, 24},      {Qt::Key_PageDown, Qt::NoModifier, -24},
    };
    for (const Case& c : steps) {
        const double jd = s.vm.state().jdUT;
        s.key(c.key, c.mods);
        // A jd near 2.46 million resolves to about 1e-8 hours, well inside the 1e-6 tolerance.
        // Right is a ten-minute step, Shift+Right one hour, and PageUp a day.
        EXPECT_NEAR((s.vm.state().jdUT - jd) * 24, c.hours, 1e-6) << c.key;
    }
    s.key(Qt::Key_Space);
    EXPECT_TRUE(s.vm.state().playing);
    EXPECT_EQ(s.find<QPushButton>("play")->text(), PAUSE_LABEL);
    s.key(Qt::Key_R);  // reverse while running forward: keeps running, backward
    EXPECT_TRUE(s.vm.state().playing);
    EXPECT_EQ(s.vm.state().dir, -1);
    EXPECT_EQ(s.find<QPushButton>("rplay")->text(), PAUSE_LABEL);
    EXPECT_EQ(s.find<QPushButton>("play")->text(), PLAY_LABEL);
    // A second R while running backward pauses.
    s.key(Qt::Key_R);
    EXPECT_FALSE(s.vm.state().playing);
    s.key(Qt::Key_R, Qt::ControlModifier);  // a chord is not ours
    EXPECT_FALSE(s.vm.state().playing);
}

TEST(Keys, TextFieldKeepsItsKeysButASliderDoesNot) {
    Shell s;
    QLineEdit* year = s.find<QLineEdit>("year");
    year->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), year);
    const double jd = s.vm.state().jdUT;
    // The year field blocks both keys, so neither the moment nor play changes.
    s.key(Qt::Key_PageUp);
    s.key(Qt::Key_Space);
    EXPECT_EQ(s.vm.state().jdUT, jd);
    EXPECT_FALSE(s.vm.state().playing);

    QSlider* fov = s.find<QSlider>("fov");
    fov->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), fov);
    // A slider does not block keys, so the filter takes Right for time before the slider sees it.
    s.key(Qt::Key_Right);
    EXPECT_NEAR((s.vm.state().jdUT - jd) * 24, 1.0 / 6, 1e-6);
    EXPECT_EQ(fov->value(), fieldStep(100));  // the slider itself did not move
}

TEST(Keys, BindingsTable) {
    EXPECT_EQ(keyCommand(Qt::Key_PageDown, Qt::NoModifier)->hours, -24);
    // A modifier outside the table gives no command.
    EXPECT_FALSE(keyCommand(Qt::Key_Right, Qt::AltModifier));
    EXPECT_FALSE(keyCommand(Qt::Key_A, Qt::NoModifier));
    QLineEdit edit;
    QSlider slider;
    QComboBox list, typed;
    typed.setEditable(true);
    EXPECT_TRUE(blocksKeys(&edit));
    // An editable combo box takes typed text, so it blocks keys like a line edit does.
    EXPECT_TRUE(blocksKeys(&typed));
    EXPECT_FALSE(blocksKeys(&list));  // a list leaves the transport keys to time
    EXPECT_FALSE(blocksKeys(&slider));
    EXPECT_FALSE(blocksKeys(nullptr));
}
