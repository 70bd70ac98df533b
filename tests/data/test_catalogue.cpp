// The loader on small documents of our own: lookups, the required/optional rules and
// the errors that name what failed.
#include "data/catalogue.h"
#include "fixture_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using caelora::Catalogue;
using caelora::CatalogueError;
using caelora::parseCatalogue;

namespace {

// Maps figure indices, as figuresOf returns them, to figure names so a test can compare readable
// lists; each index goes straight into c.figures, so it must come from the same catalogue.
std::vector<std::string> figureNames(const Catalogue& c, std::span<const int> figs) {
    std::vector<std::string> out;
    for (int f : figs) out.push_back(c.figures[f].name);
    return out;
}

} // namespace

// Loads the fixture document once and checks every derived lookup against its six stars: the star
// arrays, both name lookups, figures, the per-star figure and ashlame lists, the gazetteer rows
// and the raw tables.
TEST(CatalogueFixture, BuildsEveryLookup) {
    const Catalogue c = parseCatalogue(fixture::document());
    EXPECT_EQ(c.starCount, 6);
    EXPECT_EQ(c.starSet.n, 6);
    ASSERT_EQ(c.starSet.rr.size(), 6u);
    EXPECT_DOUBLE_EQ(c.starSet.rr[0], -1.2e-5);
    // Star 1's rr is compared exactly, not within a tolerance, so the loader must give a plain 0.0
    // for it.
    EXPECT_EQ(c.starSet.rr[1], 0.0);
    EXPECT_EQ(c.mag.size(), 6u);
    EXPECT_FLOAT_EQ(c.mag[0], -1.44f);
    EXPECT_FLOAT_EQ(c.ci[2], 1.5f);

    EXPECT_EQ(c.nameOf(0), "Sirius");
    // Star 3 has a name only in the second lookup, so nameOf gives "" while anyNameOf finds
    // "Izar"; an index past the star count (99) also gives "" rather than throwing.
    EXPECT_EQ(c.nameOf(3), "");
    EXPECT_EQ(c.anyNameOf(3), "Izar");
    EXPECT_EQ(c.nameOf(99), "");

    ASSERT_NE(c.orion, nullptr);
    EXPECT_EQ(c.orion->name, "Orion");
    // figure() returns a pointer that is null for an unknown name, so each one is asserted
    // non-null before it is dereferenced.
    ASSERT_NE(c.figure("Cygnus"), nullptr);  // the lookup by name covers the other constellations
    EXPECT_EQ(c.figure("Cygnus")->codes, std::vector<std::string>{"Cyg"});
    EXPECT_EQ(c.figure("Nope"), nullptr);

    // Figures in order, each in idx order; the other constellations are not story figures.
    EXPECT_EQ(c.figureStars, (std::vector<int>{0, 4, 1, 2}));

    // A star in two figures lists both, in figure order.
    EXPECT_EQ(figureNames(c, c.figuresOf(0)), (std::vector<std::string>{"Virgo", "Orion"}));
    EXPECT_EQ(figureNames(c, c.figuresOf(2)), (std::vector<std::string>{"Orion"}));
    // Star 5 belongs to no figure, so its list is empty rather than missing.
    EXPECT_TRUE(c.figuresOf(5).empty());

    // A star's ashlame entries: in the map's key order (Orion before Virgo in the document),
    // then entry order.
    const auto a2 = c.ashlameOf(2);
    // ASSERT rather than EXPECT, because the next lines index a2[0] and a2[1].
    ASSERT_EQ(a2.size(), 2u);
    EXPECT_EQ(c.entry(a2[0]).n, "Betelgeuz");
    EXPECT_EQ(c.entry(a2[1]).n, "Bet");
    EXPECT_EQ(c.entry(a2[1]).v, 1);
    EXPECT_EQ(c.ashlameOf(0).size(), 1u);
    EXPECT_TRUE(c.ashlameOf(1).empty());
    EXPECT_EQ(c.ashlame[0].entries[1].l, "");  // a non-text language shows as none

    EXPECT_EQ(c.cities.rows[0].name, "London");
    EXPECT_EQ(c.cities.rows[1].admin, -1);
    EXPECT_EQ(c.cities.rows[0].population, 8961989);

    // rawTable returns a table's text as the fixture supplied it; an unknown key returns an empty
    // string, not an error.
    EXPECT_EQ(c.rawTable("story"), fixture::tables()["story"]);
    EXPECT_EQ(c.rawTable("nothing"), "");
}

// A default BuildStamp and a document whose build table was dropped both give the same fallback
// line, so a missing stamp is not a load error.
TEST(CatalogueFixture, BuildStamp) {
    using caelora::BuildStamp;
    const Catalogue c = parseCatalogue(fixture::document());
    EXPECT_EQ(caelora::stampLine(c.build), "Caelora v0.5.1 \u00b7 built 13 Nov 2026 \u00b7 1a2b3c4+");
    EXPECT_EQ(caelora::stampLine(BuildStamp{}), "Caelora vdev \u00b7 built ?");

    // fixture::document takes a map from table key to replacement text, and std::nullopt removes
    // that table.
    const Catalogue noStamp = parseCatalogue(fixture::document({{"build", std::nullopt}}));
    EXPECT_EQ(caelora::stampLine(noStamp.build), "Caelora vdev \u00b7 built ?");
}

TEST(CatalogueFixture, OptionalTablesMayBeMissing) {
    std::map<std::string, std::optional<std::string>> drop;
    // All eight optional tables are removed at once and the document must still load; has() then
    // reports a dropped table as absent and a required one as present.
    for (const char* key : {"checks", "build", "corwent", "cycles", "seasons", "todayOpeners", "verses", "versesAll"})
        drop[key] = std::nullopt;
    const Catalogue c = parseCatalogue(fixture::document(drop));
    EXPECT_FALSE(c.has("corwent"));
    EXPECT_TRUE(c.has("story"));
}

// Each broken document and a piece of the message that must name what failed.
struct BadDocument {
    // Label used in failure output, so a failing case can be told apart.
    const char* what;
    std::map<std::string, std::optional<std::string>> changes;
    // Only a substring of the error; the loader may add a prefix or context around it.
    const char* message;
};

// Each case edits or removes one table of a valid document; loading must throw CatalogueError
// whose message contains the expected text. Any other exception type escapes the try and ends the
// test.
TEST(CatalogueFixture, BrokenDocumentsNameWhatFailed) {
    const BadDocument cases[] = {
        {"required text table", {{"story", std::nullopt}}, "required table \"story\" is missing"},
        {"required star table", {{"stars", std::nullopt}}, "required table \"stars\" is missing"},
        {"gazetteer", {{"cities", std::nullopt}}, "required table \"cities\" is missing"},
        {"Leo", {{"figures", R"([{"name":"Virgo","role":"sign","sign":"Virgo","codes":[],"segs":[],"idx":[]},)"
                                 R"({"name":"Orion","role":"decan","sign":"Virgo","codes":[],"segs":[],"idx":[]}])"}},
         "figure \"Leo\" is missing"},
        {"column length", {{"stars", R"({"ra":[1,2],"dec":[1],"pmra":[0,0],"pmdec":[0,0],"mag":[1,2],"ci":[0,0],"rad":[]})"}},
         "stars.dec: 1 entries, but ra has 2"},
        {"not a number", {{"stars", R"({"ra":[1,"x"],"dec":[1,2],"pmra":[0,0],"pmdec":[0,0],"mag":[1,2],"ci":[0,0]})"}},
         "stars.ra[1]"},
        {"radial index", {{"stars", R"({"ra":[1],"dec":[1],"pmra":[0],"pmdec":[0],"mag":[1],"ci":[0],"rad":[[3,0.1]]})"}},
         "stars.rad[0]: star index 3 outside 0..0"},
        {"segment index", {{"others", R"([{"name":"Cygnus","code":"Cyg","segs":[[5,60]],"idx":[5,60]}])"}},
         "others[0].segs: star index 60"},
        {"idx against segs", {{"others", R"([{"name":"Cygnus","code":"Cyg","segs":[[5,3]],"idx":[5]}])"}},
         "others[0] (Cygnus): idx is not the ascending set of its segs' stars"},
        {"duplicate figure", {{"others", R"([{"name":"Orion","code":"Ori","segs":[],"idx":[]}])"}},
         "the name \"Orion\" occurs twice"},
        {"role", {{"figures", R"([{"name":"Virgo","role":"queen","sign":"Virgo","segs":[],"idx":[]}])"}},
         "figures[0]: role \"queen\""},
        {"name key", {{"names", R"({"zero":"Sirius"})"}}, "names: key \"zero\" is not a star index"},
        {"name index", {{"allnames", R"({"6":"Vega"})"}}, "allnames[\"6\"]: star index 6"},
        {"city row", {{"cities", R"({"zones":[],"countries":["X"],"admins":[],"rows":[["A",0,-1,0,0,0,1]]})"}},
         "cities.rows[0]: no such time zone"},
        {"city fields", {{"cities", R"({"zones":["Z"],"countries":["X"],"admins":[],"rows":[["A",0,-1,0,0]]})"}},
         "cities.rows[0]: a row has 5 fields, not 7"},
        {"ashlame star", {{"ashlame", R"({"Orion":[{"n":"x","k":"star","g":"","s":6}]})"}},
         "ashlame.Orion[0].s: star index 6"},
    };
    for (const BadDocument& b : cases) {
        try {
            parseCatalogue(fixture::document(b.changes));
            // ADD_FAILURE rather than FAIL, so the remaining cases still run after one loads by
            // mistake.
            ADD_FAILURE() << b.what << ": loaded";
        } catch (const CatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos)
                << b.what << ": " << e.what();
        }
    }
}

TEST(CatalogueFixture, UnreadableDocuments) {
    std::string twice = fixture::document();
    // Position 1 is just after the object's opening brace, so the inserted "signs" key sits before
    // the one the fixture already has; this message is compared in full.
    twice.insert(1, R"("signs":["Leo"],)");
    try {
        parseCatalogue(twice);
        ADD_FAILURE() << "a table given twice was accepted";
    } catch (const CatalogueError& e) {
        EXPECT_STREQ(e.what(), "catalogue: signs: the table appears twice");
    }

    // Each text is unusable in a different way: no bytes, not JSON, a JSON text cut at 200 bytes,
    // and valid JSON whose top level is an array.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not JSON", "stars and more"},
        {"cut short", fixture::document().substr(0, 200)},
        {"not an object", "[1,2,3]"},
    };
    for (const auto& [what, text] : cases)
        EXPECT_THROW(parseCatalogue(text), CatalogueError) << what;

    const std::byte junk[] = {std::byte{0x1b}, std::byte{0xff}, std::byte{0x00}, std::byte{0x42}};
    // Four arbitrary bytes handed to the byte loader must end in CatalogueError like the text
    // cases.
    EXPECT_THROW(caelora::loadCatalogue(junk), CatalogueError);
    // A missing file must also surface as CatalogueError rather than a stream exception.
    EXPECT_THROW(caelora::loadCatalogueFile("/nonexistent/catalogue.json.br"), CatalogueError);
}

// Every cut of a valid document fails cleanly with the loader's own error.
TEST(CatalogueFixture, EveryTruncationIsAnError) {
    const std::string doc = fixture::document();
    // Tries every prefix short of the whole valid document; for a 1000-byte document the lengths
    // run from 0 to 998.
    for (std::size_t n = 0; n + 1 < doc.size(); ++n) {
        try {
            // The empty catch accepts only CatalogueError; any other exception type propagates and
            // fails the test.
            parseCatalogue(doc.substr(0, n));
            ADD_FAILURE() << "loaded the first " << n << " bytes";
        } catch (const CatalogueError&) {
        }
    }
}

TEST(CatalogueFixture, LoadsPlainJsonFile) {
    const std::string path = ::testing::TempDir() + "caelora-fixture.json";
    { std::ofstream(path, std::ios::binary) << fixture::document(); }
    const Catalogue c = caelora::loadCatalogueFile(path);
    // The file is removed before the check, so it is deleted even when the expectation fails.
    std::remove(path.c_str());
    EXPECT_EQ(c.starCount, 6);
}
