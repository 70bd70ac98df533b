// The Wheel's angle arithmetic: the interface's wrap, the sweep of an arc, a figure's real
// extent along the band and the turning angle unwrapped around the expected precession.
#include "sky/wheel_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace caelora;

TEST(WheelGeometry, Wrap180KeepsMinus180AndDropsPlus180) {
    const struct {
        double in, out;
    } cases[] = {{0, 0}, {180, -180}, {-180, -180}, {190, -170}, {-190, 170}, {540, -180}, {-725, -5}, {359.5, -0.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(wrap180h(c.in), c.out) << c.in;
    EXPECT_EQ(wrap180h(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(WheelGeometry, ArcSweepDrawsAWholeCircleFrom0To360) {
    const struct {
        double a0, a1, sweep;
    } cases[] = {{0, 360, 360}, {10, 370, 360}, {350, 10, 20}, {10, 10, 0}, {-5, 5, 10}, {30, 20, 350}, {0, 720, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(arcSweep(c.a0, c.a1), c.sweep) << c.a0 << " to " << c.a1;
}

TEST(WheelGeometry, ExtentStartsAfterTheWidestGap) {
    const struct {
        std::vector<double> lons;
        double start, span;
    } cases[] = {
        {{355, 5, 350, 2}, 350, 15},   // across 0°: one arc, not two
        {{100}, 100, 0},              // a single star: a dot
        {{40, 40, 40}, 40, 0},        // every star at one longitude
        {{0, 180}, 180, 180},         // a tie keeps the first widest gap (0 to 180)
        {{10, 20, 200}, 200, 180},
    };
    for (const auto& c : cases) {
        const LonArc e = lonArc(c.lons);
        EXPECT_DOUBLE_EQ(e.start, c.start);
        EXPECT_DOUBLE_EQ(e.span, c.span);
    }
    EXPECT_DOUBLE_EQ(lonArc({}).span, 0);
}

// 13,001 BC against AD 2024 is about 15,000 years: some 210° of turning, which a plain wrap
// shows as 150° the other way.
TEST(WheelGeometry, TurningAngleFollowsThePrecessionPastHalfATurn) {
    const double years = -15024;  // the drawn moment minus the other
    const double expected = PRECESSION_DEG_PER_CENTURY * years / 100;
    const double raw = -210.3;     // as the seams differ
    const double then = 100, now = then + raw + 360;  // the seams as longitudes
    EXPECT_NEAR(turningAngle(now, then, years), raw, 1e-9);
    EXPECT_NEAR(expected, -209.9, 0.1);
    // Short spans are the plain wrap.
    EXPECT_NEAR(turningAngle(10.5, 10, 35), 0.5, 1e-12);
    EXPECT_NEAR(turningAngle(359.9, 0.1, -10), -0.2, 1e-12);
}
