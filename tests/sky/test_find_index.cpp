// The Find search: folding, ranking and one hit per object, over the loader's small fixture
// catalogue (six stars, three story figures, one other constellation).
#include "sky/find_index.h"

#include "data/catalogue.h"
#include "skylib/planets.h"
#include "tests/data/fixture_document.h"

#include <gtest/gtest.h>

using namespace caelora;

namespace {

// Real designations of the fixture's six stars.
const std::vector<StarDesignation> DESIG = {
    {0, "α", 9, "CMa"}, {1, "β", 19, "Ori"}, {2, "α", 58, "Ori"},
    {3, "ε", 36, "Boo"}, {4, "δ", 49, "Cap"}, {5, "α", 50, "Cyg"},
};

const Catalogue& fixtureCatalogue() {
    static const Catalogue cat = parseCatalogue(fixture::document());
    return cat;
}

std::vector<std::string> labels(const std::vector<FindHit>& hits) {
    std::vector<std::string> out;
    for (const FindHit& h : hits) out.push_back(h.label);
    return out;
}

} // namespace

TEST(FindKey, FoldsGreekLettersAccentsAndCase) {
    struct Case {
        const char* in;
        const char* key;
    };
    const Case cases[] = {
        {"α Lyr", "alpha lyr"},      {"alpha LYR", "alpha lyr"}, {"α¹ Cen", "alpha1 cen"},
        {"α1 Cen", "alpha1 cen"},    {"Ω", "omega"},             {"ς σ Σ", "sigma sigma sigma"},
        {"  Déneb  Algedi ", "deneb algedi"}, {"Ras-Algethi", "ras algethi"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(findKey(c.in), c.key) << c.in;
    EXPECT_EQ(letterLabel("α2"), "α²");
    EXPECT_EQ(letterLabel("β"), "β");
}

TEST(FindIndex, RanksPrefixThenWordStartThenInsideBrighterFirst) {
    const FindIndex index(fixtureCatalogue(), DESIG);
    struct Case {
        const char* query;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"", {}},
        {" - ", {}},
        {"zzz", {}},
        // Two names begin with it; "δ Cap" also does, but names the same star as Deneb Algedi.
        {"de", {"Deneb", "Deneb Algedi"}},
        {"Déneb", {"Deneb", "Deneb Algedi"}},
        {"ALGEDI", {"Deneb Algedi"}},
        // The figure begins with it; the designations have it as a later word, brighter first.
        {"ori", {"Orion", "β Ori", "α Ori"}},
        // Inside a word only.
        {"el", {"Rigel", "Betelgeuse", "δ Cap"}},
        {"alpha", {"α CMa", "α Ori", "α Cyg"}},
        {"α Ori", {"α Ori"}},
        {"alpha ori", {"α Ori"}},
        {"50 cyg", {"50 Cyg"}},
        {"moon", {"Moon"}},
        // The figure by its abbreviation; of a star's letter and number, the letter shows.
        {"cyg", {"Cygnus", "α Cyg"}},
        // A figure without stars is found too, after everything brighter.
        {"leo", {"Leo"}},
    };
    for (const Case& c : cases) EXPECT_EQ(labels(index.search(c.query)), c.want) << c.query;

    // One letter: the Sun, then the brightest star, then a planet, all names beginning with s.
    EXPECT_EQ(labels(index.search("s", 3)), (std::vector<std::string>{"Sun", "Sirius", "Saturn"}));
}

TEST(FindIndex, HitsSayWhatTheyAreAndWhereToTurn) {
    const FindIndex index(fixtureCatalogue(), DESIG);
    struct Case {
        const char* query;
        const char* label;
        const char* detail;
        FindTarget target;
        FindMatch match;
    };
    const Case cases[] = {
        {"sirius", "Sirius", "star · α CMa · mag \u22121.44", {FindKind::star, 0}, FindMatch::prefix},
        {"izar", "Izar", "star · ε Boo · mag 4.00", {FindKind::star, 3}, FindMatch::prefix},
        {"9 cma", "9 CMa", "Sirius · mag \u22121.44", {FindKind::star, 0}, FindMatch::prefix},
        {"epsilon", "ε Boo", "Izar · mag 4.00", {FindKind::star, 3}, FindMatch::prefix},
        {"virgo", "Virgo", "sign", {FindKind::figure, 0}, FindMatch::prefix},
        {"orion", "Orion", "decan of Virgo", {FindKind::figure, 1}, FindMatch::prefix},
        {"cygnus", "Cygnus", "constellation", {FindKind::figure, 3}, FindMatch::prefix},
        {"saturn", "Saturn", "planet", {FindKind::body, static_cast<int>(sky::Body::Saturn)}, FindMatch::prefix},
        {"sun", "Sun", "", {FindKind::body, static_cast<int>(sky::Body::Sun)}, FindMatch::prefix},
        {"gedi", "Deneb Algedi", "star · δ Cap · mag 2.85", {FindKind::star, 4}, FindMatch::inside},
    };
    for (const Case& c : cases) {
        const auto hits = index.search(c.query, 1);
        ASSERT_EQ(hits.size(), 1u) << c.query;
        EXPECT_EQ(hits[0].label, c.label) << c.query;
        EXPECT_EQ(hits[0].detail, c.detail) << c.query;
        EXPECT_EQ(hits[0].target, c.target) << c.query;
        EXPECT_EQ(hits[0].match, c.match) << c.query;
    }
}

TEST(FindIndex, ALetterWithoutItsDigitFindsEveryComponent) {
    const std::vector<StarDesignation> components = {{0, "α1", 0, "Cen"}, {1, "α2", 0, "Cen"}};
    const FindIndex index(fixtureCatalogue(), components);
    EXPECT_EQ(labels(index.search("alpha cen")), (std::vector<std::string>{"α¹ Cen", "α² Cen"}));
    EXPECT_EQ(labels(index.search("α² Cen")), (std::vector<std::string>{"α² Cen"}));
    EXPECT_EQ(labels(index.search("alpha2 cen")), (std::vector<std::string>{"α² Cen"}));
}

TEST(FindIndex, WorksWithoutDesignations) {
    const FindIndex index(fixtureCatalogue());
    EXPECT_EQ(labels(index.search("ori")), (std::vector<std::string>{"Orion"}));
    EXPECT_EQ(index.search("sirius").at(0).detail, "star · mag \u22121.44");
}

TEST(FindIndex, TheShippedCatalogueFindsNamesDesignationsAndFigures) {
    const Catalogue cat = loadEmbeddedCatalogue();
    const auto desig = embeddedDesignations(cat.starCount);
    ASSERT_GT(desig.size(), 3000u);
    const FindIndex index(cat, desig);
    struct Case {
        const char* query;
        const char* label;
        const char* name;  // the star's name from allnames, "" for a figure or a body
    };
    const Case cases[] = {
        {"vega", "Vega", "Vega"},          {"alpha Lyr", "α Lyr", "Vega"}, {"α Lyr", "α Lyr", "Vega"},
        {"3 lyr", "3 Lyr", "Vega"},        {"arct", "Arcturus", "Arcturus"}, {"61 cyg", "61 Cyg", ""},
        {"orion", "Orion", ""},            {"venus", "Venus", ""},         {"alpha cen", "α¹ Cen", "Rigil Kentaurus"},
    };
    for (const Case& c : cases) {
        const auto hits = index.search(c.query);
        ASSERT_FALSE(hits.empty()) << c.query;
        EXPECT_EQ(hits[0].label, c.label) << c.query;
        if (*c.name) EXPECT_EQ(cat.anyNameOf(hits[0].target.id), c.name) << c.query;
    }
}
