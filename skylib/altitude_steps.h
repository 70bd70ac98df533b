// Private to the calendar searches: which evaluations of a rise-or-set scan can be passed
// over because their outcome is already certain. Skipping them never changes a result.
#pragma once

#include <cmath>
#include <numbers>

namespace sky::detail {

// Bound on how fast the altitude of the Sun or the Moon changes, degrees per hour, at
// latitude latDeg. From the astronomical triangle, dh/dt = -cos(lat) sin(A) dH/dt +
// cos(q) dDec/dt (A the azimuth, q the parallactic angle), so |dh/dt| <= |cos lat| * 15.04
// + |dDec/dt|; the Moon's declination moves under 0.3 deg/h and its parallax in altitude
// adds under 2 %. 15.5 |cos lat| + 1 bounds both with room to spare.
inline double maxAltRateDegPerHour(double latDeg) {
    return 15.5 * std::abs(std::cos(latDeg * (std::numbers::pi / 180))) + 1.0;
}

// A body marginDeg above a threshold cannot fall below it sooner than marginDeg / rate: the
// next step that needs evaluating is this many steps on (at least 1, at most maxSteps + 1).
// A scan that jumps by this count finds exactly the same first step below the threshold.
inline int stepsSurelyAbove(double marginDeg, double stepHours, double rateDegPerHour, int maxSteps) {
    const double steps = std::floor(marginDeg / (rateDegPerHour * stepHours));
    if (!(steps >= 0)) return 1;  // also catches NaN
    return steps >= maxSteps ? maxSteps + 1 : 1 + static_cast<int>(steps);
}

// An instant whose altitude was evaluated, with its signed margin above the threshold.
struct KnownAltitude {
    double jd = 0;
    double marginDeg = 0;  // 0 proves nothing
};

// True when `known` proves on which side of the threshold the altitude at jd lies, and then
// `below` says which. Strict inequality: a point the bound only just reaches is evaluated.
inline bool provenSide(const KnownAltitude& known, double jd, double rateDegPerHour, bool& below) {
    if (!(std::abs(jd - known.jd) * 24 * rateDegPerHour < std::abs(known.marginDeg))) return false;
    below = known.marginDeg < 0;
    return true;
}

} // namespace sky::detail
