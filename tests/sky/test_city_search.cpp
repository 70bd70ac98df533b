// Gazetteer search on a small hand-made table, ordered by population like the real one.
#include "sky/city_search.h"

#include <gtest/gtest.h>

using namespace caelora;

namespace {

Gazetteer fixture() {
    Gazetteer g;
    g.zones = {"Europe/London", "America/New_York", "America/Costa_Rica", "America/Los_Angeles", "Asia/Tokyo",
               "America/Sao_Paulo"};
    g.countries = {"United Kingdom", "United States", "Costa Rica", "Japan", "Brazil", "Canada"};
    g.admins = {"England", "New York", "San José", "California", "Ontario", "São Paulo"};
    // Appends one row, filling the two unchecked middle fields with zero.
    auto row = [&](const char* name, int country, int admin, int zone, long long pop) {
        g.rows.push_back({name, country, admin, 0, 0, zone, pop});
    };
    // Most populous first, as the table is sorted.
    row("New York City", 1, 1, 1, 8800000);
    row("São Paulo", 4, 5, 5, 12300000 / 2);
    row("London", 0, 0, 0, 8900000 / 2);
    row("Los Angeles", 1, 3, 3, 3900000);
    row("Lomé", 0, -1, 0, 1500000);
    row("Long Beach", 1, 3, 3, 460000);
    row("Lod", 0, -1, 0, 75000);
    row("Loja", 2, -1, 2, 70000);
    row("Lorca", 0, -1, 0, 60000);
    row("Lowell", 1, -1, 1, 50000);
    row("San José", 2, 2, 2, 340000);
    row("San Jose", 1, 3, 3, 330000);  // California: no "costa"
    row("San José de la Montaña", 2, 2, 2, 20000);
    row("San Isidro", 2, 2, 2, 19000);
    row("York", 0, 0, 0, 150000);
    row("Yorkton", 5, -1, 1, 16000);
    row("East York", 5, 4, 1, 115000 / 10);
    return g;
}

std::vector<std::string> labels(const std::vector<CityHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.label);
    return out;
}

} // namespace

// Marks are dropped and letters lowercased. Runs of punctuation and whitespace become single
// spaces and are trimmed from both ends, so a string of punctuation only becomes empty.
TEST(NormName, DropsMarksLowersAndCollapses) {
    EXPECT_EQ(normName("São Paulo"), "sao paulo");
    EXPECT_EQ(normName("  Ürümqi "), "urumqi");
    EXPECT_EQ(normName("St. John's"), "st john s");
    EXPECT_EQ(normName("Winston-Salem,\tNC"), "winston salem nc");
    EXPECT_EQ(normName("!!"), "");
}

// Letters with no decomposition take their usual Latin spelling, capitals too; ǿ (ø with an
// acute) decomposes to ø and folds like it.
TEST(NormName, FoldsLettersThatDoNotDecompose) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Łódź", "lodz"},           {"ØRESUND Ærø", "oresund aero"}, {"Straße STRAẞE", "strasse strasse"},
        {"Þórshöfn", "thorshofn"},  {"Œuvre", "oeuvre"},             {"Diyarbakır İzmir", "diyarbakir izmir"},
        {"Đà Nẵng Ðà Lạt", "da nang da lat"}, {"Ħal Qormi", "hal qormi"}, {"Gəncə", "ganca"},
        {"Sǿren", "soren"},
    };
    for (const auto& c : cases) EXPECT_EQ(normName(c.in), c.out) << c.in;
}

// The keys are built from the table with the same rule as the query, so a town written with
// such a letter is found by its plain Latin spelling and by its own.
TEST(CitySearch, FindsTownsWithLettersThatDoNotDecompose) {
    Gazetteer g;
    g.zones = {"Europe/Oslo"};
    g.countries = {"Somewhere"};
    const struct {
        const char* town;
        const char* query;
    } towns[] = {
        {"Diyarbakır", "diyarbakir"},  {"Wrocław", "wroclaw"},       {"Łódź", "Lodz"},
        {"Đống Đa", "dong da"},        {"Ðà Lạt", "da lat"},         {"Gießen", "giessen"},
        {"Lillestrøm", "lillestrom"},  {"Næstved", "naestved"},      {"Tromsø", "Tromso"},
        {"Hafnarfjörður", "hafnarfjordur"}, {"Marcq-en-Barœul", "marcq en baroeul"},
        {"San Pawl il-Baħar", "san pawl il bahar"}, {"Əhmədbəyli", "ahmadbayli"},
        {"Þorlákshöfn", "thorlakshofn"},
    };
    long long pop = 2'000'000;
    // Each town gets a smaller population than the one before, starting at 1,999,000, so no two
    // rows tie. Their admin is -1, so each label is "town, Somewhere".
    for (const auto& t : towns) g.rows.push_back({t.town, 0, -1, 0, 0, 0, pop -= 1000});
    const CitySearch s(g);
    for (const auto& t : towns) {
        const std::vector<std::string> want{std::string(t.town) + ", Somewhere"};
        // Both the plain Latin spelling and the town's own spelling must find exactly that one
        // row.
        EXPECT_EQ(labels(s.search(t.query)), want) << t.query;
        EXPECT_EQ(labels(s.search(t.town)), want) << t.town;
    }
}

TEST(CitySearch, TwoLettersListsTheEightMostPopulousPrefixMatches) {
    const Gazetteer g = fixture();
    const CitySearch s(g);
    const auto hits = s.search("lo");
    // Exactly eight fixture names start with "lo", and they come back in order of falling
    // population. São Paulo does not match, because no word of its name starts with "lo" at the
    // start of the name.
    EXPECT_EQ(labels(hits), (std::vector<std::string>{"London, England, United Kingdom",
                                                      "Los Angeles, California, United States",
                                                      "Lomé, United Kingdom", "Long Beach, California, United States",
                                                      "Lod, United Kingdom", "Loja, Costa Rica",
                                                      "Lorca, United Kingdom", "Lowell, United States"}));
}

TEST(CitySearch, FurtherWordsSearchTheDivisionAndCountry) {
    const Gazetteer g = fixture();
    const CitySearch s(g);
    // Words after the first may match the division or the country as well as the name. San Isidro
    // is found through its division San José. San Jose in California has no "costa" anywhere, so
    // it is left out.
    EXPECT_EQ(labels(s.search("san jose costa")),
              (std::vector<std::string>{"San José, San José, Costa Rica", "San José de la Montaña, San José, Costa Rica",
                                        "San Isidro, San José, Costa Rica"}));
}

TEST(CitySearch, PrefixMatchesComeBeforeLaterWordMatches) {
    const Gazetteer g = fixture();
    const CitySearch s(g);
    // Names that start with the query come first, York (150000) and then Yorkton (16000). Names
    // with York as a later word follow, New York City (8.8M) and then East York (11500).
    EXPECT_EQ(labels(s.search("York")),
              (std::vector<std::string>{"York, England, United Kingdom", "Yorkton, Canada",
                                        "New York City, New York, United States", "East York, Ontario, Canada"}));
}

TEST(CitySearch, ShortFirstWordNeverRunsTheSecondPass) {
    const Gazetteer g = fixture();
    const CitySearch s(g);
    // A two-letter query gives only the prefix matches, without New York City or East York. Empty
    // input, punctuation-only input and unmatched input all give no hits.
    EXPECT_EQ(labels(s.search("yo")), (std::vector<std::string>{"York, England, United Kingdom", "Yorkton, Canada"}));
    EXPECT_TRUE(s.search("").empty());
    EXPECT_TRUE(s.search(" ,; ").empty());
    EXPECT_TRUE(s.search("zzz").empty());
}

TEST(CitySearch, HitCarriesPlaceZoneAndPopulation) {
    const Gazetteer g = fixture();
    const CitySearch s(g);
    // "sao" reaches São Paulo through normName. popLabel shows one decimal of millions from
    // 1000000 up, and rounds to whole thousands below that: 511600 gives 512k.
    const auto hits = s.search("sao");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].zone, "America/Sao_Paulo");
    EXPECT_EQ(hits[0].pop, 6150000);
    EXPECT_EQ(popLabel(24930000), "24.9M");
    EXPECT_EQ(popLabel(1000000), "1.0M");
    EXPECT_EQ(popLabel(511600), "512k");
}
