// The Bible on the fixture's three books: references, chapter stepping, unpacking a
// packed translation and laying out a chapter in prose and poetry blocks.
#include "data/bible_text.h"
#include "data/catalogue.h"
#include "data/chapter_layout.h"
#include "fixture_document.h"

#include <gtest/gtest.h>

using caelora::BibleRef;
using caelora::CatalogueError;
using caelora::ChapterPos;
using caelora::Translation;

namespace {

// Parsed once, on first use, from the unchanged fixture document and shared by every test here;
// the tests only read it.
const caelora::Catalogue& fixtureCatalogue() {
    static const caelora::Catalogue c = caelora::parseCatalogue(fixture::document());
    return c;
}

// Book indices are 0-based, in the order of the fixture's books list.
constexpr int GENESIS = 0, PSALMS = 1, REVELATION = 2;

// A block as "kind[+gap] (headings) runs", a continued run marked with "…".
std::vector<std::string> describe(const std::vector<caelora::ChapterBlock>& blocks) {
    std::vector<std::string> out;
    for (const auto& b : blocks) {
        // kind holds a character code and is printed as is: 'p', '1', '2' or 's' in the cases
        // below.
        std::string s(1, static_cast<char>(b.kind));
        if (b.gapBefore) s += "+gap";
        if (!b.headings.empty()) {
            s += " (";
            for (const auto& h : b.headings) s += (h.isMain() ? "H:" : "h:") + h.text + ";";
            s += ")";
        }
        for (const auto& r : b.runs) s += " " + std::to_string(r.verse) + (r.opensVerse ? ":" : "\u2026") + std::string(r.text);
        out.push_back(s);
    }
    return out;
}

} // namespace

// parseRef reads a reference only at the start of the text: an exact book name (or "Psalm" for
// Psalms), chapter, colon, verse and an optional range with a hyphen or en dash. Text after it is
// ignored. A chapter outside the book or a zero fails, while a verse beyond the chapter is
// accepted.
TEST(BibleRefs, ReadsTheProgramsReferences) {
    const caelora::BibleIndex& bible = fixtureCatalogue().bible;
    const std::pair<const char*, std::optional<BibleRef>> cases[] = {
        {"Psalms 2:1", BibleRef{PSALMS, 2, 1, 1}},
        {"Psalm 2:1", BibleRef{PSALMS, 2, 1, 1}},  // read as "Psalms"
        {"  Genesis 1:1-2", BibleRef{GENESIS, 1, 1, 2}},
        {"Genesis 1:1 \u2013 2", BibleRef{GENESIS, 1, 1, 2}},  // en dash, blanks around it
        {"Genesis 1:1\u20132", BibleRef{GENESIS, 1, 1, 2}},
        {"Genesis\n1:1", BibleRef{GENESIS, 1, 1, 1}},
        {"Genesis 1:2-1", BibleRef{GENESIS, 1, 2, 2}},  // the last verse is never below the first
        {"Revelation 1:1 (compare Genesis 1:1)", BibleRef{REVELATION, 1, 1, 1}},
        {"Genesis 2:1; Psalms 3:1", BibleRef{GENESIS, 2, 1, 1}},
        {"Genesis 1:1\u20142", BibleRef{GENESIS, 1, 1, 1}},  // an em dash is not a range: ignored
        {"Genesis 1:1-", BibleRef{GENESIS, 1, 1, 1}},
        {"Psalms 3:40", BibleRef{PSALMS, 3, 40, 40}},  // verses are checked when the chapter is shown
        {"Psalms 4:1", std::nullopt},  // a chapter past the book's end
        {"Revelation 2:1", std::nullopt},
        {"Psalms 0:1", std::nullopt},
        {"Psalms 3:0", std::nullopt},
        {"Psalms 99999999999:1", std::nullopt},
        {"psalms 3:1", std::nullopt},  // names are exact
        {"Psalmss 3:1", std::nullopt},
        {"Ps 3:1", std::nullopt},
        {"Psalms 3", std::nullopt},
        {"Psalms3:1", std::nullopt},
        {"Psalms 3 :1", std::nullopt},
        {"Psalms 3: 1", std::nullopt},
        {"Gene\nsis 1:1", std::nullopt},
        {"see Psalms 3:1", std::nullopt},  // a reference starts the text
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    // Presence must agree first; the values are compared only when both exist.
    for (const auto& [text, want] : cases) {
        const auto got = bible.parseRef(text);
        EXPECT_EQ(got.has_value(), want.has_value()) << text;
        if (got && want) {
            EXPECT_EQ(*got, *want) << text;
        }
    }
}

// refText writes the book's full name and joins a range with an en dash. bookIndex takes only an
// exact name, so "Psalm" gives -1 even though parseRef accepts it.
TEST(BibleRefs, MetaLineWritesARangeWithAnEnDash) {
    const caelora::BibleIndex& bible = fixtureCatalogue().bible;
    EXPECT_EQ(bible.refText(*bible.parseRef("Psalm 3:1-2")), "Psalms 3:1\u20132");
    EXPECT_EQ(bible.refText(*bible.parseRef("Psalm 3:2")), "Psalms 3:2");
    EXPECT_EQ(bible.bookIndex("Revelation"), REVELATION);
    EXPECT_EQ(bible.bookIndex("Psalm"), -1);
}

// step moves one chapter either way, crossing into the neighbouring book at a book's edge. It
// gives nothing before Genesis 1, after Revelation 1, or from a chapter that does not exist.
TEST(BibleRefs, StepsAcrossBooksAndStopsAtBothEnds) {
    const caelora::BibleIndex& bible = fixtureCatalogue().bible;
    const struct {
        ChapterPos from;
        int d;
        std::optional<ChapterPos> to;
    } cases[] = {
        {{GENESIS, 1}, -1, std::nullopt},
        {{GENESIS, 1}, +1, ChapterPos{GENESIS, 2}},
        {{GENESIS, 2}, +1, ChapterPos{PSALMS, 1}},
        {{PSALMS, 1}, -1, ChapterPos{GENESIS, 2}},  // the last chapter of the book before
        {{PSALMS, 3}, +1, ChapterPos{REVELATION, 1}},
        {{REVELATION, 1}, -1, ChapterPos{PSALMS, 3}},
        {{REVELATION, 1}, +1, std::nullopt},
        {{PSALMS, 4}, -1, std::nullopt},  // not a chapter
    };
    for (const auto& c : cases) {
        const auto got = bible.step(c.from, c.d);
        EXPECT_EQ(got, c.to) << c.from.book << " " << c.from.chapter << " by " << c.d;
    }
}

// Both trees hold 2 + 1 + 1 + 1 + 3 + 3 = 11 verses. A chapter past the end counts 0 verses, and a
// verse past the end reads as empty.
TEST(BibleText, UnpacksBothTranslations) {
    const caelora::BibleIndex& bible = fixtureCatalogue().bible;
    const caelora::BibleText kjv = caelora::unpackBible(bible, Translation::Kjv);
    const caelora::BibleText bsb = caelora::unpackBible(bible, Translation::Bsb);
    for (const caelora::BibleText* t : {&kjv, &bsb}) {
        EXPECT_EQ(t->bookCount(), 3);
        EXPECT_EQ(t->chapterCount(PSALMS), 3);
        EXPECT_EQ(t->verseCount(PSALMS, 3), 3);
        EXPECT_EQ(t->verseCount(PSALMS, 4), 0);
        EXPECT_EQ(t->totalVerses(), 11u);
    }
    EXPECT_EQ(kjv.verse(GENESIS, 1, 2), "And the earth.");
    EXPECT_EQ(bsb.verse(GENESIS, 1, 2), "Now the earth.");
    // Line breaks stay in the unpacked text as byte 1 plus their kind; only the layout turns them
    // into blocks.
    EXPECT_EQ(bsb.verse(PSALMS, 3, 2), "Many say of me,\x01" "2no help.\x01sSelah");
    EXPECT_EQ(bsb.verse(REVELATION, 1, 2), "");  // omitted by the Berean
    EXPECT_EQ(kjv.verse(REVELATION, 1, 2), "Blessed is he.");
    EXPECT_EQ(bsb.verse(REVELATION, 1, 3), "He that reads.");
    EXPECT_EQ(bsb.verse(REVELATION, 1, 4), "");
}

TEST(BibleText, BrokenPackedTextsNameWhatFailed) {
    const caelora::BibleIndex& bible = fixtureCatalogue().bible;
    const std::string packed = fixture::pack(fixture::KJV_TREE);
    // Each case breaks one stage: Base64 length or alphabet, gzip, JSON, the shape checked against
    // bible.books and bible.heads, then the verse text. Positions count from 0, so the '!' in
    // "abc!" is at 3. The truncated input keeps half the packed text, rounded down to a multiple
    // of 4, so the Base64 still decodes and only the gzip stream ends early.
    const std::pair<std::string, const char*> cases[] = {
        {"", "bible.kjv: no packed text"},
        {"abc!", "bible.kjv: a character that is not Base64 at position 3"},
        {"abcde", "not a multiple of 4"},
        {"aGVsbG8gd29ybGQh", "the gzip stream is corrupt"},  // "hello world!"
        {packed.substr(0, packed.size() / 8 * 4), "the gzip stream is truncated"},
        {fixture::pack("[[[\"x\""), "the unpacked text is not JSON"},
        {fixture::pack("[[],[],[]]"), "bible.kjv: Genesis: 0 chapters, but bible.heads has 2"},
        {fixture::pack("[[[]]]"), "bible.kjv: 1 books, but bible.books lists 3"},
        {fixture::pack(R"([[["a"],[1]],[[],[],[]],[[]]])"), "bible.kjv: Genesis 2:1: expected text"},
        {fixture::pack(R"([[["a"],["b"]],[[],[],["\u0001xno"]],[[]]])"),
         "bible.kjv: Psalms 3:1: a line break of unknown kind"},
        {fixture::pack(R"([[["a"],["b"]],[[],[],["ends\u0001"]],[[]]])"),
         "bible.kjv: Psalms 3:1: a line break of unknown kind"},
    };
    for (const auto& [text, message] : cases) {
        // unpackBible must throw CatalogueError; returning means the broken text was accepted.
        try {
            caelora::unpackBible(text, bible, "bible.kjv");
            ADD_FAILURE() << message << ": unpacked";
        } catch (const CatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(ChapterLayout, PoetryBreaksInTheBereanOnlyAndHeadingsInBoth) {
    const caelora::BibleIndex& bible = fixtureCatalogue().bible;
    const auto bsb = caelora::unpackBible(bible, Translation::Bsb);
    const auto kjv = caelora::unpackBible(bible, Translation::Kjv);

    // A heading closes the open block; "1" opens poetry; a break continues the verse in a
    // block of its kind; a change between prose and poetry gets a gap.
    EXPECT_EQ(describe(caelora::layoutChapter(bible, bsb, PSALMS, 3)),
              (std::vector<std::string>{
                  "1 (H:Deliver Me;h:A Psalm of David.;) 1:O LORD, how my foes",
                  "2 1\u2026have increased!",
                  "1 2:Many say of me,",
                  "2 2\u2026no help.",
                  "s 2\u2026Selah",
                  "p (h:A Shield;) 3:But You, O LORD,",
                  "1+gap 3\u2026are a shield.",
              }));
    // The same blocks at verse starts, no breaks inside verses.
    EXPECT_EQ(describe(caelora::layoutChapter(bible, kjv, PSALMS, 3)),
              (std::vector<std::string>{
                  "1 (H:Deliver Me;h:A Psalm of David.;) 1:LORD, how are they increased!",
                  "1 2:Many there be. Selah.",
                  "p (h:A Shield;) 3:But thou, O LORD.",
              }));
}

// Genesis 1 is one prose block under its main heading. Revelation 1 has an empty heads entry, so
// its chapter is a single block with no headings.
TEST(ChapterLayout, ProseWithoutLeadsAndAnOmittedVerse) {
    const caelora::BibleIndex& bible = fixtureCatalogue().bible;
    const auto bsb = caelora::unpackBible(bible, Translation::Bsb);
    EXPECT_EQ(describe(caelora::layoutChapter(bible, bsb, GENESIS, 1)),
              std::vector<std::string>{"p (H:The Creation;) 1:In the beginning. 2:Now the earth."});
    // The omitted verse keeps its number, alone.
    EXPECT_EQ(describe(caelora::layoutChapter(bible, bsb, REVELATION, 1)),
              std::vector<std::string>{"p 1:The revelation. 2: 3:He that reads."});
    // A chapter past the book's end and a book index past the last both give no blocks rather than
    // an error.
    EXPECT_TRUE(caelora::layoutChapter(bible, bsb, REVELATION, 2).empty());
    EXPECT_TRUE(caelora::layoutChapter(bible, bsb, 7, 1).empty());
}
