// The appointed times of Leviticus 23 placed on civil days for one biblical year, the
// calendar-year list around a moment, and the instant at which each feast is shown.
//
// Exact given the year's record: the feasts of 2024 at Jerusalem fall on their expected days
// under the observed and fixed rules and both Firstfruits readings
// (tests/skylib/test_festivals.cpp); how near the sky they are is biblical.h's accuracy.
#pragma once

#include "biblical.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace sky {

struct FestivalRecord {
    std::string_view id, name, ref;
    int n = 0;
    int d = 0;
    int day = 0;                 // civil day number of the feast's daylight
    std::string_view kind;       // "eve", "afternoon" or "night"
};

struct FestivalList {
    YearRecord yr;
    std::vector<FestivalRecord> list;
};

struct YearListRow {
    std::string_view id, name, ref;  // ref empty for church rows
    int day = 0;
    int days = 0;
    std::string_view kind;           // "jewish" or "church"
    int Y = 0;
    std::optional<YearRecord> yr;    // rows made under the 364-day rules
};

// The Firstfruits rules: "sunday", the day after the Sabbath from Nisan 15 on, which any value
// but "16nisan" also gives; "16nisan", Nisan 16 itself. The moments festivalTime knows: "eve",
// "afternoon" and "night" (any other value counts as "eve").
inline constexpr std::array<std::string_view, 2> FIRSTFRUITS_RULES = {"sunday", "16nisan"};
inline constexpr std::array<std::string_view, 3> FESTIVAL_KINDS = {"eve", "afternoon", "night"};

FestivalList festivalsFor(const YearRecord& yr, std::string_view ffRule);
// The feasts of year Y, and the calendar-year list around jdUT, under the month rule given.
// The list of the calendar year of the biblical day at jdUT (from sunset), held to the years
// YEAR_LIST_FIRST .. YEAR_LIST_LAST: past the range's end it is the end year's list.
inline constexpr int YEAR_LIST_FIRST = -13000, YEAR_LIST_LAST = 12800;
FestivalList festivals(MonthRule rule, int Y, double lat, double lon, std::string_view ffRule);
std::vector<YearListRow> yearList(MonthRule rule, double jdUT, double lat, double lon, std::string_view ffRule);
double festivalTime(int day, std::string_view kind, double lat, double lon);

// Whether the calendar-year list carries the feast of this id (it leaves out the new moon,
// the Passover night and the eighth day).
bool inYearList(std::string_view id);

} // namespace sky
