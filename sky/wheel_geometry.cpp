/*
 * Angle arithmetic for the Wheel view: wrapping, arc sweeps, the span a set of longitudes covers,
 * the turning angle unwrapped around the expected precession, and wheel angle and radius mapped to
 * screen points.
 */
#include "sky/wheel_geometry.h"

#include "sky/ecliptic.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace caelora {

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;
}

double wrap180h(double deg) {
    if (!std::isfinite(deg)) return 0;
    double r = std::fmod(std::fmod(deg, 360.0) + 540.0, 360.0) - 180.0;
    // fmod keeps the dividend's sign: a remainder below -180 comes from a negative a.
    if (r < -180.0) r += 360.0;
    // Exactly 180 folds to -180, so the range stays half open.
    return r >= 180.0 ? r - 360.0 : r;
}

double arcSweep(double a0, double a1) {
    const double d = a1 - a0;
    if (d > 0 && d <= 360) return d;
    return wrap360(d);
}

LonArc lonArc(std::span<const double> lons) {
    if (lons.empty()) return {};
    std::vector<double> s(lons.begin(), lons.end());
    for (double& l : s) l = wrap360(l);
    std::sort(s.begin(), s.end());
    if (s.size() == 1) return {s[0], 0};
    double widest = -1;
    std::size_t after = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double next = s[(i + 1) % s.size()];
        // The last gap wraps from the largest back to the smallest. For 10, 20, 350 the gaps are
        // 10, 330 and 20; the widest, 330, lies after 20, so start is 350 and span 30.
        double gap = wrap360(next - s[i]);
        if (i + 1 == s.size() && gap == 0) gap = 360;  // every star at one longitude
        if (gap > widest) {
            widest = gap;
            after = (i + 1) % s.size();
        }
    }
    return {s[after], std::max(0.0, 360 - widest)};
}

double turningAngle(double seamNow, double seamThen, double years) {
    const double expected = PRECESSION_DEG_PER_CENTURY * years / 100.0;
    // Only the excess over the expected precession is wrapped. Over 26000 years expected is about
    // 363°, and a small raw difference still returns near 363.
    return expected + wrap180h(seamNow - seamThen - expected);
}

std::pair<double, double> WheelFrame::at(double aDeg, double r) const {
    // The minus signs put angle 0 at the top (screen y grows down), with angles growing
    // anticlockwise: 90° lands at cx − rR, to the left.
    return {cx - r * R * std::sin(aDeg * kDeg), cy - r * R * std::cos(aDeg * kDeg)};
}

double wheelFactor(bool story, bool timeRing) { return story ? 0.31 : timeRing ? 0.37 : 0.4; }

} // namespace caelora
