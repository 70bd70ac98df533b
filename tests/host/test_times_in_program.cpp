// The appointed times installed in the program: an anchor of Skies to Visit opens its feast's
// card through the note card, and the calendar's lines reach the other features.
#include "host/features.h"
#include "real_window.h"

#include "app/calm_store.h"
#include "app/feature_links.h"
#include "app/main_window.h"
#include "app/note_card.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "skylib/biblical.h"
#include "skylib/calendar.h"
#include "sky/moment_range.h"
#include "panels/times/times_panel.h"

#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace caelora;

TEST(TimesInProgram, AnAnchorRowOpensItsPassoverCard) {
    QTemporaryDir dir;
    const Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    installFeatures(app, programFeatures());
    app.start();
    app.window().resize(1440, 900);
    app.window().show();
    app.vm().setReduceMotion(true);

    QTest::mouseClick(app.panel().section("jumpsec")->header(), Qt::LeftButton);  // its rows are built as it opens
    auto* row = app.window().findChild<QWidget*>("row_a0");
    ASSERT_NE(row, nullptr);
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    const ViewModel& vm = app.vm();
    EXPECT_EQ(vm.places[vm.placeIndex].label, "Jerusalem");
    EXPECT_EQ(vm.state().tzmode, TzMode::lmt);
    auto* card = app.window().findChild<QWidget*>("scard");
    ASSERT_TRUE(card && card->isVisible());
    EXPECT_EQ(app.window().findChild<QLabel*>("sctitle")->text(), "Passover night (the evening ending Nisan 14)");
    EXPECT_EQ(app.window().findChild<QLabel*>("scstatus")->text(), "Agrees with the anchor");
    const QString note = app.window().findChild<QLabel*>("scnote")->text();
    EXPECT_TRUE(note.contains("Nisan 14 falls on Friday 3 Apr AD 33 (Julian calendar)")) << note.toStdString();
    EXPECT_TRUE(note.contains("stands in the stars of ")) << note.toStdString();
    // The long note scrolls inside a card that keeps to its height.
    EXPECT_LE(card->height(), app.window().findChild<QWidget*>("stage")->height() * NoteCard::MAX_STAGE_SHARE + 1);

    const auto* lines = app.services().find<CalendarLines>();
    ASSERT_TRUE(lines);
    // The night that ends Nisan 14 is already the 15th, a Sabbath in AD 33.
    EXPECT_EQ(lines->hebrewLine(), "Hebrew date: Nisan 15 · Unleavened Bread · Sabbath <i>(seen new moon)</i>");
    bool bySun = true;
    ASSERT_TRUE(lines->seasonOf(vm.state().jdUT, vm.state().lat, vm.state().lon, &bySun));
    EXPECT_FALSE(bySun);
}

// A failed export is told beside its button, where the user is looking, not at the panel's top;
// a good one says where the file went, and what of the year it could not hold.
TEST(TimesInProgram, AnExportFailureIsToldBesideItsButton) {
    QTemporaryDir dir;
    {
        CalmStore store(dir.path());
        store.set("calm", "0");
        store.set("toured", "1");
    }
    const Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    installFeatures(app, programFeatures());
    app.start();
    app.window().resize(900, 600);
    app.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));

    auto* panel = app.window().findChild<TimesPanel*>();
    auto* button = app.window().findChild<QPushButton*>("upics");
    auto* note = app.window().findChild<QLabel*>("upicsnote");
    auto* status = app.window().findChild<QLabel*>("statusnote");
    ASSERT_TRUE(panel && button && note && status);
    app.panel().section("timessec")->setOpen(true);
    QScrollArea* scroll = app.window().panel();
    scroll->ensureWidgetVisible(button);
    QTest::qWait(20);

    QTemporaryDir out;
    panel->chooseFile = [&](const QString&) { return out.filePath("no/such/folder/year.ics"); };
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(note->text().startsWith("The calendar file was not saved: ")) << note->text().toStdString();
    EXPECT_TRUE(status->isHidden()) << status->text().toStdString();
    // Beside the button: just under it, in the same box, and on screen with it.
    EXPECT_EQ(note->parentWidget(), button->parentWidget());
    EXPECT_LE(note->geometry().top() - button->geometry().bottom(), 20);
    const QRect shown = scroll->viewport()->rect();
    const QRect noteIn(note->mapTo(scroll->viewport(), QPoint()), note->size());
    EXPECT_TRUE(shown.intersects(noteIn)) << "the note is out of sight";

    panel->chooseFile = [&](const QString&) { return out.filePath("year.ics"); };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(note->text().startsWith("Saved the calendar to ")) << note->text().toStdString();
    EXPECT_TRUE(QFile::exists(out.filePath("year.ics")));

    // The 364-day year 1 begins in 1 BC, which a calendar file cannot hold: those days are left out.
    app.vm().setMonthRule(sky::MonthRule::EnochA);
    app.vm().setLocal(1, 7, 1, 12);
    panel->scheduleUpcoming();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->rows().empty() && panel->rows().front().Y == 1; }, 5000));
    panel->chooseFile = [&](const QString&) { return out.filePath("year1.ics"); };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(note->text().endsWith("18 events fall before 1 January AD 1 (Gregorian), which a calendar file "
                                      "cannot hold, and were left out."))
        << note->text().toStdString();
    QFile year1(out.filePath("year1.ics"));
    ASSERT_TRUE(year1.open(QIODevice::ReadOnly));
    EXPECT_FALSE(year1.readAll().contains(":0000"));
}

// A year typed past either end shows the end's moment; the list there is of the end year, never
// of a year outside the range (on the last evening of AD 12,800 the biblical day is already in
// AD 12801).
TEST(TimesInProgram, AtTheEndsOfTheRangeTheListIsOfTheEndYear) {
    caelora::testing::RealWindow w({1440, 900}, {{"calm", "0"}, {"toured", "1"}});
    ViewModel& vm = w.app->vm();
    ASSERT_TRUE(w.click("play"));  // time opened running: stop it
    w.app->panel().section("timessec")->setOpen(true);
    auto* panel = w.window().findChild<TimesPanel*>();
    auto* heading = w.find<QLabel>("upnote");
    auto* year = w.find<QLineEdit>("year");
    auto* era = w.find<QComboBox>("era");
    ASSERT_TRUE(panel && heading && year && era);

    struct End {
        double lat, lon;  // a place whose local day at the end lies past it
        const char* typed;
        int eraIndex;     // 0 BC, 1 AD
        double jd;
        QString heading;
    };
    const End ends[] = {
        {31.78, 35.21, "12801", 1, JD_LAST, "AD 12800 · past dates greyed"},      // Jerusalem, 2 a.m. on 1 Jan 12801
        {20.0, -170.0, "13002", 0, JD_FIRST, "13001 BC · past dates greyed"},    // noon on 31 Dec 13002 BC
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.typed);
        vm.setLatLon(e.lat, e.lon);
        era->setCurrentIndex(e.eraIndex);
        year->setFocus(Qt::MouseFocusReason);
        year->selectAll();
        QTest::keyClicks(year, e.typed);
        QTest::keyClick(year, Qt::Key_Return);
        ASSERT_EQ(vm.state().jdUT, e.jd);
        EXPECT_TRUE(QTest::qWaitFor([&] { return heading->text() == e.heading; }, 5000))
            << heading->text().toStdString();
        ASSERT_FALSE(panel->rows().empty());
        for (const sky::YearListRow& r : panel->rows()) {
            const int Y = sky::calOfDay(r.day).Y;
            EXPECT_TRUE(Y >= -13000 && Y <= 12800) << r.name << " falls in " << Y;
        }
        for (QLabel* date : w.window().findChildren<QLabel*>("update"))
            EXPECT_FALSE(date->text().contains("12801") || date->text().contains("13002")) << date->text().toStdString();
    }
}
