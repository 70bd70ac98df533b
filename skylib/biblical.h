// Biblical years and dates under the five month rules: the observed crescent, the
// observed crescent with the fixed calendar's leap years, the arithmetic Hebrew calendar
// (Reingold & Dershowitz, Calendrical Calculations), and the 364-day year of 1 Enoch.
//
// Accuracy (tests/skylib/test_biblical.cpp): the fixed and 364-day rules are exact arithmetic,
// checked against published dates of Rosh Hashanah from 1899 to 2039; the lunar rules are as
// good as the crescent test, the Moon and Delta T behind them: at Jerusalem Nisan 14 of AD 33
// falls on Friday 3 April (Julian) and Nisan 1 of 2024 on 12 March, and every rule builds
// sound years from its first year to AD 12,800 at Jerusalem, 54.8° S and 78° N.
#pragma once

#include "month_rule.h"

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
    int Y = 0;                      // the calendar year asked for (364-day: of its New Year)
    std::optional<double> equinox;  // UT of the March equinox of Y
    std::array<MonthRecord, 14> months{};
    std::string rule;               // empty means "observed"
    // 364-day rules only
    std::optional<int> j;           // the year's index from creation, 0 = the creation year
    std::optional<int> ny;          // civil day number of its New Year
    std::optional<int> len;         // days to the next New Year: 364, or 371 with an added week
};

struct BiblicalDate {
    int Y = 0;                      // the calendar year whose Nisan (364-day: New Year) began it
    int n = 0;                      // month number, 1..14
    std::string name;               // month name
    int day = 0;                    // day of the month
    int hebDay = 0;                 // civil day number of this biblical day's daylight
    int weekday = 0;                // hebDay mod 7, 0 = Monday, 5 = Saturday
    std::vector<std::string_view> festival;  // the day's labels, in their fixed order
};

// The start of the 364-day count; the capital names are the ones caelora-sky prints.
struct CreationEpoch {
    int N0W = 0;                    // civil day number of the epoch, a Wednesday
    int shift = 0;                  // days from the equinox's civil day to N0W, -3..3
    double E0 = 0;                  // the creation equinox, local mean time at 35.21° E, as a JD
    double delta0 = 0;              // days from the start of day N0W to that equinox
};

inline constexpr std::array<std::string_view, 13> HEB_MONTHS = {
    "Nisan", "Iyar", "Sivan", "Tammuz", "Av", "Elul", "Tishri",
    "Cheshvan", "Kislev", "Tevet", "Shevat", "Adar", "Adar II"};

// The year under a rule, built or taken from the year cache (per rule, year and place with
// two decimals). Throws SkyError before the Hebrew or creation epoch.
YearRecord biblicalYear(MonthRule rule, int Y, double lat, double lon);
std::optional<BiblicalDate> hebrewDate(MonthRule rule, double jdUT, double lat, double lon);

const CreationEpoch& enochEpoch();
int enochStart(MonthRule rule, int j);
int enochYearOfDay(MonthRule rule, int N);

// Library-internal, exposed for the festival code, the year report and tests.
YearRecord fixedYear(int Y);
int hebNewYear(int y);
YearRecord enochYearObj(MonthRule rule, int j);
bool isEnochRule(std::string_view rule);

// The cached record itself: shared and read-only, so a record a caller holds stays valid and
// unchanged after the cache has dropped it.
std::shared_ptr<const YearRecord> cachedYear(MonthRule rule, int Y, double lat, double lon);

// The year cache keeps the YEAR_CACHE_MAX years used most recently: a scrub through the
// millennia keeps memory flat, while the handful of years and places a panel shows stay in.
// A mutex guards it, so that several threads may ask for years at once; a year two threads
// build at the same moment is built twice and kept once.
inline constexpr std::size_t YEAR_CACHE_MAX = 400;
std::size_t yearCacheSize();

} // namespace sky
