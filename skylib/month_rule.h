// The five ways of counting months. A rule is a value: every calendar function that depends
// on it takes it as its first argument, and the window keeps the one it shows in its view state.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace sky {

// MONTH_RULE_NAMES gives their stored and command-line values in this order.
enum class MonthRule { Observed, ObservedLeap, Fixed, EnochA, EnochB };
inline constexpr std::array<std::string_view, 5> MONTH_RULE_NAMES = {
    "observed", "observedLeap", "fixed", "enochA", "enochB"};

std::string_view monthRuleName(MonthRule rule);
std::optional<MonthRule> monthRuleNamed(std::string_view name);  // nothing for an unknown value
bool isEnochRule(MonthRule rule);

} // namespace sky
