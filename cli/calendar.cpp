#include "cli/calendar.h"

#include "cli/dates.h"
#include "cli/records.h"

#include <cmath>
#include <cstdio>

namespace caelora::cli {

namespace {

// Firstfruits as the program places it: the day after the Sabbath.
constexpr std::string_view FIRSTFRUITS_RULE = "sunday";

class MonthRuleScope {
public:
    explicit MonthRuleScope(std::string_view rule) : saved_(sky::getMonthRule()) { sky::setMonthRule(rule); }
    ~MonthRuleScope() { sky::setMonthRule(saved_); }
    MonthRuleScope(const MonthRuleScope&) = delete;
    MonthRuleScope& operator=(const MonthRuleScope&) = delete;

private:
    std::string saved_;
};

// Months 13 and 14 of a record only place days up to the next Nisan; month 13 belongs to
// the year when it begins before the following year's Nisan 1 (a leap month), or, under
// the 364-day rules, when the year has its added week.
std::vector<CalendarMonth> monthsOf(const sky::YearRecord& yr, const CalendarRequest& req) {
    const bool enoch = sky::isEnochRule(yr.rule);
    bool hasThirteenth = false;
    if (enoch) {
        hasThirteenth = yr.len && *yr.len > 364;
    } else {
        try {
            const sky::YearRecord& next = sky::biblicalYear(req.Y + 1, req.lat, req.lon);
            hasThirteenth = yr.months[12].start < next.months[0].start;
        } catch (const sky::SkyError&) {
            hasThirteenth = false;
        }
    }

    std::vector<CalendarMonth> out;
    const std::size_t count = hasThirteenth ? 13 : 12;
    for (std::size_t i = 0; i < count; ++i) {
        const sky::MonthRecord& m = yr.months[i];
        CalendarMonth c;
        c.n = m.n;
        if (enoch) c.name = i == 12 ? "Intercalary week" : "Month " + std::to_string(m.n);
        else c.name = std::string(sky::HEB_MONTHS[i]);
        c.eve = m.eve;
        c.start = m.start;
        c.sunset = sky::sunsetOnDay(m.eve, req.lat, req.lon);
        c.conj = m.conj;
        c.q = m.q;
        out.push_back(std::move(c));
    }
    return out;
}

std::string coordText(double lat, double lon) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f\u00b0 %c, %.2f\u00b0 %c", std::fabs(lat), lat < 0 ? 'S' : 'N',
                  std::fabs(lon), lon < 0 ? 'W' : 'E');
    return buf;
}

std::string qText(double q) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "q %+.3f", q);
    return buf;
}

Json dayJson(int N) {
    const sky::CivilDate d = sky::calOfDay(N);
    return Json(Json::Object{{"Y", Json(d.Y)}, {"M", Json(d.M)}, {"D", Json(d.D)}});
}

template <class T>
Json orNull(const std::optional<T>& x) {
    return x ? Json(*x) : Json();
}

} // namespace

CalendarReport buildCalendar(const CalendarRequest& req) {
    const MonthRuleScope scope(req.rule);
    CalendarReport r;
    r.req = req;
    const sky::YearRecord& yr = sky::biblicalYear(req.Y, req.lat, req.lon);
    r.equinox = yr.equinox;
    r.months = monthsOf(yr, req);
    for (const sky::FestivalRecord& f : sky::festivals(req.Y, req.lat, req.lon, FIRSTFRUITS_RULE).list)
        r.feasts.push_back({f, sky::festivalTime(f.day, f.kind, req.lat, req.lon)});
    r.church = sky::churchYear(req.Y);
    return r;
}

std::string calendarText(const CalendarReport& r) {
    const CalendarRequest& q = r.req;
    std::string s = "Biblical year " + yearText(q.Y) + " at ";
    s += q.placeLabel.empty() ? coordText(q.lat, q.lon) : q.placeLabel + " (" + coordText(q.lat, q.lon) + ")";
    s += ", month rule " + q.rule + "\n";
    if (r.equinox) s += "March equinox: " + utText(*r.equinox) + "\n";

    s += "\nMonths (day 1 begins at the sunset of the evening before)\n";
    std::size_t nameWidth = 0, dayWidth = 0;
    for (const CalendarMonth& m : r.months) {
        nameWidth = std::max(nameWidth, textWidth(m.name));
        dayWidth = std::max(dayWidth, textWidth(dayText(m.start)));
    }
    for (const CalendarMonth& m : r.months) {
        char num[8];
        std::snprintf(num, sizeof num, "%3d", m.n);
        s += std::string(num) + "  " + padRight(m.name, nameWidth) + "  " +
             padRight(dayText(m.start), dayWidth) + "  " + calendarName(m.start) +
             "   evening of " + dayText(m.eve) + ", sunset " + clockText(m.sunset) + " UT";
        if (m.q) s += "   " + qText(*m.q);
        s += "\n";
    }

    s += sky::isEnochRule(q.rule) ? "\nFeasts (Firstfruits on day 26 of month 1; skies shown in UT)\n"
                                   : "\nFeasts (Firstfruits on the day after the Sabbath; skies shown in UT)\n";
    std::size_t feastWidth = 0, feastDayWidth = 0;
    for (const CalendarFeast& f : r.feasts) {
        feastWidth = std::max(feastWidth, textWidth(std::string(f.rec.name)));
        feastDayWidth = std::max(feastDayWidth, textWidth(dayText(f.rec.day)));
    }
    for (const CalendarFeast& f : r.feasts)
        s += "  " + padRight(std::string(f.rec.name), feastWidth) + "  " +
             padRight(dayText(f.rec.day), feastDayWidth) + "  " + calendarName(f.rec.day) +
             "   sky shown " + utText(f.shown) + "\n";

    s += "\nChurch days\n";
    if (r.church.empty()) s += "  none before AD 326\n";
    std::size_t churchWidth = 0, churchDayWidth = 0;
    for (const sky::ChurchDay& c : r.church) {
        churchWidth = std::max(churchWidth, textWidth(std::string(c.name)));
        churchDayWidth = std::max(churchDayWidth, textWidth(dayText(c.day)));
    }
    for (const sky::ChurchDay& c : r.church)
        s += "  " + padRight(std::string(c.name), churchWidth) + "  " +
             padRight(dayText(c.day), churchDayWidth) + "  " + calendarName(c.day) + "\n";
    return s;
}

Json calendarJson(const CalendarReport& r) {
    const CalendarRequest& q = r.req;
    Json::Object place;
    place.emplace_back("label", q.placeLabel.empty() ? Json() : Json(q.placeLabel));
    place.emplace_back("lat", Json(q.lat));
    place.emplace_back("lon", Json(q.lon));

    Json::Array months;
    for (const CalendarMonth& m : r.months)
        months.push_back(Json(Json::Object{
            {"n", Json(m.n)}, {"name", Json(m.name)}, {"start", Json(m.start)},
            {"weekday", Json(weekdayName(m.start))}, {"date", dayJson(m.start)},
            {"calendar", Json(calendarName(m.start))}, {"eve", Json(m.eve)},
            {"sunset", Json(m.sunset)}, {"conj", orNull(m.conj)}, {"q", orNull(m.q)}}));

    Json::Array feasts;
    for (const CalendarFeast& f : r.feasts) {
        Json::Object o = toJson(f.rec).asObject();
        o.emplace_back("weekday", Json(weekdayName(f.rec.day)));
        o.emplace_back("date", dayJson(f.rec.day));
        o.emplace_back("calendar", Json(calendarName(f.rec.day)));
        o.emplace_back("shown", Json(f.shown));
        o.emplace_back("shownUT", toJson(sky::calFromJd(f.shown)));
        feasts.push_back(Json(std::move(o)));
    }

    Json::Array church;
    for (const sky::ChurchDay& c : r.church) {
        Json::Object o = toJson(c).asObject();
        o.emplace_back("weekday", Json(weekdayName(c.day)));
        o.emplace_back("date", dayJson(c.day));
        o.emplace_back("calendar", Json(calendarName(c.day)));
        church.push_back(Json(std::move(o)));
    }

    return Json(Json::Object{{"Y", Json(q.Y)}, {"place", Json(std::move(place))},
                             {"rule", Json(q.rule)}, {"equinox", orNull(r.equinox)},
                             {"months", Json(std::move(months))}, {"feasts", Json(std::move(feasts))},
                             {"church", Json(std::move(church))}});
}

} // namespace caelora::cli
