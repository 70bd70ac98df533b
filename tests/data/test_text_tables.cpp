// The text tables on small documents of our own: typed records, missing optional tables,
// rows that fail naming table and row, and checked scenes that are left out and reported.
#include "data/catalogue.h"
#include "fixture_document.h"

#include <gtest/gtest.h>

using caelora::Catalogue;
using caelora::CatalogueError;
using caelora::parseCatalogue;

TEST(TextTables, ReadsEveryTableIntoRecords) {
    // Every assertion below reads the shared fixture document, so changing its tables means
    // changing these expected values too.
    const Catalogue c = parseCatalogue(fixture::document());

    ASSERT_EQ(c.story.chapters.size(), 1u);
    const auto& ch = c.story.chapters[0];
    EXPECT_EQ(ch.sign, "Virgo");
    EXPECT_EQ(ch.number, 1);
    EXPECT_EQ(ch.inBook, 1);
    EXPECT_EQ(ch.shortLabel, "The seed");
    ASSERT_EQ(ch.decans.size(), 3u);
    // The decan's name keeps the diaeresis while its key is plain ASCII; they are separate fields.
    EXPECT_EQ(ch.decans[2].name, "Bo\u00f6tes");
    EXPECT_EQ(ch.decans[2].key, "Bootes");
    EXPECT_FALSE(ch.decans[1].drawn);
    // Decan numbers start at 1, so the second decan is number 2. It is also the one marked as not
    // drawn.
    EXPECT_EQ(ch.decans[1].number, 2);
    ASSERT_EQ(c.story.books.size(), 1u);
    EXPECT_EQ(c.story.books[0].numeral, "I");
    EXPECT_EQ(c.story.books[0].signs, std::vector<std::string>{"Virgo"});

    ASSERT_EQ(c.verses.size(), 2u);
    EXPECT_EQ(c.verses[0].step, 0);
    EXPECT_EQ(c.verses[1].figure, "Coma");
    EXPECT_EQ(c.verses[1].page, "34");
    // One verse record holds a reference plus a text for each translation, and in() picks the Kjv
    // or the Bsb text.
    EXPECT_EQ(c.verses[0].verse.ref, "Psalms 3:1-2");
    EXPECT_EQ(c.verses[0].verse.in(caelora::Translation::Kjv), "LORD, how");
    EXPECT_EQ(c.verses[0].verse.in(caelora::Translation::Bsb), "O LORD, how");
    ASSERT_EQ(c.versesAll.size(), 1u);
    EXPECT_EQ(c.versesAll[0].how, "2 mentions here");

    // corwentOf looks up a chapter's commentary by sign name and gives nullptr for a sign the
    // table lacks.
    const caelora::CorwentChapter* virgo = c.corwentOf("Virgo");
    ASSERT_NE(virgo, nullptr);
    EXPECT_EQ(c.corwentOf("Leo"), nullptr);
    ASSERT_EQ(virgo->sections.size(), 2u);
    const auto& sign = virgo->sections[0];
    // The first section has an empty head; the second carries the figure heading.
    EXPECT_EQ(sign.head, "");
    ASSERT_EQ(sign.items.size(), 3u);
    EXPECT_EQ(sign.items[1].kind, caelora::CorwentItemKind::VerseLine);
    EXPECT_EQ(sign.items[2].page, "24");
    ASSERT_EQ(sign.notes.size(), 2u);  // numeric order, not the map's text order
    EXPECT_EQ(sign.notes[0].number, 2);
    EXPECT_EQ(sign.notes[1].text, "ten");
    EXPECT_EQ(virgo->sections[1].head, "1. COMA (The Child).");

    // feastVersesOf returns one feast's verses in table order, each with its role. Both
    // "christmas" and an unknown key read as an empty list.
    const auto passover = c.feastVersesOf("passover");
    ASSERT_EQ(passover.size(), 2u);
    EXPECT_EQ(passover[0].role, caelora::FeastRole::Command);
    EXPECT_EQ(passover[1].role, caelora::FeastRole::Alongside);
    EXPECT_EQ(passover[1].verse.bsb, "b2");
    EXPECT_TRUE(c.feastVersesOf("christmas").empty());
    EXPECT_TRUE(c.feastVersesOf("nothing").empty());

    ASSERT_EQ(c.seasons.size(), 1u);
    EXPECT_EQ(c.seasons[0].month, "Nisan");
    EXPECT_EQ(c.seasons[0].verse.ref, "Genesis 1:2");
    EXPECT_EQ(c.seasons[0].scripture.size(), 2u);
    EXPECT_TRUE(c.seasons[0].other.empty());
    ASSERT_EQ(c.todayOpeners.size(), 2u);
    EXPECT_EQ(c.todayOpeners[0].ref, "Psalm 1:1");

    ASSERT_EQ(c.twoCounts.moments.size(), 2u);
    // The table-wide fraction is 0.748 and the first moment reads that same value.
    // crucifixion-ad33 reads 0.527, so clockFractionOf can give a moment a value of its own.
    EXPECT_DOUBLE_EQ(c.twoCounts.clockFraction, 0.748);
    const caelora::LapMoment& first = c.twoCounts.moments[0];
    EXPECT_EQ(first.date.year, -1);
    EXPECT_DOUBLE_EQ(c.twoCounts.clockFractionOf(first), 0.748);
    const caelora::LapMoment* ad33 = c.twoCounts.moment("crucifixion-ad33");
    ASSERT_NE(ad33, nullptr);
    EXPECT_DOUBLE_EQ(c.twoCounts.clockFractionOf(*ad33), 0.527);
    ASSERT_TRUE(ad33->view.has_value());
    EXPECT_DOUBLE_EQ(ad33->view->lonDeg, 35.23);
    // Epochs are looked up by key. "creation" carries a date in year -3760, while "seam" is
    // present but has no date.
    ASSERT_NE(c.twoCounts.epoch("creation"), nullptr);
    EXPECT_EQ(c.twoCounts.epoch("creation")->date->year, -3760);
    EXPECT_FALSE(c.twoCounts.epoch("seam")->date.has_value());
    EXPECT_EQ(c.twoCounts.words.third, "Redeemed");
    ASSERT_TRUE(c.twoCounts.posterVerse.has_value());
    EXPECT_EQ(c.twoCounts.posterVerse->ref, "Genesis 2:1");

    ASSERT_FALSE(c.cycles.empty());
    // body looks up a cycle body by name.
    EXPECT_DOUBLE_EQ(c.cycles.body("Venus")->degPerDay, 1.6021);
    ASSERT_EQ(c.cycles.pairs.size(), 2u);
    EXPECT_EQ(c.cycles.pairs[0].members, (std::vector<std::string>{"Sun", "Venus"}));
    EXPECT_EQ(c.cycles.pairs[0].orbitResonances[0].conjunctions, 5);
    EXPECT_EQ(c.cycles.pairs[0].conjunctionReturns[0].count, 5);
    EXPECT_FALSE(c.cycles.pairs[1].conjunctionAdvanceDeg.has_value());  // null for the Moon
    ASSERT_EQ(c.cycles.groups.size(), 1u);
    const caelora::CycleGroup& g = c.cycles.groups[0];
    EXPECT_EQ(g.members, (std::vector<std::string>{"Sun", "Venus", "Mars"}));
    // within is a static lookup over a group's place or shape list by a number. The fixture has an
    // entry at 5 in both lists and none at 30 in shape.
    ASSERT_NE(caelora::CycleGroup::within(g.place, 5), nullptr);
    EXPECT_DOUBLE_EQ(caelora::CycleGroup::within(g.place, 5)->years, 32.0);
    EXPECT_DOUBLE_EQ(caelora::CycleGroup::within(g.shape, 5)->largestResidualDeg, 1.2);
    EXPECT_EQ(caelora::CycleGroup::within(g.shape, 30), nullptr);

    // Both fixture check rows load, so nothing is reported as dropped.
    ASSERT_EQ(c.checks.size(), 2u);
    EXPECT_TRUE(c.droppedRows.empty());
    const caelora::CheckScene& hz = c.checks[1];
    EXPECT_EQ(hz.year, -688);
    EXPECT_DOUBLE_EQ(hz.hours, 11.58);
    // The second check uses the zone clock, and its place name is kept as written.
    EXPECT_EQ(hz.clock, caelora::CheckClock::ZoneClock);
    EXPECT_EQ(hz.place, "Orlando, Florida");
    EXPECT_DOUBLE_EQ(hz.fovDeg, 14);
    EXPECT_EQ(hz.face, "Sun");

    // Books count from 0, so book 1 is Psalms. Its three chapters match the "1.3" keys and the
    // "Psalms has 3 chapters" message in the broken-table cases below.
    EXPECT_EQ(c.bible.bookCount(), 3);
    EXPECT_EQ(c.bible.chapterCount(1), 3);
}

TEST(TextTables, MissingOptionalTablesReadAsEmpty) {
    // A nullopt value leaves that table out of the fixture document entirely.
    std::map<std::string, std::optional<std::string>> drop;
    for (const char* key : {"checks", "corwent", "cycles", "seasons", "todayOpeners", "verses", "versesAll"})
        drop[key] = std::nullopt;
    // feastVerses is kept, but as an empty object instead of being removed.
    drop["feastVerses"] = "{}";
    const Catalogue c = parseCatalogue(fixture::document(drop));
    EXPECT_TRUE(c.checks.empty());
    EXPECT_TRUE(c.corwent.empty());
    EXPECT_EQ(c.corwentOf("Virgo"), nullptr);
    EXPECT_TRUE(c.cycles.empty());
    EXPECT_TRUE(c.seasons.empty());
    EXPECT_TRUE(c.todayOpeners.empty());
    EXPECT_TRUE(c.verses.empty());
    EXPECT_TRUE(c.versesAll.empty());
    EXPECT_TRUE(c.droppedRows.empty());
    EXPECT_FALSE(c.story.chapters.empty());  // the required ones are still read

    // A null table is as good as a missing one.
    const Catalogue nulls = parseCatalogue(fixture::document({{"cycles", "null"}, {"checks", "null"}}));
    EXPECT_TRUE(nulls.cycles.empty());
    EXPECT_TRUE(nulls.checks.empty());
}

namespace {

// One broken-table case. what labels the failure, table is the fixture key that gets replaced,
// json is its new text, and message is a piece the thrown error must contain.
struct BadTable {
    const char* what;
    const char* table;
    std::string json;
    const char* message;
};

} // namespace

// Each broken table and a piece of the message that must name the table, row and field.
TEST(TextTables, BrokenRowsNameTableRowAndField) {
    const std::string good = fixture::tables()["twoCounts"];
    // Each case replaces one table and leaves the rest of the fixture intact. The bible cases edit
    // the fixture's bible table in place, so each replace length is the length of the piece
    // swapped out: 7 for "2":"1", 5 for "1.3", 21 for the whole subheading pair. The
    // clock-fraction case also has an empty moments list yet expects the clock_fraction message,
    // so that field is checked first.
    const BadTable cases[] = {
        {"a step that is text", "verses", R"([{"step":"1","ref":"Genesis 1:1","text":"k","bsb":"b"}])",
         "verses[0].step: expected a whole number, found text"},
        {"a step past the end", "versesAll", R"([{"step":1,"ref":"a","text":"k","bsb":"b"},{"step":14,"ref":"a","text":"k","bsb":"b"}])",
         "versesAll[1].step: step 14 outside 0..13"},
        {"a verse without its Berean text", "verses", R"([{"step":1,"ref":"Genesis 1:1","text":"k"}])",
         "verses[0]: no \"bsb\""},
        {"two decans", "story",
         R"({"chapters":[{"sign":"Virgo","n":1,"decans":[{"key":"Coma","n":1},{"key":"Bootes","n":2}]}],"books":[]})",
         "story.chapters[0].decans: 2 decans, not 3"},
        {"a decan without a key", "story",
         R"({"chapters":[{"sign":"Virgo","n":1,"decans":[{"key":"Coma","n":1},{"n":2},{"key":"x","n":3}]}],"books":[]})",
         "story.chapters[0].decans[1]: no \"key\""},
        {"a commentary item of unknown kind", "corwent", R"({"Virgo":[{"fig":"Virgo","items":[["p","a","1"],["q","b","1"]]}]})",
         "corwent.Virgo[0].items[1]: kind \"q\" is neither \"p\" nor \"v\""},
        {"a commentary item without its page", "corwent", R"({"Virgo":[{"fig":"Virgo","items":[["p","a"]]}]})",
         "corwent.Virgo[0].items[0]: expected [kind, text, page], found 2 parts"},
        {"a footnote key", "corwent", R"({"Virgo":[{"fig":"Virgo","items":[],"notes":{"x":"?"}}]})",
         "corwent.Virgo[0].notes: footnote key \"x\" is not a number"},
        {"a feast role", "feastVerses", R"({"passover":[{"role":"reading","ref":"a","text":"k","bsb":"b"}]})",
         "feastVerses.passover[0].role: role \"reading\""},
        {"a season month", "seasons", R"([{"n":13,"month":"Adar II","verse":{"ref":"a","text":"k","bsb":"b"}}])",
         "seasons[0].n: month 13 outside 1..12"},
        {"an opener that is not a record", "todayOpeners", R"(["Psalm 8:3"])",
         "todayOpeners[0]: expected a record, found text"},
        {"a lap date", "twoCounts", R"({"clock_fraction":0.748,"moments":[{"key":"a","label":"l","ymd":[1,13,1]}],"epochs":{},"words":{"first":"1","second":"2","third":"3"}})",
         "twoCounts.moments[0].ymd: not a calendar date"},
        {"no lap moment", "twoCounts", R"({"clock_fraction":0.748,"moments":[],"epochs":{},"words":{"first":"1","second":"2","third":"3"}})",
         "twoCounts.moments: no lap moment"},
        {"a clock fraction of a whole day", "twoCounts", R"({"clock_fraction":1.5,"moments":[],"epochs":{},"words":{}})",
         "twoCounts.clock_fraction: a part of the day must lie in 0 to 1"},
        {"a group of an unknown body", "cycles", R"({"bodies":{"Sun":{"deg_per_day":0.98}},"groups":{"Sun+Pluto":{"size":2}}})",
         "cycles.groups[\"Sun+Pluto\"]: \"Pluto\" is not one of the bodies"},
        {"a body at rest", "cycles", R"({"bodies":{"Sun":{"deg_per_day":0}}})",
         "cycles.bodies.Sun.deg_per_day: a body must move"},
        {"a return that is not a pair", "cycles", R"({"bodies":{"Sun":{"deg_per_day":1}},"groups":{"Sun":{"place":{"5":[3]}}}})",
         "cycles.groups.Sun.place[\"5\"]: expected [years, largest residual]"},
        {"a block kind", "bible", fixture::bibleTable().replace(fixture::bibleTable().find(R"("2":"1")"), 7, R"("2":"s")"),
         "bible.lead[\"1.3\"][\"2\"]: block kind \"s\" is not \"p\", \"1\" or \"2\""},
        {"a lead past the last chapter", "bible", fixture::bibleTable().replace(fixture::bibleTable().find(R"("1.3":{"1":"1")"), 5, R"("1.4")"),
         "bible.lead: \"1.4\": Psalms has 3 chapters in bible.heads"},
        {"a heading that is not a pair", "bible", fixture::bibleTable().replace(fixture::bibleTable().find(R"(["subhdg","A Shield"])"), 21, R"(["subhdg"])"),
         "bible.heads[\"1.3\"][\"3\"][0]: expected [kind, text]"},
        {"a chapter key", "bible", fixture::bibleTable().replace(fixture::bibleTable().find(R"("2.1":{})"), 5, R"("2x")"),
         "bible.heads: \"2x\" is not a chapter key"},
        {"a book without chapters", "bible", fixture::bibleTable().replace(fixture::bibleTable().find(R"(,"2.1":{})"), 9, ""),
         "bible.heads: no chapter of Revelation"},
        {"no heads", "bible", R"({"books":["Genesis"],"lead":{},"kjv":"","bsb":""})", "bible: no \"heads\""},
    };
    // Every case must throw CatalogueError. If the parse returns, that is recorded as a failure.
    // The message is matched as a substring, so the text around it may vary.
    for (const BadTable& b : cases) {
        try {
            // Only b.table is replaced and the other fixture tables load cleanly in the first
            // test, so the error has to come from this table.
            parseCatalogue(fixture::document({{b.table, b.json}}));
            ADD_FAILURE() << b.what << ": loaded";
        } catch (const CatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << b.what << ": " << e.what();
        }
    }
}

// A check that cannot be applied as written is left out with a line that says why; the
// others still load.
TEST(TextTables, UnreadableCheckRowsAreLeftOutAndReported) {
    // Builds one checks row as JSON with every field a quoted string. The named field gets value
    // as raw JSON text, so a bare number or list can be passed, and the word <absent> drops the
    // field.
    const auto row = [](const std::string& id, const std::string& field, const std::string& value) {
        // std::map keeps its keys sorted, so the fields are written in alphabetical order, not the
        // order listed here.
        std::map<std::string, std::string> f = {
            {"id", id}, {"title", "t"}, {"ref", "Psalms 3:3"}, {"verdict", "v"}, {"y", "2017"}, {"m", "9"},
            {"d", "23"}, {"h", "17.9"}, {"place", "Jerusalem"}, {"mode", "lmt"}, {"az", "255"}, {"alt", "15"},
            {"fov", "80"}, {"face", ""}, {"note", "n"},
        };
        std::string out = "{";
        for (const auto& [k, v] : f) {
            if (k == field && value == "<absent>") continue;
            // The opening brace makes the size 1, so a comma goes before every field except the
            // first.
            if (out.size() > 1) out += ",";
            out += "\"" + k + "\":" + (k == field ? value : "\"" + v + "\"");
        }
        return out + "}";
    };
    // Row indices in the messages count every row of the table, dropped or not. The alt case
    // passes a bare number, which is refused because each field must be text.
    const std::pair<std::string, std::string> bad[] = {
        {row("a", "y", R"("2017x")"), "checks[0] (a): y \"2017x\" is not a whole number; row left out"},
        {row("b", "h", R"("nan")"), "checks[1] (b): h \"nan\" is not a number; row left out"},
        {row("c", "az", R"("")"), "checks[2] (c): az \"\" is not a number; row left out"},
        {row("d", "fov", R"("1e400")"), "checks[3] (d): fov \"1e400\" is not a number; row left out"},
        {row("e", "place", R"("Atlantis")"), "checks[4] (e): place \"Atlantis\" is not a preset place; row left out"},
        {row("f", "place", R"x("Custom (edit lat/lon)")x"), "checks[5] (f): place \"Custom (edit lat/lon)\" is not a preset place"},
        {row("g", "m", R"("13")"), "checks[6] (g): m 13 is outside 1..12; row left out"},
        {row("h", "mode", R"("utc")"), "checks[7] (h): mode \"utc\" is neither \"lmt\" nor \"clock\"; row left out"},
        {row("i", "alt", "15"), "checks[8] (i): alt is not text; row left out"},
        {row("j", "note", "<absent>"), "checks[9] (j): note is missing; row left out"},
        {row("k", "face", R"("Pluto")"), "checks[10] (k): face \"Pluto\" is not a body; row left out"},
        {"[1,2]", "checks[11]: expected a record, found a list; row left out"},
    };
    std::string table = "[";
    for (const auto& [json, message] : bad) table += json + ",";
    // An empty field name matches no key, so the good row keeps every default and comes last.
    table += row("good", "", "") + "]";

    const Catalogue c = parseCatalogue(fixture::document({{"checks", table}}));
    // Only the good row survives the eleven bad records and the list. droppedRows holds one line
    // per bad row, in table order.
    ASSERT_EQ(c.checks.size(), 1u);
    EXPECT_EQ(c.checks[0].id, "good");
    // The "h" text "17.9" is read as 17.9 hours.
    EXPECT_DOUBLE_EQ(c.checks[0].hours, 17.9);
    ASSERT_EQ(c.droppedRows.size(), std::size(bad));
    for (std::size_t i = 0; i < std::size(bad); ++i)
        EXPECT_NE(c.droppedRows[i].find(bad[i].second), std::string::npos) << c.droppedRows[i];
}
