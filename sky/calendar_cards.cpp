/*
 * Turns the engine's calendar records and one frame's sky into the prose of the calendar cards.
 * festCard builds a feast's note in a fixed order: the year's rule sentence, the civil date, the
 * month-start sentence, the moment shown with the Moon's light and signs, the phase for three
 * feasts, the nearest decans, the anchor comparison and a limits paragraph picked by the rule.
 * churchCard sets Easter's table beside the real full Moon and the model's Nisan 14.
 * conjunctionCard reads each conjunction under two month rules through calendarOf. feastSkyOf must
 * refresh the caller's ecliptic table before signs and decans are looked up from it.
 */
#include "sky/calendar_cards.h"

#include "data/catalogue.h"
#include "sky/ecliptic.h"
#include "sky/frame.h"
#include "skylib/calendar.h"
#include "skylib/church.h"
#include "skylib/crescent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace caelora {

namespace {

// Indexed by a civil month minus one, so callers rely on months 1..12 from calOfDay/calFromJd.
constexpr std::array<std::string_view, 12> SHORT_MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Civil day number of 15 October 1582, the first Gregorian day.
constexpr int FIRST_GREGORIAN_DAY = 2299161;
// The crescent test's threshold (Yallop 1998, class A–B): below it the month start is a fallback.
constexpr double VISIBLE_Q = -0.014;
// The Moon gains on the Sun 12.19° a day on average (360° / 29.53 days).
constexpr double ELONGATION_PER_DAY = 12.19;
// Years below this get the "applied backwards" clause in the fixed and observedLeap sentences.
constexpr int FIXED_CALENDAR_YEAR = 359;

struct UpName {
    std::string_view id, name;
};
// Looked up linearly by upName; an id missing here gives an empty view, and callers then fall back
// to the row's own name.
constexpr UpName UPNAME[] = {
    {"sabbath", "Next Sabbath"}, {"passover", "Passover"}, {"unleavened", "Unleavened Bread"},
    {"firstfruits", "Firstfruits"}, {"weeks", "Weeks (Shavuot)"}, {"trumpets", "Trumpets"},
    {"atonement", "Day of Atonement"}, {"tabernacles", "Tabernacles"},
};

// C++ % truncates toward zero, so -3 % 7 is -3; adding m and reducing again gives floorMod(-3, 7)
// = 4. Needs m > 0.
int floorMod(int a, int m) { return ((a % m) + m) % m; }

std::string str(std::string_view s) { return std::string(s); }

// Rounds through printf's "%.*f", e.g. fixed(12.19, 1) is "12.2".
std::string fixed(double x, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return buf;
}

// Singular only for exactly 1; callers pass absolute values, so no negative counts are worded.
std::string days(int n) { return std::to_string(n) + (n == 1 ? " day" : " days"); }

// Day and short month only, no weekday or year ("5 Jan").
std::string dayMonth(int N) {
    const sky::CivilDate c = sky::calOfDay(N);
    return std::to_string(c.D) + " " + str(SHORT_MONTHS[static_cast<std::size_t>(c.M - 1)]);
}

enum class Kind { observed, observedLeap, fixed, enoch };
// Any other rule string, empty or unknown, is treated as observed.
Kind kindOf(const std::string& rule) {
    if (rule == "enochA" || rule == "enochB") return Kind::enoch;
    if (rule == "fixed") return Kind::fixed;
    if (rule == "observedLeap") return Kind::observedLeap;
    return Kind::observed;
}

// The New Year of a 364-day year against the March equinoxes around it: the signed
// difference of least magnitude, the earliest year winning a tie.
std::string newYearPhrase(int ny, double lon) {
    // The New Year is measured against the equinoxes of its own civil year and both neighbours;
    // with the strict < the first of equal distances, the earliest year, is kept. Example: ny 3
    // days after this year's equinox gives d = 3, while the neighbours give about ±365.
    const int Yny = sky::calOfDay(ny).Y;
    std::optional<int> best;
    for (int y = Yny - 1; y <= Yny + 1; ++y) {
        // Adding lon/360 moves the UT Julian date to local mean time (degrees east at one day per
        // 360°); +0.5 then floor turns the noon-based JD into a civil day number.
        const int eq = static_cast<int>(std::floor(sky::marchEquinox(y) + lon / 360 + 0.5));
        const int d = ny - eq;
        if (!best || std::abs(d) < std::abs(*best)) best = d;
    }
    // best is always set here, since the loop runs three times.
    if (*best == 0) return "on the day of the March equinox";
    return days(std::abs(*best)) + (*best < 0 ? " before" : " after") + " the nearest March equinox";
}

std::string calendarSentence(const sky::FestivalList& F, double lon) {
    const sky::YearRecord& yr = F.yr;
    switch (kindOf(yr.rule)) {
    case Kind::enoch: {
        std::string s = "Dates follow the 364-day calendar of 1 Enoch and Jubilees, counted from creation (the March "
                        "equinox of 3761 BC, moved to the nearest Wednesday), ";
        s += yr.rule == "enochB"
                 ? "with a week added whenever it would run 7 days ahead of the spring equinox (a hypothesis; no text "
                   "states it)"
                 : "never corrected, as written";
        s += ". This calendar year's New Year falls ";
        // Without a recorded New Year day the sentence falls back to naming its Wednesday.
        s += yr.ny ? newYearPhrase(*yr.ny, lon) : std::string("on its Wednesday");
        if (yr.rule == "enochA") s += "; uncorrected, it drifts 1.24 days a year and passes through every season in about 294 years";
        return s + ". ";
    }
    case Kind::fixed:
        return std::string("Dates follow the fixed Hebrew calendar, the arithmetical calendar fixed about AD 359") +
               (yr.Y < FIXED_CALENDAR_YEAR ? " and applied backwards to this earlier year" : "") + ". ";
    case Kind::observedLeap:
        return std::string("Months start at the first crescent that could be seen from here, but Nisan is the "
                           "lunation that starts nearest the fixed Hebrew calendar's Nisan 1, so its 19-year cycle "
                           "decides the leap months") +
               (yr.Y < FIXED_CALENDAR_YEAR ? " (a rule from about AD 359, applied backwards to this earlier year)" : "") +
               ". ";
    case Kind::observed:
        break;
    }
    // The equinox's day at the place, as every other civil day here.
    const double eq = yr.equinox.value_or(sky::marchEquinox(yr.Y));
    return "Nisan is placed as the first month whose 14th day falls on or after the March equinox (equinox here: " +
           dayMonth(static_cast<int>(std::floor(eq + lon / 360 + 0.5))) + "). ";
}

// f.n is clamped to 1..14 before indexing, so yr.months must hold an entry for the clamped number.
std::string monthSentence(const sky::FestivalRecord& f, const sky::YearRecord& yr, std::string_view placeName) {
    const sky::MonthRecord& m = yr.months[static_cast<std::size_t>(std::clamp(f.n, 1, 14) - 1)];
    const std::string n = std::to_string(f.n);
    switch (kindOf(yr.rule)) {
    case Kind::enoch:
        return "In this calendar the date is the same every year and the New Year is always a Wednesday. ";
    case Kind::fixed:
        return "Month " + n + " begins on the evening of " + civilStr(m.eve) +
               " by the calendar's own count, not by sighting the Moon. ";
    default:
        break;
    }
    // A month that fell back is not a sighting: no crescent and no q are claimed for it.
    if (!m.q || *m.q < VISIBLE_Q) {
        const bool moonDown = m.q && *m.q <= -9;
        return "Month " + n + " began on the evening of " + civilStr(m.eve) +
               " as a fallback, not a sighting: " +
               (moonDown ? "the Moon had set before the Sun on the evenings tried from "
                         : "no crescent passed the visibility test on the evenings tried from ") +
               str(placeName) + ", so the month starts without a crescent seen. ";
    }
    // Reached only with q present and at or above VISIBLE_Q, so *m.q is read without a check.
    return "Month " + n + " began with the first crescent that could be seen from " + str(placeName) +
           ", on the evening of " + civilStr(m.eve) + " (Yallop q = " + fixed(*m.q, 2) +
           "; at or above 0 is easily visible). ";
}

// The angle is rounded to whole degrees for the text.
std::string decanPhrase(std::string_view who, const DecanHit& d) {
    return str(who) + "'s nearest decan, in " + d.sign + ", is " + d.name + " (“" + d.gloss + "”), " +
           std::to_string(std::lround(d.angleDeg)) + "° from its nearest star";
}

// Exactly one of these four texts ends each feast card, chosen by the year's rule.
constexpr std::string_view LIMITS_OBSERVED =
    "Limits: the crescent rule, Delta T and weather can move a month start by a day; the barley and intercalation "
    "rules are not tested; the fixed Hebrew calendar differs from this one by 0 to 2 days in ordinary years and by a "
    "whole month in some leap years.";
constexpr std::string_view LIMITS_LEAP =
    "Limits: the crescent rule, Delta T and weather can move a month start by a day; the 19-year cycle is a later rule "
    "and the barley rule is not applied.";
constexpr std::string_view LIMITS_ENOCH =
    "Limits: the 364-day calendar has no Moon in it, so Passover is not at full Moon in these dates unless the calendar "
    "happens to line up; the Wednesday alignment moves the start by up to 3 days from the model; the harvest windows and "
    "the correction rule are the project's approximations.";
constexpr std::string_view LIMITS_FIXED =
    "Limits: this is the calendar rule, not a record of what was kept; the real Moon can differ from the calculated one "
    "by a day or two, and the barley rule is not applied.";

} // namespace

// Years use astronomical numbering, with year 0 as 1 BC: -1445 is 1446 BC. claimM and claimD of 0
// mean no claim, and festCard then only says the engine's date is shown; a4 has conj set, so it
// gets the conjunction card instead of a feast.
const std::array<Anchor, 6> ANCHORS = {{
    {"a0", "Passover, Friday 3 April AD 33", 33, "Jerusalem", false, "", 4, 3,
     "Friday 3 April AD 33 (Julian), one of the two commonly proposed crucifixion dates (Colin J. Humphreys and "
     "W. Graeme Waddington, “Dating the Crucifixion”, Nature 306, 1983)"},
    {"a1", "Passover, Friday 7 April AD 30", 30, "Jerusalem", false, "", 4, 7,
     "Friday 7 April AD 30 (Julian), the other commonly proposed crucifixion date"},
    {"a2", "Passover of the Exodus, 1446 BC", -1445, "Goshen (Pi-Ramesses, Egypt)", false, "", 4, 24,
     "24 April 1446 BC (Julian), the full Moon used in the Passover-night scenario (1 Kings 6:1 reckoning)"},
    {"a3", "Passover of the Exodus, 1313 BC (rabbinic count)", -1312, "Goshen (Pi-Ramesses, Egypt)", false, "", 0, 0,
     ""},
    {"a4", "Jupiter and Saturn in Pisces, 7 BC: the Hebrew dates", -6, "Jerusalem", true, "Matthew 2:1–2", 0, 0, ""},
    {"a5", "Passover of the Exodus, 1260 BC", -1259, "Goshen (Pi-Ramesses, Egypt)", false, "", 0, 0, ""},
}};

// The weekday index is floorMod(N, 7), which stays in 0..6 for negative day numbers; WEEKDAYS must
// be ordered to match day number mod 7.
std::string civilStr(int N) {
    const sky::CivilDate c = sky::calOfDay(N);
    return str(sky::WEEKDAYS[static_cast<std::size_t>(floorMod(N, 7))]) + " " + std::to_string(c.D) + " " +
           str(SHORT_MONTHS[static_cast<std::size_t>(c.M - 1)]) + " " + sky::fmtYear(c.Y);
}

std::string_view calendarName(int N) { return N < FIRST_GREGORIAN_DAY ? "Julian" : "Gregorian"; }

// e is the Moon's elongation in 0..360, and 180 is full. Example: e = 200 gives d = 20 / 12.19 ≈
// 1.64, "1.6 days past full"; |d| under 0.1 gives "at full". Only the formatted "1.0" takes the
// singular.
std::string phasePhrase(double moonLonDeg, double sunLonDeg) {
    const double e = sky::norm360(moonLonDeg - sunLonDeg);
    const double d = (e - 180) / ELONGATION_PER_DAY;
    if (std::abs(d) < 0.1) return "at full";
    const std::string n = fixed(std::abs(d), 1);
    return n + (n == "1.0" ? " day" : " days") + (d > 0 ? " past full" : " before full");
}

// s·m is the cosine of the Sun–Moon angle for unit vectors: opposite directions give -1, so k = 1
// (100%); the same direction gives 0%.
int litPercent(const sky::Vec3& s, const sky::Vec3& m) {
    const double k = (1 - (s.x * m.x + s.y * m.y + s.z * m.z)) / 2;
    return static_cast<int>(std::lround(100 * k));
}

std::string_view upName(std::string_view id) {
    for (const UpName& u : UPNAME)
        if (u.id == id) return u.name;
    return {};
}

// Only the chapter whose sign matches is searched; no chapter, or no drawn decan with a figure and
// a usable star, gives nothing.
std::optional<DecanHit> nearestDecan(const sky::Vec3& dir, std::string_view sign, const Catalogue& cat,
                                     std::span<const double> vDate) {
    const auto ch = std::find_if(cat.story.chapters.begin(), cat.story.chapters.end(),
                                 [&](const StoryChapter& c) { return c.sign == sign; });
    if (ch == cat.story.chapters.end()) return std::nullopt;
    struct Measured {
        const StoryDecan* d;
        double angle;
    };
    std::vector<Measured> found;
    for (const StoryDecan& d : ch->decans) {
        const Figure* fig = d.drawn ? cat.figure(d.key) : nullptr;
        if (!fig) continue;
        // For unit vectors the largest dot product is the smallest angle; -2 is below any cosine,
        // so it marks "no star measured yet".
        double best = -2;
        for (const int i : fig->idx) {
            // Each star takes three consecutive doubles in vDate; indices that are negative or
            // would run past its end are skipped.
            const auto at = static_cast<std::size_t>(i) * 3;
            if (i < 0 || at + 2 >= vDate.size()) continue;
            best = std::max(best, dir.x * vDate[at] + dir.y * vDate[at + 1] + dir.z * vDate[at + 2]);
        }
        // The clamp keeps rounding just above 1 from sending acos out of its domain.
        if (best > -2) found.push_back({&d, std::acos(std::clamp(best, -1.0, 1.0)) * sky::R2D});
    }
    if (found.empty()) return std::nullopt;
    // stable_sort keeps the chapter's order among equal angles, so the first decan listed wins a
    // tie.
    std::stable_sort(found.begin(), found.end(), [](const Measured& a, const Measured& b) { return a.angle < b.angle; });
    DecanHit hit{ch->sign, {}, found[0].d->name, found[0].d->gloss, found[0].angle};
    // decans lists every decan of the chapter, including those not drawn or not measured.
    for (const StoryDecan& d : ch->decans) hit.decans.push_back(d.name);
    return hit;
}

namespace {
// The night that ends the day, worded from the Sun's real height: "just after sunset" only
// while the evening is still light (civil twilight, Sun above −6°).
std::string nightMoment(std::optional<double> sunAlt) {
    // A missing altitude is worded as the light evening. Example: -12.4 gives "the dusk … with the
    // Sun 12° below the horizon"; -18 or lower is "the dark".
    if (!sunAlt || *sunAlt >= -6) return "just after sunset on the night that ends the day";
    const std::string below = std::to_string(std::lround(-*sunAlt)) + "° below the horizon";
    if (*sunAlt >= -18) return "the dusk of the night that ends the day, with the Sun " + below;
    return "the dark of the night that ends the day, with the Sun " + below;
}
} // namespace

// Every field depends on the same frame, so the lit fraction, longitudes and signs all describe
// one moment.
FeastSky feastSkyOf(const SkyFrame& fr, const Catalogue& cat, std::span<const double> vDate, EclTable& ecl) {
    const BodyRec& sun = fr.bodies[sky::Body::Sun];
    const BodyRec& moon = fr.bodies[sky::Body::Moon];
    FeastSky s;
    s.lit = litPercent(sun.v, moon.v);
    s.moonLon = lonOfVec(moon.v, fr);
    s.sunLon = lonOfVec(sun.v, fr);
    s.sunAlt = fr.sunAlt;
    // The table is refreshed only when vDate holds three doubles per catalogue star; otherwise ecl
    // keeps its earlier contents for nearestSign.
    if (vDate.size() >= 3 * static_cast<std::size_t>(std::max(0, cat.starCount))) updateEcl(ecl, cat, vDate, fr);
    // A decan is looked for only after a sign is found, and for the same sign.
    if (const auto sign = nearestSign(s.moonLon, cat, ecl)) {
        s.moonSign = str(*sign);
        s.moonDecan = nearestDecan(moon.v, *sign, cat, vDate);
    }
    if (const auto sign = nearestSign(s.sunLon, cat, ecl)) {
        s.sunSign = str(*sign);
        s.sunDecan = nearestDecan(sun.v, *sign, cat, vDate);
    }
    return s;
}

CalendarCard festCard(const sky::FestivalRecord& f, const sky::FestivalList& F, const FeastSky& sky,
                      const Anchor* anchor, std::string_view placeName, double lat, double lon) {
    (void)lat;
    const Kind kind = kindOf(F.yr.rule);
    const bool enoch = kind == Kind::enoch;
    CalendarCard card{str(f.name), str(f.ref), {}, {}};
    std::string& note = card.note;

    note += calendarSentence(F, lon);

    const std::string monthName =
        enoch ? std::to_string(f.n) : str(sky::HEB_MONTHS[static_cast<std::size_t>(std::clamp(f.n, 1, 13) - 1)]);
    note += (enoch ? "Month " : "") + monthName + " " + std::to_string(f.d) + " falls on " + civilStr(f.day) + " (" +
            str(calendarName(f.day)) + " calendar); the day runs from sunset to sunset. ";

    note += monthSentence(f, F.yr, placeName);

    // f.kind selects the moment: "afternoon" and "night" have their own wording, and any other
    // kind is two hours after sunset.
    const std::string moment = f.kind == "afternoon" ? "the ninth hour (15:00 local solar time)"
                               : f.kind == "night"   ? nightMoment(sky.sunAlt)
                                                     : "two hours after the sunset that begins the day";
    note += "Shown: " + moment + ". The Moon is " + std::to_string(sky.lit) + "% lit";
    if (sky.moonSign) note += " and stands in the stars of " + *sky.moonSign;
    if (sky.sunSign) note += "; the Sun is in " + *sky.sunSign;
    note += ". ";

    // The phase and its rule-specific remark are added only for these three feast ids.
    if (f.id == "passovernight" || f.id == "unleavened" || f.id == "tabernacles") {
        note += "At this hour the Moon is " + phasePhrase(sky.moonLon, sky.sunLon) + ". ";
        note += enoch ? "This calendar has no Moon in it, so the Moon's phase on these dates is whatever it happens to be. "
                : kind == Kind::fixed
                    ? "The fixed calendar is built so that this night is the full Moon (about 8° off on average in the "
                      "modern calibration). "
                    : "On sighted months this night averages about 13° (a little over a day) after the full Moon "
                      "(festival-sky test). ";
    }

    if (sky.moonDecan || sky.sunDecan) {
        std::string d;
        if (sky.moonDecan) d = decanPhrase("The Moon", *sky.moonDecan);
        // The Sun's phrase is capitalised only when it opens the sentence, i.e. when there is no
        // Moon phrase before it.
        if (sky.sunDecan) d += (d.empty() ? "" : "; ") + decanPhrase(d.empty() ? "The Sun" : "the Sun", *sky.sunDecan);
        note += d + ". Corwent's glosses; the decans are separate constellations beside the sign, so “nearest” measures "
                    "the sky, not the tradition. ";
    }

    // The default verdict; a dated anchor below replaces it.
    card.status = kind == Kind::fixed ? "Fixed-calendar date, not a record" : "Modelled date, not a record";

    // The comparison always uses the list's Passover record, not f, so it applies whichever feast
    // card is open.
    if (anchor && anchor->claimM > 0) {
        const auto pass = std::find_if(F.list.begin(), F.list.end(),
                                       [](const sky::FestivalRecord& r) { return r.id == "passover"; });
        if (pass != F.list.end()) {
            // The JD at 12h of a date is a whole number, so rounding gives that date's civil day
            // number.
            const int claimed = static_cast<int>(std::lround(sky::jdFromCal(anchor->y, anchor->claimM, anchor->claimD, 12)));
            int diff = claimed - pass->day;
            // Example: diff = 300 gives floorMod(482, 364) - 182 = 118 - 182 = -64, the closer
            // occurrence 64 days after the claim.
            if (enoch) diff = floorMod(diff + 182, 364) - 182;  // the nearest occurrence: the date repeats every 364 days
            card.status = diff == 0 ? "Agrees with the anchor" : "Differs from the anchor by " + days(std::abs(diff));
            // Under Enoch the day shown is the nearest occurrence (claimed - diff), which can
            // differ from pass->day.
            const int engineDay = enoch ? claimed - diff : pass->day;
            note += "Anchor claim: Nisan 14 on " + str(anchor->claimTxt) + ". The engine puts it on " + civilStr(engineDay);
            // A positive diff means the claimed day is later, so the engine's day is worded as
            // earlier.
            note += diff == 0 ? ", the same day" : ", " + days(std::abs(diff)) + (diff > 0 ? " earlier" : " later");
            if (enoch) note += " (the nearest occurrence of that calendar date, since it repeats every 364 days)";
            note += ". ";
        }
    } else if (anchor) {
        note += "No date is claimed for this anchor; the engine's date is shown. ";
    }

    switch (kind) {
    case Kind::observedLeap: note += LIMITS_LEAP; break;
    case Kind::enoch: note += LIMITS_ENOCH; break;
    case Kind::fixed: note += LIMITS_FIXED; break;
    case Kind::observed: note += LIMITS_OBSERVED; break;
    }
    return card;
}

// Example: -3 gives "3 days from the table"; 26 exceeds CHURCH_GAP_NAMED_MAX and reads "a
// different month".
std::string tableRelation(int gapDays) {
    const int g = std::abs(gapDays);
    if (g == 0) return "same day as the table";
    if (g <= 2) return "within two days of the table";
    if (g <= CHURCH_GAP_NAMED_MAX) return std::to_string(g) + " days from the table";
    return "a different month from the table";
}

CalendarCard churchCard(const ChurchRow& row, int lit, sky::MonthRule rule, double lat, double lon) {
    CalendarCard card{str(row.name), "Western Church year", "Calendar rule, not a record", {}};
    std::string& note = card.note;
    note += civilStr(row.day) + " (" + str(calendarName(row.day)) +
            " calendar), Western Church year; the card shows the evening before, two hours after sunset, with the Moon " +
            std::to_string(lit) + "% lit. ";
    static constexpr std::string_view EASTER_DAYS[] = {"easter", "palm", "goodfriday", "ashwed", "ascension", "pentecost"};
    // Only days that move with Easter get the table comparison; when easterInfo gives nothing,
    // that paragraph is left out.
    if (std::find(std::begin(EASTER_DAYS), std::end(EASTER_DAYS), row.id) != std::end(EASTER_DAYS)) {
        if (const auto E = sky::easterInfo(row.Y)) {
            const sky::FestivalList F = sky::festivals(rule, row.Y, lat, lon, "sunday");
            const auto pass = std::find_if(F.list.begin(), F.list.end(),
                                           [](const sky::FestivalRecord& r) { return r.id == "passover"; });
            const double eq = F.yr.equinox.value_or(sky::marchEquinox(row.Y));
            // The real full Moon after the equinox, made a local civil day the same way as the
            // equinox in calendarSentence.
            const int fd = static_cast<int>(std::floor(sky::fullMoonAfter(eq) + lon / 360 + 0.5));
            note += "Easter (" + civilStr(E->easter) +
                    ") is the first Sunday after the ecclesiastical full Moon on or after 21 March, a table and not the "
                    "sky. For " + sky::fmtYear(row.Y) + ": the ecclesiastical full Moon is " + civilStr(E->pfm) +
                    "; the real full Moon after the equinox is " + civilStr(fd);
            if (pass != F.list.end())
                note += "; Nisan 14 in the model is " + civilStr(pass->day) + " (" + tableRelation(pass->day - E->pfm) + ")";
            note += ". ";
        }
    }
    if (row.id == "pentecost")
        note += "Pentecost is the Greek for fiftieth: fifty days after Easter, as Weeks is fifty days after Firstfruits "
                "(Leviticus 23:15–16; Acts 2:1). ";
    note += "This is a rule-based calendar: it says when the Church keeps the day, not what the sky was doing on the "
            "first one. Before AD 326 there was no computus, so the Church year is not shown.";
    return card;
}

std::optional<TwoRules> calendarOf(double jdUT, double lat, double lon) {
    // Reads one rule: the Hebrew date, then the year's rows by their distance from it. rows is
    // local, so the Near pointers are used only inside this lambda.
    const auto read = [&](sky::MonthRule rule) -> std::optional<RuleReading> {
        const auto date = sky::hebrewDate(rule, jdUT, lat, lon);
        if (!date) return std::nullopt;
        struct Near {
            const sky::YearListRow* row;
            int d;
        };
        const std::vector<sky::YearListRow> rows = sky::yearList(rule, jdUT, lat, lon, "sunday");
        std::vector<Near> near;
        for (const sky::YearListRow& r : rows)
            if (r.kind == "jewish" && r.id != "sabbath") near.push_back({&r, r.day - date->hebDay});
        // stable_sort leaves the year list's order among equal distances, so of two feasts equally
        // far, the earlier listed is named.
        std::stable_sort(near.begin(), near.end(),
                         [](const Near& a, const Near& b) { return std::abs(a.d) < std::abs(b.d); });
        RuleReading out{date->name + " " + std::to_string(date->day), {}};
        if (!near.empty()) {
            const Near& n = near.front();
            const std::string_view shortName = upName(n.row->id);
            out.nearest = n.d == 0 ? "on" : days(std::abs(n.d)) + (n.d > 0 ? " before" : " after");
            out.nearest += " " + str(shortName.empty() ? n.row->name : shortName);
        }
        return out;
    };
    auto obs = read(sky::MonthRule::Observed);
    auto fix = read(sky::MonthRule::Fixed);
    // Both readings are needed; if either rule has no date, nothing is returned.
    if (!obs || !fix) return std::nullopt;
    return TwoRules{std::move(*obs), std::move(*fix)};
}

double conjunctionEvening(const sky::Conjunction& c, double lon) {
    // Adds lon/360 to reach local mean time before taking the date, then subtracts it again so
    // 22:00 local comes back as UT. At 35.2° E the shift is about 0.098 day, 2 h 21 min.
    const sky::CivilDate cc = sky::calFromJd(c.jd + lon / 360);
    return sky::jdFromCal(cc.Y, cc.M, cc.D, 22) - lon / 360;
}

CalendarCard conjunctionCard(const Anchor& a, std::span<const sky::Conjunction> conj, std::string_view placeName,
                             double lat, double lon) {
    std::string lines;
    // Each conjunction's date is the local mean date, like conjunctionEvening, so the line's day
    // matches the evening read.
    for (const sky::Conjunction& c : conj) {
        const sky::CivilDate cc = sky::calFromJd(c.jd + lon / 360);
        std::string line = std::to_string(cc.D) + " " + str(SHORT_MONTHS[static_cast<std::size_t>(cc.M - 1)]) + " (" +
                           fixed(c.sep, 1) + "° apart): ";
        if (const auto h = calendarOf(conjunctionEvening(c, lon), lat, lon)) {
            line += h->observed.date + " observed, " + h->fixed.date + " fixed; " + h->observed.nearest + " (observed)";
            // The fixed rule's nearest feast is added only when it differs from the observed one.
            if (h->fixed.nearest != h->observed.nearest) line += ", " + h->fixed.nearest + " (fixed)";
        } else {
            line += "no biblical date";
        }
        lines += (lines.empty() ? "" : "; ") + line;
    }
    // Only a count of three is spelt out in words.
    const std::string count = conj.size() == 3 ? "three" : std::to_string(conj.size());
    CalendarCard card{str(a.t), str(a.ref), "Modelled dates; no date is claimed", {}};
    card.note = "The " + count + " Jupiter–Saturn conjunctions of " + sky::fmtYear(a.y) +
                " on the biblical calendar, at " + str(placeName) +
                ", under both month rules, each at 22:00 local solar time on the day of the conjunction: " + lines +
                ". Shown: the middle one. Whether any of this is a sign tied to an appointed time is the proposal, not "
                "something the sky decides; the date of Jesus's birth is itself uncertain, and the fixed calendar is a "
                "later rule. The Hebrew dates are the model's, and a day either way is within its error.";
    return card;
}

SeasonPick seasonPick(std::optional<int> month, bool enochRule, double sunLonDeg) {
    // A thirteenth month is capped to 12, so it takes Adar's row; a month under the 364-day rules
    // is ignored in favour of the Sun.
    if (month && !enochRule) return {std::min(*month, 12), false};
    const double lon = sky::norm360(sunLonDeg);
    // Longitudes below the first start belong to the last season. Example: 1° gives 12; 100°
    // passes starts 2, 31, 60 and 89, so n = 4.
    if (lon < SEASON_STARTS[0]) return {12, true};
    int n = 1;
    for (std::size_t i = 0; i < SEASON_STARTS.size(); ++i)
        if (SEASON_STARTS[i] <= lon) n = static_cast<int>(i) + 1;
    return {n, true};
}

// Matches on number, not position; a missing number gives nullptr.
const SeasonRow* seasonRow(std::span<const SeasonRow> rows, int n) {
    for (const SeasonRow& r : rows)
        if (r.number == n) return &r;
    return nullptr;
}

std::string seasonClosing(bool bySun, sky::MonthRule rule, double lat, double lon) {
    std::string s;
    if (bySun) {
        s = "Chosen by the Sun’s position: the 364-day year has no Moon, and its months drift against the real seasons.";
    } else {
        s = "Chosen by the Hebrew month (";
        s += rule == sky::MonthRule::Fixed          ? "today’s Hebrew calendar"
             : rule == sky::MonthRule::ObservedLeap ? "seen new moon, fixed leap years"
                                                    : "seen new moon";
        s += ").";
    }
    s += " ";
    // Within ±8° of latitude and ±10° of longitude of 31.8° N, 35.2° E the text says the seasons
    // are this place's; the southern-hemisphere note is used only outside that box.
    if (std::abs(lat - 31.8) <= 8 && std::abs(lon - 35.2) <= 10)
        s += "These are the seasons of this place.";
    else if (lat < 0)
        s += "This is the rhythm of the Land of Israel, where the Bible’s farm year was kept. Your seasons are reversed "
             "(southern hemisphere).";
    else
        s += "This is the rhythm of the Land of Israel, where the Bible’s farm year was kept. Seasons at your place may "
             "differ.";
    return s + " A rhythm to anchor the season, not a rule.";
}

} // namespace caelora
