// Delta T = TT - UT1 in seconds: the cubic spline of Stephenson, Morrison & Hohenkerk
// (2016, Proc. R. Soc. A 472: 20160404) from -720 to 2019, their long-term parabola
// -320 + 32.5 u^2 (u = (year - 1825) / 100) outside it, joined by cubic Hermite curves over
// -1520..-720 and 2019..2800. After 2019 the forecast starts level and bends onto the parabola.
#include "deltat.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

namespace sky {

namespace {

// Each row is a cubic in t evaluated by Horner's rule. At t = 1 it gives a0 + a1 + a2 + a3, which
// meets the next row's a0. For example, row 0 gives 20371.848 - 9999.586 + 776.247 + 409.16 =
// 11557.669 against 11557.668.
struct SplineRow {
    double from, to;        // decimal years
    double a3, a2, a1, a0;  // seconds; t = (year - from) / (to - from) in [0, 1]
};

// Spline coefficients of Stephenson, Morrison & Hohenkerk (2016), seconds, continued to 2019;
// rows contiguous and ascending from -720 to 2019.
static constexpr SplineRow DT_SPLINE[] = {
    {-720.0, -100.0, 409.16, 776.247, -9999.586, 20371.848},
    {-100.0, 400.0, -503.433, 1303.151, -5822.27, 11557.668},
    {400.0, 1000.0, 1085.087, -298.291, -5671.519, 6535.116},
    {1000.0, 1150.0, -25.346, 184.811, -753.21, 1650.393},
    {1150.0, 1300.0, -24.641, 108.771, -459.628, 1056.647},
    {1300.0, 1500.0, -29.414, 61.953, -421.345, 681.149},
    {1500.0, 1600.0, 16.197, -6.572, -192.841, 292.343},
    {1600.0, 1650.0, 3.018, 10.505, -78.697, 109.127},
    {1650.0, 1720.0, -2.127, 38.333, -68.089, 43.952},
    {1720.0, 1800.0, -37.939, 41.731, 2.507, 12.068},
    {1800.0, 1810.0, 1.918, -1.126, -3.481, 18.367},
    {1810.0, 1820.0, -3.812, 4.629, 0.021, 15.678},
    {1820.0, 1830.0, 3.25, -6.806, -2.157, 16.516},
    {1830.0, 1840.0, -0.096, 2.944, -6.018, 10.804},
    {1840.0, 1850.0, -0.539, 2.658, -0.416, 7.634},
    {1850.0, 1855.0, -0.883, 0.261, 1.642, 9.338},
    {1855.0, 1860.0, 1.558, -2.389, -0.486, 10.357},
    {1860.0, 1865.0, -2.477, 2.284, -0.591, 9.04},
    {1865.0, 1870.0, 2.72, -5.148, -3.456, 8.255},
    {1870.0, 1875.0, -0.914, 3.011, -5.593, 2.371},
    {1875.0, 1880.0, -0.039, 0.269, -2.314, -1.126},
    {1880.0, 1885.0, 0.563, 0.152, -1.893, -3.21},
    {1885.0, 1890.0, -1.438, 1.842, 0.101, -4.388},
    {1890.0, 1895.0, 1.871, -2.474, -0.531, -3.884},
    {1895.0, 1900.0, -0.232, 3.138, 0.134, -5.017},
    {1900.0, 1905.0, -1.257, 2.443, 5.715, -1.977},
    {1905.0, 1910.0, 0.72, -1.329, 6.828, 4.923},
    {1910.0, 1915.0, -0.825, 0.831, 6.33, 11.142},
    {1915.0, 1920.0, 0.262, -1.643, 5.518, 17.479},
    {1920.0, 1925.0, 0.008, -0.856, 3.02, 21.617},
    {1925.0, 1930.0, 0.127, -0.831, 1.333, 23.789},
    {1930.0, 1935.0, 0.142, -0.449, 0.052, 24.418},
    {1935.0, 1940.0, 0.702, -0.022, -0.419, 24.164},
    {1940.0, 1945.0, -1.106, 2.086, 1.645, 24.426},
    {1945.0, 1950.0, 0.614, -1.232, 2.499, 27.05},
    {1950.0, 1953.0, -0.277, 0.22, 1.127, 28.932},
    {1953.0, 1956.0, 0.631, -0.61, 0.737, 30.002},
    {1956.0, 1959.0, -0.799, 1.282, 1.409, 30.76},
    {1959.0, 1962.0, 0.507, -1.115, 1.577, 32.652},
    {1962.0, 1965.0, 0.199, 0.406, 0.868, 33.621},
    {1965.0, 1968.0, -0.414, 1.002, 2.275, 35.093},
    {1968.0, 1971.0, 0.202, -0.242, 3.035, 37.956},
    {1971.0, 1974.0, -0.229, 0.364, 3.157, 40.951},
    {1974.0, 1977.0, 0.172, -0.323, 3.199, 44.244},
    {1977.0, 1980.0, -0.192, 0.193, 3.069, 47.291},
    {1980.0, 1983.0, 0.081, -0.384, 2.878, 50.361},
    {1983.0, 1986.0, -0.165, -0.14, 2.354, 52.936},
    {1986.0, 1989.0, 0.448, -0.637, 1.577, 54.984},
    {1989.0, 1992.0, -0.276, 0.708, 1.648, 56.373},
    {1992.0, 1995.0, 0.11, -0.121, 2.235, 58.453},
    {1995.0, 1998.0, -0.313, 0.21, 2.324, 60.678},
    {1998.0, 2001.0, 0.109, -0.729, 1.804, 62.898},
    {2001.0, 2004.0, 0.199, -0.402, 0.674, 64.083},
    {2004.0, 2007.0, -0.017, 0.194, 0.466, 64.553},
    {2007.0, 2010.0, -0.084, 0.144, 0.804, 65.197},
    {2010.0, 2013.0, 0.128, -0.109, 0.839, 66.061},
    {2013.0, 2016.0, -0.095, 0.277, 1.007, 66.92},
    {2016.0, 2019.0, -0.139, -0.007, 1.277, 68.109},
};

// The inner bounds are read from the table, so they follow it if rows are added. The far bounds
// put 800-year joins on the left and 781 years on the right, from 2019 to 2800.
constexpr double DT_FIRST = DT_SPLINE[0].from;                     // -720
constexpr double DT_LAST = DT_SPLINE[std::size(DT_SPLINE) - 1].to;  // 2019
constexpr double DT_FAR_LEFT = DT_FIRST - 800;                       // -1520
constexpr double DT_FAR_RIGHT = 2800;  // floor((DT_LAST + 800) / 100) * 100

constexpr double parabola(double y) {
    const double u = (y - 1825) / 100;
    return -320 + 32.5 * u * u;
}
constexpr double parabolaSlope(double y) { return 0.65 * (y - 1825) / 100; }

// The last row whose from year is <= y (row 0 when y lies before the table).
constexpr std::size_t splineRow(double y) {
    // Binary search that rounds mid up, so lo = mid always moves and the loop ends with lo == hi.
    // A boundary year goes to the later row: 1855 takes the 1855-1860 row. A year after 2016 takes
    // the last row, and one before -720 takes row 0.
    std::size_t lo = 0, hi = std::size(DT_SPLINE) - 1;
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (DT_SPLINE[mid].from <= y)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

struct ValueSlope {
    double value, slope;  // seconds, seconds per year
};

// The slope comes from the derivative in t divided by the row's width, to give seconds per year.
// At DT_FIRST, t = 0, so the value is row 0's a0 and the slope is -9999.586 / 620 ≈ -16.13 s per
// year.
constexpr ValueSlope spline(double y) {
    const SplineRow& r = DT_SPLINE[splineRow(y)];
    const double t = (y - r.from) / (r.to - r.from);
    return {((r.a3 * t + r.a2) * t + r.a1) * t + r.a0,
            ((3 * r.a3 * t + 2 * r.a2) * t + r.a1) / (r.to - r.from)};
}

// Cubic Hermite basis in t = (y - x0) / w. It takes value y0 and slope d0 at x0, and y1 and d1 at
// x1. The slopes are multiplied by w because the basis is in t, not years. This is what makes the
// joins continuous in value and slope.
constexpr double hermite(double y, double x0, double y0, double d0, double x1, double y1,
                         double d1) {
    const double w = x1 - x0;
    const double t = (y - x0) / w;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * w * d0 + (-2 * t3 + 3 * t2) * y1 +
           (t3 - t2) * w * d1;
}

// End states of the two joins, fixed at compile time. The right end takes the spline just
// inside its last row; the forecast leaves it level.
constexpr ValueSlope kLeftFar{parabola(DT_FAR_LEFT), parabolaSlope(DT_FAR_LEFT)};
constexpr ValueSlope kLeftNear = spline(DT_FIRST);
// Just below 2019, t ≈ 1 in the 2016 row, so the value is about 68.109 + 1.277 - 0.007 - 0.139 ≈
// 69.24 s.
constexpr ValueSlope kRightNear{spline(DT_LAST - 1e-9).value, 0.0};
constexpr ValueSlope kRightFar{parabola(DT_FAR_RIGHT), parabolaSlope(DT_FAR_RIGHT)};

} // namespace

// Julian years of 365.25 days counted from JD 2451545.0, which gives 2000.0. It is not a calendar
// year.
double yearOfJd(double jd) { return 2000 + (jd - 2451545.0) / 365.25; }

// The ranges are half-open, so each boundary year takes the piece on its right. -720 takes the
// spline. 2019 takes the right join, whose value at its start equals kRightNear.value, so the
// curve does not jump.
double deltaT(double year) {
    if (std::isnan(year)) return std::numeric_limits<double>::quiet_NaN();
    if (year < DT_FAR_LEFT) return parabola(year);
    if (year < DT_FIRST)
        return hermite(year, DT_FAR_LEFT, kLeftFar.value, kLeftFar.slope, DT_FIRST,
                       kLeftNear.value, kLeftNear.slope);
    if (year < DT_LAST) return spline(year).value;
    if (year < DT_FAR_RIGHT)
        return hermite(year, DT_LAST, kRightNear.value, kRightNear.slope, DT_FAR_RIGHT,
                       kRightFar.value, kRightFar.slope);
    return parabola(year);
}

// Delta T is looked up at the UT instant's own year and turned from seconds into days. About 69 s
// adds roughly 0.0008 day.
double ttOf(double jdUT) { return jdUT + deltaT(yearOfJd(jdUT)) / 86400; }

} // namespace sky
