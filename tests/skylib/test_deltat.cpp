// Delta T: the spline's row values, the parabola far out, and the smoothness of the joins.
#include "skylib/deltat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Slope in seconds per year from one side of x, by a short one-sided difference.
double slopeLeft(double x) {
    const double h = 1e-4;
    return (sky::deltaT(x - h) - sky::deltaT(x - 2 * h)) / h;
}
double slopeRight(double x) {
    const double h = 1e-4;
    return (sky::deltaT(x + 2 * h) - sky::deltaT(x + h)) / h;
}

TEST(DeltaT, KnownValues) {
    struct {
        const char* source;
        double year, seconds, tolerance;  // seconds of time
    } const cases[] = {
        {"SMH 2016 row start 1000: a0", 1000, 1650.393, 1e-9},
        {"SMH 2016 row start -720: a0", -720, 20371.848, 1e-9},
        {"SMH 2016 row start 1900: a0", 1900, -1.977, 1e-9},
        {"SMH 2016 at 2000", 2000, 63.81, 0.01},
        {"end of the spline, 2019", 2019, 69.24, 0.005},
        {"parabola at the left join -1520", -1520, 36044.33125, 1e-6},
        {"parabola at the right join 2800", 2800, 2769.53125, 1e-6},
        {"parabola far out, -13000", -13000, 713967.03125, 1e-6},
        {"parabola far out, 12800", 12800, 391144.53125, 1e-6},
        {"SMH 2016 mid-row 1825, t = 0.5", 1825, 16.516 + 3.25 * 0.125 - 6.806 * 0.25 - 2.157 * 0.5, 1e-9},
    };
    for (const auto& c : cases) EXPECT_NEAR(sky::deltaT(c.year), c.seconds, c.tolerance) << c.source;
}

// Value and slope continuous where the curves meet: parabola/Hermite at -1520, Hermite/spline
// at -720, Hermite/parabola at 2800. At 2019 the value is continuous but the slope has a corner.
TEST(DeltaT, JoinsAreSmooth) {
    struct {
        double year;
        bool smoothSlope;
    } const joins[] = {{-1520, true}, {-720, true}, {2800, true}, {2019, false}};
    for (const auto& j : joins) {
        EXPECT_NEAR(sky::deltaT(j.year - 1e-9), sky::deltaT(j.year), 1e-4) << j.year;
        if (j.smoothSlope) {
            EXPECT_NEAR(slopeLeft(j.year), slopeRight(j.year), 0.01) << j.year;
        }
    }
    EXPECT_NEAR(slopeLeft(-720), 409.16 * 0 + -9999.586 / 620, 0.01) << "spline slope a1 / 620";
    EXPECT_NEAR(slopeLeft(2019), 0.28, 0.02) << "the spline still rises before 2019";
    EXPECT_NEAR(slopeRight(2019), 0.0, 1e-3) << "the forecast leaves 2019 level";
}

// The published rows join up to the rounding of their coefficients (a few ms): a mistyped
// coefficient would show as a step at a row boundary. Every boundary is a whole year.
TEST(DeltaT, SplineRowsAreContinuous) {
    for (int y = -719; y < 2019; ++y)
        EXPECT_NEAR(sky::deltaT(y - 1e-9), sky::deltaT(y), 0.005) << y;
}

TEST(DeltaT, YearOfJdAndTT) {
    EXPECT_EQ(sky::yearOfJd(2451545.0), 2000.0);
    EXPECT_EQ(sky::yearOfJd(2451545.0 + 365.25), 2001.0);
    EXPECT_DOUBLE_EQ(sky::ttOf(2451545.0), 2451545.0 + sky::deltaT(2000.0) / 86400);
}

TEST(DeltaT, NonFiniteInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(sky::deltaT(nan)));
    EXPECT_TRUE(std::isnan(sky::ttOf(nan)));
    EXPECT_EQ(sky::deltaT(inf), inf);
    EXPECT_EQ(sky::deltaT(-inf), inf);
    EXPECT_TRUE(std::isfinite(sky::deltaT(-1e7)));
}

} // namespace
