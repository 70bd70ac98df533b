// The Ring view: it starts facing the midnight sky, a drag turns it half a degree per pixel,
// its band shades, its note and the pictures it paints.
#include "views/ring_view.h"

#include "app/view_model.h"
#include "sky/ecliptic.h"
#include "views/orbit_view.h"
#include "tests/views/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace caelora;
using namespace viewstest;

namespace {

RingModel modelOf(const Picture& pic) {
    EclTable ecl;
    return RingView::model(pic.scene(), ecl);
}

const RingModel::Sign* frontSign(const RingModel& m) {
    const auto it = std::find_if(m.signs.begin(), m.signs.end(), [](const RingModel::Sign& s) { return s.front; });
    return it == m.signs.end() ? nullptr : &*it;
}

} // namespace

// At start the ring faces the midnight sky: the sign nearest λ☉ + 180 is the front sign, the
// one the Orbit names for the midnight sky, at the bottom middle of the ring and drawn in blue.
TEST(RingView, StartsWithTheMidnightSignInFront) {
    Picture pic;
    const RingModel m = modelOf(pic);
    EXPECT_LT(angDist(m.F, m.sunLon + 180), 1e-9);
    const RingModel::Sign* front = frontSign(m);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(std::count_if(m.signs.begin(), m.signs.end(), [](const auto& s) { return s.front; }), 1);
    for (const RingModel::Sign& s : m.signs) EXPECT_LE(angDist(front->lon, m.F), angDist(s.lon, m.F)) << s.label.toStdString();
    EclTable ecl;
    const OrbitModel orbit = OrbitView::model(pic.scene(), ecl);
    ASSERT_TRUE(orbit.nightSign);
    EXPECT_TRUE(front->label.endsWith(" " + orbit.nightSign->toUpper())) << front->label.toStdString();

    const RingGeometry g(pic.scene().vb, m.F);
    const RingGeometry::Placed at = g.place(front->lon, 0);
    EXPECT_GT(at.depth, 0.8);
    EXPECT_GT(at.at.y(), g.cy + 0.4 * g.R);
    EXPECT_LT(std::abs(at.at.x() - g.cx), 0.5 * g.R);  // a figure's centre lies within 30° of F

    RingView view;
    const QImage img = paint(view, pic);
    const QColor blue(0x6f, 0xa8, 0xee);
    const int belowMiddle = countNear(img, blue, 30,
                                      QRect(int(g.cx - 0.4 * g.R), int(g.cy + 0.2 * g.R), int(0.8 * g.R), int(0.5 * g.R)));
    const int aboveMiddle = countNear(img, blue, 30,
                                      QRect(int(g.cx - 0.4 * g.R), int(g.cy - 0.7 * g.R), int(0.8 * g.R), int(0.5 * g.R)));
    EXPECT_GT(belowMiddle, 30);
    EXPECT_LT(aboveMiddle, belowMiddle / 4);
}

// The drag goes through the view model; 720 pixels to the left is a whole turn.
TEST(RingView, DragTurnsHalfADegreePerPixelAndAFullDragComesBack) {
    ViewModel vm;
    RingView view([&vm](double d) { vm.setRingTurn(d); });
    Picture pic;
    const auto sceneOf = [&] {
        pic.wide = vm.wide();
        return pic.scene();
    };
    DiagramScene s0 = sceneOf();
    const QImage before = paintScene(view, s0);

    EXPECT_EQ(view.move(QPointF(10, 10)), PointerUse::ignored) << "no drag without a press";
    EXPECT_EQ(view.press(QPointF(900, 300)), PointerUse::consumed);
    vm.takeDirty();
    EXPECT_EQ(view.move(QPointF(540, 320)), PointerUse::consumed);
    EXPECT_DOUBLE_EQ(vm.wide().ringTurn, 180);
    EXPECT_TRUE(vm.state().dirty);
    DiagramScene half = sceneOf();
    const QImage turned = paintScene(view, half);
    EXPECT_NE(turned, before);
    EXPECT_LT(angDist(std::any_cast<RingModel>(half.model).F, std::any_cast<RingModel>(s0.model).F + 180), 1e-9);

    view.move(QPointF(180, 300));
    view.release(QPointF(180, 300));
    EXPECT_DOUBLE_EQ(vm.wide().ringTurn, 360);
    DiagramScene s1 = sceneOf();
    const QImage after = paintScene(view, s1);
    EXPECT_LT(angDist(std::any_cast<RingModel>(s1.model).F, std::any_cast<RingModel>(s0.model).F), 1e-9);
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QColor a = after.pixelColor(x, y), b = before.pixelColor(x, y);
            if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 2)
                ++differing;
        }
    EXPECT_EQ(differing, 0) << "a whole turn looks as before";

    // A new drag starts from the turn shown; after release a move does nothing.
    EXPECT_EQ(view.move(QPointF(0, 0)), PointerUse::ignored);
    view.press(QPointF(0, 0));
    view.move(QPointF(10, 0));
    EXPECT_DOUBLE_EQ(vm.wide().ringTurn, 355);
    view.release(QPointF(10, 0));
}

// The band's shades: the seam from Leo's centre forward to Virgo's, then alternate signs.
TEST(RingView, BandShadesTheSeamAndAlternateSigns) {
    const RingModel m = modelOf(Picture());
    ASSERT_TRUE(m.leoLon && m.virgoLon);
    for (int q = 0; q < RingModel::kQuads; ++q) {
        const double l = 2.0 * q + 1;
        const bool inSeam = wrap360(l - *m.leoLon) < wrap360(*m.virgoLon - *m.leoLon);
        EXPECT_EQ(m.shade[q] == RingModel::seam, inSeam) << l;
    }
    // Virgo is sign 1 (odd), Libra 2: the quad at each centre that is not in the seam.
    for (const RingModel::Sign& s : m.signs) {
        const int q = static_cast<int>(wrap360(s.lon) / 2);
        if (m.shade[q] == RingModel::seam) continue;
        const int number = s.label.section(' ', 0, 0).toInt();
        EXPECT_EQ(m.shade[q], number % 2 == 1 ? RingModel::odd : RingModel::even) << s.label.toStdString();
    }
    // The seam is the widest gap between neighbouring centres.
    const double seamWidth = wrap360(*m.virgoLon - *m.leoLon);
    for (std::size_t i = 0; i + 1 < m.signs.size(); ++i)
        EXPECT_LT(wrap360(m.signs[i + 1].lon - m.signs[i].lon), seamWidth) << m.signs[i].label.toStdString();
}

TEST(RingView, NoteAndFacingWords) {
    QString note;
    RingView view({}, [&note](const QString& t) { note = t; });
    Picture pic;
    pic.state.az = 350;
    pic.state.alt = 70;
    paint(view, pic);
    EXPECT_TRUE(note.startsWith("The twelve signs as a ring around the Earth, tilted toward you."));
    EXPECT_TRUE(note.endsWith("The gold dot is you, turning with the day; the wedge is where you face."));
    EXPECT_EQ(modelOf(pic).facing, "You face: north, high");
    pic.layers.facing = false;
    paint(view, pic);
    EXPECT_TRUE(note.endsWith("turning with the day."));
    EXPECT_TRUE(modelOf(pic).fan.empty());
}

TEST(RingView, TrueBlackAndTooSmallBoxes) {
    RingView view;
    Picture pic;
    pic.wide.trueBlack = true;
    const QImage black = paint(view, pic);
    EXPECT_EQ(black.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(black.pixelColor(black.width() - 1, 0), QColor(0, 0, 0));
    // R = min(0.4 w, 0.55 h) under 20 pixels: the backdrop alone.
    pic.wide.trueBlack = false;
    pic.width = 49;
    pic.height = 200;
    EXPECT_TRUE(allPixels(paint(view, pic), QColor(0x05, 0x07, 0x0d)));
    pic.width = 51;  // R = 20.4
    EXPECT_FALSE(allPixels(paint(view, pic), QColor(0x05, 0x07, 0x0d)));
}

// Without sign figures there is no front sign, no seam and one shade; the rest still paints.
TEST(RingView, WithoutSignFigures) {
    Picture pic;
    pic.withCatalogue = false;
    const RingModel m = modelOf(pic);
    EXPECT_TRUE(m.signs.empty());
    EXPECT_FALSE(m.leoLon);
    for (auto s : m.shade) EXPECT_EQ(s, RingModel::even);
    RingView view;
    EXPECT_FALSE(allPixels(paint(view, pic), QColor(0x05, 0x07, 0x0d)));
}
