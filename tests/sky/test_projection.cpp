/*
 * Tests the camera and dome kinds of Projection, which map horizon directions built by hv(alt, az)
 * to pixel positions in a ViewBox. Tests also cover updateViewBox, which fits that box around the
 * story's panels. project returns false for a point it will not draw; the call operator returns
 * the same flag and also writes the point into the shared member P. makeProjection picks the kind
 * from ViewState::proj. updateViewBox returns true while the box is still moving, so a caller
 * repeats it each frame until it returns false.
 */
#include "sky/projection.h"
#include "sky/state.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace caelora;

namespace {
constexpr double kPx = 1e-6;  // layout pixels
// Read as cx, cy, w, h, right: a 1440 by 900 layout centred at (720, 450), with nothing over its
// right side.
const ViewBox kBox{720, 450, 1440, 900, 0};
}

TEST(Camera, CentreAndFieldEdges) {
    // The direction faced lands on the box's centre; one half a field to the right (on the
    // horizon) lands on the right edge, since the field spans the box's width.
    const Projection p = Projection::camera(200, 0, 100, kBox);
    double x, y;
    ASSERT_TRUE(p.project(hv(0, 200), x, y));
    EXPECT_NEAR(x, 720, kPx);
    EXPECT_NEAR(y, 450, kPx);
    // Azimuth 250 is half of the 100° field to the right of 200.
    ASSERT_TRUE(p.project(hv(0, 250), x, y));
    EXPECT_NEAR(x, 1440, kPx);
    EXPECT_NEAR(y, 450, kPx);
    // Pixels per degree at the centre of a tangent mapping: 720 / tan 50° ≈ 604.2 px per radian,
    // times π/180, gives about 10.54 px per degree.
    EXPECT_NEAR(p.ppd, 720 / std::tan(50 * M_PI / 180) * M_PI / 180, 1e-9);
}

TEST(Camera, CullsBehindAndAtTheImagePlane) {
    struct Case {
        double az, alt, fov, starAz, starAlt;
        bool drawable;
        const char* why;
    };
    // A point is drawn only when its depth along the facing direction, cos of the angle off
    // centre, exceeds 0.02. So 88° passes, and 89°, 90° and 180° fail. The 170° case shows a wide
    // field does not cull a point 60° off.
    const Case cases[] = {
        {0, 0, 100, 90, 0, false, "due east, facing north: z = 0"},
        {0, 0, 170, 60, 0, true, "60° right with a 170° field"},
        {0, 0, 100, 180, 0, false, "behind"},
        {0, 0, 100, 88, 0, true, "z = cos 88° = 0.035 > 0.02"},
        {0, 0, 100, 89, 0, false, "z = cos 89° = 0.017 < 0.02"},
    };
    for (const Case& c : cases) {
        const Projection p = Projection::camera(c.az, c.alt, c.fov, kBox);
        double x, y;
        EXPECT_EQ(p.project(hv(c.starAlt, c.starAz), x, y), c.drawable) << c.why;
        // Stars at positive azimuth from a north-facing view must land right of centre.
        if (c.drawable && c.starAz > 0) EXPECT_GT(x, kBox.cx) << c.why;
    }
}

TEST(Camera, StraightUpHasTheOppositeAzimuthAtTheTop) {
    // Facing the zenith from azimuth 30, stars toward 210 sit above centre and stars toward 30
    // below. The zenith point itself, where azimuth has no meaning, must still give finite
    // coordinates.
    const Projection p = Projection::camera(30, 90, 100, kBox);
    double x, y;
    ASSERT_TRUE(p.project(hv(70, 210), x, y));
    EXPECT_LT(y, kBox.cy);
    EXPECT_NEAR(x, kBox.cx, 1e-6);
    ASSERT_TRUE(p.project(hv(70, 30), x, y));
    EXPECT_GT(y, kBox.cy);
    ASSERT_TRUE(p.project(hv(90, 0), x, y));
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

TEST(Camera, SharedPointIsWrittenByTheCall) {
    const Projection p = Projection::camera(0, 0, 90, kBox);
    // A caller reads p.P only after a true return; for the point behind, the operator returns
    // false.
    ASSERT_TRUE(p(hv(0, 0)));
    EXPECT_NEAR(p.P.x, 720, kPx);
    EXPECT_FALSE(p(hv(0, 180)));
}

TEST(Dome, ZenithHorizonAndCutoff) {
    const Projection p = Projection::dome(kBox);
    // The horizon circle's radius is 0.94 of the half-height: 0.94 × 450 = 423 px.
    EXPECT_NEAR(p.R, 450 * 0.94, 1e-9);
    // At the zenith, 10° maps to R tan 5° ≈ 37.0 px, so ppd ≈ 3.70 px per degree.
    EXPECT_NEAR(p.ppd, p.R * std::tan(5 * M_PI / 180) / 10, 1e-9);
    double x, y;
    ASSERT_TRUE(p.project(hv(90, 0), x, y));
    EXPECT_NEAR(x, kBox.cx, kPx);
    EXPECT_NEAR(y, kBox.cy, kPx);
    // North up, east to the left: the sky as seen looking up.
    ASSERT_TRUE(p.project(hv(0, 0), x, y));
    EXPECT_NEAR(x, kBox.cx, kPx);
    EXPECT_NEAR(y, kBox.cy - p.R, kPx);
    ASSERT_TRUE(p.project(hv(0, 90), x, y));
    EXPECT_NEAR(x, kBox.cx - p.R, kPx);
    // Altitude -2 is still drawn, just outside the horizon circle, while -3 is culled, so the
    // cutoff lies between them.
    ASSERT_TRUE(p.project(hv(-2, 135), x, y));
    EXPECT_GT(std::hypot(x - kBox.cx, y - kBox.cy), p.R);
    EXPECT_FALSE(p.project(hv(-3, 135), x, y));
}

TEST(Dome, RadiusFollowsTheAltitudeOnEveryAzimuth) {
    // Stereographic: r = R tan((90° - alt) / 2), whatever the azimuth.
    const Projection p = Projection::dome(kBox);
    // For example, altitude 45 gives r = 423 × tan 22.5° ≈ 175.2 px on every tested azimuth.
    for (double alt : {-2.0, 0.0, 10.0, 45.0, 80.0})
        for (double az = 0; az < 360; az += 37) {
            double x, y;
            ASSERT_TRUE(p.project(hv(alt, az), x, y));
            EXPECT_NEAR(std::hypot(x - kBox.cx, y - kBox.cy),
                        p.R * std::tan((90 - alt) * M_PI / 360), 1e-6)
                << alt << " " << az;
        }
}

TEST(Projection, MadeFromTheStateView) {
    ViewState st;
    st.proj = Proj::dome;
    EXPECT_EQ(makeProjection(st, kBox).kind, Projection::Kind::dome);
    st.proj = Proj::camera;
    EXPECT_EQ(makeProjection(st, kBox).kind, Projection::Kind::camera);
}

TEST(ViewBox, WholeViewOutsideTheStory) {
    ViewBox vb{1, 2, 3, 4, 99};
    // Without a story cover, the box fills the view: the centre is half the size, right is 0, and
    // false is returned because nothing is moving.
    EXPECT_FALSE(updateViewBox(vb, 1200, 800));
    EXPECT_DOUBLE_EQ(vb.cx, 600);
    EXPECT_DOUBLE_EQ(vb.cy, 400);
    EXPECT_DOUBLE_EQ(vb.w, 1200);
    EXPECT_DOUBLE_EQ(vb.h, 800);
    EXPECT_DOUBLE_EQ(vb.right, 0);
}

// The chapter's figures are framed between the strip (or the tape) and the caption, never under either.
TEST(ViewBox, StoryChapterLeavesTapeStripAndCaption) {
    ViewBox vb;
    // The second value is taken off the bottom and a default 34 px off the top. A fourth value,
    // when given (80 below), replaces those 34 px.
    updateViewBox(vb, 1200, 800, {true, 200, false});
    EXPECT_DOUBLE_EQ(vb.h, 800 - 34 - 200);
    EXPECT_DOUBLE_EQ(vb.cy, 34 + vb.h / 2);
    EXPECT_DOUBLE_EQ(vb.cx, 600);
    updateViewBox(vb, 560, 600, {true, 170, false, 80});  // a strip wrapped onto three rows
    EXPECT_DOUBLE_EQ(vb.h, 600 - 80 - 170);
    EXPECT_DOUBLE_EQ(vb.cy, 80 + vb.h / 2);
}

TEST(ViewBox, DrawerSlidesOverAboutThirtyPictures) {
    ViewBox vb;
    // With the drawer open, each call moves right a step and returns true until right reaches 360
    // px (30% of 1200), leaving w 840 and cx 420. The ASSERT_LT stops a loop that never ends.
    const StoryCover open{true, 100, true};
    int pictures = 0;
    double last = 0;
    while (updateViewBox(vb, 1200, 800, open)) {
        ++pictures;
        EXPECT_GT(vb.right, last);
        last = vb.right;
        ASSERT_LT(pictures, 100);
    }
    EXPECT_DOUBLE_EQ(vb.right, 360);
    EXPECT_DOUBLE_EQ(vb.w, 840);
    EXPECT_DOUBLE_EQ(vb.cx, 420);
    EXPECT_GE(pictures, 25);
    EXPECT_LE(pictures, 35);
    // Closing slides back the same way.
    while (updateViewBox(vb, 1200, 800, {true, 100, false})) {}
    EXPECT_DOUBLE_EQ(vb.right, 0);
}
