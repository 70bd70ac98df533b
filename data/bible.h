// The Bible index (`bible`): the 66 book names, the Berean edition's section headings
// and block layout, which serve both translations, and the two packed translations
// (Base64 of gzip of JSON, unpacked by unpackBible in data/bible_text.h). Also the
// program's references ("Psalms 19:1-4") and stepping through chapters.
//
// The packed texts are views into the catalogue document: the index lives as long as
// the Catalogue that holds it.
#pragma once

#include "data/verse_text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

// A reference as parseRef reads it: CH's b, c, v1 and v2.
struct BibleRef {
    int book = 0;        // index into the book list, 0 = Genesis
    int chapter = 1;     // from 1
    int firstVerse = 1;  // from 1
    int lastVerse = 1;   // >= firstVerse

    bool operator==(const BibleRef&) const = default;
};

struct ChapterPos {
    int book = 0;
    int chapter = 1;

    bool operator==(const ChapterPos&) const = default;
};

// The kind of block a verse or a mid-verse line break opens: prose, the two poetry
// indents, and the right-aligned "Selah" line (only after a break).
enum class BlockKind : char { Prose = 'p', Poetry1 = '1', Poetry2 = '2', Selah = 's' };

std::optional<BlockKind> blockKindFromCode(char code);

// A section heading before a verse. Kinds as stored: "hdg" (main), "subhdg", "ihdg",
// "acrostic", "suphdg"; "hdg" and "pshdg" are shown as main headings, every other kind
// as a subheading.
struct BibleHeading {
    std::string kind;
    std::string text;

    bool isMain() const { return kind == "hdg" || kind == "pshdg"; }
};

struct HeadingGroup {
    int verse = 1;  // the headings stand before this verse
    std::vector<BibleHeading> headings;
};

struct VerseLead {
    int verse = 1;   // this verse opens a block
    BlockKind kind = BlockKind::Prose;
};

class BibleIndex {
public:
    std::vector<std::string> books;  // canonical order, "Genesis" ... "Revelation"

    int bookCount() const { return static_cast<int>(books.size()); }
    int chapterCount(int book) const;  // 0 for an unknown book
    bool hasChapter(int book, int chapter) const {
        return chapter >= 1 && chapter <= chapterCount(book);
    }
    // Index of a book name, exactly as listed ("Psalms", "1 John"); -1 when unknown.
    int bookIndex(std::string_view name) const;

    // `heads` and `lead` of one chapter, ascending verse; empty for an unknown chapter.
    std::span<const HeadingGroup> headings(int book, int chapter) const;
    std::span<const VerseLead> leads(int book, int chapter) const;

    // The packed translation: Base64 text of a gzip stream; empty when not carried.
    std::string_view packed(Translation t) const { return t == Translation::Kjv ? packedKjv_ : packedBsb_; }

    // Reads a reference from the start of a text: leading blanks, a book name (the
    // shortest text that lets the rest match), blanks, chapter, ":", first verse, and
    // optionally blanks, a hyphen or en dash, blanks and a last verse. Anything after
    // that is ignored ("Acts 2:20 (compare Joel 2:31)" is Acts 2:20). "Psalm" is read as
    // "Psalms"; any other name must be a listed book exactly. The last verse defaults to
    // the first and is never below it. Nothing for an unknown book, a chapter the book
    // does not have, or verse 0.
    std::optional<BibleRef> parseRef(std::string_view text) const;

    // chapterStep: chapter + d (d = -1 or +1) across book boundaries; nothing before
    // Genesis 1 or after the last chapter of the last book.
    std::optional<ChapterPos> step(ChapterPos from, int d) const;

    // "Isaiah 9:6–7" (en dash) or "Isaiah 9:6": the reference as the chapter window's
    // meta line writes it.
    std::string refText(const BibleRef& r) const;

private:
    friend struct BibleIndexBuilder;
    std::vector<int> chapterStart_;  // per book, then one past the end: index into chapters_
    struct ChapterLayout {
        std::vector<HeadingGroup> heads;
        std::vector<VerseLead> lead;
    };
    std::vector<ChapterLayout> chapters_;
    std::vector<std::pair<std::string, int>> byName_;  // sorted by name
    std::string_view packedKjv_, packedBsb_;
};

} // namespace caelora
