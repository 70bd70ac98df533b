// The catalogue compiled into the program, as built from the public data sets.
#include "data/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using caelora::Catalogue;

namespace {

// A function-local static loads the embedded catalogue on the first call and shares it with every
// test in this file until program exit.
const Catalogue& catalogue() {
    static const Catalogue c = caelora::loadEmbeddedCatalogue();
    return c;
}

// Searches allnames, not names, so stars without a drawn name are found too; -1 means the name is
// absent.
int starNamed(const Catalogue& c, std::string_view name) {
    for (const auto& n : c.allnames)
        if (n.name == name) return n.star;
    return -1;
}

std::vector<std::string> figuresOf(const Catalogue& c, std::string_view star) {
    std::vector<std::string> out;
    for (int f : c.figuresOf(starNamed(c, star))) out.push_back(c.figures[f].name);
    return out;
}

} // namespace

TEST(EmbeddedCatalogue, SiriusIsStarZeroAndStarsRunBrightestFirst) {
    const Catalogue& c = catalogue();
    EXPECT_EQ(c.nameOf(0), "Sirius");
    EXPECT_NEAR(c.stars.mag[0], -1.44, 0.005);
    // Magnitudes ascend, and a lower magnitude is a brighter star, so star 0 is the brightest.
    EXPECT_TRUE(std::is_sorted(c.stars.mag.begin(), c.stars.mag.end()));
    EXPECT_GT(c.starCount, 8800);
    EXPECT_LE(c.stars.mag.back(), 6.5);
    // HIP 7751 heads two rows, p Eri A (mag 5.76) and B (5.80), about 8" apart: both are stars.
    int pEri = 0;
    // Each bool adds 0 or 1; both rows lie within 0.01 degrees of the same position, so keeping
    // both gives exactly 2.
    for (int i = 0; i < c.starCount; ++i)
        pEri += std::abs(c.stars.ra[i] - 24.946) < 0.01 && std::abs(c.stars.dec[i] + 56.196) < 0.01;
    EXPECT_EQ(pEri, 2);
    // Sirius at J2000 (Hipparcos): ra 101.287 deg, dec -16.716 deg; 1 mdeg is what the table keeps.
    EXPECT_NEAR(c.stars.ra[0], 101.287, 0.0015);
    EXPECT_NEAR(c.stars.dec[0], -16.716, 0.0015);
    for (int i = 0; i < c.starCount; ++i) {
        // ASSERT stops at the first bad index, so a broken table does not flood the output.
        ASSERT_GE(c.stars.ra[i], 0.0) << i;
        ASSERT_LT(c.stars.ra[i], 360.0) << i;
    }
    // rad entries must ascend by star index.
    EXPECT_TRUE(std::is_sorted(c.stars.rad.begin(), c.stars.rad.end(),
                               [](auto& a, auto& b) { return a.index < b.index; }));
}

TEST(EmbeddedCatalogue, NamesDrawnOnTheSkyAreTheBrightSubsetOfAllNames) {
    const Catalogue& c = catalogue();
    std::set<std::string> seen;
    // insert's second member is false when the name was already seen, which flags a duplicate.
    for (const auto& n : c.allnames) EXPECT_TRUE(seen.insert(n.name).second) << n.name << " twice";
    for (const auto& n : c.names) {
        // Each drawn name must be the same name anyNameOf gives, and belong to a star no fainter
        // than magnitude 3.7.
        EXPECT_EQ(c.anyNameOf(n.star), n.name);
        EXPECT_LE(c.stars.mag[n.star], 3.7) << n.name;
    }
    for (const char* n : {"Atlas", "Sham", "Izar", "Deneb", "Deneb Algedi"})
        EXPECT_GE(starNamed(c, n), 0) << n;
}

// Names are the IAU's: none of the numbered names of older lists, no name for the star the
// commentary's "Heka" is not, and the traditional name only where a bright star has no IAU name.
TEST(EmbeddedCatalogue, StarNamesAreTheIausWithTraditionalNamesForBrightStarsOnly) {
    const Catalogue& c = catalogue();
    for (const char* n : {"Al Naymat I", "Beemim I", "Alrial V", "Kabalfird", "Heka", "Isis", "Seat", "Navi"})
        EXPECT_LT(starNamed(c, n), 0) << n;
    for (const char* n : {"Meissa", "Rana", "Fang", "Zubenelgenubi", "Cih", "Ras Elased Australis"})
        EXPECT_GE(starNamed(c, n), 0) << n;
    // Cih is found by nameOf, so it is in names as well as allnames.
    EXPECT_EQ(c.nameOf(starNamed(c, "Cih")), "Cih") << "a bright star: drawn on the sky";
    EXPECT_NEAR(c.stars.mag[starNamed(c, "Rana")], 3.52, 0.005);  // delta Eri
}

TEST(EmbeddedCatalogue, StoryFiguresInStoryOrder) {
    const Catalogue& c = catalogue();
    ASSERT_EQ(c.figures.size(), 47u);
    EXPECT_EQ(c.others.size(), 39u);
    const std::vector<std::string> signs = {"Virgo", "Libra", "Scorpio", "Sagittarius", "Capricornus", "Aquarius",
                                            "Pisces", "Aries", "Taurus", "Gemini", "Cancer", "Leo"};
    EXPECT_EQ(c.signs, signs);
    std::vector<std::string> signFigures;
    // Collecting Sign figures in figure order and matching c.signs checks both the set and the
    // order.
    for (const auto& f : c.figures)
        if (f.role == caelora::FigureRole::Sign) signFigures.push_back(f.name);
    EXPECT_EQ(signFigures, signs);
    EXPECT_EQ(c.figures.front().name, "Virgo");
    EXPECT_EQ(c.figures.back().name, "Corvus");
    ASSERT_NE(c.figure("Argo"), nullptr);
    EXPECT_EQ(c.figure("Argo")->codes, (std::vector<std::string>{"Car", "Pup", "Vel"}));
    EXPECT_EQ(c.figure("Argo")->sign, "Cancer");
    // Serpens keeps both halves: Unukalhai in the head, Alya at the tail's end.
    const auto& ser = c.figure("Serpens")->idx;
    // binary_search needs idx sorted ascending, which AFigureIdxIsTheSetOfItsSegs checks
    // separately.
    for (const char* star : {"Unukalhai", "Alya"})
        EXPECT_TRUE(std::binary_search(ser.begin(), ser.end(), starNamed(c, star))) << star;
    std::set<std::string> codes;
    for (const auto& f : c.figures) codes.insert(f.codes.begin(), f.codes.end());
    for (const auto& f : c.others) codes.insert(f.codes.begin(), f.codes.end());
    // The set collapses codes shared between figures; 88 distinct codes must remain across both
    // tables.
    EXPECT_EQ(codes.size(), 88u);
}

TEST(EmbeddedCatalogue, AFigureIdxIsTheSetOfItsSegs) {
    const Catalogue& c = catalogue();
    for (const auto* table : {&c.figures, &c.others}) {
        for (const auto& f : *table) {
            std::set<int> s;
            // std::set both sorts and removes duplicates, so segs [[5,3],[3,7]] must give idx
            // [3,5,7].
            for (const auto& seg : f.segs) s.insert(seg.begin(), seg.end());
            EXPECT_EQ(std::vector<int>(s.begin(), s.end()), f.idx) << f.name;
            EXPECT_FALSE(f.segs.empty()) << f.name;
        }
    }
}

TEST(EmbeddedCatalogue, StarsInTwoFiguresListBoth) {
    const Catalogue& c = catalogue();
    EXPECT_EQ(figuresOf(c, "Alpheratz"), (std::vector<std::string>{"Pegasus", "Andromeda"}));
    EXPECT_EQ(figuresOf(c, "Elnath"), (std::vector<std::string>{"Taurus", "Auriga"}));
    EXPECT_EQ(figuresOf(c, "Betelgeuse"), (std::vector<std::string>{"Orion"}));
    std::size_t inTwo = 0;
    // Adds 1 for each star in more than one figure; exactly two such stars exist.
    for (int i = 0; i < c.starCount; ++i) inTwo += c.figuresOf(i).size() > 1;
    EXPECT_EQ(inTwo, 2u);
    // figureStars holds no duplicates: its size equals the size of its set.
    EXPECT_EQ(c.figureStars.size(), std::set<int>(c.figureStars.begin(), c.figureStars.end()).size());
}

TEST(EmbeddedCatalogue, LinksStarNamesInTexts) {
    const Catalogue& c = catalogue();
    const auto links = [&](std::string_view text) {
        std::vector<std::string> out;
        // Pieces with star >= 0 are links; the rest is plain text and is skipped.
        for (const auto& p : caelora::linkStars(c.starLexicon, text))
            if (p.star >= 0) out.emplace_back(p.text);
        return out;
    };
    // Only the exact written form links; the spaced variant links nothing.
    EXPECT_EQ(links("Deneb Al Gedi, the kid cut off"), std::vector<std::string>{});
    EXPECT_EQ(links("Deneb Algedi, the kid cut off"), std::vector<std::string>{"Deneb Algedi"});
    // These names exist in allnames (checked above) yet the lexicon does not link them in running
    // text.
    EXPECT_EQ(links("Atlas, Sham and Izar"), std::vector<std::string>{});
    EXPECT_EQ(links("Isis on her Seat; he Ran to the Polis. Fang"), std::vector<std::string>{});
    EXPECT_EQ(links("Sirius and Deneb"), (std::vector<std::string>{"Sirius", "Deneb"}));
}

TEST(EmbeddedCatalogue, GazetteerMostPopulousFirst) {
    const auto& g = catalogue().cities;
    ASSERT_GT(g.rows.size(), 30000u);
    EXPECT_TRUE(std::is_sorted(g.rows.begin(), g.rows.end(),
                               [](auto& a, auto& b) { return a.population > b.population; }));
    const auto london = std::find_if(g.rows.begin(), g.rows.end(), [](auto& r) { return r.name == "London"; });
    ASSERT_NE(london, g.rows.end());
    // admin, country and zone are indices into string tables; at() throws on a bad index, which
    // fails the test.
    EXPECT_EQ(g.admins.at(london->admin), "England");
    EXPECT_EQ(g.countries.at(london->country), "United Kingdom");
    EXPECT_EQ(g.zones.at(london->zone), "Europe/London");
    EXPECT_NEAR(london->lat, 51.51, 0.005);
    EXPECT_NEAR(london->lon, -0.13, 0.005);
}

TEST(EmbeddedCatalogue, StampAndCredits) {
    const Catalogue& c = catalogue();
    EXPECT_FALSE(c.build.version.empty());
    EXPECT_FALSE(c.build.date.empty());
    const std::string_view credits = caelora::creditsText();
    for (const char* source : {"HYG", "Stellarium", "GeoNames", "CC BY 4.0", "King James", "Berean"})
        EXPECT_NE(credits.find(source), std::string_view::npos) << source;
}
