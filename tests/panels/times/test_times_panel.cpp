// The "Appointed times" section driven as a user would: the year's list at Jerusalem on
// 1 June 2024, the chips, a month rule with no year, the update's maximum wait, the jumps with
// their cards and failures, the season of a thirteenth month and the calendar export.
#include "panels/times/calendar_jumps.h"
#include "panels/times/times_panel.h"

#include "app/calm_store.h"
#include "app/error_boundary.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "skylib/biblical.h"
#include "skylib/calendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace caelora;

namespace {

// Same lookup by object name as in the other panel tests.
template <class T>
T* named(QWidget& root, const char* id) {
    T* w = root.findChild<T*>(id);
    EXPECT_NE(w, nullptr) << "no widget " << id;
    return w;
}

// Builds a small catalogue: six feast ids that all share the same two verse entries, one Command
// and one Alongside, and twelve season rows.
Catalogue calendarCatalogue() {
    Catalogue cat;
    for (const char* id : {"sabbath", "weeks", "pentecost", "trumpets", "passover", "easter"})
        cat.feastVerses.push_back({id, {{FeastRole::Command, {"Leviticus 23:3", "six days", "Six days"}},
                                        {FeastRole::Alongside, {"Mark 2:27", "made for man", "made for man"}}}});
    // Stored out of order: rows are found by their number.
    for (int n = 12; n >= 1; --n) {
        SeasonRow r;
        r.number = n;
        // Months come from sky::HEB_MONTHS by position: row n takes index n - 1, so row 12 takes
        // index 11 and row 1 takes index 0; themes read "theme n".
        r.month = std::string(sky::HEB_MONTHS[static_cast<std::size_t>(n - 1)]);
        r.themes = "theme " + std::to_string(n);
        cat.seasons.push_back(r);
    }
    return cat;
}

// Members are built in declaration order, which the wiring needs: store before vm, vm before
// boundary, jumps after vm, cat and boundary, and panel after jumps. Cards shown by jumps are
// collected in cards instead of being put on screen.
struct TimesFixture {
    QTemporaryDir dir;
    CalmStore store{dir.path()};
    Catalogue cat = calendarCatalogue();
    ViewModel vm{&store};
    VerseLinks links;
    ErrorBoundary boundary{vm};
    CalendarJumps jumps{vm, cat, boundary};
    TimesPanel panel{vm, cat, links, jumps};
    std::vector<CalendarCard> cards;

    // Reduced motion makes jumps land at once; the view is set to Jerusalem at noon of the test
    // day before the first refresh.
    TimesFixture() {
        vm.setReduceMotion(true);
        vm.applyPlace(*vm.places.find("Jerusalem"));
        vm.setJd(sky::jdFromCal(2024, 6, 1, 12));
        jumps.showCard = [this](const CalendarCard& c) { cards.push_back(c); };
        panel.resize(360, 900);
        panel.show();
        refresh();
    }
    // Schedules an update and runs it at once, so tests do not wait on the panel's timers.
    void refresh() {
        panel.scheduleUpcoming();
        panel.runPendingUpdate();
    }
    // Rows are the children named "uprow"; each carries its feast id in the "rowid" property.
    QList<QWidget*> rowsShown() {
        return panel.findChildren<QWidget*>("uprow");
    }
    QWidget* row(const char* id) {
        for (QWidget* w : rowsShown())
            if (w->property("rowid").toString() == id) return w;
        ADD_FAILURE() << "no row " << id;
        return nullptr;
    }
    static QString dist(QWidget* row) { return row->findChild<QLabel*>("updist")->text(); }
    // Open means the verse box exists and has not been hidden.
    static bool versesOpen(QWidget* row) {
        auto* box = row->findChild<QWidget*>("upversebox");
        return box && !box->isHidden();
    }
    // Picks the rule by the item's UserRole data, then runs the update that the change leaves
    // pending.
    void chooseRule(const char* value) {
        auto* mrule = named<QComboBox>(panel, "mrule");
        mrule->setCurrentIndex(mrule->findData(value, Qt::UserRole));
        panel.runPendingUpdate();
    }
};

} // namespace

TEST(TimesPanel, JerusalemOnTheFirstOfJune2024) {
    TimesFixture f;
    EXPECT_EQ(named<QLabel>(f.panel, "upnote")->text(), "AD 2024 · past dates greyed");
    QWidget* sabbath = f.row("sabbath");
    ASSERT_TRUE(sabbath);
    // The test day falls on a Sabbath, so that row reads "today", is in the "now" state and is the
    // next row, with its verses closed.
    EXPECT_EQ(f.dist(sabbath), "today");
    EXPECT_EQ(sabbath->property("upstate").toString(), "now");
    EXPECT_TRUE(sabbath->property("next").toBool());
    EXPECT_FALSE(f.versesOpen(sabbath));
    EXPECT_EQ(sabbath->findChild<QLabel*>("upname")->text(), "Next Sabbath");

    QWidget* weeks = f.row("weeks");
    QWidget* pentecost = f.row("pentecost");
    ASSERT_TRUE(weeks && pentecost);
    // Weeks and Pentecost fall on the same day, 13 days back; Pentecost, listed after Weeks, is
    // the last row passed and so opens its verses.
    EXPECT_EQ(f.dist(weeks), "13 days ago");
    EXPECT_EQ(f.dist(pentecost), "13 days ago");
    EXPECT_EQ(weeks->property("upstate").toString(), "past");
    EXPECT_TRUE(f.versesOpen(pentecost));  // listed after Weeks: the last row passed
    EXPECT_FALSE(f.versesOpen(weeks));
    EXPECT_TRUE(pentecost->findChild<QLabel*>("update")->text().contains("Greek “fiftieth”: Weeks"));

    QWidget* trumpets = f.row("trumpets");
    ASSERT_TRUE(trumpets);
    // Trumpets also opens its verses. It is 96 days off: 29 more days in June, 31 in July, 31 in
    // August and 5 in September.
    EXPECT_TRUE(f.versesOpen(trumpets));
    EXPECT_TRUE(trumpets->findChild<QLabel*>("update")->text().startsWith("Thursday 5 Sep AD 2024"));
    EXPECT_EQ(f.dist(trumpets), "in 96 days");

    // The viewer's own choice wins over the defaults and outlives a redraw.
    QTest::mouseClick(trumpets->findChild<QToolButton*>("upverses"), Qt::LeftButton);
    EXPECT_FALSE(f.versesOpen(trumpets));
    EXPECT_EQ(f.cards.size(), 0u);  // the button does not jump
    // With the Church chip off, Weeks is the row just passed.
    named<QCheckBox>(f.panel, "upc")->click();
    // The upc check box is the Church chip. Turning it off removes Pentecost, so Weeks becomes the
    // last row passed and opens, while Trumpets stays as the viewer closed it.
    EXPECT_TRUE(f.versesOpen(f.row("weeks")));
    EXPECT_FALSE(f.versesOpen(f.row("trumpets")));
    for (QWidget* w : f.rowsShown()) EXPECT_NE(w->property("rowid").toString(), "pentecost");
}

// A new day that moves the Sabbath row keeps every row: the Sabbath's date, distance and jump
// move in place, and the viewer's choice of verses stays.
TEST(TimesPanel, WhenTheSabbathMovesItsRowMovesInPlace) {
    TimesFixture f;
    QWidget* sabbath = f.row("sabbath");
    QWidget* trumpets = f.row("trumpets");
    ASSERT_TRUE(sabbath && trumpets);
    // Closes Trumpets' verses by hand and keeps the row widgets, so the next day can be checked
    // against the same objects.
    QTest::mouseClick(trumpets->findChild<QToolButton*>("upverses"), Qt::LeftButton);
    const QList<QWidget*> before = f.rowsShown();

    f.vm.setJd(sky::jdFromCal(2024, 6, 2, 12));
    f.refresh();
    // One day later the same widgets are shown, with the Sabbath row now six days off and still
    // next; Trumpets is a day nearer, at 95 days, and still closed.
    EXPECT_EQ(f.rowsShown(), before);
    EXPECT_EQ(f.row("sabbath"), sabbath);
    EXPECT_TRUE(sabbath->findChild<QLabel*>("update")->text().startsWith("Saturday 8 Jun AD 2024"))
        << sabbath->findChild<QLabel*>("update")->text().toStdString();
    EXPECT_EQ(f.dist(sabbath), "in 6 days");
    EXPECT_TRUE(sabbath->property("next").toBool());
    EXPECT_FALSE(f.versesOpen(trumpets));
    EXPECT_EQ(f.dist(trumpets), "in 95 days");

    // Clicking the Sabbath row jumps to the evening before, the 7th.
    QTest::mouseClick(sabbath, Qt::LeftButton);
    EXPECT_EQ(sky::calOfDay(sky::civilDay(f.vm.state().jdUT, f.vm.state().lon)).D, 7);  // the evening before
}

TEST(TimesPanel, BothChipsOffLeaveAnEmptyListWithNoNextRow) {
    TimesFixture f;
    // With both chips off no row is shown; with only upj turned back on, exactly one row is next,
    // and Easter, a Church row, is absent.
    named<QCheckBox>(f.panel, "upj")->click();
    named<QCheckBox>(f.panel, "upc")->click();
    EXPECT_TRUE(f.rowsShown().isEmpty());
    named<QCheckBox>(f.panel, "upj")->click();
    int next = 0;
    for (QWidget* w : f.rowsShown()) {
        next += w->property("next").toBool();
        EXPECT_NE(w->property("rowid").toString(), "easter");
    }
    EXPECT_EQ(next, 1);
}

TEST(TimesPanel, A364DayRuleBeforeCreationSaysSoAndItsOldRowsGoNowhere) {
    TimesFixture f;
    // Year -3999 in astronomical numbering lies before the enochA calendar's first year. The rule
    // change is applied and explained in mnote.
    f.vm.setJd(sky::jdFromCal(-3999, 6, 1, 12));
    f.chooseRule("enochA");
    EXPECT_EQ(f.vm.state().monthRule, sky::MonthRule::EnochA);
    EXPECT_TRUE(named<QLabel>(f.panel, "mnote")->text().startsWith("A year of exactly 52 weeks"));
    f.refresh();
    // After a refresh the list says it is not available, and the Hebrew line is empty.
    EXPECT_EQ(named<QLabel>(f.panel, "upnote")->text(), "not available for this date");
    EXPECT_TRUE(f.panel.hebrewLine().isEmpty());
    // The old rows stay but take no click.
    QWidget* old = f.rowsShown().value(0);
    ASSERT_TRUE(old);
    const double before = f.vm.state().jdUT;
    QTest::mouseClick(old, Qt::LeftButton);
    QTest::keyClick(old, Qt::Key_Return);
    EXPECT_EQ(f.vm.state().jdUT, before);
    EXPECT_TRUE(f.cards.empty());
}

TEST(TimesPanel, AKeyThatChangesAtEverySyncStillUpdatesWithinTheMaximumWait) {
    TimesFixture f;
    // Each hour forward changes the list's key, so every scheduleUpcoming call leaves an update
    // pending.
    f.vm.setJd(f.vm.state().jdUT + 1.0 / 24);
    f.panel.scheduleUpcoming();
    ASSERT_TRUE(f.panel.updatePending());
    const QTimer* maxWait = f.panel.findChild<QTimer*>("upmaxwait");
    ASSERT_TRUE(maxWait);
    ASSERT_TRUE(maxWait->isActive());
    // The maximum-wait timer keeps its id through five reschedules, which shows it was not
    // restarted.
    const int id = maxWait->timerId();
    for (int i = 0; i < 5; ++i) {
        f.vm.setJd(f.vm.state().jdUT + 1.0 / 24);
        f.panel.scheduleUpcoming();
        EXPECT_EQ(maxWait->timerId(), id);  // the maximum wait is not restarted
    }
    // Sending a QTimerEvent with that id to the QTimer makes it time out as if the wait had
    // elapsed, which runs the pending update.
    QTimerEvent ev(id);
    QCoreApplication::sendEvent(const_cast<QTimer*>(maxWait), &ev);
    EXPECT_FALSE(f.panel.updatePending());
    // A key that stays put schedules nothing.
    f.panel.scheduleUpcoming();
    EXPECT_FALSE(f.panel.updatePending());
}

TEST(TimesPanel, RowsJumpToTheirDaysAndFailedJumpsChangeNothing) {
    TimesFixture f;
    // Clicking Trumpets shows one card, switches to local mean time, stops play and lands on the
    // evening before the 5th.
    QTest::mouseClick(f.row("trumpets"), Qt::LeftButton);
    ASSERT_EQ(f.cards.size(), 1u);
    EXPECT_EQ(f.cards[0].t, "Trumpets (Tishri 1)");
    EXPECT_EQ(f.vm.state().tzmode, TzMode::lmt);
    EXPECT_FALSE(f.vm.state().playing);
    EXPECT_EQ(sky::calOfDay(sky::civilDay(f.vm.state().jdUT, f.vm.state().lon)).D, 4);  // the evening before
    EXPECT_NE(f.cards[0].note.find("Tishri 1 falls on Thursday 5 Sep AD 2024 (Gregorian calendar)"), std::string::npos)
        << f.cards[0].note;

    f.refresh();
    // Return on the Easter row gives a card marked as a calendar rule, not a record.
    QTest::keyClick(f.row("easter"), Qt::Key_Return);
    ASSERT_EQ(f.cards.size(), 2u);
    EXPECT_EQ(f.cards[1].ref, "Western Church year");
    EXPECT_EQ(f.cards[1].status, "Calendar rule, not a record");

    // The anchor's place is applied only when its feast was found.
    EXPECT_TRUE(f.jumps.jumpToAnchor(ANCHORS[0]));
    EXPECT_EQ(f.cards.back().status, "Agrees with the anchor");
    EXPECT_EQ(f.vm.places[f.vm.placeIndex].label, "Jerusalem");

    // Before the creation epoch the 364-day calendar has no year: nothing moves, the error is told.
    QSignalSpy failed(&f.boundary, &ErrorBoundary::failed);
    f.vm.setMonthRule(sky::MonthRule::EnochA);
    f.vm.setJd(sky::jdFromCal(-3999, 6, 1, 12));
    const ViewState early = f.vm.state();
    // With enochA and year -3999 the jump fails, reports one error and leaves the date and the
    // time-zone mode as they were.
    EXPECT_FALSE(f.jumps.jumpToFestival("trumpets", nullptr, -3999));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(f.vm.state().jdUT, early.jdUT);
    EXPECT_EQ(f.vm.state().tzmode, early.tzmode);
    f.vm.setMonthRule(sky::MonthRule::Observed);
    const std::size_t cardsBefore = f.cards.size();
    // An unknown feast id also fails, but shows no card and raises no further error signal.
    EXPECT_FALSE(f.jumps.jumpToFestival("no such feast"));
    EXPECT_EQ(f.cards.size(), cardsBefore);
    EXPECT_EQ(failed.count(), 1);
}

TEST(TimesPanel, SeasonsFollowTheMonthAndAThirteenthMonthIsAdar) {
    TimesFixture f;
    // Under the fixed rule that day is in month 13, which seasonOf files under row 12 with bySun
    // false.
    f.chooseRule("fixed");
    const double adar2 = sky::jdFromCal(2024, 3, 15, 12);  // 5 Adar II 5784
    const auto d = sky::hebrewDate(sky::MonthRule::Fixed, adar2, 31.78, 35.21);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->n, 13);
    bool bySun = true;
    const SeasonRow* row = f.panel.seasonOf(adar2, 31.78, 35.21, &bySun);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->number, 12);
    EXPECT_FALSE(bySun);
    // Under enochB the season is chosen by the Sun and is still row 12; bySun is written on each
    // call, true to false under fixed and back to true here.
    f.chooseRule("enochB");
    row = f.panel.seasonOf(adar2, 31.78, 35.21, &bySun);
    ASSERT_TRUE(row);
    EXPECT_TRUE(bySun);
    EXPECT_EQ(row->number, 12);  // the Sun at about 355°
    // The season line for the test day takes row 3's theme with a capital first letter: "theme 3"
    // becomes "Theme 3".
    EXPECT_EQ(f.panel.seasonLine(), "Rhythm: Theme 3");  // 1 June: Sivan by the Sun
    // Under the 364-day rule the Hebrew line has its own prefix and ends with the corrected-week
    // note.
    EXPECT_TRUE(f.panel.hebrewLine().startsWith("364-day calendar: "));
    EXPECT_TRUE(f.panel.hebrewLine().endsWith("<i>(corrected week)</i>"));
    // The seaon and hebon check boxes turn the two lines off, leaving them empty.
    named<QCheckBox>(f.panel, "seaon")->click();
    named<QCheckBox>(f.panel, "hebon")->click();
    EXPECT_TRUE(f.panel.seasonLine().isEmpty());
    EXPECT_TRUE(f.panel.hebrewLine().isEmpty());
}

TEST(TimesPanel, ExportWritesTheYearOnScreenAndAFailureKeepsTheOldFile) {
    TimesFixture f;
    QTemporaryDir out;
    const QString path = out.filePath("year.ics");
    QString suggested;
    // chooseFile replaces the save dialog: it records the suggested name and answers with a path
    // in a temporary folder.
    f.panel.chooseFile = [&](const QString& s) {
        suggested = s;
        return path;
    };
    QSignalSpy failed(&f.panel, &TimesPanel::failed);
    QTest::mouseClick(named<QPushButton>(f.panel, "upics"), Qt::LeftButton);
    EXPECT_EQ(failed.count(), 0);
    // The suggested name combines the year on screen and the month rule.
    EXPECT_EQ(suggested, "caelora-AD2024-observed.ics");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ics = file.readAll();
    file.close();
    // The file is iCalendar text with CRLF line ends; Trumpets is an all-day event on its date,
    // and the place is named.
    EXPECT_TRUE(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(ics.contains("SUMMARY:Trumpets (Tishri 1)"));
    EXPECT_TRUE(ics.contains("DTSTART;VALUE=DATE:20240905\r\n"));
    EXPECT_TRUE(ics.contains("at Jerusalem"));

    // A folder that cannot be written: the status says so and the earlier file is whole.
    f.panel.chooseFile = [&](const QString&) { return out.filePath("missing/dir/year.ics"); };
    QTest::mouseClick(named<QPushButton>(f.panel, "upics"), Qt::LeftButton);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith("The calendar file was not saved"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ics);

    // An empty path writes nothing and raises no failure.
    f.panel.chooseFile = [&](const QString&) { return QString(); };  // cancelled
    QTest::mouseClick(named<QPushButton>(f.panel, "upics"), Qt::LeftButton);
    EXPECT_EQ(failed.count(), 1);
}

TEST(TimesPanel, FasterThanTenDaysASecondTheListAndTheLinesPause) {
    TimesFixture f;
    // At SPEEDS[7] with play on, faster than ten days a second, the list shows a paused note,
    // schedules nothing and blanks both lines.
    f.vm.setSpeed(SPEEDS[7].secPerSec);  // 1 month / s
    f.vm.setPlay(true, 1);
    f.panel.scheduleUpcoming();
    EXPECT_EQ(named<QLabel>(f.panel, "upnote")->text(), "paused at this Play speed");
    EXPECT_FALSE(f.panel.updatePending());
    EXPECT_TRUE(f.panel.hebrewLine().isEmpty());
    EXPECT_TRUE(f.panel.seasonLine().isEmpty());
    // Stopped again, the same moment brings the year back.
    f.vm.setPlay(false, 1);
    f.refresh();
    EXPECT_EQ(named<QLabel>(f.panel, "upnote")->text(), "AD 2024 · past dates greyed");
    EXPECT_TRUE(f.panel.hebrewLine().startsWith("Hebrew date: "));
}
