// The chapter window's texts for one chapter: title, meta line, the translation button and
// the body as rich text, with the anchor the window scrolls to. Built from the laid-out
// chapter alone (no widget), so the window, the tests and the benchmarks share it.
#pragma once

#include "data/bible.h"
#include "data/bible_text.h"

#include <QString>

#include <optional>

namespace caelora {

// CH without its focus: the chapter and the highlighted verses (0 when none).
struct ChapterPlace {
    int book = 0;
    int chapter = 1;
    int v1 = 0, v2 = 0;
};

struct ChapterPage {
    QString title;      // "Psalms 119"
    QString meta;       // the translation, the highlight, the note on headings
    QString transLabel; // "Berean Standard" / "King James": the one in use
    QString transHint;  // "Switch to the King James Version (changes every verse in the page)"
    QString body;       // rich text
    QString scrollTo;   // the anchor to show 24 px below the top; empty: the top
};

// The short name the panel's list and the window's button use.
QString transLabel(Translation t);

// nullopt when the text lacks the chapter (then nothing is rendered).
std::optional<ChapterPage> chapterPage(const BibleIndex& index, const BibleText& text, Translation t,
                                       const ChapterPlace& at);

} // namespace caelora
