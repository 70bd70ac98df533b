// The story's texts: the twelve chapters and three books (`story`), the verses the
// commentary builds on (`verses`, `versesAll`) and the commentary itself (`corwent`:
// Corwent, "The Witness of the Stars", 1893).
#pragma once

#include "data/verse_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace caelora {

struct StoryDecan {
    std::string key;    // figure name in `figures`
    std::string name;   // display name, may carry a diacritic ("Boötes")
    std::string gloss;
    bool drawn = true;  // false: no figure drawn for it ("The Band")
    int number = 0;     // `n`: 1 to 3
};

struct StoryChapter {
    std::string sign;       // figure name of the sign
    int number = 0;         // `n`: 1 to 12
    std::string book;       // "I", "II" or "III"
    std::string bookTitle;
    std::string bookLine;
    int inBook = 0;         // 1 to 4
    std::string title;      // the sign's English name
    std::string heading;
    std::string gloss;
    std::string shortLabel; // `short`
    std::vector<StoryDecan> decans;  // exactly 3
};

struct StoryBook {
    std::string numeral;  // `num`: "I", "II", "III"
    std::string title;
    std::string line;
    std::vector<std::string> signs;  // the book's 4 signs, in order
};

struct StoryTable {
    std::vector<StoryChapter> chapters;  // story order
    std::vector<StoryBook> books;
};

// A row of `verses` (top picks) or `versesAll` (every verse the commentary uses).
struct StoryVerse {
    int step = 0;        // 0 introduction, 1 to 12 chapters, 13 closing card
    std::string figure;  // `fig`: "" for the sign or the step as a whole
    std::string page;    // page in the commentary (or lexicon)
    std::string how;     // "quoted in full", "cited 2x", "editorial: ...", "Ashlame: ..."
    VerseText verse;
};

enum class CorwentItemKind { Paragraph, VerseLine };  // stored "p" and "v"

// Text markup inside items and notes: *italics*, [^N] footnote references and page-break
// markers (⟦pg 35⟧).
struct CorwentItem {
    CorwentItemKind kind = CorwentItemKind::Paragraph;
    std::string text;
    std::string page;  // printed page number
};

struct CorwentNote {
    int number = 0;
    std::string text;
};

struct CorwentSection {
    std::string figure;  // `fig`
    std::string head;    // as printed; "" for the sign's own section
    std::vector<CorwentItem> items;
    std::vector<CorwentNote> notes;  // ascending number
};

struct CorwentChapter {
    std::string sign;
    std::vector<CorwentSection> sections;
};

} // namespace caelora
