// The town search of "Any Place": typing, the result keys, picking, and Enter with no match.
#include "panels/places/places_panel.h"
#include "app/view_model.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace caelora;

namespace {

// Each row refers to the zone, country and admin lists by index. Lomé's admin of -1 means it has
// no region, so its label reads "Lomé, Togo". The last field is the population, shown as 9.0M for
// 8961989 and 837k for 837437.
Gazetteer towns() {
    Gazetteer g;
    g.zones = {"Europe/London", "America/Los_Angeles", "Africa/Lome"};
    g.countries = {"United Kingdom", "United States", "Togo"};
    g.admins = {"England", "California"};
    g.rows = {{"London", 0, 0, 51.51, -0.13, 0, 8961989},
              {"Los Angeles", 1, 1, 34.05, -118.24, 1, 3898747},
              {"Lomé", 2, -1, 6.13, 1.22, 2, 837437}};
    return g;
}

// box owns both the layout and the panel as their Qt parent, so they are deleted along with the
// fixture.
struct PlacesTest : ::testing::Test {
    Gazetteer g = towns();
    ViewModel vm;
    QWidget box;
    PlacesPanel* panel = nullptr;
    QLineEdit* psearch = nullptr;
    QListWidget* pres = nullptr;
    QLabel* pnote = nullptr;

    void SetUp() override {
        new QVBoxLayout(&box);
        panel = new PlacesPanel(vm, g, &box);
        psearch = box.findChild<QLineEdit*>("psearch");
        pres = box.findChild<QListWidget*>("pres");
        pnote = box.findChild<QLabel*>("pnote");
        // An ASSERT in SetUp stops the test before any null widget is used.
        ASSERT_TRUE(psearch && pres && pnote);
        // The box is shown and the search field focused, so the simulated keys reach it.
        box.show();
        psearch->setFocus();
    }
};

} // namespace

TEST_F(PlacesTest, OneLetterShowsNothingTwoListTheHits) {
    QTest::keyClicks(psearch, "l");
    EXPECT_TRUE(pres->isHidden());
    QTest::keyClicks(psearch, "o");
    ASSERT_FALSE(pres->isHidden());
    // "lo" matches all three towns, and the first hit is highlighted.
    ASSERT_EQ(pres->count(), 3);
    EXPECT_EQ(pres->item(0)->text(), "London, England, United Kingdom  9.0M");
    EXPECT_EQ(pres->item(2)->text(), "Lomé, Togo  837k");
    EXPECT_EQ(pres->currentRow(), 0);
}

TEST_F(PlacesTest, ArrowsWrapAndEnterPicksTheHighlightedTown) {
    QTest::keyClicks(psearch, "lo");
    // Up from row 0 wraps to the last row, 2. The two Downs then go 2 → 0 → 1.
    QTest::keyClick(psearch, Qt::Key_Up);  // wraps to the last
    EXPECT_EQ(pres->currentRow(), 2);
    QTest::keyClick(psearch, Qt::Key_Down);
    QTest::keyClick(psearch, Qt::Key_Down);
    EXPECT_EQ(pres->currentRow(), 1);
    QTest::keyClick(psearch, Qt::Key_Return);
    EXPECT_EQ(vm.state().zone, "America/Los_Angeles");
    EXPECT_EQ(vm.state().lat, 34.05);
    EXPECT_EQ(psearch->text(), "Los Angeles, California, United States");
    EXPECT_TRUE(pres->isHidden());
    // The negative longitude uses U+2212, and the zone's underscore is shown as a space.
    EXPECT_TRUE(pnote->text().startsWith("Los Angeles, California, United States: 34.05°, \u2212118.24°, clock "
                                         "America/Los Angeles. "));
}

TEST_F(PlacesTest, NoMatchNotesAndEnterExplainsTheOnlineLookup) {
    QTest::keyClicks(psearch, "qqq");
    EXPECT_TRUE(pres->isHidden());
    EXPECT_TRUE(pnote->text().startsWith("No match among cities of 15,000 people or more."));
    EXPECT_TRUE(pnote->text().endsWith("under Latitude and Longitude."));
    // Enter with no match leaves the place alone and sets no zone.
    QTest::keyClick(psearch, Qt::Key_Return);
    EXPECT_EQ(pnote->text(), ONLINE_ONLY_NOTE);
    EXPECT_FALSE(vm.state().zone);
}
