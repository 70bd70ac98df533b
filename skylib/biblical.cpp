// Biblical years under the five month rules, the year cache, and the biblical date of an
// instant. Lunar months start on the evening of the first visible crescent (crescent.cpp);
// the fixed rule is the arithmetic Hebrew calendar of Reingold & Dershowitz, "Calendrical
// Calculations" (molad of Tishri and the four postponements); the 364-day year is that of
// 1 Enoch 72-82 and Jubilees 6, counted from the March equinox of 3761 BC.
#include "biblical.h"

#include "calendar.h"
#include "crescent.h"
#include "events.h"
#include "placekey.h"
#include "types.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace sky {
namespace {

constexpr int kSaturday = 5;
constexpr int kWednesday = 2;

// ---- Observed crescent months -------------------------------------------------------

constexpr double kFirstConjLeadDays = 33;   // first search starts this far before the equinox
constexpr double kNextConjAfterDays = 20;   // from one conjunction to the search for the next
constexpr int kMaxNisanMoves = 3;

MonthRecord monthFrom(int n, double conj, const CrescentEvening& cr) {
    return {n, conj, cr.day, cr.day + 1, cr.q};
}

// Months 2..14 chained from month 1 by one lunation each.
void chainMonths(YearRecord& yr, double conj, double lat, double lon) {
    for (int n = 2; n <= 14; ++n) {
        conj = newMoonAfter(conj + kNextConjAfterDays);
        yr.months[n - 1] = monthFrom(n, conj, firstCrescent(conj, lat, lon));
    }
}

// Nisan is the first crescent month whose 14th day falls on or after the equinox's day.
YearRecord observedYear(int Y, double lat, double lon) {
    YearRecord yr;
    yr.Y = Y;
    const double eq = marchEquinox(Y);
    yr.equinox = eq;
    const int eqDay = civilDay(eq, lon);
    double conj = newMoonAfter(eq - kFirstConjLeadDays);
    CrescentEvening cr = firstCrescent(conj, lat, lon);
    for (int moves = 0; moves < kMaxNisanMoves && cr.day + 14 < eqDay; ++moves) {
        conj = newMoonAfter(conj + kNextConjAfterDays);
        cr = firstCrescent(conj, lat, lon);
    }
    yr.months[0] = monthFrom(1, conj, cr);
    chainMonths(yr, conj, lat, lon);
    return yr;
}

// Nisan is the crescent month whose first day lies nearest the fixed calendar's Nisan 1, so
// the 19-year cycle decides the leap years; a tie goes to the earlier lunation.
YearRecord observedLeapYear(int Y, double lat, double lon) {
    const int fx = fixedYear(Y).months[0].start;
    const double c1 = newMoonAfter(fx - lon / 360 - 16);
    const double c2 = newMoonAfter(c1 + kNextConjAfterDays);
    const CrescentEvening r1 = firstCrescent(c1, lat, lon);
    const CrescentEvening r2 = firstCrescent(c2, lat, lon);
    const bool first = std::abs(r1.day + 1 - fx) <= std::abs(r2.day + 1 - fx);
    YearRecord yr;
    yr.Y = Y;
    yr.equinox = marchEquinox(Y);
    yr.rule = std::string(monthRuleName(MonthRule::ObservedLeap));
    yr.months[0] = first ? monthFrom(1, c1, r1) : monthFrom(1, c2, r2);
    chainMonths(yr, first ? c1 : c2, lat, lon);
    return yr;
}

// ---- Fixed Hebrew calendar (Reingold & Dershowitz) ------------------------------------

// Calendar years past 12800 ask for Hebrew years whose part counts overflow 32 bits.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - b * floorDiv(a, b); }

// Days from the epoch to the molad of Tishri of year y, delayed a day when the molad falls
// on a Sunday, Wednesday or Friday (the "lo ADU rosh" postponement).
std::int64_t hebrewElapsedDays(std::int64_t y) {
    const std::int64_t months = floorDiv(235 * y - 234, 19);
    const std::int64_t parts = 12084 + 13753 * months;
    std::int64_t days = 29 * months + floorDiv(parts, 25920);
    if (floorMod(3 * (days + 1), 7) < 3) ++days;
    return days;
}

constexpr std::int64_t kHebrewEpochRD = -1373427;  // R.D. of 1 Tishri AM 1 (Julian 7 Oct 3761 BC)
constexpr std::int64_t kRdToCivilDay = 1721425;    // R.D. 1 = 1 January AD 1 (Gregorian)
constexpr int kCalendarToHebrewYear = 3760;        // Nisan of calendar year Y lies in AM Y + 3760
constexpr int kNisanToTishriDays = 177;            // Nisan..Elul: 30+29+30+29+30+29

int toInt(std::int64_t v) {
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw SkyError("date out of range");
    return static_cast<int>(v);
}

// ---- 364-day calendar -----------------------------------------------------------------

// First day of months 1..12 within the 364-day year: 30, 30, 31 days, four times.
constexpr std::array<int, 12> E_MONTH_START = {0, 30, 60, 91, 121, 151, 182, 212, 242, 273, 303, 333};
constexpr double TROP_YEAR = 365.2422;
constexpr int ENOCH_CREATION = -3760;   // 3761 BC
constexpr double kCreationLonDeg = 35.21;  // Jerusalem, for the civil day of the creation equinox
constexpr int kEnochYearDays = 364;

std::int64_t enochStart64(MonthRule rule, std::int64_t j) {
    const CreationEpoch& ep = enochEpoch();
    std::int64_t weeks = 0;
    if (rule == MonthRule::EnochB) {
        // Add a week whenever the mean equinox would slip 7 days past the New Year.
        const double w = std::floor((ep.delta0 + (TROP_YEAR - kEnochYearDays) * static_cast<double>(j)) / 7);
        weeks = w > 0 ? static_cast<std::int64_t>(w) : 0;
    }
    return ep.N0W + kEnochYearDays * j + 7 * weeks;
}

// ---- Day labels -----------------------------------------------------------------------

void addLabels(BiblicalDate& d) {
    const int n = d.n, day = d.day;
    if (n == 1 && day == 14) d.festival.push_back("Passover");
    if (n == 1 && day >= 15 && day <= 21) d.festival.push_back("Unleavened Bread");
    if (n == 7 && day == 1) d.festival.push_back("Trumpets");
    if (n == 7 && day == 10) d.festival.push_back("Day of Atonement");
    if (n == 7 && day >= 15 && day <= 21) d.festival.push_back("Tabernacles");
    if (n == 7 && day == 22) d.festival.push_back("Eighth day");
    if (day == 1) d.festival.push_back("New Moon");
    if (d.weekday == kSaturday) d.festival.push_back("Sabbath");
}

const std::array<std::string, 12> kNumberedMonthNames = [] {
    std::array<std::string, 12> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = "Month " + std::to_string(i + 1);
    return names;
}();

// The year cache: "rule|Y|lat|lon" -> the year built under that rule, least recently used
// first out once it holds YEAR_CACHE_MAX years, so that scrubbing through millennia keeps
// memory flat. The records are shared: one a caller still holds outlives its eviction.
// Every member takes the mutex, so that threads computing calendars under different rules
// may share it; a year is built outside the lock, and of two threads that build the same
// year at once the first to insert wins (both records are equal).
class YearCache {
public:
    std::shared_ptr<const YearRecord> find(const std::string& key) {
        const std::lock_guard lock(mutex_);
        return findLocked(key);
    }

    // The record kept under key: yr, or the one another thread inserted first.
    std::shared_ptr<const YearRecord> insert(std::string key, std::shared_ptr<const YearRecord> yr) {
        const std::lock_guard lock(mutex_);
        if (auto kept = findLocked(key)) return kept;
        order_.emplace_front(std::move(key), yr);
        // The index's keys view the list's strings, which stay put while their node lives.
        index_.emplace(order_.front().first, order_.begin());
        while (order_.size() > YEAR_CACHE_MAX) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        return yr;
    }

    std::size_t size() const {
        const std::lock_guard lock(mutex_);
        return order_.size();
    }

private:
    std::shared_ptr<const YearRecord> findLocked(const std::string& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);  // now the most recent
        return it->second->second;
    }

    using Entry = std::pair<std::string, std::shared_ptr<const YearRecord>>;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
    mutable std::mutex mutex_;
};

YearCache& nisanYears() {
    static YearCache years;
    return years;
}

} // namespace

std::string_view monthRuleName(MonthRule rule) { return MONTH_RULE_NAMES[static_cast<std::size_t>(rule)]; }

std::optional<MonthRule> monthRuleNamed(std::string_view name) {
    for (std::size_t i = 0; i < MONTH_RULE_NAMES.size(); ++i)
        if (MONTH_RULE_NAMES[i] == name) return static_cast<MonthRule>(i);
    return std::nullopt;
}

bool isEnochRule(MonthRule rule) { return rule == MonthRule::EnochA || rule == MonthRule::EnochB; }

bool isEnochRule(std::string_view rule) {
    const std::optional<MonthRule> r = monthRuleNamed(rule);
    return r && isEnochRule(*r);
}

int hebNewYear(int y) {
    const std::int64_t e0 = hebrewElapsedDays(std::int64_t{y} - 1);
    const std::int64_t e1 = hebrewElapsedDays(y);
    const std::int64_t e2 = hebrewElapsedDays(std::int64_t{y} + 1);
    // Keep every year 353-355 or 383-385 days long.
    const int correction = e2 - e1 == 356 ? 2 : e1 - e0 == 382 ? 1 : 0;
    return toInt(kHebrewEpochRD + e1 + correction + kRdToCivilDay);
}

YearRecord fixedYear(int Y) {
    const std::int64_t H = std::int64_t{Y} + kCalendarToHebrewYear;
    if (H < 1) throw SkyError("before the Hebrew epoch");
    const int ny = hebNewYear(toInt(H + 1));
    const int len = hebNewYear(toInt(H + 2)) - ny;
    const bool leap = len > 355;
    const std::array<int, 13> lengths = {
        30, 29, 30, 29, 30, 29, 30,                  // Nisan .. Tishri
        (len == 355 || len == 385) ? 30 : 29,        // Cheshvan, long in a "complete" year
        (len == 353 || len == 383) ? 29 : 30,        // Kislev, short in a "deficient" year
        29, 30,                                      // Tevet, Shevat
        leap ? 30 : 29,                              // Adar I or Adar
        29};                                         // Adar II, or the next Nisan's first 29 days
    YearRecord yr;
    yr.Y = Y;
    yr.rule = std::string(monthRuleName(MonthRule::Fixed));
    int start = ny - kNisanToTishriDays;
    for (int n = 1; n <= 14; ++n) {
        yr.months[n - 1] = {n, std::nullopt, start - 1, start, std::nullopt};
        if (n < 14) start += lengths[n - 1];
    }
    yr.equinox = marchEquinox(Y);
    return yr;
}

// The creation equinox as a local-mean-time day at Jerusalem, moved to the nearest Wednesday.
const CreationEpoch& enochEpoch() {
    static const CreationEpoch epoch = [] {
        CreationEpoch ep;
        ep.E0 = marchEquinox(ENOCH_CREATION) + kCreationLonDeg / 360;
        const int N0 = static_cast<int>(std::floor(ep.E0 + 0.5));
        const int w = weekdayOf(N0);
        ep.shift = ((kWednesday + 3 - w) % 7 + 7) % 7 - 3;  // to the Wednesday within 3 days
        ep.N0W = N0 + ep.shift;
        ep.delta0 = ep.E0 - (ep.N0W - 0.5);
        return ep;
    }();
    return epoch;
}

int enochStart(MonthRule rule, int j) { return toInt(enochStart64(rule, j)); }

int enochYearOfDay(MonthRule rule, int N) {
    const int N0W = enochEpoch().N0W;
    if (N < N0W) throw SkyError("before the creation epoch");
    // Start near the answer (enochB years average a tropical year), then walk to it.
    const double meanYear = rule == MonthRule::EnochB ? TROP_YEAR : kEnochYearDays;
    std::int64_t j = static_cast<std::int64_t>(std::floor((std::int64_t{N} - N0W) / meanYear));
    while (j > 0 && enochStart64(rule, j) > N) --j;
    while (enochStart64(rule, j + 1) <= N) ++j;
    return toInt(j);
}

YearRecord enochYearObj(MonthRule rule, int j) {
    const int ny = enochStart(rule, j);
    const int next = toInt(enochStart64(rule, std::int64_t{j} + 1));
    YearRecord yr;
    yr.Y = calOfDay(ny).Y;
    yr.rule = std::string(monthRuleName(rule));
    yr.j = j;
    yr.ny = ny;
    yr.len = next - ny;
    for (int n = 1; n <= 12; ++n) {
        const int start = ny + E_MONTH_START[n - 1];
        yr.months[n - 1] = {n, std::nullopt, start - 1, start, std::nullopt};
    }
    yr.months[12] = {13, std::nullopt, ny + kEnochYearDays - 1, ny + kEnochYearDays, std::nullopt};
    yr.months[13] = {14, std::nullopt, next - 1, next, std::nullopt};
    return yr;
}

std::shared_ptr<const YearRecord> cachedYear(MonthRule rule, int Y, double lat, double lon) {
    if (!std::isfinite(lat) || !std::isfinite(lon)) throw SkyError("not a place");
    std::string key = detail::placeKey(std::string(monthRuleName(rule)) + '|' + std::to_string(Y), lat, lon);
    YearCache& cache = nisanYears();
    if (auto hit = cache.find(key)) return hit;

    auto yr = std::make_shared<YearRecord>();
    switch (rule) {
    case MonthRule::Fixed: *yr = fixedYear(Y); break;
    case MonthRule::ObservedLeap: *yr = observedLeapYear(Y, lat, lon); break;
    case MonthRule::EnochA:
    case MonthRule::EnochB: {
        const double eq = marchEquinox(Y);
        *yr = enochYearObj(rule, enochYearOfDay(rule, civilDay(eq, lon)));
        yr->equinox = eq;
        yr->Y = Y;
        break;
    }
    case MonthRule::Observed: *yr = observedYear(Y, lat, lon); break;
    }
    return cache.insert(std::move(key), std::move(yr));
}

YearRecord biblicalYear(MonthRule rule, int Y, double lat, double lon) { return *cachedYear(rule, Y, lat, lon); }

std::size_t yearCacheSize() { return nisanYears().size(); }

std::optional<BiblicalDate> hebrewDate(MonthRule rule, double jdUT, double lat, double lon) {
    const int civ = civilDay(jdUT, lon);  // throws SkyError for NaN
    const double ss = sunsetOnDay(civ, lat, lon);
    if (std::isnan(ss)) throw SkyError("not a place");
    const int hd = jdUT >= ss ? civ + 1 : civ;

    BiblicalDate d;
    d.hebDay = hd;
    d.weekday = weekdayOf(hd);

    if (isEnochRule(rule)) {
        const int ny = enochStart(rule, enochYearOfDay(rule, hd));
        const int c = hd - ny;
        d.Y = calOfDay(ny).Y;
        if (c >= kEnochYearDays) {
            d.n = 13;
            d.name = "Intercalary week";
            d.day = c - (kEnochYearDays - 1);
            if (d.weekday == kSaturday) d.festival.push_back("Sabbath");
            return d;
        }
        int n = 1;
        while (n < 12 && E_MONTH_START[n] <= c) ++n;
        d.n = n;
        d.name = kNumberedMonthNames[n - 1];
        d.day = c - E_MONTH_START[n - 1] + 1;
        addLabels(d);
        return d;
    }

    const int Yc = calOfDay(hd).Y;
    std::shared_ptr<const YearRecord> yr = cachedYear(rule, Yc, lat, lon);
    if (hd < yr->months[0].start) yr = cachedYear(rule, Yc - 1, lat, lon);
    for (int i = 0; i < 13; ++i) {
        const MonthRecord& m = yr->months[i];
        if (m.start <= hd && hd < yr->months[i + 1].start) {
            d.Y = yr->Y;
            d.n = m.n;
            d.name = HEB_MONTHS[i];
            d.day = hd - m.start + 1;
            addLabels(d);
            return d;
        }
    }
    return std::nullopt;
}

} // namespace sky
