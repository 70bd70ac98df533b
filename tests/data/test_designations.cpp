// The designations table beside the catalogue: what it reads, and that a table made for
// another set of stars is not read at all (it would name the wrong stars).
#include "data/designations.h"

#include "data/catalogue.h"

#include <gtest/gtest.h>

using namespace caelora;

TEST(Designations, ReadsLettersNumbersAndConstellations) {
    const auto d = parseDesignations("# caelora designations: 5 stars\n"
                                     "0\tα\t9\tCMa\n"
                                     "3\tα1\t\tCen\n"
                                     "4\t\t61\tCyg\n",
                                     5);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].star, 0);
    EXPECT_EQ(d[0].letter, "α");
    EXPECT_EQ(d[0].flamsteed, 9);
    EXPECT_EQ(d[0].con, "CMa");
    EXPECT_EQ(d[1].letter, "α1");
    EXPECT_EQ(d[1].flamsteed, 0);
    EXPECT_EQ(d[2].letter, "");
    EXPECT_EQ(d[2].flamsteed, 61);
}

TEST(Designations, AnyFaultEmptiesTheTable) {
    const char* const bad[] = {
        "# caelora designations: 6 stars\n0\tα\t9\tCMa\n",  // made for another catalogue
        "0\tα\t9\tCMa\n",                                   // no head line
        "# caelora designations: 5 stars\n5\tα\t9\tCMa\n",  // index out of range
        "# caelora designations: 5 stars\n0\tα\t9\n",       // a field missing
        "# caelora designations: 5 stars\n0\tα\tnine\tCMa\n",
        "# caelora designations: 5 stars\n0\t\t\tCMa\n",     // neither letter nor number
        "# caelora designations: 5 stars\n0\tα\t9\t\n",      // no constellation
    };
    for (const char* t : bad) EXPECT_TRUE(parseDesignations(t, 5).empty()) << t;
    EXPECT_TRUE(parseDesignations("", 0).empty());
}

// Built from the same HYG rows in the same order as the stars: Sirius is α CMa, Vega α Lyr.
TEST(Designations, TheShippedTableMatchesTheShippedStars) {
    const Catalogue cat = loadEmbeddedCatalogue();
    const auto d = embeddedDesignations(cat.starCount);
    ASSERT_GT(d.size(), 3000u);
    auto of = [&d](int star) {
        for (const StarDesignation& x : d)
            if (x.star == star) return x.letter + " " + x.con + " " + std::to_string(x.flamsteed);
        return std::string();
    };
    EXPECT_EQ(of(cat.starLexicon.find("Sirius")), "α CMa 9");
    EXPECT_EQ(of(cat.starLexicon.find("Vega")), "α Lyr 3");
    EXPECT_EQ(of(cat.starLexicon.find("Betelgeuse")), "α Ori 58");
    EXPECT_TRUE(embeddedDesignations(cat.starCount + 1).empty());
}
