// The appointed times installed in the program: an anchor of Skies to Visit opens its feast's
// card through the note card, and the calendar's lines reach the other features.
#include "host/features.h"

#include "app/feature_links.h"
#include "app/main_window.h"
#include "app/note_card.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "skylib/biblical.h"

#include <QLabel>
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
    sky::setMonthRule("observed");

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
