// The sky view's pointer: drag to look around, wheel zoom, and clicks that pin or unpin.
#include "data/catalogue.h"
#include "skylib/calendar.h"
#include "app/frame_loop.h"
#include "view/pointer.h"
#include "app/sky_view.h"

#include "view/diagram_view.h"
#include "app/star_card.h"
#include "app/view_model.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace caelora;

namespace {

// Loaded on first use and then shared by every test in this file.
Catalogue& catalogue() {
    static Catalogue c = loadEmbeddedCatalogue();
    return c;
}

// Members are built in declaration order, and loop and sky are built from vm, so vm has to come
// first.
struct SkyViewTest : ::testing::Test {
    ViewModel vm;
    FrameLoop loop{vm};
    SkyView sky{vm, catalogue(), loop};

    // Fixes a moment and a look of azimuth 180, altitude 45 and a 90 degree field, then lays out
    // and draws once so that a last picture exists for picking.
    void SetUp() override {
        vm.setJd(sky::jdFromCal(2026, 1, 15, 4));
        vm.setLook(180, 45, 90);
        sky.resize(800, 600);
        sky.relayout();
        sky.draw();
    }

    void mouse(QEvent::Type t, QPointF at, Qt::MouseButtons held) {
        // The button that changed is always the left one; held lists the buttons still down after
        // the event, so a release passes none.
        QMouseEvent e(t, at, sky.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&sky, &e);
    }
    // A drag is one press, a single move straight to the target and a release, with no points in
    // between.
    void drag(QPointF from, QPointF to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};

} // namespace

// The expected look comes from dragLook with the same start look, a pointer offset of 50 right and
// 20 up, the 800 pixel width and the 90 degree field. The view must apply exactly that function,
// and moving right lowers the azimuth.
TEST_F(SkyViewTest, DraggingTheCameraTurnsTheViewWithThePointer) {
    drag({400, 300}, {450, 280});
    const Look want = dragLook(180, 45, 50, -20, 800, 90);
    EXPECT_NEAR(vm.state().az, want.az, 1e-9);
    EXPECT_NEAR(vm.state().alt, want.alt, 1e-9);
    EXPECT_LT(vm.state().az, 180);
    // The release must end the drag state in the frame loop.
    EXPECT_FALSE(loop.dragging);
}

// In the dome projection neither drag nor wheel changes the look: azimuth and field stay at the
// fixture's 180 and 90.
TEST_F(SkyViewTest, DomeIgnoresDragAndWheel) {
    vm.setProj(Proj::dome, true, 0);
    drag({400, 300}, {500, 200});
    EXPECT_EQ(vm.state().az, 180);
    QWheelEvent w({400, 300}, sky.mapToGlobal(QPointF(400, 300)), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&sky, &w);
    EXPECT_EQ(vm.state().fov, 90);
}

namespace {
// A diagram view that takes the pointer, as the Ring does for its drag.
struct DragView : DiagramView {
    // Every pointer position the view received, in order.
    std::vector<QPointF> seen;
    bool released = false;
    void paint(QPainter&, const DiagramScene&) const override {}
    // Returning consumed claims the event, so the sky view must not also turn the camera.
    PointerUse press(QPointF p) override {
        seen.push_back(p);
        return PointerUse::consumed;
    }
    PointerUse move(QPointF p) override {
        seen.push_back(p);
        return PointerUse::consumed;
    }
    void release(QPointF) override { released = true; }
};
} // namespace

TEST_F(SkyViewTest, ADiagramViewTakesThePointerAndTheCameraStays) {
    auto owned = std::make_unique<DragView>();
    DragView* view = owned.get();
    diagramViews().add(Proj::ring, std::move(owned));
    vm.setProj(Proj::ring, true, 0);
    drag({400, 300}, {420, 300});
    // Both the press and the move arrive, at the exact points given in widget coordinates, and the
    // release reaches the view too.
    ASSERT_GE(view->seen.size(), 2u);
    EXPECT_EQ(view->seen.front(), QPointF(400, 300));
    EXPECT_EQ(view->seen.back(), QPointF(420, 300));
    EXPECT_TRUE(view->released);
    EXPECT_EQ(vm.state().az, 180);
    EXPECT_FALSE(loop.dragging);
    // Registering nullptr for the ring replaces the test's view so that later tests do not reach
    // it.
    diagramViews().add(Proj::ring, nullptr);
}

// A positive wheel delta narrows the field; a hundred more turns clamp it at 0.5 degrees.
TEST_F(SkyViewTest, WheelZoomsTheCamera) {
    QWheelEvent in({400, 300}, sky.mapToGlobal(QPointF(400, 300)), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(&sky, &in);
    EXPECT_LT(vm.state().fov, 90);
    for (int i = 0; i < 100; ++i) QApplication::sendEvent(&sky, &in);
    EXPECT_EQ(vm.state().fov, 0.5);
}

// Takes a star from the last drawn picture instead of a fixed one. The 50 pixel margin keeps the
// click and its 6 pixel drag inside the 800 by 600 widget.
TEST_F(SkyViewTest, ClickPinsTheStarUnderItAndEmptySkyUnpins) {
    ASSERT_TRUE(sky.last());
    // Find a shown star's point in the last picture and click on it.
    std::optional<QPointF> at;
    for (int i = 0; i < catalogue().starCount && !at; ++i) {
        double x = 0, y = 0;
        const std::span<const double> hor = sky.currentFrame().buffers.hor;
        if (starShown(&*sky.last(), catalogue(), hor, i) && projIdx(sky.last()->proj, hor, i, x, y) && x > 50 &&
            x < 750 && y > 50 && y < 550)
            at = QPointF(x, y);
    }
    ASSERT_TRUE(at);
    // A press and release that travels more than 4 pixels pins nothing.
    drag(*at, *at + QPointF(6, 0));
    EXPECT_FALSE(sky.pinnedStar());
    sky.draw();
    drag(*at, *at);
    ASSERT_TRUE(sky.pinnedStar());
    sky.draw();  // the next picture shows the pinned card at its star
    EXPECT_TRUE(sky.starCard()->isVisibleTo(&sky));
    drag({1, 1}, {1, 1});  // a corner with no bright star
    EXPECT_FALSE(sky.pinnedStar());
    EXPECT_FALSE(sky.starCard()->isVisibleTo(&sky));
}

// Looks straight at the Moon using the frame's own azimuth and altitude, which must be at least 5
// degrees up, then projects the Moon's position to pixels.
TEST_F(SkyViewTest, ClickPinsTheMoonWithItsCard) {
    // Face the Moon wherever it stands; a moment when it is up over Orlando.
    vm.setJd(sky::jdFromCal(2026, 1, 1, 2));
    const BodyRec& moon = sky.currentFrame().frame.bodies[sky::Body::Moon];
    ASSERT_GT(moon.alt, 5);
    vm.setLook(moon.az, moon.alt, 90);
    sky.draw();
    ASSERT_TRUE(sky.last());
    double x = 0, y = 0;
    ASSERT_TRUE(sky.last()->proj.project(sky.currentFrame().frame.bodies[sky::Body::Moon].h, x, y));
    // The click lands 3 pixels off the Moon's projected point. Pinning the body leaves no star
    // pinned.
    drag({x + 3, y}, {x + 3, y});
    ASSERT_EQ(sky.pinnedBody(), sky::Body::Moon);
    EXPECT_FALSE(sky.pinnedStar());
    sky.draw();
    ASSERT_TRUE(sky.starCard()->isVisibleTo(&sky));
    const auto* body = sky.starCard()->findChild<QLabel*>("starcardbody");
    ASSERT_NE(body, nullptr);
    // The card names the body and gives a distance in kilometres.
    EXPECT_TRUE(body->text().contains(">Moon<")) << body->text().toStdString();
    EXPECT_TRUE(body->text().contains(" km")) << body->text().toStdString();
    // unpin() clears the body and hides the card without another draw.
    sky.unpin();
    EXPECT_FALSE(sky.pinnedBody());
    EXPECT_FALSE(sky.starCard()->isVisibleTo(&sky));
}
