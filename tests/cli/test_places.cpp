// Preset places by name: exact label first, then a unique case-insensitive beginning.
#include "data/places.h"

#include <gtest/gtest.h>

using caelora::findPresetPlace;

// Cases with a null label must find nothing: a prefix shared by two labels, the empty name that
// begins every label, and text that matches only inside a label.
TEST(PresetPlaces, FoundByExactLabelOrUniquePrefix) {
    struct Case {
        const char* name;
        const char* label;  // nullptr: nothing found
    };
    static constexpr Case CASES[] = {
        {"Jerusalem", "Jerusalem"},
        {"jerusalem", "Jerusalem"},   // case-insensitive
        {"JER", "Jerusalem"},
        {"Orlando, Florida", "Orlando, Florida"},
        {"new", "New York"},
        {"So", "South Pole"},
        {"cape", "Cape Town"},
        {"Ur", "Ur (Iraq)"},
        {"Custom (edit lat/lon)", "Custom (edit lat/lon)"},
        {"S", nullptr},               // Sydney, South Pole
        {"G", nullptr},               // Giza, Goshen
        {"", nullptr},                // every label
        {"Atlantis", nullptr},
        {"Jerusalem, Israel", nullptr},
        {"erusalem", nullptr},        // a beginning, not any part
    };
    for (const Case& c : CASES) {
        const auto p = findPresetPlace(c.name);
        if (!c.label) {
            // The label of a wrong match is printed to show which place was picked.
            EXPECT_FALSE(p) << c.name << " found " << (p ? p->label : "");
            continue;
        }
        // ASSERT ends the test here so p is never dereferenced when empty.
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->label, c.label) << c.name;
    }
}

// Jerusalem carries coordinates, an offset of 3 and a zone name. North Pole's zone is empty, and
// the custom entry reports no coordinates.
TEST(PresetPlaces, CarryTheirCoordinates) {
    const auto j = findPresetPlace("Jerusalem");
    ASSERT_TRUE(j);
    EXPECT_DOUBLE_EQ(j->lat, 31.78);
    EXPECT_DOUBLE_EQ(j->lon, 35.21);
    EXPECT_DOUBLE_EQ(j->tz, 3);
    EXPECT_EQ(j->zone, "Asia/Jerusalem");
    EXPECT_TRUE(findPresetPlace("North Pole")->zone.empty());
    EXPECT_TRUE(j->hasCoords);
    EXPECT_FALSE(findPresetPlace("Custom (edit lat/lon)")->hasCoords);
}
