// Numbered Days: a moment named by counts of days from an epoch (a chronology's creation, the
// first day of the 364-day year, Julian day 0, J2000, or the last time the March equinox stood
// on the seam at Leo's end), split at a lap moment into the days before it and the days from it.
// All counts are days of UT. No Qt; the seam's search runs on its own buffer of Leo's stars.
#pragma once

#include "skylib/stars.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace caelora {

class Catalogue;
struct LapMoment;
struct TwoCountsTable;

// The `tcepoch` values, in the order the list offers them.
inline constexpr std::array<std::string_view, 7> TC_EPOCHS = {"creation", "byzantine", "wexley", "day4",
                                                               "seam",     "jd",        "j2000"};
inline constexpr std::string_view TC_DEFAULT_EPOCH = "creation";
bool isTcEpoch(std::string_view key);

// The precession in longitude the seam's search steps by: 0.01397° a year.
inline constexpr double SEAM_RATE_DEG_PER_DAY = 0.01397 / 365.25;
// Where Leo's centre stands when the equinox is on the seam (the seam is 15° past it).
inline constexpr double SEAM_LEO_LON = 345.0;
// The lap moment is "at" within this many days of the clock (43 s).
inline constexpr double LAP_AT_DAYS = 5e-4;

enum class CountState { before, at, after };
std::string_view countStateName(CountState s);  // "before", "at", "after"

struct TwoCounts {
    double left = 0;   // days from the epoch, frozen at the lap
    double right = 1;  // days from the lap, the lap moment being day 1
    CountState state = CountState::before;
};

// The two counts of `clockUT` for an epoch and a lap, both UT Julian days.
TwoCounts twoCountsOf(double clockUT, double epochUT, double lapUT);

// A lap moment's UT Julian day: its Julian-calendar date plus its part of the day (or the table's).
double lapJdOf(const TwoCountsTable& two, const LapMoment& m);

// The start (local mean midnight) of the 364-day calendar's first day, and its option text
// "from Day four, the lights set (Wed 17 Apr 3761 BC)".
double day4Epoch();
std::string day4OptionText();

// Leo's stars alone, prepared for starsOfDate; empty (n == 0) without a "Leo" figure.
sky::StarSet leoStars(const Catalogue& cat);
// The circular mean of the ecliptic longitudes of date of the stars, at a TT instant; `scratch`
// holds 3 doubles a star.
double centreLon(const sky::StarSet& stars, double jdTT, std::span<double> scratch);

struct SeamSearch {
    double jdUT = 0;
    int corrections = 0;  // the steps that moved the answer by more than 1e-5 degrees of Leo
};
// The last time before J2000 that the spring equinox stood on the seam, by Newton steps at the
// mean rate of precession; nullopt without Leo's stars.
std::optional<SeamSearch> findSeamEpoch(const sky::StarSet& leo);

// The fixed epochs' UT Julian days; nullopt for "seam" and unknown keys.
std::optional<double> fixedEpoch(std::string_view key);

// The epochs, the laps and the counts over one catalogue. The seam epoch and Leo's stars are
// computed on first use and kept. Single-threaded (GUI thread).
class NumberedDays {
public:
    explicit NumberedDays(const Catalogue& cat);

    const TwoCountsTable& table() const { return two_; }

    // The epoch's UT Julian day; an unknown key reads as "creation".
    double tcEpoch(std::string_view key);
    double seamEpoch();
    bool seamKnown() const { return seam_.has_value(); }
    int seamCorrections() const { return seamCorrections_; }

    // The lap moment named `key`, or the first when no moment has that key; null without moments.
    const LapMoment* momentOr(std::string_view key) const;
    std::optional<double> lapJdOf(std::string_view key) const;
    TwoCounts twoCounts(double clockUT, std::string_view epochKey, std::string_view momentKey);

    // The `tcepoch` option text of an epoch ("from Creation, 7 Oct 3761 BC"); the seam's gains
    // its year once computed.
    std::string optionText(std::string_view key) const;

    // Leo's centre at a TT instant (the seam is 15° past it); nullopt without Leo.
    std::optional<double> leoLon(double jdTT);

private:
    const Catalogue& cat_;
    const TwoCountsTable& two_;
    std::optional<sky::StarSet> leo_;
    std::vector<double> scratch_;
    std::optional<double> seam_;
    int seamCorrections_ = 0;
    const sky::StarSet& leo();
};

// The Numbered Days settings as stored; a value that is not an allowed one reads as the default.
struct DaySettings {
    bool open = false;               // "tcsec"
    bool relative = true;            // "tcrel": off only when "0" is stored
    std::string epoch = "creation";  // "tcepoch"
    std::string moment;              // "tcmoment": the first moment's key by default
    std::string cset = "text";       // "cset": "text" or "sky"
};
using StoredValue = std::function<std::optional<std::string>(const std::string& key)>;
DaySettings readDaySettings(const StoredValue& get, const TwoCountsTable& two);

// Displayed numbers: comma thousands, three decimals, a true minus (U+2212) when negative.
std::string countText(double v);
// The same with "+" or "−" always.
std::string signedDaysText(double days);
// A hand angle rounded to 0.1° and taken modulo 360 (359.96 reads 0.0), one decimal.
double handAngle(double deg);
// The copyable time code: "T+1372862.748 | 123.4 5.0 ..." (plain hyphen, no separators).
std::string timeCode(double days, std::span<const double> hands);

} // namespace caelora
