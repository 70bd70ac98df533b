/*
 * Turns a clock moment into Numbered Days counts. Each epoch key resolves to a UT Julian day: from
 * the FIXED table, from the 364-day calendar's first day, or, for "seam", from a Newton search on
 * the circular mean longitude of Leo's stars. twoCountsOf then splits the days since that epoch at
 * a lap moment from the catalogue's TwoCountsTable. NumberedDays keeps Leo's prepared stars, their
 * scratch buffer and the seam result, filling each on first use so that later calls reuse them.
 * The remaining functions read the stored settings and format counts and time codes for display.
 */
#include "sky/numbered_days.h"

#include "data/catalogue.h"
#include "sky/ecliptic.h"
#include "skylib/biblical.h"
#include "skylib/calendar.h"
#include "skylib/deltat.h"
#include "skylib/precession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace caelora {

namespace {

// Used both as the seam search's starting moment and as the origin of the Julian centuries passed
// to the obliquity.
constexpr double J2000 = 2451545.0;

// key matches a `tcepoch` value, option is the list's text for it, and jdUT is the epoch as a UT
// Julian day.
struct FixedEpoch {
    std::string_view key;
    std::string_view option;
    double jdUT;
};
// The chronological epochs are local midnights of the Julian calendar taken as UT:
// jdFromCal(-3760, 10, 7) and so on.
constexpr FixedEpoch FIXED[] = {
    {"creation", "from Creation, 7 Oct 3761 BC", 347997.5},
    {"byzantine", "from Creation, 1 Sep 5509 BC", -290495.5},
    {"wexley", "from Creation, 23 Oct 4004 BC", 259257.5},
    {"jd", "from Julian Day 0, 4713 BC", 0.0},
    {"j2000", "from J2000, 1 Jan 2000", 2451545.0},
};

// optionText appends the seam's year to this once the search has run.
constexpr std::string_view SEAM_OPTION = "from the equinox on the seam";
constexpr std::string_view MONTH3[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Digits of a non-negative value with three decimals, commas between the thousands when asked.
std::string fixed3(double v, bool commas) {
    // The comma goes before digit i when the count of digits from i to the dot is a multiple of
    // three: "1234567.250" has dot 7, so commas go before i = 1 and i = 4, giving "1,234,567.250".
    // A leading '-' would be counted as a digit, so callers pass absolute values.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s(buf);
    if (!commas) return s;
    const std::size_t dot = s.find('.');
    std::string out;
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < dot; ++i) {
        if (i > 0 && (dot - i) % 3 == 0) out += ',';
        out += s[i];
    }
    out.append(s, dot, std::string::npos);
    return out;
}

// UTF-8 for U+2212, used by countText and signedDaysText; timeCode writes a plain hyphen instead.
constexpr std::string_view MINUS = "\u2212";

} // namespace

// readDaySettings uses this to keep an unknown stored epoch out of the settings.
bool isTcEpoch(std::string_view key) {
    return std::find(TC_EPOCHS.begin(), TC_EPOCHS.end(), key) != TC_EPOCHS.end();
}

// The return after the switch covers a value outside the three enumerators.
std::string_view countStateName(CountState s) {
    switch (s) {
    case CountState::before: return "before";
    case CountState::at: return "at";
    case CountState::after: return "after";
    }
    return "before";
}

// Worked example, epoch 100, lap 200: clock 150 gives {150, 1, before}, the left count still
// running; clock 200.0002 falls within LAP_AT_DAYS and gives {100, 1, at}; clock 203 gives {100,
// 4, after}, the left count frozen at the lap.
TwoCounts twoCountsOf(double clockUT, double epochUT, double lapUT) {
    const double lapDays = lapUT - epochUT;
    const double off = clockUT - lapUT;
    if (std::abs(off) < LAP_AT_DAYS) return {lapDays, 1, CountState::at};
    if (off < 0) return {lapDays + off, 1, CountState::before};
    // The lap moment is day 1, so the count never reads 0.
    return {lapDays, off + 1, CountState::after};
}

// The date is taken at 0h UT through jdFromCal, and clockFractionOf adds the moment's part of the
// day.
double lapJdOf(const TwoCountsTable& two, const LapMoment& m) {
    return sky::jdFromCal(m.date.year, m.date.month, m.date.day, 0) + two.clockFractionOf(m);
}

// Julian day number N begins at noon, so N0W - 0.5 is the midnight that starts that day.
double day4Epoch() { return sky::enochEpoch().N0W - 0.5; }

std::string day4OptionText() {
    static constexpr std::string_view WD[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const int n = sky::enochEpoch().N0W;
    const sky::CivilDate c = sky::calOfDay(n);
    // (n + 1) mod 7 gives 0 for Sunday; the extra + 7 and % 7 keep it in 0..6 for negative days,
    // e.g. n = -3 gives 5, Fri.
    const int wd = ((n + 1) % 7 + 7) % 7;
    return "from Day four, the lights set (" + std::string(WD[wd]) + " " + std::to_string(c.D) + " " +
           std::string(MONTH3[c.M - 1]) + " " + sky::fmtYear(c.Y) + ")";
}

// Copies the figure's star columns into new parallel vectors, so the indices in a radial pair are
// renumbered to positions in them. The binary search requires cat.stars.rad to be sorted by index;
// the at() calls throw on a figure index outside the catalogue.
sky::StarSet leoStars(const Catalogue& cat) {
    const Figure* leo = cat.figure("Leo");
    if (!leo || leo->idx.empty()) return {};
    std::vector<double> ra, dec, pmra, pmdec;
    std::vector<sky::RadialPair> rad;
    for (const int i : leo->idx) {
        const auto k = static_cast<std::size_t>(i);
        ra.push_back(cat.stars.ra.at(k));
        dec.push_back(cat.stars.dec.at(k));
        pmra.push_back(cat.stars.pmra.at(k));
        pmdec.push_back(cat.stars.pmdec.at(k));
        const auto it = std::lower_bound(cat.stars.rad.begin(), cat.stars.rad.end(), i,
                                         [](const sky::RadialPair& p, int v) { return p.index < v; });
        if (it != cat.stars.rad.end() && it->index == i)
            rad.push_back({static_cast<int>(ra.size() - 1), it->rr});
    }
    return sky::prepareStars(ra, dec, pmra, pmdec, rad);
}

// Only the first 3n doubles of scratch are written. The circular mean keeps the wrap in check:
// stars at 350° and 10° average to 0°, not 180°.
double centreLon(const sky::StarSet& stars, double jdTT, std::span<double> scratch) {
    const std::size_t n = static_cast<std::size_t>(stars.n);
    sky::starsOfDate(stars, jdTT, scratch.first(3 * n));
    const double eps = sky::obliquityDeg((jdTT - J2000) / 36525.0);
    // The circular mean: the direction of the sum of the unit vectors of the longitudes.
    double s = 0, c = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const sky::Vec3 v{scratch[3 * i], scratch[3 * i + 1], scratch[3 * i + 2]};
        const double lon = sky::eclLonOfVec(v, eps);
        s += std::sin(lon * sky::D2R);
        c += std::cos(lon * sky::D2R);
    }
    return wrap360(std::atan2(s, c) * sky::R2D);
}

// The first guess steps back from J2000 by how far Leo's centre lies past 345°, measured in [0,
// 360) by wrap360, so it lands before J2000. Each step then folds the error into [-180, 180): a
// centre at 344.9° gives d = -0.1 and moves jd later by 0.1 / SEAM_RATE_DEG_PER_DAY days. At most
// eight steps are taken.
std::optional<SeamSearch> findSeamEpoch(const sky::StarSet& leo) {
    if (leo.n == 0) return std::nullopt;
    std::vector<double> scratch(3 * static_cast<std::size_t>(leo.n));
    const auto centre = [&](double jdTT) { return centreLon(leo, jdTT, scratch); };
    double jd = J2000 - wrap360(centre(J2000) - SEAM_LEO_LON) / SEAM_RATE_DEG_PER_DAY;
    int corrections = 0;
    for (int k = 0; k < 8; ++k) {
        double d = std::fmod(centre(jd) - SEAM_LEO_LON + 540.0, 360.0);
        if (d < 0) d += 360.0;
        d -= 180.0;
        jd -= d / SEAM_RATE_DEG_PER_DAY;
        // The last step only confirms: it moves the answer by less than a second.
        if (std::abs(d) < 1e-5) break;
        ++corrections;
    }
    // The search ran in TT.
    return SeamSearch{jd - sky::deltaT(sky::yearOfJd(jd)) / 86400.0, corrections};
}

// "day4" is computed from the 364-day calendar's epoch rather than read from FIXED.
std::optional<double> fixedEpoch(std::string_view key) {
    if (key == "day4") return day4Epoch();
    for (const FixedEpoch& e : FIXED)
        if (e.key == key) return e.jdUT;
    return std::nullopt;
}

// Only references are kept, so the catalogue and its twoCounts table must outlive this object.
NumberedDays::NumberedDays(const Catalogue& cat) : cat_(cat), two_(cat.twoCounts) {}

// An empty star set is stored too, so a catalogue without Leo is not searched again; scratch_ is
// sized once to three doubles a star.
const sky::StarSet& NumberedDays::leo() {
    if (!leo_) {
        leo_ = leoStars(cat_);
        scratch_.assign(3 * static_cast<std::size_t>(leo_->n), 0.0);
    }
    return *leo_;
}

std::optional<double> NumberedDays::leoLon(double jdTT) {
    const sky::StarSet& s = leo();
    if (s.n == 0) return std::nullopt;
    return centreLon(s, jdTT, scratch_);
}

// Without Leo the seam falls back to the "creation" epoch and is still cached, so seamKnown turns
// true while seamCorrections stays 0.
double NumberedDays::seamEpoch() {
    if (!seam_) {
        if (const auto found = findSeamEpoch(leo())) {
            seam_ = found->jdUT;
            seamCorrections_ = found->corrections;
        } else {
            seam_ = *fixedEpoch(TC_DEFAULT_EPOCH);
        }
    }
    return *seam_;
}

// The dereferences rely on TC_DEFAULT_EPOCH being a key of FIXED.
double NumberedDays::tcEpoch(std::string_view key) {
    if (key == "seam") return seamEpoch();
    if (const auto jd = fixedEpoch(key)) return *jd;
    return *fixedEpoch(TC_DEFAULT_EPOCH);
}

const LapMoment* NumberedDays::momentOr(std::string_view key) const {
    if (const LapMoment* m = two_.moment(key)) return m;
    return two_.moments.empty() ? nullptr : &two_.moments.front();
}

// Unlike momentOr, an unknown key gives nullopt rather than the first moment.
std::optional<double> NumberedDays::lapJdOf(std::string_view key) const {
    const LapMoment* m = two_.moment(key);
    if (!m) return std::nullopt;
    return caelora::lapJdOf(two_, *m);
}

// epochKey goes through tcEpoch, so "seam" may run the search here.
TwoCounts NumberedDays::twoCounts(double clockUT, std::string_view epochKey, std::string_view momentKey) {
    const double epoch = tcEpoch(epochKey);
    const LapMoment* m = momentOr(momentKey);
    // Without any lap moment the count runs from the epoch unsplit.
    if (!m) return {clockUT - epoch, 1, CountState::before};
    return twoCountsOf(clockUT, epoch, caelora::lapJdOf(two_, *m));
}

// Being const, this never starts the seam search: "seam" gains its year only after seamEpoch has
// run. An unknown key gives an empty string.
std::string NumberedDays::optionText(std::string_view key) const {
    if (key == "day4") return day4OptionText();
    if (key == "seam") {
        if (!seam_) return std::string(SEAM_OPTION);
        return std::string(SEAM_OPTION) + ", " + sky::fmtYear(sky::calFromJd(*seam_).Y);
    }
    for (const FixedEpoch& e : FIXED)
        if (e.key == key) return std::string(e.option);
    return {};
}

// "tcsec" opens only on "1", while "tcrel" is relative unless "0" is stored. An epoch or moment
// not in the allowed set leaves the default in place: the first moment's key, or empty when the
// table has none.
DaySettings readDaySettings(const StoredValue& get, const TwoCountsTable& two) {
    DaySettings s;
    if (!two.moments.empty()) s.moment = two.moments.front().key;
    s.open = get("tcsec") == std::optional<std::string>("1");
    s.relative = get("tcrel") != std::optional<std::string>("0");
    if (const auto v = get("tcepoch"); v && isTcEpoch(*v)) s.epoch = *v;
    if (const auto v = get("tcmoment"); v && two.moment(*v)) s.moment = *v;
    if (const auto v = get("cset"); v && (*v == "text" || *v == "sky")) s.cset = *v;
    return s;
}

// For example, -0.0004 prints "0.000" without a sign, and -1234.5 prints "−1,234.500".
std::string countText(double v) {
    const std::string digits = fixed3(std::abs(v), true);
    // A value that rounds to zero shows no sign.
    return v < 0 && digits != "0.000" ? std::string(MINUS) + digits : digits;
}

// Zero takes "+", and -0.0004 still prints as "−0.000".
std::string signedDaysText(double days) {
    return (days < 0 ? std::string(MINUS) : std::string("+")) + fixed3(std::abs(days), true);
}

double handAngle(double deg) {
    double a = std::fmod(std::round(deg * 10.0) / 10.0, 360.0);
    if (a < 0) a += 360.0;
    return a == 360.0 ? 0.0 : a;
}

// Unlike countText there are no thousands separators and the sign is ASCII, so the code can be
// copied as plain text.
std::string timeCode(double days, std::span<const double> hands) {
    std::string s = days < 0 ? "T-" : "T+";
    s += fixed3(std::abs(days), false);
    s += " |";
    char buf[32];
    for (const double h : hands) {
        std::snprintf(buf, sizeof buf, " %.1f", handAngle(h));
        s += buf;
    }
    return s;
}

} // namespace caelora
