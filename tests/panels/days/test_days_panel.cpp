// The days feature in the program: the date block in the sky and in a diagram view, the
// Numbered Days controls and their stored keys, the single time code and the Copy button,
// the dials, and My Days saved from its editors and from the view.
#include "panels/days/days_install.h"
#include "panels/days/days_panel.h"
#include "panels/days/hud_lines.h"
#include "panels/days/my_days.h"
#include "panels/saved/saved_view.h"
#include "panels/skies/skies_panel.h"

#include "app/calm_store.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "skylib/calendar.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace caelora;

namespace {

// Loaded once on first call and shared by every fixture in the file.
const Catalogue& cat() {
    static const Catalogue c = loadEmbeddedCatalogue();
    return c;
}

// Builds a program on a fresh temporary settings folder with only the skies and days features
// installed, so each test starts from empty storage unless keys are passed in.
struct AppFixture {
    QTemporaryDir dir;
    std::unique_ptr<SkyApp> app;
    // `stored`: keys written to the settings folder before the program starts.
    explicit AppFixture(const std::map<std::string, std::string>& stored = {}) {
        {
            // This store goes out of scope at the end of the block, before the program is built on
            // the same folder.
            CalmStore pre(dir.path());
            for (const auto& [k, v] : stored) pre.set(k, v);
        }
        app = std::make_unique<SkyApp>(cat(), AppOptions{dir.path(), true});
        installFeatures(*app, {{"skies", installTravel, connectTravel},
                               {"days", installDays, connectDays}});
        app->start();
        app->window().show();
    }
    template <class T>
    T* named(const char* id) {
        // Looks a widget up by object name; a miss is recorded as a test failure and null is
        // returned.
        T* w = app->window().findChild<T*>(id);
        EXPECT_NE(w, nullptr) << "no widget " << id;
        return w;
    }
    DaysPanel& days() { return *app->services().find<DaysPanel>(); }
    MyDays& my() { return *app->services().find<MyDays>(); }
    ViewModel& vm() { return app->vm(); }
    // Jerusalem, in Sun time, at a UT moment.
    void at(double jdUT) {
        // Sun-time mode with no zone, so the clock reads local mean solar time at 35.23° E.
        vm().setPlaceKeepUT(31.78, 35.23, 2, std::nullopt, TzMode::lmt);
        vm().setJd(jdUT);
    }
    void open(const char* section) { app->panel().section(section)->setOpen(true); }
};

// Tolerates null so a missing label fails the comparison instead of being dereferenced.
QString text(QLabel* l) { return l ? l->text() : QString(); }

} // namespace

TEST(DaysHud, TheDateBlockInTheSkyAndInADiagramView) {
    AppFixture f;
    f.vm().setPlaceKeepUT(31.78, 35.23, 3, std::string("Asia/Jerusalem"), TzMode::clock);
    // 12:00 UT in a UT+3 clock zone reads 15:00 on the date block.
    f.vm().setJd(sky::jdFromCal(2024, 6, 1, 12));
    renderWindow(*f.app);
    auto* hud = f.named<QLabel>("hud");
    EXPECT_TRUE(text(hud).contains("1 Jun AD 2024, 15:00")) << text(hud).toStdString();
    EXPECT_TRUE(text(hud).contains("UT+3:00 · Gregorian calendar"));
    EXPECT_TRUE(text(hud).contains("31.78°, 35.23° · Sun ")) << text(hud).toStdString();

    // A diagram view's pass rewrites it too (its picture may be empty).
    f.vm().setProj(Proj::orbit, true, 0);
    f.vm().setJd(sky::jdFromCal(2024, 6, 2, 12));
    renderWindow(*f.app);
    EXPECT_TRUE(text(hud).contains("2 Jun AD 2024, 15:00")) << text(hud).toStdString();
}

TEST(DaysHud, LinesOfTheBlock) {
    // The instant is rounded to the minute before the date is read.
    const double midnight = sky::jdFromCal(2024, 6, 2, 0);
    // Rounding is to the nearest minute: 20 s before midnight rounds up to 00:00 of the next day,
    // while 31 s before is 23:59:29 and rounds down to 23:59.
    EXPECT_EQ(hudDateLine(localMinute(midnight - 20.0 / 86400, 0)), "2 Jun AD 2024, 00:00");
    EXPECT_EQ(hudDateLine(localMinute(midnight - 31.0 / 86400, 0)), "1 Jun AD 2024, 23:59");
    // Astronomical year −3760 is printed as 3761 BC, since year 0 is 1 BC.
    EXPECT_EQ(hudDateLine(localMinute(sky::jdFromCal(-3760, 10, 7, 21.5), 0)), "7 Oct 3761 BC, 21:30");

    HudInput in;
    // 4 October 1582 is the last Julian day and 15 October the first Gregorian one, so the
    // calendar name switches between the two readings.
    in.local = localMinute(sky::jdFromCal(1582, 10, 4, 12), 0);
    in.offsetH = -4;
    EXPECT_EQ(hudClockLine(in), "UT\u22124:00 · Julian calendar");
    in.offsetH = 5.5;
    in.local = localMinute(sky::jdFromCal(1582, 10, 15, 12), 0);
    EXPECT_EQ(hudClockLine(in), "UT+5:30 · Gregorian calendar");
    // 35.21/15 h is 2.347 h, 2 h 20 min 50 s, which the clock line rounds to 2:21.
    in.offsetH = 35.21 / 15;  // Jerusalem's Sun time, 2:20:50, as the Hours from UTC field shows it
    EXPECT_EQ(hudClockLine(in), "UT+2:21 · Gregorian calendar");
    in.sunTime = true;
    EXPECT_EQ(hudClockLine(in), "local solar time · Gregorian calendar");

    in.lat = -33.926;
    in.lon = 18.4241;
    in.sunAlt = -12.5;
    in.moonLit = 0.456;
    // −12.5° is shown as −13° and falls in the astronomical band, and a lit fraction of 0.456
    // shows as 46%; below, −0.4° rounds to 0° and counts as civil twilight.
    EXPECT_EQ(hudPlaceLine(in), "\u221233.93°, 18.42° · Sun \u221213° (astronomical twilight) · Moon 46%");
    in.sunAlt = -0.4;
    EXPECT_TRUE(hudPlaceLine(in).contains("Sun 0° (civil twilight)")) << hudPlaceLine(in).toStdString();

    Eclipse e;
    e.lunar = LunarEclipse{1.234, true, false};
    // The umbral magnitude keeps two decimals, 1.234 becoming 1.23; the solar fraction 0.987 is
    // given as a whole percent, 99%.
    EXPECT_EQ(hudEclipseLine(e), "🌕 Lunar eclipse: total, umbral magnitude 1.23 (the Moon is below the horizon here)");
    e.solar = SolarEclipse{0.987, false, true};
    EXPECT_EQ(hudEclipseLine(e), "☀ Solar eclipse here: 99% of the Sun covered (annular)");

    // A far year with a large Delta T gives both warnings: the one about estimates and the one
    // about timing and position doubt.
    in.year = -4000;
    in.deltaTSec = 100000;
    const QStringList w = hudWarnings(in);
    ASSERT_EQ(w.size(), 2);
    EXPECT_TRUE(w[0].startsWith("This far back the Moon and planets are estimates"));
    EXPECT_TRUE(w[1].contains("uncertain by about 25 minutes")) << w[1].toStdString();
    EXPECT_TRUE(w[1].contains("shift by about 0.2°")) << w[1].toStdString();

    // An hour of Delta T: under a minute of doubt and no Moon clause ("0.0°").
    in.year = 1000;
    in.deltaTSec = 4000;
    const QStringList near = hudWarnings(in);
    // Year 1000 gets only the Delta T warning.
    ASSERT_EQ(near.size(), 1);
    EXPECT_TRUE(near[0].contains("uncertain by about 1 minute. The stars stay where they are, and eclipse")) << near[0].toStdString();
    EXPECT_FALSE(near[0].contains("Moon")) << near[0].toStdString();
}

// Each unreadable value falls back: the creation epoch, the 2 BC Venus–Jupiter moment, relative
// counting on, the text set, and the time code section closed.
TEST(DaysPanelTest, BadStoredKeysReadAsDefaults) {
    AppFixture f({{"tcepoch", "atlantis"}, {"tcmoment", "ad2"}, {"tcrel", "maybe"}, {"cset", "stars"}, {"tcsec", "x"}});
    EXPECT_EQ(f.named<QComboBox>("tcepoch")->currentData().toString(), "creation");
    EXPECT_EQ(f.named<QComboBox>("tcmoment")->currentData().toString(), "venus-jupiter-2bc");
    EXPECT_TRUE(f.named<QCheckBox>("tcrel")->isChecked());
    EXPECT_EQ(f.named<QComboBox>("cset")->currentData().toString(), "text");
    EXPECT_FALSE(f.app->panel().section("timecodesec")->isOpen());
}

TEST(DaysPanelTest, SettingsAreStoredAnnouncedAndRestored) {
    AppFixture f;
    DayCountsLink* link = f.app->services().find<DayCountsLink>();
    ASSERT_NE(link, nullptr);
    int announced = 0;
    // Counts every announcement of a changed setting on the shared link.
    link->changed.add(0, [&] { ++announced; });
    f.open("timecodesec");
    auto* epoch = f.named<QComboBox>("tcepoch");
    EXPECT_EQ(epoch->itemText(epoch->findData("day4")), "from Day four, the lights set (Wed 17 Apr 3761 BC)");
    epoch->setCurrentIndex(epoch->findData("j2000"));
    f.named<QComboBox>("tcmoment")->setCurrentIndex(3);
    f.named<QComboBox>("cset")->setCurrentIndex(1);
    f.named<QCheckBox>("tcrel")->setChecked(false);
    // One announcement per control changed, four in all.
    EXPECT_EQ(announced, 4);
    EXPECT_EQ(f.app->store().get("tcepoch"), "j2000");
    // Index 3 of the moment list is stored as "ad1" and index 1 of the set list as "sky"; opening
    // the section stored tcsec as "1".
    EXPECT_EQ(f.app->store().get("tcmoment"), "ad1");
    EXPECT_EQ(f.app->store().get("cset"), "sky");
    EXPECT_EQ(f.app->store().get("tcrel"), "0");
    EXPECT_EQ(f.app->store().get("tcsec"), "1");
    EXPECT_EQ(link->epochKey(), "j2000");
    // J2000 is JD 2451545.
    EXPECT_DOUBLE_EQ(*link->epochJd(), 2451545);
    EXPECT_FALSE(link->relative());

    // A second program started on the stored keys must come up with the same choices and the
    // section open.
    AppFixture again({{"tcepoch", "j2000"}, {"tcmoment", "ad1"}, {"cset", "sky"}, {"tcrel", "0"}, {"tcsec", "1"}});
    EXPECT_EQ(again.named<QComboBox>("tcepoch")->currentData().toString(), "j2000");
    EXPECT_EQ(again.named<QComboBox>("tcmoment")->currentData().toString(), "ad1");
    EXPECT_FALSE(again.named<QCheckBox>("tcrel")->isChecked());
    EXPECT_TRUE(again.app->panel().section("timecodesec")->isOpen());
}

TEST(DaysPanelTest, CountsHandsTimeCodeAndDials) {
    AppFixture f;
    f.open("timecodesec");
    const double lap = 1720860.248;
    f.at(lap + 1);
    renderWindow(*f.app);
    EXPECT_EQ(text(f.named<QLabel>("tcw1")), "Days Promised");
    // The time code opens with the day count from the epoch 347997.5: 1720861.248 − 347997.5 =
    // 1372863.748; the first count label reads one less, and the second count, one day after the
    // lap, reads 2.000.
    EXPECT_EQ(text(f.named<QLabel>("tcn1")), "1,372,862.748");
    EXPECT_EQ(text(f.named<QLabel>("tcn2")), "2.000");
    EXPECT_EQ(f.named<QWidget>("twocounts")->property("state").toString(), "after");
    const QString code = text(f.named<QLabel>("tcline"));
    EXPECT_TRUE(code.startsWith("T+1372863.748 | ")) << code.toStdString();
    // The time code is its leading count, a "|" and nine more space-separated fields.
    EXPECT_EQ(code.split(' ').size(), 2 + 9);
    EXPECT_EQ(f.days().tcode(), code.toStdString());
    EXPECT_TRUE(text(f.named<QLabel>("dialvalue1")).contains("Wed")) << text(f.named<QLabel>("dialvalue1")).toStdString();

    // At the lap; then before the epoch, in the single time code.
    f.at(lap);
    renderWindow(*f.app);
    EXPECT_EQ(f.named<QWidget>("twocounts")->property("state").toString(), "at");
    // At the lap itself the second count reads 1, not 0.
    EXPECT_EQ(text(f.named<QLabel>("tcn2")), "1.000");
    // With relative counting off and a moment before the epoch, the two counts give way to the
    // single code.
    f.named<QCheckBox>("tcrel")->setChecked(false);
    f.at(347997.5 - 10);
    renderWindow(*f.app);
    EXPECT_TRUE(f.named<QWidget>("twocounts")->isHidden());
    EXPECT_FALSE(f.named<QWidget>("tcsolo")->isHidden());
    // The shown figure uses the true minus sign while the copyable time code keeps an ASCII
    // hyphen.
    EXPECT_EQ(text(f.named<QLabel>("tcsolonum")), "T \u221210.000 D");
    EXPECT_EQ(text(f.named<QLabel>("tcsolofrom")), "from Creation, 7 Oct 3761 BC");
    EXPECT_TRUE(text(f.named<QLabel>("tcline")).startsWith("T-10.000 | "));

    auto* copy = f.named<QPushButton>("tccopy");
    // Copy puts the time code text on the clipboard and relabels the button.
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text(f.named<QLabel>("tcline")));
    EXPECT_EQ(copy->text(), "Copied");

    // The Sabbath-year and Jubilee counts stay in 1..7 and 1..50 before the epoch.
    const QString sab = text(f.named<QLabel>("dialvalue4"));
    const QString jub = text(f.named<QLabel>("dialvalue5"));
    EXPECT_TRUE(sab.contains(" of 7")) << sab.toStdString();
    EXPECT_TRUE(jub.contains(" of 50")) << jub.toStdString();
}

TEST(DaysPanelTest, TheSeamEpochRenamesItsOption) {
    AppFixture f;
    auto* epoch = f.named<QComboBox>("tcepoch");
    // The option's wording changes once it has been selected.
    epoch->setCurrentIndex(epoch->findData("seam"));
    EXPECT_EQ(epoch->itemText(epoch->findData("seam")), "from the equinox on the seam, 10228 BC");
}

TEST(MyDaysTest, SavingFromTheEditorsChecksEveryField) {
    AppFixture f;
    f.open("storysec");
    renderWindow(*f.app);
    EXPECT_EQ(text(f.named<QLabel>("stn1")), "\u2014");
    EXPECT_TRUE(text(f.named<QLabel>("storyline")).startsWith("Enter your birthday"));

    auto* date = f.named<QLineEdit>("stdate-birth");
    auto* place = f.named<QLineEdit>("stplace-birth");
    auto* save = f.named<QPushButton>("stsave-birth");
    auto* note = f.named<QLabel>("stnote-birth");
    date->setText("1990-02-31");
    // Checks run date first, then place: 31 February is refused before the empty place is noticed.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(note->text(), "Pick a date.");
    date->setText("1990-02-28");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(note->text(), "Pick a place from the list, or type latitude, longitude.");
    QTest::keyClicks(place, "31.78, 35.21");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(note->text(), "Saved.");

    auto* tdate = f.named<QLineEdit>("stdate-turn");
    auto* ttime = f.named<QLineEdit>("sttime-turn");
    tdate->setText("2020-03-01");
    // The turn editor also takes a time; 25:99 is refused with the time note.
    ttime->setText("25:99");
    QTest::keyClicks(f.named<QLineEdit>("stplace-turn"), "31.78;35.21");
    QTest::mouseClick(f.named<QPushButton>("stsave-turn"), Qt::LeftButton);
    EXPECT_EQ(f.named<QLabel>("stnote-turn")->text(), "Pick a time.");
    ttime->setText("20:00");
    QTest::mouseClick(f.named<QPushButton>("stsave-turn"), Qt::LeftButton);
    EXPECT_EQ(f.named<QLabel>("stnote-turn")->text(), "Saved.");

    const SavedList& list = f.app->services().find<SavedView>()->list();
    // Newest first: the turn, saved second, is at index 0.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "The day things shifted, 31.78;35.21");
    EXPECT_EQ(list[0].when, "1 Mar AD 2020, 20:00");
    EXPECT_EQ(list[1].when, "28 Feb AD 1990");
    // Typed coordinates keep both numbers in the name and the place, not the first alone.
    EXPECT_EQ(list[1].name, "My birthday, 31.78, 35.21");
    EXPECT_EQ(list[1].place, "31.78, 35.21");
    EXPECT_DOUBLE_EQ(list[1].lat, 31.78);
    EXPECT_DOUBLE_EQ(list[1].lon, 35.21);
    EXPECT_TRUE(f.my().storyOn());
    EXPECT_EQ(f.app->store().get("story"), "{\"on\":true}");

    const auto info = f.app->services().find<DayCountsLink>()->myStoryInfo();
    ASSERT_TRUE(info.has_value());
    // The birthday counts from local noon at 35.21° E.
    EXPECT_NEAR(info->birthUt, sky::jdFromCal(1990, 2, 28, 12) - 35.21 / 360, 1e-9);
    EXPECT_EQ(info->turnDate, "1 Mar AD 2020");

    // `now` is replaceable so the counts can be taken against a fixed day.
    f.my().now = [] { return sky::jdFromCal(2024, 6, 1, 12); };
    f.my().updateMyStory();
    EXPECT_EQ(text(f.named<QLabel>("stw1")), "Days Fulfilled");
    EXPECT_EQ(text(f.named<QLabel>("stw2")), "Days Redeemed");
    EXPECT_NE(text(f.named<QLabel>("stn1")), "\u2014");
    EXPECT_NE(text(f.named<QLabel>("stn2")), "\u2014");
    EXPECT_TRUE(text(f.named<QLabel>("storyline")).startsWith("Counted to today. The turn, 1 Mar AD 2020 ("))
        << text(f.named<QLabel>("storyline")).toStdString();
    EXPECT_TRUE(text(f.named<QLabel>("storyline")).endsWith("Redeemed counted from 28 Feb AD 1990."));

    // A birthday in the future: Days Redeemed shows a dash.
    f.my().now = [] { return sky::jdFromCal(1980, 1, 1, 12); };
    // With today before the birthday, Days Redeemed shows a dash.
    f.my().updateMyStory();
    EXPECT_EQ(text(f.named<QLabel>("stn2")), "\u2014");
}

TEST(MyDaysTest, TheViewOnScreenAsABirthdayCountsFromNoon) {
    AppFixture f;
    f.open("storysec");
    // 23:30 local Sun time at 35.23° E.
    f.at(sky::jdFromCal(2000, 5, 10, 23.5) - 35.23 / 360);
    QTest::mouseClick(f.named<QPushButton>("storybirthbtn"), Qt::LeftButton);
    const SavedList& list = f.app->services().find<SavedView>()->list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].role, Role::birth);
    EXPECT_TRUE(list[0].name.starts_with("My birthday, ")) << list[0].name;
    // Story info needs both a birthday and a turn.
    const auto info = storyInfoOf(list);
    EXPECT_FALSE(info.has_value());  // no turn yet
    f.at(sky::jdFromCal(2010, 1, 1, 12));
    QTest::mouseClick(f.named<QPushButton>("storyturnbtn"), Qt::LeftButton);
    const auto both = storyInfoOf(f.app->services().find<SavedView>()->list());
    ASSERT_TRUE(both.has_value());
    // Saved late in the evening, the birthday still counts from noon of that local date.
    EXPECT_NEAR(both->birthUt, sky::jdFromCal(2000, 5, 10, 12) - 35.23 / 360, 1e-9);
    // Marking the view again moves the role to the new moment.
    QTest::mouseClick(f.named<QPushButton>("storyturnbtn"), Qt::LeftButton);
    const SavedList& after = f.app->services().find<SavedView>()->list();
    // A third entry is saved; the role goes to the newest, at index 0, and the entry that held it
    // keeps no role.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].role, Role::turn);
    EXPECT_FALSE(after[1].role.has_value());
    // The editor shows the tagged birthday.
    renderWindow(*f.app);
    EXPECT_EQ(f.named<QLineEdit>("stdate-birth")->text(), "2000-05-10");
}

TEST(MyDaysTest, ASearchedCityIn1850KeepsItsSunTime) {
    AppFixture f;
    f.open("storysec");
    auto* place = f.named<QLineEdit>("stplace-turn");
    QTest::keyClicks(place, "Jerusalem");
    // Typing a name opens the search results; Return takes the first and closes them.
    EXPECT_FALSE(f.named<QWidget>("stres-turn")->isHidden());
    QTest::keyClick(place, Qt::Key_Return);  // the first hit
    EXPECT_TRUE(place->text().startsWith("Jerusalem")) << place->text().toStdString();
    EXPECT_TRUE(f.named<QWidget>("stres-turn")->isHidden());
    f.named<QLineEdit>("stdate-turn")->setText("1850-06-01");
    // The click lands where the button is on screen: the panel's pending layout first.
    QCoreApplication::processEvents();
    QTest::mouseClick(f.named<QPushButton>("stsave-turn"), Qt::LeftButton);
    EXPECT_EQ(f.named<QLabel>("stnote-turn")->text(), "Saved.");
    const SavedMoment* m = f.app->services().find<SavedView>()->list().withRole(Role::turn);
    ASSERT_NE(m, nullptr);
    // In 1850 the saved moment uses the place's Sun time even though the city has a zone, which is
    // still kept.
    EXPECT_EQ(m->tzmode, TzMode::lmt);
    EXPECT_EQ(m->place, "Jerusalem");
    EXPECT_EQ(m->when, "1 Jun AD 1850, 20:00");
    // 20:00 local Sun time is lon/360 of a day earlier in UT.
    EXPECT_NEAR(m->jd, sky::jdFromCal(1850, 6, 1, 20) - m->lon / 360, 1e-9);
    EXPECT_TRUE(m->zone.has_value());
}
