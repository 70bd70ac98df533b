// Shared by the calendar tests: the place of most published cases and civil days by date.
#pragma once

#include "skylib/skylib.h"

#include <cmath>
#include <string_view>

namespace testcal {

inline constexpr double kJerusalemLat = 31.78, kJerusalemLon = 35.23;

// The rule of a case table's name; the tables name them as caelora-sky does.
inline sky::MonthRule ruleNamed(std::string_view name) { return sky::monthRuleNamed(name).value(); }

inline int civilDayOf(int Y, int M, int D) {
    return static_cast<int>(std::lround(sky::jdFromCal(Y, M, D, 12)));
}

} // namespace testcal
