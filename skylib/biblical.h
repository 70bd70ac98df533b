// Biblical years and dates under the five month rules: the observed crescent, the
// observed crescent with the fixed calendar's leap years, the arithmetic Hebrew calendar
// (Reingold & Dershowitz, Calendrical Calculations), and the 364-day year of 1 Enoch.
#pragma once

#include <array>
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

// The library's one global setting. Unknown values set "observed".
void setMonthRule(std::string_view rule);
std::string_view getMonthRule();

// Cached per rule, year and place (two decimals); the reference stays valid for the
// life of the library. Throws SkyError before the Hebrew or creation epoch.
const YearRecord& biblicalYear(int Y, double lat, double lon);
std::optional<BiblicalDate> hebrewDate(double jdUT, double lat, double lon);

const CreationEpoch& enochEpoch();
int enochStart(int j);
int enochYearOfDay(int N);

// Library-internal, exposed for the festival code and tests.
YearRecord fixedYear(int Y);
int hebNewYear(int y);
YearRecord enochYearObj(int j);
bool isEnochRule(std::string_view rule);

} // namespace sky
