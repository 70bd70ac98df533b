// The Orbit view: where the Earth, the lines of sight and the wedge fall, its note, and the
// pictures it paints.
#include "views/orbit_view.h"

#include "sky/ecliptic.h"
#include "tests/views/scene_fixture.h"

#include <gtest/gtest.h>

using namespace caelora;
using namespace viewstest;

namespace {

OrbitModel modelOf(const Picture& pic) {
    EclTable ecl;
    return OrbitView::model(pic.scene(), ecl);
}

} // namespace

// At the March equinox the Sun stands at longitude 0: the Earth opposite, at 180 (left of the
// Sun), and the line to the sign behind the Sun runs right, toward longitude 0.
TEST(OrbitView, MarchEquinoxPutsTheEarthLeftOfTheSun) {
    Picture pic;
    const DiagramScene scene = pic.scene();
    const OrbitModel m = modelOf(pic);
    EXPECT_LT(angDist(m.sunLon, 0), 0.05) << m.sunLon;
    const OrbitGeometry g(scene.vb, m.sunLon);
    EXPECT_NEAR(g.earthX, g.cx - g.ro, 0.01 * g.R);
    EXPECT_NEAR(g.earthY, g.cy, 0.01 * g.R);
    const QPointF sr = g.fromEarth(m.sunLon, g.R);
    EXPECT_NEAR(std::hypot(sr.x() - g.cx, sr.y() - g.cy), g.R, 1e-9) << "on the ring";
    EXPECT_GT(sr.x(), g.cx + 0.99 * g.R);
    const QPointF nr = g.fromEarth(m.sunLon + 180, g.R);
    EXPECT_LT(nr.x(), g.cx - 0.99 * g.R);

    // In the picture: the Earth's blue disc left of the Sun, nothing of it on the right.
    OrbitView view;
    const QImage img = paint(view, pic);
    const QColor earth(0x4f, 0xa3, 0xff);
    const QRect atEarth(static_cast<int>(g.earthX) - 2, static_cast<int>(g.earthY) - 2, 5, 5);
    EXPECT_GT(countNear(img, earth, 12, atEarth), 10);
    const QRect mirror(static_cast<int>(2 * g.cx - g.earthX) - 2, static_cast<int>(g.earthY) - 2, 5, 5);
    EXPECT_EQ(countNear(img, earth, 12, mirror), 0);
    // The Sun's disc at the centre.
    EXPECT_GT(countNear(img, QColor(0xff, 0xe2, 0x9a), 20, QRect(int(g.cx) - 2, int(g.cy) - 2, 5, 5)), 10);
}

// Half a year on, everything turns about the Sun: the Earth on the right.
TEST(OrbitView, SeptemberPutsTheEarthRightOfTheSun) {
    Picture pic;
    pic.state.jdUT = kEquinoxJd + 186.4;  // 2024 September 22
    const OrbitModel m = modelOf(pic);
    EXPECT_LT(angDist(m.sunLon, 180), 0.5) << m.sunLon;
    const OrbitGeometry g(pic.scene().vb, m.sunLon);
    EXPECT_GT(g.earthX, g.cx + 0.99 * g.ro);
}

// The sign names of the lines of sight come from the figures' real centres: at the March
// equinox of 2024 the Sun stands in front of Pisces and the midnight sky is Virgo's.
TEST(OrbitView, SignsInLineWithTheSunAndAtMidnight) {
    const OrbitModel m = modelOf(Picture());
    ASSERT_TRUE(m.sunSign && m.nightSign);
    EXPECT_EQ(*m.sunSign, "Pisces");
    EXPECT_EQ(*m.nightSign, "Virgo");
    EXPECT_EQ(m.signs.size(), 12u);
    EXPECT_EQ(m.figures.size(), 47u);
}

TEST(OrbitView, WedgeSentenceFollowsTheFacingLayer) {
    QString note;
    OrbitView view([&note](const QString& t) { note = t; });
    Picture pic;
    const QImage with = paint(view, pic);
    EXPECT_EQ(note,
              "Seen from above the ecliptic's north pole. Not to scale: the ring is only a set of directions, far "
              "beyond the orbit. Shapes use real ecliptic latitude, stretched. The white wedge is what you look at. "
              "Figures slide against the equinox marks over the centuries (precession).");
    pic.layers.facing = false;
    const QImage without = paint(view, pic);
    EXPECT_FALSE(note.contains("wedge"));
    EXPECT_TRUE(note.endsWith(" Figures slide against the equinox marks over the centuries (precession)."));
    EXPECT_NE(with, without);
}

// Facing south in Bethlehem at the equinox evening the wedge points away from the Earth
// toward the longitudes of the southern sky; the camera looking straight at the midnight
// sky puts the wedge over the midnight line.
TEST(OrbitView, WedgeCentresOnTheFacedLongitude) {
    Picture pic;
    pic.state.fov = 60;
    const OrbitModel m = modelOf(pic);
    EXPECT_TRUE(m.wedge);
    EXPECT_DOUBLE_EQ(m.wedgeHalf, 30);
    const SkyFrame fr = pic.scene().frame;
    EXPECT_LT(angDist(m.wedgeLon, horToEcl(hv(30, 180), fr).lon), 1e-9);
}

TEST(OrbitView, TrueBlackAndTooSmallBoxes) {
    OrbitView view;
    Picture pic;
    pic.wide.trueBlack = true;
    const QImage black = paint(view, pic);
    EXPECT_EQ(black.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(black.pixelColor(black.width() - 1, black.height() - 1), QColor(0, 0, 0));
    pic.wide.trueBlack = false;
    EXPECT_EQ(paint(view, pic).pixelColor(0, 0), QColor(0x05, 0x07, 0x0d));

    // R = 0.33 min(w, h) under 20 pixels: the backdrop alone.
    pic.width = pic.height = 60;
    EXPECT_TRUE(allPixels(paint(view, pic), QColor(0x05, 0x07, 0x0d)));
    pic.wide.trueBlack = true;
    EXPECT_TRUE(allPixels(paint(view, pic), QColor(0, 0, 0)));
    pic.width = pic.height = 62;  // R = 20.5: drawn
    EXPECT_FALSE(allPixels(paint(view, pic), QColor(0, 0, 0)));
}

// No sign figures to be in line with: the lines are drawn without their names.
TEST(OrbitView, WithoutSignFiguresTheLineNamesAreLeftOut) {
    OrbitView view;
    Picture pic;
    pic.withCatalogue = false;
    const OrbitModel m = modelOf(pic);
    EXPECT_FALSE(m.sunSign);
    EXPECT_FALSE(m.nightSign);
    EXPECT_TRUE(m.signs.empty());
    const QImage img = paint(view, pic);
    EXPECT_FALSE(allPixels(img, QColor(0x05, 0x07, 0x0d)));
}

// A zero field of view, headings at the compass words' wrap and a high dpr paint without
// failing and without a wedge of no width turning into a stray shape.
TEST(OrbitView, OddFacingsPaint) {
    OrbitView view;
    for (double fov : {0.0, 1e-9, 170.0, 400.0})
        for (double az : {0.0, 337.5, 359.99}) {
            Picture pic;
            pic.state.fov = fov;
            pic.state.az = az;
            pic.dpr = 1.5;
            const QImage img = paint(view, pic);
            EXPECT_FALSE(img.isNull());
            const OrbitModel m = modelOf(pic);
            EXPECT_GE(m.wedgeHalf, 0);
            EXPECT_LE(m.wedgeHalf, 180);
        }
}
