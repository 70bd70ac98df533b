/*
 * Builds one calendar year's list of solar and lunar eclipses as seen from a place, and renders it
 * as text, JSON or an iCalendar file. buildEclipses asks the engine for the year's eclipses and
 * adds each one's local circumstances. Where the month rule allows, it also adds the biblical date
 * and feast. The three renderers only read the resulting EclipseRow list. Local contact times are
 * local mean time from the place's longitude, while greatest eclipse and the iCalendar times stay
 * in UT.
 */
#include "cli/eclipses.h"

#include "cli/dates.h"
#include "cli/ics.h"
#include "cli/records.h"

#include <cmath>
#include <cstdio>

namespace caelora::cli {

namespace {

// U+2212 minus sign, printed instead of '-'.
constexpr std::string_view kMinus = "\u2212";
constexpr double kUnixEpochJd = 2440587.5;

// The absolute value is formatted first and the minus is added only when a nonzero digit shows, so
// -0.0004 at three places prints "0.000", never a minus before zeros.
std::string fixed(double x, int places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, std::fabs(x));
    const bool negative = x < 0 && std::string(buf).find_first_not_of("0.") != std::string::npos;
    return (negative ? std::string(kMinus) : std::string()) + buf;
}

// Rounded to a whole degree before formatting: -0.4 prints as "0°" and -2.6 as "−3°".
std::string degrees(double x) { return fixed(std::round(x), 0) + "\u00b0"; }

// Local mean time at the place, as the calendar export gives it: UT + lon/15 hours.
double localMean(double jdUT, double lon) { return jdUT + lon / 360; }

// Uses the lunar event's kind when the entry has one, otherwise the solar event's.
std::string kindOf(const sky::EclipseEntry& e) {
    return std::string(e.lunar ? sky::lunarKindName(e.lunar->kind) : sky::solarKindName(e.solar->kind));
}

// For a penumbral lunar eclipse the penumbral magnitude is given instead of the umbral one, as the
// --json help describes.
double magnitudeOf(const sky::EclipseEntry& e) {
    if (e.solar) return e.solar->magnitude;
    return e.lunar->kind == sky::LunarKind::Penumbral ? e.lunar->penumbralMag : e.lunar->umbralMag;
}

double gammaOf(const sky::EclipseEntry& e) { return e.lunar ? e.lunar->gamma : e.solar->gamma; }

// Clock in local mean time, then the altitude rounded to whole degrees in parentheses.
std::string localClock(const sky::LocalMoment& m, double lon) {
    return clockText(localMean(m.jdUT, lon)) + " (" + degrees(m.altDeg) + ")";
}

// "23:14 (+5°)" style lines of a local eclipse's moments.
std::string momentsText(const std::vector<std::pair<std::string, sky::LocalMoment>>& ms, double lon) {
    std::string s;
    for (const auto& [name, m] : ms) s += "  " + name + " " + localClock(m, lon);
    return s;
}

// Contacts in time order; U1 to U4 are added only when the local circumstances carry them.
std::vector<std::pair<std::string, sky::LocalMoment>> lunarMoments(const sky::LocalLunarEclipse& l) {
    std::vector<std::pair<std::string, sky::LocalMoment>> v{{"P1", l.p1}};
    if (l.u1) v.emplace_back("U1", *l.u1);
    if (l.u2) v.emplace_back("U2", *l.u2);
    v.emplace_back("max", l.peak);
    if (l.u3) v.emplace_back("U3", *l.u3);
    if (l.u4) v.emplace_back("U4", *l.u4);
    v.emplace_back("P4", l.p4);
    return v;
}

// C2 and C3 appear only when set; C1, max and C4 are always listed.
std::vector<std::pair<std::string, sky::LocalMoment>> solarMoments(const sky::LocalSolarEclipse& l) {
    std::vector<std::pair<std::string, sky::LocalMoment>> v{{"C1", l.first}};
    if (l.secondContact) v.emplace_back("C2", *l.secondContact);
    v.emplace_back("max", l.max);
    if (l.thirdContact) v.emplace_back("C3", *l.thirdContact);
    v.emplace_back("C4", l.last);
    return v;
}

// Rounded to the nearest whole percent: 0.876 gives "88%".
std::string percent(double fraction) { return std::to_string(std::lround(fraction * 100)) + "%"; }

// What the place sees, in one line of words.
std::string hereText(const EclipseRow& r) {
    // For the Moon, an eclipse that is seen but has the Moon below the horizon at greatest eclipse
    // reads as seen only in part.
    if (r.moon) {
        if (!r.moon->seen) return "the Moon is below the horizon here";
        return r.moon->peak.up() ? "seen here, the Moon " + degrees(r.moon->peak.altDeg) + " up at greatest eclipse"
                                 : "seen here in part, the Moon below the horizon at greatest eclipse";
    }
    // For the Sun, having no local circumstances means the shadow misses the place.
    if (!r.sun) return "not seen here: the Moon's shadow misses this place";
    if (!r.sun->seen) return "the Sun is below the horizon here";
    std::string s = "seen here: " + percent(r.sun->obscuration) + " of the Sun covered";
    // "total" replaces the percentage and "annular" rewrites it; the below-horizon note is then
    // added to whichever wording was chosen.
    if (r.sun->total) s = "seen here: total";
    if (r.sun->annular) s = "seen here: annular, " + percent(r.sun->obscuration) + " of the Sun covered";
    if (!r.sun->max.up()) s += " (the Sun below the horizon at the maximum)";
    return s;
}

Json momentJson(const sky::LocalMoment& m, double lon) {
    const sky::CivilDate d = sky::calFromJd(localMean(m.jdUT, lon));
    char local[48];
    // Date and clock both come from the local mean instant, giving text such as
    // "2024-04-08T13:05".
    std::snprintf(local, sizeof local, "%d-%02d-%02dT%s", d.Y, d.M, d.D, clockText(localMean(m.jdUT, lon)).c_str());
    return Json(Json::Object{{"jdUT", Json(m.jdUT)}, {"local", Json(std::string(local))}, {"altitude", Json(m.altDeg)},
                             {"up", Json(m.up())}});
}

Json momentsJson(const std::vector<std::pair<std::string, sky::LocalMoment>>& ms, double lon) {
    Json::Object o;
    // Keys are the contact names in time order, e.g. "P1" ... "P4" or "C1" ... "C4".
    for (const auto& [name, m] : ms) o.emplace_back(name, momentJson(m, lon));
    return Json(std::move(o));
}

Json hereJson(const EclipseRow& r, double lon) {
    Json::Object o;
    o.emplace_back("text", Json(hereText(r)));
    if (r.moon) {
        o.emplace_back("seen", Json(r.moon->seen));
        o.emplace_back("penumbralMagnitude", Json(r.moon->global.penumbralMag));
        o.emplace_back("umbralMagnitude", Json(r.moon->global.umbralMag));
        o.emplace_back("contacts", momentsJson(lunarMoments(*r.moon), lon));
    } else {
        // seen is false both when the shadow misses and when the Sun is down; reaches tells the
        // first case apart.
        o.emplace_back("seen", Json(r.sun && r.sun->seen));
        o.emplace_back("reaches", Json(r.sun.has_value()));
        if (r.sun) {
            o.emplace_back("obscuration", Json(r.sun->obscuration));
            o.emplace_back("magnitude", Json(r.sun->magnitude));
            o.emplace_back("total", Json(r.sun->total));
            o.emplace_back("annular", Json(r.sun->annular));
            o.emplace_back("contacts", momentsJson(solarMoments(*r.sun), lon));
        }
        // The greatest-eclipse point is given for every solar row, including one whose shadow
        // misses the place.
        const sky::SolarEclipseEvent& g = *r.entry.solar;
        o.emplace_back("greatestEclipseLat", Json(g.lat));
        o.emplace_back("greatestEclipseLon", Json(g.lon));
    }
    return Json(std::move(o));
}

std::string biblicalText(const EclipseRow& r) {
    // Rows before the rule's epoch have no biblical date and print this instead.
    if (!r.biblical) return "no biblical date under this rule";
    std::string s = std::to_string(r.biblical->day) + " " + r.biblical->name + " (biblical year of " +
                    yearText(r.biblical->Y) + ")";
    if (!r.feast.empty()) s += ", on " + r.feast;
    return s;
}

std::string icsUtc(double jdUT) {
    // Julian day to Unix seconds, rounded to the nearest second: JD 2440588.0 is 43,200 s, printed
    // 19700101T120000Z. Flooring to days keeps the date and time split right for instants before
    // 1970.
    const auto secs = std::chrono::sys_seconds{std::chrono::seconds{std::llround((jdUT - kUnixEpochJd) * 86400)}};
    const auto day = std::chrono::floor<std::chrono::days>(secs);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{secs - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::string placeText(const EclipseRequest& q) {
    // Same wording as the calendar report's place line.
    return q.placeLabel.empty() ? coordText(q.lat, q.lon) : q.placeLabel + " (" + coordText(q.lat, q.lon) + ")";
}

std::string summaryOf(const EclipseRow& r) {
    std::string s = kindOf(r.entry);
    // Capitalises the kind's first letter, so a kind "partial" gives "Partial solar eclipse".
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s + (r.entry.lunar ? " lunar eclipse" : " solar eclipse");
}

} // namespace

EclipseReport buildEclipses(const EclipseRequest& req) {
    EclipseReport out{req, {}};
    // Entries are moved out of the engine's list into rows, in the order the engine gives them.
    for (sky::EclipseEntry& e : sky::eclipsesOfYear(req.Y)) {
        EclipseRow row;
        row.entry = std::move(e);
        // A lunar eclipse always gets local circumstances; a solar one's may be empty, which the
        // renderers read as the shadow missing the place.
        if (row.entry.lunar) row.moon = sky::localLunarCircumstances(*row.entry.lunar, req.lat, req.lon);
        else row.sun = sky::localSolarCircumstances(*row.entry.solar, req.lat, req.lon);
        // The biblical date is taken at the moment eclipseMomentAt picks for this place, not at
        // the UT peak.
        const double moment = sky::eclipseMomentAt(row.entry, req.lat, req.lon);
        try {
            // hebrewDate throws SkyError for moments before the rule's epoch; catching it per row
            // keeps the year's other eclipses in the list.
            row.biblical = sky::hebrewDate(req.rule, moment, req.lat, req.lon);
        } catch (const sky::SkyError&) {
            row.biblical.reset();  // before the rule's epoch: no biblical date
        }
        // The feast is looked up only for rows with a biblical date; an empty string means no
        // feast.
        if (row.biblical) row.feast = std::string(sky::eclipseFeast(*row.biblical));
        out.rows.push_back(std::move(row));
    }
    return out;
}

std::string eclipsesText(const EclipseReport& r) {
    const EclipseRequest& q = r.req;
    std::string s = "Eclipses of " + yearText(q.Y) + " seen from " + placeText(q) + ", month rule " +
                    std::string(sky::monthRuleName(q.rule)) + "\n";
    s += "Greatest eclipse in UT; times here in local mean time, with the body's altitude.\n";
    if (r.rows.empty()) s += "\nNone.\n";
    for (const EclipseRow& row : r.rows) {
        const sky::EclipseEntry& e = row.entry;
        // Day number of the peak, used only for the Julian or Gregorian label.
        const int N = sky::civilDay(e.peakUT, 0);
        s += "\n" + utText(e.peakUT) + " (" + calendarName(N) + ")  " + summaryOf(row) + ", magnitude " +
             fixed(magnitudeOf(e), 3) + ", gamma " + fixed(gammaOf(e), 4) + "\n";
        if (e.lunar)
            s += "  penumbral magnitude " + fixed(e.lunar->penumbralMag, 3) + ", umbral " + fixed(e.lunar->umbralMag, 3) + "\n";
        else
            s += "  greatest eclipse at " + coordText(e.solar->lat, e.solar->lon) + "\n";
        s += "  " + hereText(row) + "\n";
        // Contact lines are printed only for rows with local circumstances.
        if (row.moon) s += " " + momentsText(lunarMoments(*row.moon), q.lon) + "\n";
        if (row.sun) s += " " + momentsText(solarMoments(*row.sun), q.lon) + "\n";
        s += "  biblical date: " + biblicalText(row) + "\n";
    }
    return s;
}

Json eclipsesJson(const EclipseReport& r) {
    Json::Array list;
    for (const EclipseRow& row : r.rows) {
        const sky::EclipseEntry& e = row.entry;
        // peakTT comes from whichever event the entry holds; peakUT is on the entry itself.
        const double peakTT = e.lunar ? e.lunar->peakTT : e.solar->peakTT;
        list.push_back(Json(Json::Object{
            {"body", Json(e.lunar ? "moon" : "sun")}, {"type", Json(kindOf(e))}, {"peakUT", Json(e.peakUT)},
            {"peakTT", Json(peakTT)}, {"magnitude", Json(magnitudeOf(e))}, {"gamma", Json(gammaOf(e))},
            {"here", hereJson(row, r.req.lon)}, {"biblicalDate", row.biblical ? toJson(*row.biblical) : Json()},
            {"feast", row.feast.empty() ? Json() : Json(row.feast)}}));
    }
    return Json(Json::Object{{"year", Json(r.req.Y)}, {"eclipses", Json(std::move(list))}});
}

std::string eclipsesIcs(const EclipseReport& r, std::chrono::sys_seconds stamp) {
    const EclipseRequest& q = r.req;
    std::string out;
    const auto put = [&](std::string_view name, std::string_view value) {
        out += icsLine(std::string(name) + ":" + std::string(value));
    };
    // The stamp is turned into a Julian day so that the same formatter produces DTSTAMP.
    const std::string dtstamp = icsUtc(kUnixEpochJd + static_cast<double>(stamp.time_since_epoch().count()) / 86400);
    put("BEGIN", "VCALENDAR");
    put("VERSION", "2.0");
    put("PRODID", "-//Caelora//caelora-sky eclipses//EN");
    put("CALSCALE", "GREGORIAN");
    put("METHOD", "PUBLISH");
    put("X-WR-CALNAME", icsText("Eclipses of " + yearText(q.Y) + " at " + placeText(q)));
    for (const EclipseRow& row : r.rows) {
        // Each event runs from first to last contact: for the Moon the global P1 to P4, for the
        // Sun the local first and last contacts; a solar eclipse that misses the place keeps both
        // ends at greatest eclipse.
        double a = row.entry.peakUT, b = row.entry.peakUT;
        if (row.moon) a = row.moon->global.p1, b = row.moon->global.p4;
        if (row.sun) a = row.sun->first.jdUT, b = row.sun->last.jdUT;
        std::string d = hereText(row) + ".\nGreatest eclipse " + utText(row.entry.peakUT) + ", magnitude " +
                        fixed(magnitudeOf(row.entry), 3) + ".\nBiblical date: " + biblicalText(row) + ".";
        const sky::CivilDate c = sky::calFromJd(row.entry.peakUT);
        // The UID is built from the peak's UT date, the body and the place to two decimals, so
        // exporting the same year and place again gives the same UIDs.
        char id[96];
        std::snprintf(id, sizeof id, "%d-%02d-%02d-%s-%.2f_%.2f@caelora-sky", c.Y, c.M, c.D,
                      row.entry.lunar ? "moon" : "sun", q.lat, q.lon);
        put("BEGIN", "VEVENT");
        put("UID", id);
        put("DTSTAMP", dtstamp);
        put("DTSTART", icsUtc(a));
        put("DTEND", icsUtc(b));
        put("SUMMARY", icsText(summaryOf(row) + (row.feast.empty() ? "" : ", on " + row.feast)));
        put("DESCRIPTION", icsText(d));
        // TRANSPARENT marks the events as not taking up busy time.
        put("TRANSP", "TRANSPARENT");
        put("END", "VEVENT");
    }
    put("END", "VCALENDAR");
    return out;
}

} // namespace caelora::cli
