// gyroAim against hand-placed phone poses and against the rotation it is defined by, and the
// reading rules: compass correction, the absolute stream winning, smoothing across north.
#include "panels/layout/gyro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

using caelora::GyroReading;
using caelora::GyroState;
using caelora::gyroAim;
using caelora::gyroReading;

namespace {

constexpr double kDegTol = 1e-9;

// Smallest separation of two angles on a circle. For example, 359 and 1 give fmod(358, 360) = 358,
// and min(358, 2) = 2. Taking fabs first makes the order of the arguments irrelevant.
double angleGap(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

using Mat = std::array<std::array<double, 3>, 3>;
// A plain 3×3 product. c{} starts every entry at zero, which the += relies on.
Mat mul(const Mat& a, const Mat& b)
{
    Mat c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
    return c;
}

}  // namespace

TEST(GyroAim, PhonePoses)
{
    // Each case gives the device angles alpha, beta and gamma in degrees and the aim expected from
    // them. Altitudes that fall below -5 come back as -5.
    const struct {
        const char* pose;
        double alpha, beta, gamma, az, alt;
    } cases[] = {
        {"upright, back toward the south", 180, 90, 0, 180, 0},
        {"upright, back toward the north", 0, 90, 0, 0, 0},
        {"upright, heading 90 (back toward the west)", 90, 90, 0, 270, 0},
        {"tilted back 45 deg past upright, facing north", 0, 135, 0, 0, 45},
        {"face down: back to the zenith", 30, 180, 0, 0, 90},
        {"flat face up: back to the ground, clamped", 0, 0, 0, 0, -5},
        {"upright, slightly forward: clamped", 0, 80, 0, 0, -5},
        {"rolled 90 deg onto its side", 0, 0, -90, 90, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pose);
        const auto aim = gyroAim(c.alpha, c.beta, c.gamma);
        EXPECT_NEAR(c.alt, aim.alt, kDegTol);
        // Straight up has no meaningful azimuth, so the azimuth check is skipped there.
        if (c.alt < 89.9) {  // no azimuth at the zenith
            EXPECT_LT(angleGap(aim.az, c.az), kDegTol) << aim.az;
        }
        // Whatever the pose, the azimuth must be normalised to the range [0, 360).
        EXPECT_GE(aim.az, 0.0);
        EXPECT_LT(aim.az, 360.0);
    }
}

// The closed formula against Rz(alpha)·Rx(beta)·Ry(gamma)·(0,0,-1) built from matrices.
TEST(GyroAim, MatchesTheRotationItIsDefinedBy)
{
    // A fixed seed keeps the 2000 random poses the same on every run.
    std::mt19937 rng(20240317);
    std::uniform_real_distribution<double> alphaD(0, 360), betaD(-180, 180), gammaD(-90, 90);
    for (int i = 0; i < 2000; ++i) {
        const double a = alphaD(rng), b = betaD(rng), g = gammaD(rng);
        const double ra = a * std::numbers::pi / 180, rb = b * std::numbers::pi / 180,
                     rg = g * std::numbers::pi / 180;
        // Right-handed rotations about z, x and y, built from the angles in radians.
        const Mat rz{{{std::cos(ra), -std::sin(ra), 0}, {std::sin(ra), std::cos(ra), 0}, {0, 0, 1}}};
        const Mat rx{{{1, 0, 0}, {0, std::cos(rb), -std::sin(rb)}, {0, std::sin(rb), std::cos(rb)}}};
        const Mat ry{{{std::cos(rg), 0, std::sin(rg)}, {0, 1, 0}, {-std::sin(rg), 0, std::cos(rg)}}};
        const Mat r = mul(mul(rz, rx), ry);
        // R·(0,0,-1) is minus the third column of R. That gives the east, north and up parts of
        // the direction the back of the phone points.
        const double e = -r[0][2], n = -r[1][2], u = -r[2][2];
        const double alt = std::asin(u) * 180 / std::numbers::pi;
        const auto aim = gyroAim(a, b, g);
        SCOPED_TRACE(testing::Message() << a << " " << b << " " << g);
        // The reference altitude is clamped to [-5, 90] as gyroAim clamps its own.
        EXPECT_NEAR(aim.alt, std::clamp(alt, -5.0, 90.0), 1e-9);
        // Skips the azimuth when the direction is nearly vertical, since atan2 of two near-zero
        // parts is meaningless.
        if (std::hypot(e, n) > 1e-6) {
            // The azimuth is measured from north toward east, hence atan2(e, n). The tolerance is
            // looser than for the altitude.
            EXPECT_LT(angleGap(aim.az, std::atan2(e, n) * 180 / std::numbers::pi), 1e-7);
        }
    }
}

TEST(GyroReading, IgnoredWhenOffOrIncomplete)
{
    GyroState g;
    // The fields are alpha, beta, gamma, the flag marking an absolute reading, and an optional
    // compass heading. With g.on false, even a complete reading is not aimed.
    EXPECT_FALSE(gyroReading(g, {180.0, 90.0, 0.0, true, {}}).aimed);  // off
    g.on = true;
    EXPECT_FALSE(gyroReading(g, {180.0, std::nullopt, 0.0, true, {}}).aimed);
    EXPECT_FALSE(gyroReading(g, {180.0, 90.0, std::nullopt, true, {}}).aimed);
    EXPECT_FALSE(gyroReading(g, {std::nullopt, 90.0, 0.0, true, {}}).aimed);  // no alpha, no compass
    // A rejected reading leaves the state untouched: nothing is recorded as received and no
    // azimuth is set.
    EXPECT_FALSE(g.got);
    EXPECT_FALSE(g.az.has_value());
}

TEST(GyroReading, SmoothsTheShortWayAcrossNorth)
{
    GyroState g;
    g.on = true;
    // The first reading is taken whole. Upright, alpha 10 aims at 360 - 10 = 350.
    ASSERT_TRUE(gyroReading(g, {10.0, 90.0, 0.0, true, {}}).aimed);  // alpha 10: back toward 350
    EXPECT_NEAR(*g.az, 350, kDegTol);
    EXPECT_NEAR(*g.alt, 0, kDegTol);
    gyroReading(g, {350.0, 100.0, 0.0, true, {}});  // aim 10, alt 10: the short way is +20
    // Each later reading moves 0.3 of the way along the short arc: 350 + 0.3 × 20 = 356. The
    // altitude goes from 0 toward 10, giving 3.
    EXPECT_NEAR(*g.az, 356, kDegTol);
    EXPECT_NEAR(*g.alt, 3, kDegTol);
    gyroReading(g, {350.0, 100.0, 0.0, true, {}});
    // 356 + 0.3 × 14 = 360.2, which wraps to 0.2.
    EXPECT_NEAR(*g.az, 0.2, kDegTol);
}

TEST(GyroReading, AbsoluteStreamSilencesTheRelativeOne)
{
    GyroState g;
    g.on = true;
    // A relative reading still aims. The first one also raises the one-time note that there is no
    // compass.
    const auto first = gyroReading(g, {0.0, 90.0, 0.0, false, {}});
    EXPECT_TRUE(first.aimed);
    EXPECT_TRUE(first.noCompassNote);
    EXPECT_FALSE(gyroReading(g, {0.0, 90.0, 0.0, false, {}}).noCompassNote);  // once only
    EXPECT_TRUE(gyroReading(g, {180.0, 90.0, 0.0, true, {}}).aimed);
    EXPECT_TRUE(g.abs);
    // Once an absolute reading has set g.abs, later relative readings are ignored.
    EXPECT_FALSE(gyroReading(g, {90.0, 90.0, 0.0, false, {}}).aimed);
}

TEST(GyroReading, CompassCorrectionEasesWhileUpright)
{
    GyroState g;
    g.on = true;
    // Compass says heading 90 (want alpha 270) but alpha reads 250: dev = +20, taken at once.
    gyroReading(g, {250.0, 90.0, 0.0, false, 90.0});
    ASSERT_TRUE(g.off.has_value());
    EXPECT_NEAR(*g.off, 20, kDegTol);
    EXPECT_NEAR(*g.az, 90, kDegTol);
    // Later the deviation is 40: the correction moves 0.05 of the way, to 21.
    gyroReading(g, {230.0, 90.0, 0.0, false, 90.0});
    // The deviation is now 40, so the correction becomes 20 + 0.05 × (40 - 20) = 21.
    EXPECT_NEAR(*g.off, 21, kDegTol);
    // Held flat the compass is not trusted: the correction stays.
    gyroReading(g, {200.0, 10.0, 0.0, false, 90.0});
    EXPECT_NEAR(*g.off, 21, kDegTol);
    // A compass without alpha aims by the compass alone.
    GyroState h;
    h.on = true;
    // Here the heading is used directly: the azimuth becomes 90 and no correction is stored.
    gyroReading(h, {std::nullopt, 90.0, 0.0, false, 90.0});
    EXPECT_FALSE(h.off.has_value());
    EXPECT_NEAR(*h.az, 90, kDegTol);
}
