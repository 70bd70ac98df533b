// A chapter laid out for the chapter window: section headings, then blocks of prose or
// poetry as the Berean edition sets them, each holding runs of verse text. Both
// translations share the headings and the blocks that open at verse starts; only the
// Berean text breaks lines inside verses.
#pragma once

#include "data/bible.h"
#include "data/bible_text.h"

#include <span>
#include <string_view>
#include <vector>

namespace caelora {

struct VerseRun {
    int verse = 1;
    bool opensVerse = true;  // the verse's first run, which carries its number
    std::string_view text;   // up to the next line break; "" for an omitted verse
};

struct ChapterBlock {
    std::span<const BibleHeading> headings;  // stand right before this block
    BlockKind kind = BlockKind::Prose;
    bool gapBefore = false;  // a change between prose and poetry from the open block
    std::vector<VerseRun> runs;
};

// The body of chapterRender for one chapter; empty when the text lacks the chapter.
// Views point into the index and the text.
std::vector<ChapterBlock> layoutChapter(const BibleIndex& index, const BibleText& text, int book, int chapter);

} // namespace caelora
