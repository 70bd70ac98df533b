// Church year: Easter cases from the Julian and Gregorian computus tables (Meeus ch. 9) and
// the days that hang on Easter and Christmas.
#include "skylib/calendar.h"
#include "skylib/church.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace {

int dayOf(int Y, int M, int D) { return static_cast<int>(std::lround(sky::jdFromCal(Y, M, D, 12))); }

constexpr int kSunday = 6;
constexpr int kSaturday = 5;

TEST(Church, NoComputusBeforeNicaea) {
    EXPECT_FALSE(sky::easterInfo(325).has_value());
    EXPECT_TRUE(sky::churchYear(325).empty());
    EXPECT_TRUE(sky::churchYear(-3000).empty());
    EXPECT_TRUE(sky::easterInfo(326).has_value());
}

struct EasterCase {
    const char* what;
    int Y;
    int easterM, easterD;
    int pfmM, pfmD;  // 0: not checked
};

TEST(Church, EasterAndPaschalFullMoon) {
    const EasterCase cases[] = {
        {"first computus year (Julian)", 326, 4, 3, 4, 2},
        {"last Julian year", 1582, 4, 15, 4, 10},
        {"first Gregorian year", 1583, 4, 10, 4, 6},
        {"earliest possible Easter", 1818, 3, 22, 3, 21},
        {"latest possible Easter", 2038, 4, 25, 0, 0},
        {"full Moon on a Sunday: Easter a week later", 2025, 4, 20, 4, 13},
        {"2024", 2024, 3, 31, 0, 0},
        {"h = 29 exception: full Moon 18 April", 1981, 4, 19, 4, 18},
        {"h = 28, a > 10 exception: full Moon 17 April", 1954, 4, 18, 4, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto e = sky::easterInfo(c.Y);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->easter, dayOf(c.Y, c.easterM, c.easterD));
        if (c.pfmM) {
            EXPECT_EQ(e->pfm, dayOf(c.Y, c.pfmM, c.pfmD));
        }
    }
    EXPECT_EQ(sky::weekdayOf(sky::easterInfo(1818)->pfm), kSaturday);
    EXPECT_EQ(sky::weekdayOf(sky::easterInfo(2025)->pfm), kSunday);
}

// Every computed Easter must be the Sunday strictly after its full Moon, between
// 22 March and 25 April, in both calendars and far into the future.
TEST(Church, EasterIsTheSundayAfterThePaschalFullMoonInEveryYear) {
    for (int Y = 326; Y <= 12800; ++Y) {
        const auto e = sky::easterInfo(Y);
        ASSERT_TRUE(e.has_value()) << Y;
        ASSERT_EQ(sky::weekdayOf(e->easter), kSunday) << Y;
        const int after = e->easter - e->pfm;
        ASSERT_GE(after, 1) << Y;
        ASSERT_LE(after, 7) << Y;
        ASSERT_GE(e->easter, dayOf(Y, 3, 22)) << Y;
        ASSERT_LE(e->easter, dayOf(Y, 4, 25)) << Y;
    }
}

struct ChurchRow {
    std::string_view id, name;
    int M, D;
};

TEST(Church, Year2024InTableOrder) {
    const ChurchRow expected[] = {
        {"epiphany", "Epiphany", 1, 6},        {"ashwed", "Ash Wednesday", 2, 14},
        {"palm", "Palm Sunday", 3, 24},        {"goodfriday", "Good Friday", 3, 29},
        {"easter", "Easter", 3, 31},           {"ascension", "Ascension", 5, 9},
        {"pentecost", "Pentecost", 5, 19},     {"allsaints", "All Saints", 11, 1},
        {"advent", "Advent begins", 12, 1},    {"christmas", "Christmas", 12, 25},
    };
    const auto days = sky::churchYear(2024);
    ASSERT_EQ(days.size(), std::size(expected));
    for (std::size_t i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(days[i].id, expected[i].id);
        EXPECT_EQ(days[i].name, expected[i].name);
        EXPECT_EQ(days[i].day, dayOf(2024, expected[i].M, expected[i].D));
        EXPECT_EQ(days[i].Y, 2024);
        EXPECT_EQ(days[i].kind, "church");
    }
}

// Advent begins on the fourth Sunday before Christmas; when Christmas is itself a Sunday
// the fourth Sunday of Advent is the week before, not Christmas Day.
TEST(Church, AdventBegins) {
    struct Case {
        int Y, M, D;
    } const cases[] = {
        {2022, 11, 27},  // Christmas on a Sunday
        {2023, 12, 3},   // Christmas on a Monday: the shortest Advent
        {2024, 12, 1},
        {1582, 11, 28},  // first Gregorian Christmas, a Saturday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Y);
        const auto days = sky::churchYear(c.Y);
        ASSERT_EQ(days.size(), 10u);
        EXPECT_EQ(days[8].id, "advent");
        EXPECT_EQ(days[8].day, dayOf(c.Y, c.M, c.D));
        EXPECT_EQ(sky::weekdayOf(days[8].day), kSunday);
    }
}

} // namespace
