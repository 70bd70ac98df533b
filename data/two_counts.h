// The Numbered Days table (`twoCounts`, read as TWO): the lap moments at which the count
// is split, the epochs' labels and notes, and the names of the counts.
#pragma once

#include "data/verse_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

// `ymd`: a date of the Julian calendar with an astronomical year (-1 is 2 BC).
struct JulianYmd {
    int year = 0;
    int month = 1;
    int day = 1;
};

// Where and when the Wheel is drawn for a lap moment.
struct LapView {
    double hour = 0;  // local hour
    std::string place;
    double latDeg = 0;
    double lonDeg = 0;  // east positive
    std::string subtitle;
};

struct LapMoment {
    std::string key;    // "venus-jupiter-2bc"
    std::string label;  // its date as text, "17 Jun 2 BC"
    std::string note;
    std::string status;
    JulianYmd date;     // `ymd`
    std::optional<double> clockFraction;  // part of the UT day; the table's default when absent
    std::optional<LapView> view;
};

struct CountEpoch {
    std::string key;    // a `tcepoch` value: "creation", "day4", "seam", ...
    std::string label;  // printed by the Wheel
    std::string note;
    std::optional<JulianYmd> date;  // the three chronological epochs only
};

struct CountWords {
    std::string first;   // "Promised"
    std::string second;  // "Fulfilled"
    std::string third;   // "Redeemed"
    std::string turn;    // "The turn"
};

struct TwoCountsTable {
    std::string note;              // `_note`
    double clockFraction = 0.748;  // `clock_fraction`: a lap moment's part of the UT day
    std::string clockNote;         // `clock_note`
    std::string clockNoteMoments;  // `clock_note_moments`
    double dimOpacity = 0.45;      // `dim_opacity`
    std::vector<LapMoment> moments;  // the first is the default
    std::vector<CountEpoch> epochs;  // in the document's order
    CountWords words;
    std::optional<VerseText> posterVerse;  // `poster_verse`

    const LapMoment* moment(std::string_view key) const;
    const CountEpoch* epoch(std::string_view key) const;
    // A moment's own clock fraction, or the table's.
    double clockFractionOf(const LapMoment& m) const { return m.clockFraction.value_or(clockFraction); }
};

} // namespace caelora
