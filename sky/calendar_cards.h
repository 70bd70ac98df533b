// The texts of the calendar's cards: a feast's card, a Church day's card and the card of the
// three Jupiter–Saturn conjunctions of 7 BC; the calendar anchors and how the engine's date
// is compared with the one claimed for each; a moment placed in the biblical calendar under
// two month rules at once. Plain functions over the engine's records and one frame's sky;
// the panel turns the records into widgets.
#pragma once

#include "data/calendar_texts.h"
#include "skylib/biblical.h"
#include "skylib/events.h"
#include "skylib/festivals.h"
#include "skylib/types.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

class Catalogue;
struct EclTable;
struct SkyFrame;

// What a card shows: title, reference line, a short verdict and the body.
struct CalendarCard {
    std::string t, ref, status, note;
};

// "Friday 3 Apr AD 33": weekday (floor modulo, so days before the epoch read right), day,
// short month and year.
std::string civilStr(int N);
// "Julian" before 15 October 1582, "Gregorian" from that day on.
std::string_view calendarName(int N);
// "at full", "1.0 day before full", "2.3 days past full", from the two ecliptic longitudes.
std::string phasePhrase(double moonLonDeg, double sunLonDeg);
// round(100 k) with k = (1 − s·m) / 2, s and m the Sun's and Moon's directions of date.
int litPercent(const sky::Vec3& sun, const sky::Vec3& moon);
// The short list names of the year's rows ("Next Sabbath", "Weeks (Shavuot)"); empty when none.
std::string_view upName(std::string_view id);

// A calendar anchor: a year, a place and the day claimed for Passover, which is compared
// with the engine's day and never fed into it.
struct Anchor {
    std::string_view key, t;
    int y = 0;
    std::string_view place;
    bool conj = false;          // the conjunctions of the year instead of a feast
    std::string_view ref;       // empty for none
    int claimM = 0, claimD = 0; // 0: no date is claimed
    std::string_view claimTxt;
};
extern const std::array<Anchor, 6> ANCHORS;
inline constexpr std::string_view ANCHOR_GROUP = "Calendar anchors (Passover dates are checked against the model)";
inline constexpr std::string_view ANCHOR_FEAST = "passovernight";

// The nearest decan of a sign to a direction of date: among the sign's decans that are drawn
// and have a figure, the one with a star nearest the direction.
struct DecanHit {
    std::string sign;
    std::vector<std::string> decans;  // every decan of the sign's chapter
    std::string name, gloss;          // the nearest
    double angleDeg = 0;
};
std::optional<DecanHit> nearestDecan(const sky::Vec3& dir, std::string_view sign, const Catalogue& cat,
                                     std::span<const double> vDate);

// The sky a card describes, taken from one computed frame.
struct FeastSky {
    int lit = 0;                       // percent
    double moonLon = 0, sunLon = 0;    // ecliptic longitudes of date
    std::optional<std::string> moonSign, sunSign;
    std::optional<DecanHit> moonDecan, sunDecan;
    std::optional<double> sunAlt;      // degrees, at the moment shown; none: not known
};
// `ecl` is the caller's table, refreshed here from the frame's stars.
FeastSky feastSkyOf(const SkyFrame& fr, const Catalogue& cat, std::span<const double> vDate, EclTable& ecl);

// The feast's card. `placeName` names the place the months were sighted from.
CalendarCard festCard(const sky::FestivalRecord& f, const sky::FestivalList& F, const FeastSky& sky,
                      const Anchor* anchor, std::string_view placeName, double lat, double lon);

// A Church-day row for its card.
struct ChurchRow {
    std::string_view id, name;
    int day = 0;
    int Y = 0;
};
// The Church day's card, comparing Easter's table with the model's Nisan 14 under `rule`.
CalendarCard churchCard(const ChurchRow& row, int lit, sky::MonthRule rule, double lat, double lon);

// "N days from the table" is said up to this gap; beyond it, a different month.
inline constexpr int CHURCH_GAP_NAMED_MAX = 25;
// How the model's Nisan 14 stands to the paschal full Moon of the table.
std::string tableRelation(int gapDays);

// A moment under one month rule: the biblical date and the nearest feast.
struct RuleReading {
    std::string date;     // "Nisan 14"
    std::string nearest;  // "on Passover", "3 days before Trumpets"
};
struct TwoRules {
    RuleReading observed, fixed;
};
// The moment read under the "observed" and the "fixed" rule. Throws SkyError before the
// Hebrew epoch; nothing when a rule has no date.
std::optional<TwoRules> calendarOf(double jdUT, double lat, double lon);

// The card of the conjunction anchor over the conjunctions found in its year.
CalendarCard conjunctionCard(const Anchor& a, std::span<const sky::Conjunction> conj, std::string_view placeName,
                             double lat, double lon);
// 22:00 local mean time on the local mean date of a conjunction, as UT.
double conjunctionEvening(const sky::Conjunction& c, double lon);

// The season of the farm year for a moment: the month's row under the lunar and fixed rules
// (a thirteenth month uses Adar's), or the Sun's place under the 364-day rules or without a
// date. Rows are found by their number, never by their position.
inline constexpr std::array<double, 12> SEASON_STARTS = {2, 31, 60, 89, 118, 147, 176, 205, 234, 263, 292, 322};
struct SeasonPick {
    int n = 0;  // 1 (Nisan) .. 12 (Adar)
    bool bySun = false;
};
SeasonPick seasonPick(std::optional<int> month, bool enochRule, double sunLonDeg);
const SeasonRow* seasonRow(std::span<const SeasonRow> rows, int n);
// The season card's closing note: how the row was chosen, the place, and the caveat.
std::string seasonClosing(bool bySun, sky::MonthRule rule, double lat, double lon);

} // namespace caelora
