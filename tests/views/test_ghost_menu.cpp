// The ghost menu from the catalogue's cycles: its groups, order, labels and numbering; the
// entries it cannot use; and the cycle the choice starts on.
#include "views/ghost_menu.h"

#include "tests/views/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace caelora;

namespace {
// Gives a group's position in GHOST_GROUPS; an unknown group gets 9, which fails the check below
// and would sort after every known group.
int rank(const std::string& g) {
    for (int i = 0; i < 3; ++i)
        if (GHOST_GROUPS[i] == g) return i;
    return 9;
}
} // namespace

TEST(GhostMenu, GroupsYearsAndLabelsFromTheCatalogue) {
    const std::vector<GhostEntry> menu = buildGhostMenu(viewstest::catalogue().cycles);
    ASSERT_FALSE(menu.empty());
    std::array<int, 3> per{};
    for (std::size_t i = 0; i < menu.size(); ++i) {
        const GhostEntry& e = menu[i];
        // Ids are the entries' positions written as decimal strings: "0", "1" and on.
        EXPECT_EQ(e.id, std::to_string(i));
        ASSERT_LT(rank(e.group), 3) << e.group;
        ++per[static_cast<std::size_t>(rank(e.group))];
        // Each group name fixes a member count: exactly two, exactly three, or four or more for
        // the last group.
        const std::size_t want = e.group == "Two bodies" ? 2 : e.group == "Three bodies" ? 3 : 4;
        if (want < 4) EXPECT_EQ(e.members.size(), want) << e.label;
        else EXPECT_GE(e.members.size(), 4u) << e.label;
        if (i > 0) {
            const GhostEntry& p = menu[i - 1];
            // The menu must be sorted by group rank, then by years ascending, then by label.
            const bool ordered = rank(p.group) < rank(e.group) ||
                                 (p.group == e.group && (p.years < e.years || (p.years == e.years && p.label < e.label)));
            EXPECT_TRUE(ordered) << p.label << " before " << e.label;
        }
        if (e.group == "Two bodies") {
            EXPECT_LE(e.res, 3) << e.label;
            EXPECT_GE(e.years, 1.4);
            EXPECT_LE(e.years, 2000);
            EXPECT_EQ(e.mode, "place");
        } else {
            EXPECT_LE(e.years, 2500);
        }
    }
    std::printf("ghost menu: %zu entries (%d two-body, %d three-body, %d four or more)\n", menu.size(), per[0], per[1],
                per[2]);
    // The first entry is the eight-year Sun and Venus cycle, with its bodies in body order.
    EXPECT_EQ(menu[0].label, "Sun & Venus · 8 yr · 5 meetings · ±1.4°");
    EXPECT_EQ(menu[0].members, (std::vector<std::string>{"Sun", "Venus"}));
    // Two-body labels name the bodies in body order, never in the key's alphabetical order.
    for (const GhostEntry& e : menu) {
        EXPECT_EQ(e.label.find("Venus & Sun"), std::string::npos) << e.label;
        EXPECT_EQ(e.label.find("Mercury & Sun"), std::string::npos) << e.label;
        EXPECT_EQ(e.label.find("Jupiter & Mars"), std::string::npos) << e.label;
        EXPECT_EQ(e.label.find("Moon"), std::string::npos) << e.label;
    }
    // The first entry outside the two-body group has a label that names its mode: " · same places
    // · " or " · same shape · ".
    const auto groupLabel = std::find_if(menu.begin(), menu.end(), [](const GhostEntry& e) { return e.group != "Two bodies"; });
    ASSERT_NE(groupLabel, menu.end());
    EXPECT_NE(groupLabel->label.find(groupLabel->mode == "place" ? " · same places · " : " · same shape · "), std::string::npos)
        << groupLabel->label;
}

TEST(GhostMenu, ResidualsAndShortestYears) {
    CyclesTable t;
    t.bodies = {{"Sun", 0.9856091131143052}, {"Venus", 1.6021304770978781}, {"Saturn", 0.033459652136892545}};
    EXPECT_NEAR(ghostResidual(t, {"Sun", "Venus"}, "place", 8), 1.4, 0.05);
    // Bodies sharing one drift besides whole laps a year: their places stray, their shape does not.
    const double lap = 360 / 365.25, drift = 0.01;
    CyclesTable d;
    // Each body gains 0.01° a day on top of whole laps, so over 8 years each strays 8 × 365.25 ×
    // 0.01 = 29.22°: that is the place residual, while the shape, which compares the bodies with
    // each other, strays 0.
    d.bodies = {{"A", lap + drift}, {"B", 2 * lap + drift}, {"C", drift}};
    EXPECT_NEAR(ghostResidual(d, {"A", "B", "C"}, "place", 8), 8 * 365.25 * drift, 1e-6);
    EXPECT_NEAR(ghostResidual(d, {"A", "B", "C"}, "shape", 8), 0, 1e-6);
    // Index 1 is Saturn, which has the smallest daily rate of the three.
    EXPECT_EQ(ghostReference(t, {"Sun", "Saturn", "Venus"}), 1u);
    // Trailing zeros go, so 8.0 becomes "8", while 39.498 keeps all its digits.
    EXPECT_EQ(shortestDecimal(8.0), "8");
    EXPECT_EQ(shortestDecimal(39.498), "39.498");
}

TEST(GhostMenu, EntriesThatCannotBeUsedAreLeftOut) {
    CyclesTable t;
    t.bodies = {{"Sun", 0.9856091131143052}, {"Venus", 1.6021304770978781}, {"Moon", 13.176358229880302}};
    CyclePair good{"Sun-Venus", {"Venus", "Sun"}};
    // Only the first of these four resonances may produce an entry; the 1:1 with no meetings, the
    // negative years and the NaN years must all be dropped.
    good.orbitResonances = {{13, 8, 5, 8.0}, {1, 1, 0, 8.0}, {13, 8, 5, -8.0}, {13, 8, 5, std::nan("")}};
    CyclePair unknown{"Sun-Vulcan", {"Sun", "Vulcan"}};
    unknown.orbitResonances = {{13, 8, 5, 8.0}};
    CyclePair moon{"Moon-Sun", {"Moon", "Sun"}};
    moon.orbitResonances = {{13, 1, 12, 1.0}};
    // The pair with the unknown Vulcan, the Moon pair and the group that names Sun twice must all
    // be dropped, which leaves one entry.
    t.pairs = {good, unknown, moon};
    CycleGroup twice{"Sun+Sun+Venus", {"Sun", "Sun", "Venus"}, 3, {{5, 8, 1}}, {}};
    t.groups = {twice};
    const std::vector<GhostEntry> menu = buildGhostMenu(t);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].label, "Sun & Venus · 8 yr · 5 meetings · ±1.4°");

    EXPECT_TRUE(buildGhostMenu(CyclesTable{}).empty());
}

TEST(GhostMenu, TheChoiceStartsOnAStoredEntryOrSunAndVenus) {
    const std::vector<GhostEntry> menu = buildGhostMenu(viewstest::catalogue().cycles);
    const std::string sunVenus = menu[0].id;
    const struct {
        std::string stored, want;
    } cases[] = {{"3", "3"}, {"", sunVenus}, {"99999", sunVenus}, {"abc", sunVenus}, {"-1", sunVenus}, {"03", sunVenus}};
    for (const auto& c : cases) EXPECT_EQ(initialGhostId(menu, c.stored), c.want) << c.stored;
    std::vector<GhostEntry> noVenus(menu.begin() + 1, menu.end());
    EXPECT_EQ(initialGhostId(noVenus, "nothing"), "0");
    // An empty menu yields an empty id.
    EXPECT_EQ(initialGhostId({}, "3"), "");
}
