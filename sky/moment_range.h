// The moments the program shows: 13,001 BC to AD 12,800 (astronomical years -13000 to 12800,
// the span of the year slider), as Julian days of UT, and the place and offset ranges a stored
// moment must keep to. A moment outside them is refused where it comes in (a saved moment) or
// held at the edge (ViewModel::setJd), so that no date conversion downstream can fail on it.
#pragma once

#include <algorithm>
#include <cmath>

namespace caelora {

inline constexpr double JD_FIRST = -3027192.5;  // -13000-01-01 0h UT, Julian calendar
inline constexpr double JD_LAST = 6396529.5;    // 12801-01-01 0h UT, the end of AD 12800

inline constexpr double LAT_LIMIT_DEG = 90;
inline constexpr double LON_LIMIT_DEG = 180;
// The offsets a clock can be given (the offset field's own range).
inline constexpr double TZ_MIN_H = -12;
inline constexpr double TZ_MAX_H = 14;
// The field of view, degrees, as ViewModel::setFov allows it.
inline constexpr double FOV_MIN_DEG = 0.5;  // Venus and Jupiter half an arcminute apart stand apart
inline constexpr double FOV_MAX_DEG = 170;

// The field control's track: FIELD_STEPS steps, even in the logarithm of the field, so that
// 0.5° to 5° takes as much of it as 17° to 170°.
inline constexpr int FIELD_STEPS = 1000;
inline int fieldStep(double fovDeg) {
    const double f = std::clamp(fovDeg, FOV_MIN_DEG, FOV_MAX_DEG);
    return static_cast<int>(std::lround(FIELD_STEPS * std::log(f / FOV_MIN_DEG) / std::log(FOV_MAX_DEG / FOV_MIN_DEG)));
}
inline double fieldOfStep(int step) {
    const double t = std::clamp(step, 0, FIELD_STEPS) / double(FIELD_STEPS);
    return std::clamp(FOV_MIN_DEG * std::exp(t * std::log(FOV_MAX_DEG / FOV_MIN_DEG)), FOV_MIN_DEG, FOV_MAX_DEG);
}

inline bool inShownRange(double jdUT) { return jdUT >= JD_FIRST && jdUT <= JD_LAST; }
inline double clampToShownRange(double jdUT) { return std::clamp(jdUT, JD_FIRST, JD_LAST); }

} // namespace caelora
