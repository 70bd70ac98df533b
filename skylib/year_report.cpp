// The year report: the cached biblical year (biblical.cpp) read out month by month with the
// sunsets that begin each month and each feast (events.cpp), the feast moments
// (festivals.cpp) and the Church days (church.cpp).
#include "year_report.h"

#include "events.h"

#include <memory>

namespace sky {
namespace {

constexpr int kEnochYearDays = 364;

// Months 13 and 14 of a record only place days up to the next Nisan; month 13 belongs to the
// year when it begins before the following year's Nisan 1 (a leap month), or, under the
// 364-day rules, when the year has its added week.
bool hasThirteenthMonth(MonthRule rule, const YearRecord& yr, double lat, double lon) {
    if (isEnochRule(rule)) return yr.len && *yr.len > kEnochYearDays;
    try {
        return yr.months[12].start < cachedYear(rule, yr.Y + 1, lat, lon)->months[0].start;
    } catch (const SkyError&) {
        return false;  // no following year under this rule
    }
}

std::string monthName(MonthRule rule, std::size_t i) {
    if (!isEnochRule(rule)) return std::string(HEB_MONTHS[i]);
    return i == 12 ? "Intercalary week" : "Month " + std::to_string(i + 1);
}

} // namespace

YearReport yearReport(MonthRule rule, int Y, double lat, double lon, std::string_view ffRule) {
    const std::shared_ptr<const YearRecord> yr = cachedYear(rule, Y, lat, lon);
    YearReport r;
    r.rule = rule;
    r.Y = Y;
    r.lat = lat;
    r.lon = lon;
    r.equinox = yr->equinox;

    const std::size_t count = hasThirteenthMonth(rule, *yr, lat, lon) ? 13 : 12;
    r.months.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const MonthRecord& m = yr->months[i];
        r.months.push_back({m.n, monthName(rule, i), m.eve, m.start, sunsetOnDay(m.eve, lat, lon), m.conj, m.q});
    }

    const FestivalList fl = festivalsFor(*yr, ffRule);
    r.feasts.reserve(fl.list.size());
    for (const FestivalRecord& f : fl.list)
        r.feasts.push_back({f, festivalTime(f.day, f.kind, lat, lon), sunsetOnDay(f.day - 1, lat, lon)});

    r.church = churchYear(Y);
    return r;
}

} // namespace sky
