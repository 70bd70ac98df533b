// The appointed times of Leviticus 23 on civil days: the feasts of one biblical year, the
// list of a whole calendar year with the Sabbath and the Church days, and the instant at
// which each feast is shown.
#include "festivals.h"

#include "calendar.h"
#include "church.h"
#include "events.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sky {
namespace {

constexpr int kSaturday = 5;
constexpr int kWeeksAfterFirstfruits = 49;  // the fiftieth day, counting Firstfruits as the first
constexpr int kEnochFirstfruitsDay = 26;    // a Sunday, as every 364-day year begins on a Wednesday

// One row of the feast table; `day` is placed from month n and day d unless computed.
struct FeastRow {
    std::string_view id, name, ref;
    int n, d;
    std::string_view kind;
    bool inYearList;  // the calendar-year list leaves out the new moon, the night and the eighth day
};

// Leviticus 23 with Exodus 12 and Numbers 28. Firstfruits and Weeks carry placeholders for
// n and d: their days follow the Firstfruits rule.
constexpr std::array<FeastRow, 10> FEASTS = {{
    {"newmoon1", "New Moon of Nisan (month 1)", "Exodus 12:2; Numbers 28:11", 1, 1, "eve", false},
    {"passover", "Passover: the lamb is slain (Nisan 14)", "Leviticus 23:5", 1, 14, "afternoon", true},
    {"passovernight", "Passover night (the evening ending Nisan 14)", "Exodus 12:8", 1, 14, "night", false},
    {"unleavened", "Unleavened Bread begins (Nisan 15)", "Leviticus 23:6", 1, 15, "eve", true},
    {"firstfruits", "Firstfruits (the day after the Sabbath)", "Leviticus 23:10–11", 1, 0, "eve", true},
    {"weeks", "Weeks / Shavuot (fifty days)", "Leviticus 23:15–16", 3, 0, "eve", true},
    {"trumpets", "Trumpets (Tishri 1)", "Leviticus 23:24", 7, 1, "eve", true},
    {"atonement", "Day of Atonement (Tishri 10)", "Leviticus 23:27", 7, 10, "eve", true},
    {"tabernacles", "Tabernacles begins (Tishri 15)", "Leviticus 23:34", 7, 15, "eve", true},
    {"eighth", "The eighth day (Tishri 22)", "Leviticus 23:36", 7, 22, "eve", false},
}};

int floorMod7(int n) { return ((n % 7) + 7) % 7; }

int civilDayOfDate(int Y, int M, int D) { return static_cast<int>(std::lround(jdFromCal(Y, M, D, 12))); }

YearListRow jewishRow(const FestivalRecord& f, int Y) {
    return {f.id, f.name, f.ref, f.day, 0, "jewish", Y, std::nullopt};
}

} // namespace

bool inYearList(std::string_view id) {
    for (const FeastRow& f : FEASTS)
        if (f.id == id) return f.inYearList;
    return false;
}

FestivalList festivalsFor(const YearRecord& yr, std::string_view ffRule) {
    const auto at = [&](int n, int d) { return yr.months[n - 1].start + d - 1; };

    int firstfruits = at(1, 16);
    int ffD = 16;
    if (isEnochRule(yr.rule)) {
        firstfruits = at(1, kEnochFirstfruitsDay);
        ffD = kEnochFirstfruitsDay;
    } else if (ffRule != "16nisan") {
        // The morrow after the first Sabbath from Nisan 15 on (Lev 23:11, the Sadducean reading).
        int day = at(1, 15);
        while (weekdayOf(day) != kSaturday) ++day;
        firstfruits = day + 1;
        ffD = firstfruits - at(1, 1) + 1;
    }
    const int weeks = firstfruits + kWeeksAfterFirstfruits;

    FestivalList out{yr, {}};
    out.list.reserve(std::size(FEASTS));
    for (const FeastRow& f : FEASTS) {
        FestivalRecord r{f.id, f.name, f.ref, f.n, f.d, 0, f.kind};
        if (f.id == "firstfruits") {
            r.d = ffD;
            r.day = firstfruits;
        } else if (f.id == "weeks") {
            r.d = weeks - yr.months[2].start + 1;
            r.day = weeks;
        } else {
            r.day = at(f.n, f.d);
        }
        out.list.push_back(r);
    }
    return out;
}

FestivalList festivals(MonthRule rule, int Y, double lat, double lon, std::string_view ffRule) {
    return festivalsFor(*cachedYear(rule, Y, lat, lon), ffRule);
}

std::vector<YearListRow> yearList(MonthRule rule, double jdUT, double lat, double lon, std::string_view ffRule) {
    const int civ = civilDay(jdUT, lon);
    const double ss = sunsetOnDay(civ, lat, lon);
    if (std::isnan(ss)) throw SkyError("not a place");
    const int hd = jdUT >= ss ? civ + 1 : civ;
    // The last evening of AD 12,800 (or the first hours of 13,001 BC west of Greenwich) falls on
    // a day of a year outside the range: the list is the end year's, its dates all past (or all
    // to come), never the year beyond.
    const int Yc = std::clamp(calOfDay(hd).Y, YEAR_LIST_FIRST, YEAR_LIST_LAST);

    std::vector<YearListRow> rows;
    if (isEnochRule(rule)) {
        // A 364-day year drifts against the calendar year: take every feast of each 364-day
        // year that overlaps Yc, so one feast may appear twice or not at all.
        const int d0 = civilDayOfDate(Yc, 1, 1), d1 = civilDayOfDate(Yc, 12, 31);
        const int j1 = enochYearOfDay(rule, d1);  // fails when the whole year precedes the creation
        // The creation year itself starts before the epoch: its list begins with year 0.
        const int j0 = d0 < enochEpoch().N0W ? 0 : enochYearOfDay(rule, d0);
        for (int j = j0; j <= j1; ++j) {
            const FestivalList fl = festivalsFor(enochYearObj(rule, j), ffRule);
            for (const FestivalRecord& f : fl.list) {
                if (!inYearList(f.id) || f.day < d0 || f.day > d1) continue;
                YearListRow row = jewishRow(f, Yc);
                row.yr = fl.yr;
                rows.push_back(std::move(row));
            }
        }
    } else {
        for (const FestivalRecord& f : festivals(rule, Yc, lat, lon, ffRule).list)
            if (inYearList(f.id)) rows.push_back(jewishRow(f, Yc));
    }
    for (YearListRow& r : rows) r.days = r.day - hd;

    const int sabbath = hd + floorMod7(kSaturday - floorMod7(hd));
    if (calOfDay(sabbath).Y <= YEAR_LIST_LAST)  // no next Sabbath after the end of the range
        rows.push_back({"sabbath", "Sabbath (weekly)", "Leviticus 23:3", sabbath, sabbath - hd, "jewish", Yc,
                        std::nullopt});

    // Church days turn at local mean midnight, not at sunset.
    for (const ChurchDay& c : churchYear(Yc))
        rows.push_back({c.id, c.name, {}, c.day, c.day - civ, "church", Yc, std::nullopt});

    std::stable_sort(rows.begin(), rows.end(),
                     [](const YearListRow& a, const YearListRow& b) { return a.day < b.day; });
    return rows;
}

double festivalTime(int day, std::string_view kind, double lat, double lon) {
    if (kind == "afternoon") return day - lon / 360 + 3.0 / 24;  // the ninth hour, 15:00 local mean time
    if (kind == "night") return sunsetOnDay(day, lat, lon) + 2.0 / 24;
    return sunsetOnDay(day - 1, lat, lon) + 2.0 / 24;
}

} // namespace sky
