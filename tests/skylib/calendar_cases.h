// Shared by the calendar tests: the place of most published cases, civil days by date,
// and a scope that sets the library's one global month rule and puts the previous one back.
#pragma once

#include "skylib/skylib.h"

#include <cmath>
#include <string>
#include <string_view>

namespace testcal {

inline constexpr double kJerusalemLat = 31.78, kJerusalemLon = 35.23;

inline int civilDayOf(int Y, int M, int D) {
    return static_cast<int>(std::lround(sky::jdFromCal(Y, M, D, 12)));
}

class RuleScope {
public:
    explicit RuleScope(std::string_view rule) : saved_(sky::getMonthRule()) { sky::setMonthRule(rule); }
    ~RuleScope() { sky::setMonthRule(saved_); }
    RuleScope(const RuleScope&) = delete;
    RuleScope& operator=(const RuleScope&) = delete;

private:
    std::string saved_;
};

} // namespace testcal
