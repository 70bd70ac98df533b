// Biblical years and dates under the five month rules: the observed crescent, the
// observed crescent with the fixed calendar's leap years, the arithmetic Hebrew calendar
// (Reingold & Dershowitz, Calendrical Calculations), and the 364-day year of 1 Enoch.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

struct MonthRecord {
    int n = 0;                      // 1..14
    std::optional<double> conj;     // UT of the conjunction (lunar rules only)
    int eve = 0;                    // civil day whose sunset begins the month
    int start = 0;                  // civil day of day 1 (eve + 1)
    std::optional<double> q;        // crescent visibility (lunar rules only)
};

struct YearRecord {
    int Y = 0;
    std::optional<double> equinox;  // UT of the March equinox of Y
    std::array<MonthRecord, 14> months{};
    std::string rule;               // empty means "observed"
    // 364-day rules only
    std::optional<int> j;
    std::optional<int> ny;
    std::optional<int> len;
};

struct BiblicalDate {
    int Y = 0;
    int n = 0;
    std::string name;
    int day = 0;
    int hebDay = 0;
    int weekday = 0;
    std::vector<std::string_view> festival;
};

struct CreationEpoch {
    int N0W = 0;
    int shift = 0;
    double E0 = 0;
    double delta0 = 0;
};

inline constexpr std::array<std::string_view, 13> HEB_MONTHS = {
    "Nisan", "Iyar", "Sivan", "Tammuz", "Av", "Elul", "Tishri",
    "Cheshvan", "Kislev", "Tevet", "Shevat", "Adar", "Adar II"};

// The five ways of counting months; MONTH_RULE_NAMES gives their values in this order.
enum class MonthRule { Observed, ObservedLeap, Fixed, EnochA, EnochB };
inline constexpr std::array<std::string_view, 5> MONTH_RULE_NAMES = {
    "observed", "observedLeap", "fixed", "enochA", "enochB"};

std::string_view monthRuleName(MonthRule rule);
std::optional<MonthRule> monthRuleNamed(std::string_view name);  // nothing for an unknown value
bool isEnochRule(MonthRule rule);

// The library's one global setting, read by the members below that take no rule. Unknown
// values set "observed".
void setMonthRule(std::string_view rule);
std::string_view getMonthRule();
MonthRule currentMonthRule();

// Sets the month rule for its own lifetime and puts the previous one back on every exit,
// exceptions included. Single-threaded, like the whole library.
class MonthRuleGuard {
public:
    explicit MonthRuleGuard(std::string_view rule);
    explicit MonthRuleGuard(MonthRule rule);
    ~MonthRuleGuard();
    MonthRuleGuard(const MonthRuleGuard&) = delete;
    MonthRuleGuard& operator=(const MonthRuleGuard&) = delete;

private:
    MonthRule saved_;
};

// The year under the current rule, built or taken from the year cache (per rule, year and
// place with two decimals). Throws SkyError before the Hebrew or creation epoch.
YearRecord biblicalYear(int Y, double lat, double lon);
std::optional<BiblicalDate> hebrewDate(double jdUT, double lat, double lon);

const CreationEpoch& enochEpoch();
int enochStart(int j);
int enochYearOfDay(int N);

// Library-internal, exposed for the festival code, the year report and tests.
YearRecord fixedYear(int Y);
int hebNewYear(int y);
YearRecord enochYearObj(int j);
bool isEnochRule(std::string_view rule);

// The library's own callers pass the rule they work under instead of reading the global one.
// cachedYear gives the cached record itself: shared and read-only, so a record a caller holds
// stays valid and unchanged after the cache has dropped it.
std::shared_ptr<const YearRecord> cachedYear(MonthRule rule, int Y, double lat, double lon);
std::optional<BiblicalDate> hebrewDate(MonthRule rule, double jdUT, double lat, double lon);
int enochStart(MonthRule rule, int j);
int enochYearOfDay(MonthRule rule, int N);
YearRecord enochYearObj(MonthRule rule, int j);

// The year cache keeps the YEAR_CACHE_MAX years used most recently: a scrub through the
// millennia keeps memory flat, while the handful of years and places a panel shows stay in.
inline constexpr std::size_t YEAR_CACHE_MAX = 400;
std::size_t yearCacheSize();

} // namespace sky
