// One biblical year as the calendar shows it, for the command line and the appointed-times
// panel alike: its months with the sunsets that begin them, its feasts with the moments their
// skies are shown, and the Church days of the same calendar year. It has no model of its own:
// its figures are those of biblical.h, festivals.h, events.h and church.h.
#pragma once

#include "biblical.h"
#include "church.h"
#include "festivals.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

struct ReportMonth {
    int n = 0;
    std::string name;            // HEB_MONTHS, or "Month n" and "Intercalary week" in a 364-day year
    int eve = 0;                 // civil day whose sunset begins the month
    int start = 0;               // civil day of day 1 (eve + 1)
    double sunset = 0;           // UT of the sunset of eve
    std::optional<double> conj;  // lunar rules only
    std::optional<double> q;
};

struct ReportFeast {
    FestivalRecord rec;
    double shown = 0;    // UT of the moment its sky is shown (festivalTime)
    double sunset = 0;   // UT of the sunset that begins its biblical day, the evening of day - 1
};

struct YearReport {
    MonthRule rule = MonthRule::Observed;
    int Y = 0;
    double lat = 0, lon = 0;
    std::optional<double> equinox;
    // Months 1 to 12, and 13 when the year has it: a leap month that begins before the next
    // year's Nisan 1, or the added week of a 364-day year.
    std::vector<ReportMonth> months;
    std::vector<ReportFeast> feasts;  // in the order of the feast table
    std::vector<ChurchDay> church;    // empty before AD 326
};

// The biblical year that begins in the spring of calendar year Y at the place, under `rule`
// (the global month rule is neither read nor changed). Throws SkyError where the rule has no
// year (before the Hebrew or the creation epoch).
YearReport yearReport(MonthRule rule, int Y, double lat, double lon, std::string_view ffRule);

} // namespace sky
