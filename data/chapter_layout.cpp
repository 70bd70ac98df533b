// Chapter layout: walk the verses, keeping the kind of the open block; headings close it,
// a verse's lead or a line break opens the next.
#include "chapter_layout.h"

#include <optional>

namespace caelora {

// Headings and leads are met through cursors that only move forward, so both spans must be in
// ascending verse order for each to be found at its verse.
std::vector<ChapterBlock> layoutChapter(const BibleIndex& index, const BibleText& text, int book, int chapter) {
    std::vector<ChapterBlock> blocks;
    const int verses = text.verseCount(book, chapter);
    if (verses == 0) return blocks;
    const std::span<const HeadingGroup> heads = index.headings(book, chapter);
    const std::span<const VerseLead> leads = index.leads(book, chapter);
    std::size_t nextHead = 0, nextLead = 0;
    std::optional<BlockKind> open;
    std::span<const BibleHeading> pending;

    const auto openBlock = [&](BlockKind kind) {
        // A gap is marked only when the kind switches between prose and non-prose relative to an
        // open block. The first block has none, and neither does the first after a heading, since
        // the heading clears the open block.
        const bool gap = open && ((*open == BlockKind::Prose) != (kind == BlockKind::Prose));
        blocks.push_back({pending, kind, gap, {}});
        pending = {};
        open = kind;
    };

    for (int v = 1; v <= verses; ++v) {
        while (nextHead < heads.size() && heads[nextHead].verse < v) ++nextHead;
        while (nextLead < leads.size() && leads[nextLead].verse < v) ++nextLead;
        if (nextHead < heads.size() && heads[nextHead].verse == v) {
            // Clearing the open block forces a new one at this verse that carries the pending
            // headings.
            open.reset();
            pending = heads[nextHead].headings;
        }
        const bool leadsHere = nextLead < leads.size() && leads[nextLead].verse == v;
        if (leadsHere || !open) openBlock(leadsHere ? leads[nextLead].kind : BlockKind::Prose);

        const std::string_view s = text.verse(book, chapter, v);
        std::size_t from = 0;
        // A line break is '\x01' followed by one kind code. For a verse "ab", '\x01', code, "cd",
        // the verse's numbered run "ab" goes in the current block, then a new block of that code's
        // kind gets the run "cd" with opensVerse false.
        std::size_t brk = s.find('\x01');
        blocks.back().runs.push_back({v, true, s.substr(0, brk)});
        while (brk != std::string_view::npos) {
            // The unpacker has checked that a kind follows every break.
            openBlock(*blockKindFromCode(s[brk + 1]));
            from = brk + 2;
            brk = s.find('\x01', from);
            // When no further break exists, npos as the length takes the rest of the verse.
            blocks.back().runs.push_back({v, false, s.substr(from, brk == std::string_view::npos ? brk : brk - from)});
        }
    }
    return blocks;
}

} // namespace caelora
