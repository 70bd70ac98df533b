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

TEST(NormName, DropsMarksLowersAndCollapses) {
    EXPECT_EQ(normName("São Paulo"), "sao paulo");
    EXPECT_EQ(normName("  Ürümqi "), "urumqi");
    EXPECT_EQ(normName("St. John's"), "st john s");
    EXPECT_EQ(normName("Winston-Salem,\tNC"), "winston salem nc");
    EXPECT_EQ(normName("Łódź"), "odz");  // Ł has no decomposition: it is not a-z and becomes a blank
    EXPECT_EQ(normName("!!"), "");
}

TEST(CitySearch, TwoLettersListsTheEightMostPopulousPrefixMatches) {
    const Gazetteer g = fixture();
    const CitySearch s(g);
    const auto hits = s.search("lo");
    EXPECT_EQ(labels(hits), (std::vector<std::string>{"London, England, United Kingdom",
                                                      "Los Angeles, California, United States",
                                                      "Lomé, United Kingdom", "Long Beach, California, United States",
                                                      "Lod, United Kingdom", "Loja, Costa Rica",
                                                      "Lorca, United Kingdom", "Lowell, United States"}));
}

TEST(CitySearch, FurtherWordsSearchTheDivisionAndCountry) {
    const Gazetteer g = fixture();
    const CitySearch s(g);
    EXPECT_EQ(labels(s.search("san jose costa")),
              (std::vector<std::string>{"San José, San José, Costa Rica", "San José de la Montaña, San José, Costa Rica",
                                        "San Isidro, San José, Costa Rica"}));
}

TEST(CitySearch, PrefixMatchesComeBeforeLaterWordMatches) {
    const Gazetteer g = fixture();
    const CitySearch s(g);
    EXPECT_EQ(labels(s.search("York")),
              (std::vector<std::string>{"York, England, United Kingdom", "Yorkton, Canada",
                                        "New York City, New York, United States", "East York, Ontario, Canada"}));
}

TEST(CitySearch, ShortFirstWordNeverRunsTheSecondPass) {
    const Gazetteer g = fixture();
    const CitySearch s(g);
    EXPECT_EQ(labels(s.search("yo")), (std::vector<std::string>{"York, England, United Kingdom", "Yorkton, Canada"}));
    EXPECT_TRUE(s.search("").empty());
    EXPECT_TRUE(s.search(" ,; ").empty());
    EXPECT_TRUE(s.search("zzz").empty());
}

TEST(CitySearch, HitCarriesPlaceZoneAndPopulation) {
    const Gazetteer g = fixture();
    const CitySearch s(g);
    const auto hits = s.search("sao");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].zone, "America/Sao_Paulo");
    EXPECT_EQ(hits[0].pop, 6150000);
    EXPECT_EQ(popLabel(24930000), "24.9M");
    EXPECT_EQ(popLabel(1000000), "1.0M");
    EXPECT_EQ(popLabel(511600), "512k");
}
