// `caelora-sky calendar`: one biblical year at one place under one month rule, with its
// months, its feasts and the moments their skies are shown, and the Church days.
#pragma once

#include "cli/json.h"
#include "skylib/skylib.h"

#include <string>
#include <string_view>

namespace caelora::cli {

// The product's span of calendar years: 13,001 BC to AD 12,800.
inline constexpr int CALENDAR_MIN_YEAR = -13000;
inline constexpr int CALENDAR_MAX_YEAR = 12800;

// Firstfruits as the program places it: the day after the Sabbath.
inline constexpr std::string_view FIRSTFRUITS_RULE = "sunday";

struct CalendarRequest {
    int Y = 0;
    std::string placeLabel;  // empty when the place was given by coordinates
    double lat = 0;
    double lon = 0;
    sky::MonthRule rule = sky::MonthRule::Observed;
};

struct CalendarReport {
    CalendarRequest req;
    sky::YearReport year;
};

// The engine's year report for the request, under req.rule; the engine's global month rule
// is left alone. Throws sky::SkyError where the rule has no year (before its epoch).
CalendarReport buildCalendar(const CalendarRequest& req);

std::string calendarText(const CalendarReport& r);
Json calendarJson(const CalendarReport& r);

} // namespace caelora::cli
