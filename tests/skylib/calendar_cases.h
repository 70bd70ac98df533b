// Shared by the calendar tests: the place of most published cases and civil days by date.
// (sky::MonthRuleGuard sets the library's one global month rule for a scope.)
#pragma once

#include "skylib/skylib.h"

#include <cmath>

namespace testcal {

inline constexpr double kJerusalemLat = 31.78, kJerusalemLon = 35.23;

inline int civilDayOf(int Y, int M, int D) {
    return static_cast<int>(std::lround(sky::jdFromCal(Y, M, D, 12)));
}

} // namespace testcal
