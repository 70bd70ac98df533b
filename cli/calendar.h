// `caelora-sky calendar`: one biblical year at one place under one month rule, with its
// months, its feasts and the moments their skies are shown, and the Church days.
#pragma once

#include "cli/json.h"
#include "skylib/skylib.h"

#include <optional>
#include <string>
#include <vector>

namespace caelora::cli {

// The product's span of calendar years: 13,001 BC to AD 12,800.
inline constexpr int CALENDAR_MIN_YEAR = -13000;
inline constexpr int CALENDAR_MAX_YEAR = 12800;

inline constexpr std::string_view MONTH_RULES[] = {"observed", "observedLeap", "fixed", "enochA", "enochB"};

struct CalendarRequest {
    int Y = 0;
    std::string placeLabel;  // empty when the place was given by coordinates
    double lat = 0;
    double lon = 0;
    std::string rule = "observed";
};

struct CalendarMonth {
    int n = 0;
    std::string name;
    int eve = 0;      // civil day whose sunset begins the month
    int start = 0;    // civil day of day 1
    double sunset = 0;  // UT of the sunset of `eve`
    std::optional<double> conj;
    std::optional<double> q;
};

struct CalendarFeast {
    sky::FestivalRecord rec;
    double shown = 0;  // UT of the moment its sky is shown
};

struct CalendarReport {
    CalendarRequest req;
    std::optional<double> equinox;
    std::vector<CalendarMonth> months;
    std::vector<CalendarFeast> feasts;
    std::vector<sky::ChurchDay> church;
};

// Sets the engine's month rule to req.rule for the computation and restores the previous
// rule afterwards. Throws sky::SkyError where the rule has no year (before its epoch).
CalendarReport buildCalendar(const CalendarRequest& req);

std::string calendarText(const CalendarReport& r);
Json calendarJson(const CalendarReport& r);

} // namespace caelora::cli
