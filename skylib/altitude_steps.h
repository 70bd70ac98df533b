// Private to the calendar searches: how many fixed time steps of a rise-or-set scan can be
// passed over without evaluating them.
#pragma once

#include <cmath>

namespace sky::detail {

// The altitude of the Sun or the Moon changes by at most the Earth's rotation rate,
// 15.04 deg/h, plus the Moon's parallax term (about 0.3 deg/h) and its declination motion;
// 20 deg/h is a safe bound everywhere on the globe.
inline constexpr double kMaxAltRateDegPerHour = 20;

// A body marginDeg above a threshold cannot fall below it sooner than marginDeg / rate: the
// next step that needs evaluating is this many steps on (at least 1, at most maxSteps + 1).
// A scan that jumps by this count finds exactly the same first step below the threshold.
inline int stepsSurelyAbove(double marginDeg, double stepHours, int maxSteps) {
    const double steps = std::floor(marginDeg / (kMaxAltRateDegPerHour * stepHours));
    if (!(steps >= 0)) return 1;  // also catches NaN
    return steps >= maxSteps ? maxSteps + 1 : 1 + static_cast<int>(steps);
}

} // namespace sky::detail
