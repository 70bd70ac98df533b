// The text tables and both Bibles of the catalogue compiled into the program.
#include "data/bible_text.h"
#include "data/catalogue.h"
#include "data/chapter_layout.h"

#include <gtest/gtest.h>

#include <set>

using caelora::BibleText;
using caelora::Catalogue;
using caelora::ChapterPos;
using caelora::Translation;

namespace {

// Loaded once on first call and shared by every test in this file.
const Catalogue& catalogue() {
    static const Catalogue c = caelora::loadEmbeddedCatalogue();
    return c;
}

// Each translation is unpacked once, on the first call, from the same bible index; any value other
// than Kjv returns the Berean text.
const BibleText& text(Translation t) {
    static const BibleText kjv = caelora::unpackBible(catalogue().bible, Translation::Kjv);
    static const BibleText bsb = caelora::unpackBible(catalogue().bible, Translation::Bsb);
    return t == Translation::Kjv ? kjv : bsb;
}

// Books are found by name each time so tests need no fixed positions.
int book(std::string_view name) {
    return catalogue().bible.bookIndex(name);
}

// Every reference the texts hold that a "Read chapter" button opens, with where it is.
std::vector<std::pair<std::string, std::string>> everyReference(const Catalogue& c) {
    std::vector<std::pair<std::string, std::string>> out;
    // Labels each reference with its table and position, e.g. "verses[3]"; a season's scripture
    // references all share that season's index.
    const auto add = [&](std::string where, std::size_t i, const std::string& ref) {
        out.push_back({where + "[" + std::to_string(i) + "]", ref});
    };
    for (std::size_t i = 0; i < c.verses.size(); ++i) add("verses", i, c.verses[i].verse.ref);
    for (std::size_t i = 0; i < c.versesAll.size(); ++i) add("versesAll", i, c.versesAll[i].verse.ref);
    for (const auto& f : c.feastVerses)
        for (std::size_t i = 0; i < f.verses.size(); ++i) add("feastVerses." + f.id, i, f.verses[i].verse.ref);
    for (std::size_t i = 0; i < c.seasons.size(); ++i) {
        add("seasons.verse", i, c.seasons[i].verse.ref);
        for (const std::string& ref : c.seasons[i].scripture) add("seasons.scripture", i, ref);
    }
    for (std::size_t i = 0; i < c.todayOpeners.size(); ++i) add("todayOpeners", i, c.todayOpeners[i].ref);
    for (std::size_t i = 0; i < c.checks.size(); ++i) add("checks", i, c.checks[i].ref);
    // posterVerse is optional and is added, with index 0, only when present.
    if (c.twoCounts.posterVerse) add("twoCounts.poster_verse", 0, c.twoCounts.posterVerse->ref);
    return out;
}

} // namespace

TEST(EmbeddedTexts, TablesHaveTheirShapes) {
    const Catalogue& c = catalogue();
    ASSERT_EQ(c.story.chapters.size(), 12u);
    ASSERT_EQ(c.story.books.size(), 3u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(c.story.chapters[i].sign, c.signs[i]);
        EXPECT_EQ(c.story.chapters[i].number, static_cast<int>(i) + 1);
        // ASSERT_NE because corwentOf returns a pointer, null for a sign without a chapter.
        ASSERT_NE(c.corwentOf(c.signs[i]), nullptr) << c.signs[i];
    }
    EXPECT_EQ(c.story.chapters[6].decans[0].key, "The Band");
    EXPECT_FALSE(c.story.chapters[6].decans[0].drawn);
    EXPECT_EQ(c.corwent.size(), 12u);

    EXPECT_EQ(c.feastVerses.size(), 18u);
    for (const auto& f : c.feastVerses) {
        ASSERT_FALSE(f.verses.empty()) << f.id;
        EXPECT_EQ(f.verses[0].role, caelora::FeastRole::Command) << f.id;
    }
    EXPECT_EQ(c.feastVersesOf("passover")[0].verse.ref, "Exodus 12:13-14");
    ASSERT_EQ(c.seasons.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(c.seasons[i].number, static_cast<int>(i) + 1);
    EXPECT_FALSE(c.todayOpeners.empty());

    // Every checked scene reads: numbers, places and modes.
    EXPECT_EQ(c.checks.size(), 7u);
    // gtest evaluates the streamed message only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(c.droppedRows.empty()) << c.droppedRows.front();
    EXPECT_EQ(c.checks[2].id, "hezekiah");
    EXPECT_EQ(c.checks[2].year, -688);

    EXPECT_EQ(c.twoCounts.moments.size(), 8u);
    EXPECT_EQ(c.twoCounts.moments[0].key, "venus-jupiter-2bc");
    EXPECT_EQ(c.twoCounts.epochs.size(), 7u);
    EXPECT_EQ(c.cycles.bodies.size(), 9u);
    EXPECT_EQ(c.cycles.pairs.size(), 16u);
    EXPECT_EQ(c.cycles.groups.size(), 42u);
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so the value must be
    // stored almost exactly.
    EXPECT_DOUBLE_EQ(c.cycles.body("Venus")->degPerDay, 1.6021304770978781);
}

TEST(EmbeddedTexts, EveryReferenceOpensAVerseOfBothTranslations) {
    const Catalogue& c = catalogue();
    const auto refs = everyReference(c);
    EXPECT_GT(refs.size(), 400u);
    for (const auto& [where, ref] : refs) {
        const auto r = c.bible.parseRef(ref);
        ASSERT_TRUE(r.has_value()) << where << ": " << ref;
        for (Translation t : {Translation::Kjv, Translation::Bsb})
            EXPECT_LE(r->lastVerse, text(t).verseCount(r->book, r->chapter)) << where << ": " << ref;
    }
    // The forms the reader must accept.
    const std::pair<const char*, const char*> same[] = {
        {"Psalm 19:1", "Psalms 19:1"},
        {"Acts 2:20 (compare Joel 2:31)", "Acts 2:20"},
        {"2 Kings 25:8\u20139; Jeremiah 52:12\u201313", "2 Kings 25:8-9"},
        {"Song of Solomon 2:1", "Song of Solomon 2:1-1"},
    };
    // Pairs that must parse alike: singular and plural book names, a trailing parenthesis ignored,
    // an en dash range with only the first reference of a list kept, and one verse equal to a
    // range of one.
    for (const auto& [a, b] : same) {
        // Checked first, so two failed parses, both nullopt, cannot pass the equality below.
        ASSERT_TRUE(c.bible.parseRef(a).has_value()) << a;
        EXPECT_EQ(c.bible.parseRef(a), c.bible.parseRef(b)) << a;
    }
    EXPECT_EQ(c.bible.parseRef("1 John 3:16")->book, book("1 John"));
    // parseRef checks the chapter against the book's chapter count, not only the book name.
    EXPECT_FALSE(c.bible.parseRef("Obadiah 2:1").has_value());  // a book of one chapter
}

TEST(EmbeddedTexts, BothBiblesUnpackWithTheIndexesChapters) {
    const Catalogue& c = catalogue();
    EXPECT_EQ(c.bible.bookCount(), 66);
    EXPECT_EQ(c.bible.books.front(), "Genesis");
    EXPECT_EQ(c.bible.books.back(), "Revelation");
    int chapters = 0;
    for (int b = 0; b < c.bible.bookCount(); ++b) chapters += c.bible.chapterCount(b);
    EXPECT_EQ(chapters, 1189);
    for (Translation t : {Translation::Kjv, Translation::Bsb}) {
        EXPECT_EQ(text(t).totalVerses(), 31102u);
        EXPECT_EQ(text(t).verseCount(book("Psalms"), 119), 176);
    }
    const int matthew = book("Matthew");
    // The Berean gives an empty string for a verse it omits, yet both translations still count
    // 31102 verses.
    EXPECT_EQ(text(Translation::Bsb).verse(matthew, 17, 21), "");  // omitted by the Berean
    EXPECT_FALSE(text(Translation::Kjv).verse(matthew, 17, 21).empty());
}

TEST(EmbeddedTexts, StepsStopAtGenesisOneAndRevelationTwentyTwo) {
    const caelora::BibleIndex& bible = catalogue().bible;
    // step crosses book boundaries, to the previous book's last chapter or the next book's first,
    // and returns nullopt past either end.
    EXPECT_EQ(bible.step({book("Genesis"), 1}, -1), std::nullopt);
    EXPECT_EQ(bible.step({book("Exodus"), 1}, -1), (ChapterPos{book("Genesis"), 50}));
    EXPECT_EQ(bible.step({book("Malachi"), 4}, +1), (ChapterPos{book("Matthew"), 1}));
    EXPECT_EQ(bible.step({book("Revelation"), 21}, +1), (ChapterPos{book("Revelation"), 22}));
    EXPECT_EQ(bible.step({book("Revelation"), 22}, +1), std::nullopt);
}

TEST(EmbeddedTexts, PsalmThreeInBothTranslations) {
    const caelora::BibleIndex& bible = catalogue().bible;
    const int psalms = book("Psalms");
    const auto bsb = caelora::layoutChapter(bible, text(Translation::Bsb), psalms, 3);
    const auto kjv = caelora::layoutChapter(bible, text(Translation::Kjv), psalms, 3);
    ASSERT_FALSE(bsb.empty());
    ASSERT_FALSE(kjv.empty());

    // The title and the superscription stand before verse 1 in both.
    for (const auto* layout : {&bsb, &kjv}) {
        const auto& first = layout->front();
        ASSERT_EQ(first.headings.size(), 2u);
        EXPECT_TRUE(first.headings[0].isMain());
        // Heading kinds are plain strings from the text.
        EXPECT_EQ(first.headings[1].kind, "suphdg");
        EXPECT_EQ(first.runs.front().verse, 1);
    }
    // The King James: one poetry block per verse, no breaks inside verses.
    ASSERT_EQ(kjv.size(), 8u);
    for (const auto& b : kjv) {
        EXPECT_EQ(b.kind, caelora::BlockKind::Poetry1);
        ASSERT_EQ(b.runs.size(), 1u);
        EXPECT_TRUE(b.runs[0].opensVerse);
    }
    // The Berean: second-level lines inside the verses and three Selah lines (verses 2, 4, 8).
    std::vector<int> selah;
    std::size_t indented = 0;
    for (const auto& b : bsb) {
        // A Selah block carries one run that opens no verse but keeps the number of the verse it
        // belongs to.
        if (b.kind == caelora::BlockKind::Selah) {
            ASSERT_EQ(b.runs.size(), 1u);
            EXPECT_EQ(b.runs[0].text, "Selah");
            EXPECT_FALSE(b.runs[0].opensVerse);
            selah.push_back(b.runs[0].verse);
        }
        indented += b.kind == caelora::BlockKind::Poetry2;
        // No block in this psalm asks for a gap before it.
        EXPECT_FALSE(b.gapBefore);  // poetry throughout
    }
    EXPECT_EQ(selah, (std::vector<int>{2, 4, 8}));
    EXPECT_GE(indented, 8u);
}

// In every chapter the blocks that open at a verse start, with their headings, are the
// same in both translations; only the Berean breaks inside verses.
TEST(EmbeddedTexts, TranslationsShareTheBlocksAtVerseStarts) {
    const caelora::BibleIndex& bible = catalogue().bible;
    for (int b = 0; b < bible.bookCount(); ++b) {
        // Lays out all 1189 chapters twice, so this is the slowest test in the file.
        for (int ch = 1; ch <= bible.chapterCount(b); ++ch) {
            const auto kjv = caelora::layoutChapter(bible, text(Translation::Kjv), b, ch);
            const auto bsb = caelora::layoutChapter(bible, text(Translation::Bsb), b, ch);
            std::vector<const caelora::ChapterBlock*> starts;
            for (const auto& block : bsb)
                if (block.runs.front().opensVerse) starts.push_back(&block);
            ASSERT_EQ(kjv.size(), starts.size()) << bible.books[b] << " " << ch;
            for (std::size_t i = 0; i < kjv.size(); ++i) {
                EXPECT_EQ(kjv[i].kind, starts[i]->kind) << bible.books[b] << " " << ch;
                // Compares pointers, not contents, so both layouts must refer to the same heading
                // storage.
                EXPECT_EQ(kjv[i].headings.data(), starts[i]->headings.data()) << bible.books[b] << " " << ch;
                EXPECT_EQ(kjv[i].runs.front().verse, starts[i]->runs.front().verse);
                // Every King James run must open a verse, since that layout never breaks inside a
                // verse.
                for (const auto& run : kjv[i].runs) ASSERT_TRUE(run.opensVerse) << bible.books[b] << " " << ch;
            }
        }
    }
}

// The first-letter index finds exactly what the star lexicon finds, over the whole commentary.
TEST(EmbeddedTexts, StarNameIndexAgreesWithTheLexiconOverTheCommentary) {
    const Catalogue& c = catalogue();
    // One index entry per lexicon name.
    ASSERT_EQ(c.starIndex.size(), c.starLexicon.names().size());
    std::size_t found = 0;
    const auto same = [&](const std::string& text) {
        const auto a = c.starIndex.find(text);
        const auto b = c.starLexicon.matches(text);
        // A fatal assertion inside the lambda only leaves the lambda, so the walk goes on with the
        // next text.
        ASSERT_EQ(a.size(), b.size()) << text;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].pos, b[i].pos);
            EXPECT_EQ(a[i].len, b[i].len);
            EXPECT_EQ(a[i].star, b[i].star);
        }
        // Counted so the total below can show the index finds matches at all, not merely agrees on
        // none.
        found += a.size();
    };
    // Walks every item and note of every section of every commentary chapter.
    for (const auto& chapter : c.corwent) {
        for (const auto& section : chapter.sections) {
            for (const auto& item : section.items) same(item.text);
            for (const auto& note : section.notes) same(note.text);
        }
    }
    // The commentary names stars on most of its pages: with the IAU names (and ordinary words
    // never linked) 94 links are found; a broken index finds none or few.
    EXPECT_GT(found, 80u);
}
