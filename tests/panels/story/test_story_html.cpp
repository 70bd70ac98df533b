// The story's texts as rich text: the commentary's markup and star links, the lexicon's
// checks and caveats, the verses' sources and groups, the caption's chapters.
#include "panels/story/story_html.h"
#include "panels/story/story_mode.h"

#include "data/catalogue.h"
#include "panels/holds/holds_doc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

using namespace caelora;

namespace {
// Loaded on the first call and shared by every test; a function-local static is initialised once.
const Catalogue& cat() {
    static const Catalogue c = loadEmbeddedCatalogue();
    return c;
}
// Converts to std::string so gtest can compare and print the values.
std::string s(const QString& q) { return q.toStdString(); }
} // namespace

// corwentText turns the commentary's light markup into HTML: *word* becomes italics, [^n] becomes
// a superscript, and &, < and > are escaped.
TEST(StoryHtml, CommentaryMarkupIsEscapedLinkedAndPageBreaksDropped) {
    const int arcturus = cat().starLexicon.find("Arcturus");
    ASSERT_GE(arcturus, 0);
    struct Case {
        const char* in;
        const char* out;
    };
    // The expected link carries the star's lexicon index in a star: URL with fixed styling, so the
    // test builds it from the looked-up index rather than from a literal number.
    const std::string link = "<a href=\"star:" + std::to_string(arcturus) + "\" style=\"color:#a9c9f5;text-decoration:none\">Arcturus</a>";
    // In the second case the page mark between its escaped delimiters is dropped together with one
    // of the spaces around it, leaving single spacing; the third sentence is expected to come
    // through with no link.
    const Case cases[] = {
        {"a *holy* seed[^3] & <more>", "a <i>holy</i> seed<sup>3</sup> &amp; &lt;more&gt;"},
        {"the end of \xE2\x9F\xA6pg 35\xE2\x9F\xA7 a page", "the end of a page"},
        {"Isis and the Seat ran", "Isis and the Seat ran"},
    };
    for (const Case& c : cases) EXPECT_EQ(s(story::corwentText(cat().starIndex, c.in)), c.out) << c.in;
    // The trailing full stop stays outside the link.
    EXPECT_EQ(s(story::corwentText(cat().starIndex, "bright Arcturus.")), "bright " + link + ".");
}

// For every chapter, the commentary HTML opens with the sign heading, has as many closing
// blockquote tags as opening ones, and keeps no raw page-mark delimiter.
TEST(StoryHtml, CommentaryClosesQuotationsAndMarksPagesOnlyWhenTheyChange) {
    for (const StoryChapter& ch : cat().story.chapters) {
        const QString h = story::corwentHtml(cat(), ch.sign);
        ASSERT_FALSE(h.isEmpty()) << ch.sign;
        EXPECT_TRUE(h.startsWith("<h3 style=\"color:#f2c264\">" + QString::fromStdString(ch.sign) + ": the sign</h3>"));
        EXPECT_EQ(h.count("<blockquote"), h.count("</blockquote>")) << ch.sign;
        EXPECT_FALSE(h.contains(QString::fromUtf8("⟦"))) << ch.sign;
        // Page marks never exceed the paragraphs and appear at least once per section.
        const CorwentChapter* c = cat().corwentOf(ch.sign);
        // Page marks are bounded on both sides: at least one per section, and no more than the
        // paragraphs, counting both plain <p> and <p><b> openings.
        EXPECT_GE(h.count(QString::fromUtf8("p.&nbsp;")), static_cast<int>(c->sections.size())) << ch.sign;
        EXPECT_LE(h.count(QString::fromUtf8("p.&nbsp;")), h.count("<p>") + h.count("<p><b>")) << ch.sign;
    }
}

// ashlameChecks joins with " · " only the checks an entry has, so an empty entry gives an empty
// string.
TEST(StoryHtml, LexiconSaysOnlyWhatItHas) {
    struct Case {
        AshlameEntry a;
        const char* checks;
    };
    AshlameEntry bare;
    AshlameEntry root;
    root.root = "\xD7\x90\xD7\x91";  // two Hebrew letters
    // v = 1 reads as the root being found in her verse; below, v = 2 adds "(looser match)" and v =
    // 0 reads "not found".
    root.v = 1;
    AshlameEntry all = root;
    all.v = 0;
    // As the expected strings show, bdb "yes_variant" reads as a fit by spelling variant,
    // "partial" as partly fitting, and c "C" as contradicted by the star-name dictionary.
    all.bdb = "yes_variant";
    all.c = "C";
    AshlameEntry loose = root;
    loose.v = 2;
    loose.bdb = "partial";
    const Case cases[] = {
        {bare, ""},
        {root, "root \xD7\x90\xD7\x91 is in her verse"},
        {loose, "root \xD7\x90\xD7\x91 is in her verse (looser match) · Hebrew dictionary (BDB) partly fits"},
        {all, "root \xD7\x90\xD7\x91: not found in her verse · Hebrew dictionary (BDB) fits (spelling variant) · "
              "scholarly star-name dictionary: contradicted"},
    };
    for (const Case& c : cases) EXPECT_EQ(s(story::ashlameChecks(c.a)), c.checks);

    // The legend and each chapter's lexicon body carry no percentage sign, and a body mentions
    // "recorded" whenever the chapter has lexicon entries.
    const QString legend = story::ashlameLegend();
    EXPECT_FALSE(legend.contains('%')) << "no percentage the project did not compute";
    EXPECT_TRUE(legend.contains("not available"));
    EXPECT_TRUE(legend.contains("her claims"));
    for (const StoryChapter& ch : cat().story.chapters) {
        const QString body = story::ashlameBody(cat(), ch);
        EXPECT_FALSE(body.contains('%')) << ch.sign;
        if (story::ashlameCount(cat(), ch) > 0) EXPECT_TRUE(body.contains("recorded")) << ch.sign;
    }
}

// verseSource turns a verse's how text into its source line. "quoted in full" and "cited 2x" both
// give the Corwent page, and top adds " · top pick". An "editorial: " prefix is dropped, and an
// "Ashlame: " prefix gives the Ashlame page followed by the rest.
TEST(StoryHtml, VerseSourcesAndGroups) {
    StoryVerse v;
    v.page = "41";
    struct Case {
        const char* how;
        bool top;
        const char* out;
    };
    const Case cases[] = {
        {"quoted in full", false, "Corwent p. 41"},
        {"cited 2x", true, "Corwent p. 41 · top pick"},
        {"editorial: the heavens declare", false, "the heavens declare"},
        {"Ashlame: prophecy reference for Al Zimach", false, "Ashlame p. 41, prophecy reference for Al Zimach"},
    };
    for (const Case& c : cases) {
        v.how = c.how;
        EXPECT_EQ(s(story::verseSource(v, c.top)), c.out) << c.how;
    }

    // The intro and the end show their few passages, ungrouped.
    for (const int step : {0, 13}) {
        const auto g = story::verseGroups(cat(), step, true);
        ASSERT_FALSE(g.empty()) << step;
        EXPECT_EQ(g[0].rows.size(), static_cast<std::size_t>(story::topCount(cat(), step)));
    }
    // For each chapter, the rows across all groups must add up to allCount or topCount, depending
    // on all.
    for (int step = 1; step <= 12; ++step) {
        const StoryChapter& ch = cat().story.chapters[static_cast<std::size_t>(step - 1)];
        for (const bool all : {false, true}) {
            std::size_t rows = 0;
            for (const auto& g : story::verseGroups(cat(), step, all)) {
                rows += g.rows.size();
                // An empty group may say what it lacks, but the heading "The Band" is never the
                // one reported empty; a "no verse" claim is checked against versesAll through
                // story::fold.
                if (g.rows.empty()) {
                    EXPECT_NE(g.heading, "The Band") << "a decan without a figure is never said to lack verses";
                    // "No verse" only when the full list has none under it either.
                    if (g.lacking.contains("no verse"))
                        for (const StoryVerse& sv : cat().versesAll)
                            if (sv.step == step && !sv.figure.empty())
                                EXPECT_FALSE(story::fold(sv.figure).startsWith(story::fold(g.heading.toStdString())))
                                    << ch.sign << ": " << g.heading.toStdString() << " has " << sv.verse.ref;
                }
            }
            EXPECT_EQ(rows, static_cast<std::size_t>(all ? story::allCount(cat(), step) : story::topCount(cat(), step)))
                << ch.sign;
        }
    }
}

// The introduction caption shows the title and the hour as 00:00, and offers "Continue reading"
// only once resume is set.
TEST(StoryHtml, CaptionsOfTheIntroductionChaptersAndEnd) {
    story::CaptionInput in;
    in.step = 0;
    in.hour = 0;
    QString h = story::captionHtml(cat(), in);
    EXPECT_TRUE(h.contains("The story in the stars"));
    EXPECT_TRUE(h.contains("00:00"));
    EXPECT_FALSE(h.contains("Continue reading"));
    in.resume = 6;
    // resume = 6 names chapter 6 and its sign, Aquarius.
    EXPECT_TRUE(story::captionHtml(cat(), in).contains("Continue reading: chapter 6, Aquarius"));
    for (int step = 1; step <= 12; ++step) {
        in.step = step;
        const StoryChapter& ch = cat().story.chapters[static_cast<std::size_t>(step - 1)];
        h = story::captionHtml(cat(), in);
        // Each chapter caption contains its sign followed by a comma, and the text " of 4".
        EXPECT_TRUE(h.contains(QString::fromStdString(ch.sign) + ", ")) << step;
        EXPECT_TRUE(h.contains(" of 4")) << step;
        // The heading is escaped and stripped of trailing full stops so that the count matches it
        // as it appears in the caption, where it must occur exactly once.
        QString core = story::esc(ch.heading);
        while (core.endsWith('.')) core.chop(1);
        EXPECT_EQ(h.count(core), 1) << "the gloss never repeats the heading: " << ch.heading;
        // captionNumber pads to two digits: step 7 gives "07" and step 12 gives "12"; the end,
        // step 13, gives an empty string.
        EXPECT_EQ(story::captionNumber(step), QString::number(step).rightJustified(2, '0'));
    }
    in.step = 7;
    // The caption for step 7 notes that the chapter has no modern figure.
    EXPECT_TRUE(story::captionHtml(cat(), in).contains("(no modern figure)"));
    in.step = 13;
    const QString end = story::captionHtml(cat(), in);
    EXPECT_TRUE(end.contains("Twelve chapters, one year of nights"));
    EXPECT_TRUE(story::captionNumber(13).isEmpty());
    // The closing card quotes the gap the "What holds up?" card quotes ([[gap:48.4]] there).
    for (const auto& [key, value] : holdsDocFigures(builtinHoldsDoc()))
        if (key == "gap")
            EXPECT_TRUE(end.contains("from Leo to Virgo, about " + QString::number(std::lround(std::stod(value))) + "°"))
                << s(end);
}

// For each chapter and each list, versesLine mentions Ashlame exactly when some verse of that step
// has a how text starting with "Ashlame: "; rfind from position 0 tests only the prefix.
TEST(StoryHtml, TheVersesLineNamesLexiconReferencesOnlyWhereThereAreSome) {
    for (int step = 1; step <= 12; ++step)
        for (const bool all : {false, true}) {
            const QString line = story::versesLine(cat(), step, all, Translation::Bsb);
            const auto& list = all ? cat().versesAll : cat().verses;
            const bool any = std::any_of(list.begin(), list.end(), [step](const StoryVerse& v) {
                return v.step == step && v.how.rfind("Ashlame: ", 0) == 0;
            });
            EXPECT_EQ(line.contains("Ashlame"), any) << step << ": " << s(line);
        }
    // A catalogue holding only one such verse checks the wording itself.
    Catalogue withLexicon;
    withLexicon.versesAll.push_back(StoryVerse{});
    withLexicon.versesAll.back().step = 1;
    withLexicon.versesAll.back().how = "Ashlame: prophecy reference for Al Zimach";
    EXPECT_TRUE(story::versesLine(withLexicon, 1, true, Translation::Bsb).contains("then Ashlame's references"));
}

TEST(StoryHtml, ReadingPositionMergesAndSurvivesBadText) {
    // Text that is not JSON and a missing value both parse to no step.
    EXPECT_FALSE(parseReadPos(std::string("not json")).step);
    EXPECT_FALSE(parseReadPos(std::nullopt).step);
    ReadPos a;
    a.step = 3;
    // Each merge overlays only what the new position sets: the step comes from a, open and
    // scroll[3] from b, and scroll[5] from c. All of them survive the later merges.
    std::string t = mergeReadPos(std::nullopt, a);
    ReadPos b;
    b.scroll[3] = 120;
    b.open = true;
    t = mergeReadPos(t, b);
    ReadPos c;
    c.scroll[5] = 9;
    t = mergeReadPos(t, c);
    const ReadPos r = parseReadPos(t);
    EXPECT_EQ(r.step, 3);
    EXPECT_EQ(r.open, true);
    EXPECT_EQ(r.scroll.at(3), 120);
    EXPECT_EQ(r.scroll.at(5), 9);
    // A step outside 1 to 12, such as 14, is rejected.
    EXPECT_FALSE(parseReadPos(std::string("{\"step\":14}")).step) << "only chapters 1 to 12";
}
