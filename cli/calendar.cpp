/*
 * Turns a calendar request into the engine's year report and renders that report in two forms:
 * aligned plain text and a JSON object. buildCalendar is the only step that calls the engine.
 * calendarText and calendarJson only read the CalendarReport it returns, so both outputs describe
 * the same months, feasts and Church days. Each text table is built in two passes: the first
 * measures the widest name and day column in code points, and the second pads every row to those
 * widths.
 */
#include "cli/calendar.h"

#include "cli/dates.h"
#include "cli/records.h"

#include <cmath>
#include <cstdio>

namespace caelora::cli {

namespace {

// Signed, to three decimals: 0.2154 prints as "q +0.215" and -0.05 as "q -0.050".
std::string qText(double q) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "q %+.3f", q);
    return buf;
}

// Civil date of day number N from calOfDay, as a {Y, M, D} object.
Json dayJson(int N) {
    const sky::CivilDate d = sky::calOfDay(N);
    return Json(Json::Object{{"Y", Json(d.Y)}, {"M", Json(d.M)}, {"D", Json(d.D)}});
}

// An empty optional becomes JSON null, so an absent value such as a month's q keeps its key rather
// than dropping out.
template <class T>
Json orNull(const std::optional<T>& x) {
    return x ? Json(*x) : Json();
}

} // namespace

CalendarReport buildCalendar(const CalendarRequest& req) {
    // Firstfruits is always asked for under FIRSTFRUITS_RULE, whatever req.rule is; a SkyError
    // from yearReport passes straight to the caller.
    return {req, sky::yearReport(req.rule, req.Y, req.lat, req.lon, FIRSTFRUITS_RULE)};
}

std::string calendarText(const CalendarReport& r) {
    const CalendarRequest& q = r.req;
    const sky::YearReport& y = r.year;
    std::string s = "Biblical year " + yearText(q.Y) + " at ";
    // A preset place prints as its label with the coordinates in parentheses; a place given as
    // LAT,LON prints as coordinates alone.
    s += q.placeLabel.empty() ? coordText(q.lat, q.lon) : q.placeLabel + " (" + coordText(q.lat, q.lon) + ")";
    s += ", month rule " + std::string(sky::monthRuleName(q.rule)) + "\n";
    // The equinox line is left out when the report has no equinox.
    if (y.equinox) s += "March equinox: " + utText(*y.equinox) + "\n";

    s += "\nMonths (day 1 begins at the sunset of the evening before)\n";
    // First pass: widths are counted in code points, not bytes, so names with non-ASCII letters
    // still line up.
    std::size_t nameWidth = 0, dayWidth = 0;
    for (const sky::ReportMonth& m : y.months) {
        nameWidth = std::max(nameWidth, textWidth(m.name));
        dayWidth = std::max(dayWidth, textWidth(dayText(m.start)));
    }
    for (const sky::ReportMonth& m : y.months) {
        char num[8];
        std::snprintf(num, sizeof num, "%3d", m.n);
        s += std::string(num) + "  " + padRight(m.name, nameWidth) + "  " +
             padRight(dayText(m.start), dayWidth) + "  " + calendarName(m.start) +
             "   evening of " + dayText(m.eve) + ", sunset " + clockText(m.sunset) + " UT";
        // The crescent's q is appended only for months that carry one.
        if (m.q) s += "   " + qText(*m.q);
        s += "\n";
    }

    // The heading says where Firstfruits falls, which differs under the 364-day rules.
    s += sky::isEnochRule(q.rule) ? "\nFeasts (Firstfruits on day 26 of month 1; skies shown in UT)\n"
                                   : "\nFeasts (Firstfruits on the day after the Sabbath; skies shown in UT)\n";
    std::size_t feastWidth = 0, feastDayWidth = 0;
    for (const sky::ReportFeast& f : y.feasts) {
        feastWidth = std::max(feastWidth, textWidth(std::string(f.rec.name)));
        feastDayWidth = std::max(feastDayWidth, textWidth(dayText(f.rec.day)));
    }
    for (const sky::ReportFeast& f : y.feasts)
        s += "  " + padRight(std::string(f.rec.name), feastWidth) + "  " +
             padRight(dayText(f.rec.day), feastDayWidth) + "  " + calendarName(f.rec.day) +
             "   sky shown " + utText(f.shown) + "\n";

    s += "\nChurch days\n";
    // With no Church days, the width loop below finds nothing and this line is the whole section.
    if (y.church.empty()) s += "  none before AD 326\n";
    std::size_t churchWidth = 0, churchDayWidth = 0;
    for (const sky::ChurchDay& c : y.church) {
        churchWidth = std::max(churchWidth, textWidth(std::string(c.name)));
        churchDayWidth = std::max(churchDayWidth, textWidth(dayText(c.day)));
    }
    for (const sky::ChurchDay& c : y.church)
        s += "  " + padRight(std::string(c.name), churchWidth) + "  " +
             padRight(dayText(c.day), churchDayWidth) + "  " + calendarName(c.day) + "\n";
    return s;
}

Json calendarJson(const CalendarReport& r) {
    const CalendarRequest& q = r.req;
    const sky::YearReport& y = r.year;
    Json::Object place;
    // The label is null rather than an empty string when the place came from coordinates.
    place.emplace_back("label", q.placeLabel.empty() ? Json() : Json(q.placeLabel));
    place.emplace_back("lat", Json(q.lat));
    place.emplace_back("lon", Json(q.lon));

    Json::Array months;
    for (const sky::ReportMonth& m : y.months)
        months.push_back(Json(Json::Object{
            {"n", Json(m.n)}, {"name", Json(m.name)}, {"start", Json(m.start)},
            {"weekday", Json(weekdayName(m.start))}, {"date", dayJson(m.start)},
            {"calendar", Json(calendarName(m.start))}, {"eve", Json(m.eve)},
            {"sunset", Json(m.sunset)}, {"conj", orNull(m.conj)}, {"q", orNull(m.q)}}));

    Json::Array feasts;
    for (const sky::ReportFeast& f : y.feasts) {
        // Each feast's own record fields come first from toJson, and the printed extras are
        // appended after them in this order.
        Json::Object o = toJson(f.rec).asObject();
        o.emplace_back("weekday", Json(weekdayName(f.rec.day)));
        o.emplace_back("date", dayJson(f.rec.day));
        o.emplace_back("calendar", Json(calendarName(f.rec.day)));
        o.emplace_back("shown", Json(f.shown));
        // shownUT gives the civil date and time of the shown instant, next to its Julian day in
        // "shown".
        o.emplace_back("shownUT", toJson(sky::calFromJd(f.shown)));
        feasts.push_back(Json(std::move(o)));
    }

    Json::Array church;
    for (const sky::ChurchDay& c : y.church) {
        Json::Object o = toJson(c).asObject();
        o.emplace_back("weekday", Json(weekdayName(c.day)));
        o.emplace_back("date", dayJson(c.day));
        o.emplace_back("calendar", Json(calendarName(c.day)));
        church.push_back(Json(std::move(o)));
    }

    return Json(Json::Object{{"Y", Json(q.Y)}, {"place", Json(std::move(place))},
                             {"rule", Json(sky::monthRuleName(q.rule))}, {"equinox", orNull(y.equinox)},
                             {"months", Json(std::move(months))}, {"feasts", Json(std::move(feasts))},
                             {"church", Json(std::move(church))}});
}

} // namespace caelora::cli
