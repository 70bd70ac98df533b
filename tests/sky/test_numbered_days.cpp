// Numbered Days over the shipped catalogue: the epochs (the 364-day one and the seam found
// from Leo's stars), the split at the lap, the stored settings and the texts of the counts.
#include "sky/numbered_days.h"

#include "data/catalogue.h"
#include "skylib/calendar.h"

#include <gtest/gtest.h>

#include <map>

using namespace caelora;

namespace {

// A function-local static, so the embedded catalogue is loaded once and shared by every test in
// this file.
const Catalogue& cat() {
    static const Catalogue c = loadEmbeddedCatalogue();
    return c;
}

constexpr double kSecond = 1.0 / 86400.0;
constexpr double kMs = kSecond / 1000.0;

} // namespace

TEST(NumberedDays, CreationToTheDefaultLapAndTheSplitAroundIt) {
    NumberedDays nd(cat());
    // The first moment of the two-count table is the default lap, and the expected numbers below
    // are tied to this key.
    const std::string lapKey = cat().twoCounts.moments.front().key;
    ASSERT_EQ(lapKey, "venus-jupiter-2bc");
    const double lap = *nd.lapJdOf(lapKey);
    EXPECT_NEAR(lap, 1720860.248, kMs);
    // 1372862.748 is the lap's Julian day less the creation epoch (1720860.248 - 347997.5). It is
    // the left count at the lap.
    EXPECT_NEAR(lap - nd.tcEpoch("creation"), 1372862.748, kMs);

    struct Case {
        double offsetDays;
        CountState state;
        double left, right;  // left as days past lapDays
    };
    // Within about 43 s either side of the lap the state reads "at", with the left count at the
    // lap's days and the right count at 1. At 45 s before, only the left count moves (it falls
    // short by 45 s). At 45 s after, only the right count moves (it grows past 1). The edge lies
    // somewhere between 43 and 45 s.
    const Case cases[] = {
        {0, CountState::at, 0, 1},
        {43 * kSecond, CountState::at, 0, 1},
        {-43 * kSecond, CountState::at, 0, 1},
        {-45 * kSecond, CountState::before, -45 * kSecond, 1},
        {45 * kSecond, CountState::after, 0, 1 + 45 * kSecond},
        {1, CountState::after, 0, 2},
        {-1000, CountState::before, -1000, 1},
    };
    for (const Case& c : cases) {
        const TwoCounts t = nd.twoCounts(lap + c.offsetDays, "creation", lapKey);
        EXPECT_EQ(t.state, c.state) << c.offsetDays;
        EXPECT_NEAR(t.left, 1372862.748 + c.left, 1e-6) << c.offsetDays;
        EXPECT_NEAR(t.right, c.right, 1e-6) << c.offsetDays;
    }
    // Before the epoch the left count is negative; an unknown lap key counts from the first lap.
    const TwoCounts early = nd.twoCounts(nd.tcEpoch("creation") - 10.5, "creation", "no-such-lap");
    EXPECT_EQ(early.state, CountState::before);
    EXPECT_NEAR(early.left, -10.5, 1e-9);
    EXPECT_EQ(countStateName(early.state), "before");
}

TEST(NumberedDays, TheLapMomentsKeepTheirOwnPartOfTheDay) {
    NumberedDays nd(cat());
    // 3 Apr AD 33 at 0.527 of the UT day (15:00 at Jerusalem's Sun time).
    EXPECT_NEAR(*nd.lapJdOf("crucifixion-ad33"), sky::jdFromCal(33, 4, 3) + 0.527, kMs);
    EXPECT_NEAR(*nd.lapJdOf("ad1"), sky::jdFromCal(1, 1, 1) + 0.748, kMs);
    // Unlike twoCounts, lapJdOf gives no fallback: an unknown key yields an empty optional.
    EXPECT_FALSE(nd.lapJdOf("no-such-lap").has_value());
}

TEST(NumberedDays, FixedEpochsAndTheirOptionTexts) {
    NumberedDays nd(cat());
    // Epochs ending in .5 are midnight UT on their civil date; "jd" is day zero itself and "j2000"
    // is J2000's noon.
    const std::map<std::string, double> jd = {{"creation", 347997.5}, {"byzantine", -290495.5},
                                              {"wexley", 259257.5},   {"day4", 347824.5},
                                              {"jd", 0},              {"j2000", 2451545}};
    for (const auto& [key, want] : jd) EXPECT_DOUBLE_EQ(nd.tcEpoch(key), want) << key;
    EXPECT_DOUBLE_EQ(nd.tcEpoch("creation"), sky::jdFromCal(-3760, 10, 7, 0));
    EXPECT_DOUBLE_EQ(nd.tcEpoch("wexley"), sky::jdFromCal(-4003, 10, 23, 0));
    // An unknown epoch key reads as creation's epoch.
    EXPECT_DOUBLE_EQ(nd.tcEpoch("nonsense"), 347997.5);
    EXPECT_EQ(nd.optionText("day4"), "from Day four, the lights set (Wed 17 Apr 3761 BC)");
    EXPECT_EQ(nd.optionText("creation"), "from Creation, 7 Oct 3761 BC");
    EXPECT_EQ(nd.optionText("j2000"), "from J2000, 1 Jan 2000");
}

TEST(NumberedDays, TheSeamEpochFallsInMarch10228BC) {
    NumberedDays nd(cat());
    // The order matters here. Before seamEpoch() runs, the seam is unknown and its text has no
    // year. The call finds it, after which the text gains "10228 BC" and seamCorrections reports
    // 4.
    EXPECT_FALSE(nd.seamKnown());
    EXPECT_EQ(nd.optionText("seam"), "from the equinox on the seam");
    const double jd = nd.seamEpoch();
    const sky::CivilDate c = sky::calFromJd(jd);
    // Astronomical year -10227 is 10228 BC, since year 0 is 1 BC.
    EXPECT_EQ(c.Y, -10227);
    EXPECT_EQ(c.M, 3);
    EXPECT_EQ(nd.seamCorrections(), 4);
    EXPECT_EQ(nd.optionText("seam"), "from the equinox on the seam, 10228 BC");
    // At that moment Leo's centre stood 15° short of the equinox (by TT).
    EXPECT_DOUBLE_EQ(nd.tcEpoch("seam"), jd);

    // Without a Leo figure the seam is the creation epoch.
    const auto none = findSeamEpoch(sky::StarSet{});
    // An empty star set has no Leo figure, so no seam epoch can be found.
    EXPECT_FALSE(none.has_value());
}

TEST(NumberedDays, StoredSettingsOutsideTheAllowedValuesReadAsDefaults) {
    const TwoCountsTable& two = cat().twoCounts;
    struct Case {
        std::map<std::string, std::string> stored;
        DaySettings want;
    };
    const std::string first = two.moments.front().key;
    // No stored values give the defaults, and fully valid values are taken as stored. The near
    // misses each read as the default: "yes", "false", "Creation" with a capital, the unknown
    // moment "ad2", an empty cset, JSON text, an empty moment, and "sky " with a trailing space.
    const Case cases[] = {
        {{}, {false, true, "creation", first, "text"}},
        {{{"tcsec", "1"}, {"tcrel", "0"}, {"tcepoch", "seam"}, {"tcmoment", "ad1"}, {"cset", "sky"}},
         {true, false, "seam", "ad1", "sky"}},
        {{{"tcsec", "yes"}, {"tcrel", "false"}, {"tcepoch", "Creation"}, {"tcmoment", "ad2"}, {"cset", ""}},
         {false, true, "creation", first, "text"}},
        {{{"tcepoch", "{\"x\":1}"}, {"tcmoment", ""}, {"cset", "sky "}}, {false, true, "creation", first, "text"}},
    };
    for (const Case& c : cases) {
        const DaySettings s = readDaySettings(
            [&](const std::string& k) -> std::optional<std::string> {
                const auto it = c.stored.find(k);
                if (it == c.stored.end()) return std::nullopt;
                return it->second;
            },
            two);
        EXPECT_EQ(s.open, c.want.open);
        EXPECT_EQ(s.relative, c.want.relative);
        EXPECT_EQ(s.epoch, c.want.epoch);
        EXPECT_EQ(s.moment, c.want.moment);
        EXPECT_EQ(s.cset, c.want.cset);
    }
}

TEST(NumberedDays, CountTextsAndTheTimeCode) {
    // countText groups thousands with commas and keeps three decimals, so 999.9996 rounds up to
    // 1,000.000. Negatives take the true minus U+2212, but a value that rounds to zero (-0.0001)
    // shows no sign.
    EXPECT_EQ(countText(1372862.748), "1,372,862.748");
    EXPECT_EQ(countText(-10.5), "\u221210.500");
    EXPECT_EQ(countText(999.9996), "1,000.000");
    EXPECT_EQ(countText(-0.0001), "0.000");
    // signedDaysText always shows a sign, + for positive values.
    EXPECT_EQ(signedDaysText(12.25), "+12.250");
    EXPECT_EQ(signedDaysText(-1234.5), "\u22121,234.500");
    // handAngle rounds to tenths of a degree and wraps, so 359.96 rounds to 360.0 and lands on
    // 0.0. Likewise -0.04 lands on 0.0.
    EXPECT_DOUBLE_EQ(handAngle(359.96), 0.0);
    EXPECT_DOUBLE_EQ(handAngle(-0.04), 0.0);
    EXPECT_DOUBLE_EQ(handAngle(12.34), 12.3);
    const double hands[] = {359.96, 12.34, 0.06};
    // timeCode uses a plain ASCII sign and no thousands commas, unlike countText. The three hand
    // angles follow the bar in tenths.
    EXPECT_EQ(timeCode(-1234.5, hands), "T-1234.500 | 0.0 12.3 0.1");
    EXPECT_EQ(timeCode(1372862.748, hands), "T+1372862.748 | 0.0 12.3 0.1");
}
