// The calendar's texts: the verses of each appointed-times row (`feastVerses`), the
// twelve months of the farm year (`seasons`) and the verses of the day (`todayOpeners`).
#pragma once

#include "data/verse_text.h"

#include <string>
#include <vector>

namespace caelora {

enum class FeastRole {
    Command,    // "command": the passage that appoints the day
    Alongside,  // "alongside": one read with it
};

struct FeastVerse {
    FeastRole role = FeastRole::Command;
    VerseText verse;
};

// The verses of one list row, by its id ("passover", "christmas" ...).
struct FeastVerses {
    std::string id;
    std::vector<FeastVerse> verses;
};

// A month of the farm year in the Land of Israel, Nisan to Adar.
struct SeasonRow {
    int number = 0;          // `n`: 1 (Nisan) to 12 (Adar)
    std::string month;
    std::string approx;      // the civil months it covers
    std::string themes;      // a few words joined by " · "
    std::string line;        // one sentence on the farm year
    VerseText verse;         // the Today card's verse
    std::vector<std::string> scripture;  // references
    std::vector<std::string> other;      // short notes; may be empty
};

} // namespace caelora
