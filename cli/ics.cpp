// iCalendar (RFC 5545) writer for the year report: all-day events (VALUE=DATE), TEXT escaping,
// 75-octet folding and CRLF line ends. Dates are proleptic Gregorian, as iCalendar requires;
// a day before 15 October 1582 also names its Julian date in the description.
#include "cli/ics.h"

#include "cli/dates.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace caelora::cli {

namespace {

// Folding limit of RFC 5545, counted in octets and without the CRLF.
constexpr std::size_t kMaxLineOctets = 75;
constexpr std::string_view kProdId = "-//Caelora//caelora-sky calendar//EN";
// Subtracting it turns a civil day number into days since the sys_days epoch; day 2440589 gives 1
// day, written as 19700102.
constexpr int kJdnOf1970 = 2440588;  // civil day number of 1 January 1970, std::chrono's epoch
// yearIcs leaves out events before this day, since icsDate writes four-digit years.
constexpr int kJdnOfAd1 = 1721426;   // 1 January AD 1, Gregorian: the first day a DATE can hold

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Converts through std::chrono's proleptic Gregorian calendar, so a day before 1582 is written
// with its Gregorian date.
std::string icsDate(int N) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{N - kJdnOf1970}}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

// Flooring to whole days keeps the time of day between 0 and 24 hours, also for moments before
// 1970.
std::string icsStamp(std::chrono::sys_seconds t) {
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{t - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

// Used in UIDs, so places that round to the same hundredth of a degree share their event UIDs.
std::string twoDecimals(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    return buf;
}

struct Event {
    std::string id;       // unique within the year: "month1", "passover", "easter"
    int day = 0;          // civil day number
    std::string summary;
    std::string description;
};

class Writer {
public:
    Writer(const sky::YearReport& r, std::string_view placeLabel)
        : r_(r), place_(placeLabel.empty() ? coordText(r.lat, r.lon) : std::string(placeLabel)) {}

    // "Begins at sunset on Monday 11 March 2024, 15:43 UT (18:04 local mean time), at Jerusalem."
    std::string sunsetLine(int eve, double sunsetUT) const {
        // sunsetUT is a fraction of a day, and longitude adds one day per 360 degrees east. At
        // longitude 35.2 that is 0.0978 day, about 2 h 21 min, so 15:43 UT becomes 18:04 local
        // mean time.
        return "Begins at sunset on " + dayText(eve) + ", " + clockText(sunsetUT) +
               " UT (" + clockText(sunsetUT + r_.lon / 360) + " local mean time), at " + place_ + ".";
    }

    // Month beginnings come first, then feasts, then Church days, each in the report's own order;
    // the Julian note is added only after all three are gathered.
    std::vector<Event> events() const {
        std::vector<Event> out;
        for (const sky::ReportMonth& m : r_.months) {
            // A name beginning "Month " and the intercalary week are shown as they stand; any
            // other name gets the month's number, as in "(month 1)".
            const bool named = !m.name.starts_with("Month ") && m.name != "Intercalary week";
            out.push_back({"month" + std::to_string(m.n), m.start,
                           m.name + " begins" + (named ? " (month " + std::to_string(m.n) + ")" : ""),
                           sunsetLine(m.eve, m.sunset)});
        }
        for (const sky::ReportFeast& f : r_.feasts) {
            // A feast begins at sunset on its eve, the day before its civil day.
            std::string d = std::string(f.rec.ref) + "\n" + sunsetLine(f.rec.day - 1, f.sunset) + "\nSky shown " + utText(f.shown) + ".";
            out.push_back({std::string(f.rec.id), f.rec.day, std::string(f.rec.name), std::move(d)});
        }
        for (const sky::ChurchDay& c : r_.church)
            out.push_back({std::string(c.id), c.day, std::string(c.name), "A day of the Western Church year."});
        for (Event& e : out)
            if (e.day < FIRST_GREGORIAN_DAY)
                e.description += "\nDates in this note are Julian, the calendar of the time: this day is " +
                                 dayText(e.day) + ".";
        return out;
    }

    // The DTSTAMP is not part of the UID, so files written at different moments for the same year,
    // rule and place name the same events.
    std::string uid(const Event& e) const {
        return std::to_string(r_.Y) + "-" + e.id + "-" + std::string(sky::monthRuleName(r_.rule)) + "-" +
               twoDecimals(r_.lat) + "_" + twoDecimals(r_.lon) + "@caelora-sky";
    }

    std::string calendarName() const {
        return "Biblical year " + yearText(r_.Y) + " at " + place_ + " (" + std::string(sky::monthRuleName(r_.rule)) + ")";
    }

private:
    const sky::YearReport& r_;
    std::string place_;
};

} // namespace

// A lone CR is dropped too; a colon needs no escape in a TEXT value.
std::string icsText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case ',': out += "\\,"; break;
        case '\n': out += "\\n"; break;
        case '\r': break;  // a CRLF in the text is one newline
        default: out += c;
        }
    }
    return out;
}

// Each cut leaves 75 octets on the first line and 74 after the leading blank on the others, so a
// 160-octet ASCII line becomes 75, 74 and 11 octets. The cut moves back over UTF-8 continuation
// bytes so that a character is never split.
std::string icsLine(std::string_view line) {
    std::string out;
    std::size_t limit = kMaxLineOctets;  // a continuation line's leading blank counts too
    while (line.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && isContinuationByte(line[cut])) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        limit = kMaxLineOctets - 1;
    }
    out.append(line);
    out += "\r\n";
    return out;
}

// Returns empty for none, so a front end prints nothing; a single event gets the singular wording.
std::string icsLeftOutNote(std::size_t leftOut) {
    if (leftOut == 0) return {};
    return (leftOut == 1 ? std::string("1 event falls") : std::to_string(leftOut) + " events fall") +
           " before 1 January AD 1 (Gregorian), which a calendar file cannot hold, and " +
           (leftOut == 1 ? "was" : "were") + " left out.";
}

std::string yearIcs(const sky::YearReport& r, std::string_view placeLabel, std::chrono::sys_seconds stamp,
                    std::size_t* leftOut) {
    // Reset first, so the count covers this call only.
    if (leftOut) *leftOut = 0;
    const Writer w(r, placeLabel);
    const std::string dtstamp = icsStamp(stamp);
    std::string out;
    // Every property goes through here, so every line is folded; TEXT values arrive already
    // escaped by icsText.
    const auto put = [&](std::string_view name, std::string_view value) {
        std::string line(name);
        line += ':';
        line += value;
        out += icsLine(line);
    };
    put("BEGIN", "VCALENDAR");
    put("VERSION", "2.0");
    put("PRODID", kProdId);
    put("CALSCALE", "GREGORIAN");
    put("METHOD", "PUBLISH");
    put("X-WR-CALNAME", icsText(w.calendarName()));
    for (const Event& e : w.events()) {
        // Such days cannot be written as a four-digit DATE, so they are counted rather than
        // failed.
        if (e.day < kJdnOfAd1) {
            if (leftOut) ++*leftOut;
            continue;
        }
        put("BEGIN", "VEVENT");
        put("UID", w.uid(e));
        put("DTSTAMP", dtstamp);
        put("DTSTART;VALUE=DATE", icsDate(e.day));
        // DTEND is exclusive in iCalendar, so giving the next day makes a one-day event.
        put("DTEND;VALUE=DATE", icsDate(e.day + 1));
        put("SUMMARY", icsText(e.summary));
        put("DESCRIPTION", icsText(e.description));
        put("TRANSP", "TRANSPARENT");  // a day to mark, not time taken
        put("END", "VEVENT");
    }
    put("END", "VCALENDAR");
    return out;
}

} // namespace caelora::cli
