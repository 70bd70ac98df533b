// The Find field as the user drives it, over the loader's fixture catalogue: the ranked list
// follows the typing, Up, Down and Enter choose, the view turns inside the glide, an object
// below the horizon only says so, and Escape closes the list before leaving the field.
#include "panels/find/find_panel.h"

#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/frame.h"
#include "skylib/calendar.h"
#include "skylib/stars.h"
#include "tests/data/fixture_document.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace caelora;

namespace {

// Indexes of the two stars in the fixture catalogue's star order; altAzOf multiplies them by 3 to
// find each star's row in the frame's horizon buffer.
constexpr int SIRIUS = 0, DENEB = 5;

struct FindTest : ::testing::Test {
    Catalogue cat = parseCatalogue(fixture::document());
    // Sized from the catalogue's star count. This works only because cat is declared above buf, so
    // it is parsed first.
    FrameBuffers buf{static_cast<std::size_t>(cat.starCount)};
    ViewModel vm;
    QWidget box;
    FindPanel* panel = nullptr;
    QLineEdit* field = nullptr;
    QListWidget* list = nullptr;
    QLabel* note = nullptr;
    int glides = 0;

    void SetUp() override {
        auto* lay = new QVBoxLayout(&box);
        // These two designations supply the "δ Cap" and "α Cyg" parts of the Deneb Algedi and
        // Deneb rows checked in the first test.
        const std::vector<StarDesignation> desig = {{4, "δ", 49, "Cap"}, {5, "α", 50, "Cyg"}};
        // The glide callback counts each call and runs the turn at once. A test can then read the
        // final view without waiting and can tell how many glides a choice started.
        panel = new FindPanel(vm, cat, desig, lay,
                              [this](const std::function<void()>& turn) {
                                  ++glides;
                                  turn();
                              },
                              &box);
        // The widgets are found by object name, so the panel must keep the names "find", "findres"
        // and "findnote".
        field = box.findChild<QLineEdit*>("find");
        list = box.findChild<QListWidget*>("findres");
        note = box.findChild<QLabel*>("findnote");
        ASSERT_TRUE(field && list && note) << "find, findres or findnote missing";
        // London, where Deneb never sets; the hour at which Sirius is lowest, in January 2026.
        vm.setLatLon(51.51, -0.13);
        vm.setTzKeepUT(0);
        vm.setJd(sky::jdFromCal(2026, 1, 15, 0));
        // Steps through the hours of the day and stops at the first hour with Sirius below -30°.
        // The below-horizon test depends on that hour.
        for (int h = 0; h < 24; ++h) {
            vm.setJd(sky::jdFromCal(2026, 1, 15, h));
            if (altOf(SIRIUS) < -30) break;
        }
        // Fails early if no hour of the day brings Sirius that low. Without it, the below-horizon
        // test would fail for the wrong reason.
        ASSERT_LT(altOf(SIRIUS), -30);
        // A known starting view. The below-horizon test checks that az 10, alt 20 are left exactly
        // as they were.
        vm.setLook(10, 20);
        box.show();
        // The window is made active and the field focused so that QTest key clicks reach the field
        // and hasFocus() answers truthfully.
        QApplication::setActiveWindow(&box);
        field->setFocus();
    }

    // Recomputes the whole frame from the current view state on every call, so it always reflects
    // the latest setJd. The horizon buffer holds three doubles per star: Deneb, index 5, reads
    // offsets 15, 16 and 17.
    sky::AltAz altAzOf(int star) {
        computeFrame(vm.state(), cat.starSet, buf);
        const std::size_t k = static_cast<std::size_t>(star) * 3;
        return sky::altAzDeg({buf.hor[k], buf.hor[k + 1], buf.hor[k + 2]});
    }
    double altOf(int star) { return altAzOf(star).alt; }
    QStringList rows() const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(FindTest, TheListFollowsTheTypingAndEnterTurnsTheViewThere) {
    QTest::keyClicks(field, "de");
    ASSERT_TRUE(list->isVisible());
    // Each row reads name · kind · designation · magnitude. The list must show these two rows in
    // this order.
    EXPECT_EQ(rows(), (QStringList{"Deneb · star · α Cyg · mag 1.25", "Deneb Algedi · star · δ Cap · mag 2.85"}));
    EXPECT_EQ(list->currentRow(), 0);
    // Pairs of key and expected row. With two rows the selection wraps: Down from row 1 goes back
    // to 0, and Up from row 0 goes to 1.
    const int moves[][2] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 0}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}};
    for (const auto& m : moves) {
        QTest::keyClick(field, static_cast<Qt::Key>(m[0]));
        EXPECT_EQ(list->currentRow(), m[1]);
    }

    vm.setProj(Proj::orbit, true, 0);  // a diagram view: the camera takes over to show the sky
    QTest::keyClick(field, Qt::Key_Return);
    // Deneb's position is read after the Enter, at the same instant. The view must face it to
    // 1e-9, which also shows the turn ran inside the counted glide.
    const sky::AltAz deneb = altAzOf(DENEB);
    EXPECT_EQ(glides, 1);
    EXPECT_EQ(vm.state().proj, Proj::camera);
    EXPECT_NEAR(vm.state().az, deneb.az, 1e-9);
    EXPECT_NEAR(vm.state().alt, deneb.alt, 1e-9);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(note->isVisible());
    // The field keeps only the chosen object's name, not the whole row text.
    EXPECT_EQ(field->text(), "Deneb");

    // A click on a row chooses it too.
    field->clear();
    QTest::keyClicks(field, "cygn");
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().at(0), "Cygnus · constellation");
    // Clicks the centre of row 0's rectangle in the viewport, where a mouse click lands in a
    // QListWidget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(glides, 2);
    EXPECT_EQ(field->text(), "Cygnus");
}

TEST_F(FindTest, AnObjectBelowTheHorizonSaysWhenItRisesAndTheViewStays) {
    QTest::keyClicks(field, "sirius");
    // Key_Enter is the keypad key, while the first test uses Return. Both must choose.
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(glides, 0);
    // Compared exactly: no glide ran and nothing else moved the view.
    EXPECT_EQ(vm.state().az, 10);
    EXPECT_EQ(vm.state().alt, 20);
    ASSERT_TRUE(note->isVisible());
    // On failure, prints the note's actual text.
    EXPECT_TRUE(note->text().startsWith("Sirius is below the horizon now: it rises at ")) << note->text().toStdString();

    field->clear();
    EXPECT_FALSE(note->isVisible());
    QTest::keyClicks(field, "zzz");
    EXPECT_FALSE(list->isVisible());
    // With no match the list stays hidden and the note carries FIND_NO_MATCH.
    EXPECT_EQ(note->text(), FIND_NO_MATCH);
}

TEST_F(FindTest, EscapeClosesTheListFirstThenLeavesTheField) {
    QTest::keyClicks(field, "de");
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(field->hasFocus());
    // Called when the list is already closed, closeList returns false.
    EXPECT_FALSE(panel->closeList());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->hasFocus());
    // Leaving the field with the second Escape keeps the typed text.
    EXPECT_EQ(field->text(), "de");
}
