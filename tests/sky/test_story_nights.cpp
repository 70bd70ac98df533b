// The story's nights and aim: each sign on the meridian at the chosen hour, a year of whole
// nights; the aim's rule of three stars; flights in whole days; the short way round.
#include "sky/story_nights.h"

#include "data/catalogue.h"
#include "skylib/calendar.h"
#include "skylib/precession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace caelora;

namespace {
// A function-local static: the catalogue is loaded once and shared by these tests.
const Catalogue& cat() {
    static const Catalogue c = loadEmbeddedCatalogue();
    return c;
}
// One list per chapter, holding the star indices of the figure named by that chapter's sign, in
// chapter order.
std::vector<std::vector<int>> signStars() {
    std::vector<std::vector<int>> out;
    for (const StoryChapter& ch : cat().story.chapters) out.push_back(cat().figure(ch.sign)->idx);
    return out;
}
// std::remainder against 360 returns the residue nearest zero, so a difference of 359.8 reads as
// -0.2.
double wrap180(double x) { return std::remainder(x, 360.0); }
} // namespace

TEST(StoryNights, EachSignCulminatesAtTheHourOnWholeNightsThroughTheYear) {
    struct Case {
        const char* what;
        int year;
        double hour, tz, lat, lon;
    };
    const Case cases[] = {
        {"Jerusalem, 22:00", 2025, 22, 2, 31.78, 35.22},
        {"Orlando, midnight", 2026, 0, -5, 28.54, -81.38},
        {"Sydney, 04:00", 1900, 4, 10, -33.87, 151.21},
    };
    const auto stars = signStars();
    ASSERT_EQ(stars.size(), 12u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The chosen hour on 1 January as a UT Julian day: taking tz/24 off turns local time into
        // UT, so Jerusalem's 22:00 at +2 becomes 20:00 UT.
        const double start = sky::jdFromCal(c.year, 1, 1, c.hour) - c.tz / 24;
        const auto jds = story::computeStoryDates(cat().starSet, stars, c.year, c.hour, c.tz, c.lon);
        double prev = start - 1;
        for (std::size_t k = 0; k < jds.size(); ++k) {
            EXPECT_GT(jds[k], prev) << "chapter " << k + 1;
            const double days = jds[k] - start;
            // A whole number of days from that start keeps every night at the same clock hour.
            EXPECT_NEAR(days, std::round(days), 1e-9) << "chapter " << k + 1 << " is not a whole number of days on";
            const sky::Vec3 v = story::figCentroidEq(cat().starSet, stars[k], jds[k]);
            const double ra = std::atan2(v.y, v.x) * 180 / M_PI;
            // Local sidereal time is GMST plus east longitude. A figure culminates when its right
            // ascension equals it, so the centroid must be within 0.5° of the meridian.
            const double lst = sky::gmstDeg(jds[k]) + c.lon;
            EXPECT_LE(std::abs(wrap180(ra - lst)), 0.5) << "chapter " << k + 1;
            prev = jds[k];
        }
        // The twelve dates are strictly increasing and span less than 366 days.
        EXPECT_LT(jds[11] - jds[0], 366) << "one year of nights";
    }
}

TEST(StoryNights, AimNeedsThreeStarsUpAndWidensForAFlatViewBox) {
    // Four stars around the south at altitude 30°, spread over ±10° of azimuth.
    std::vector<double> hor;
    const auto add = [&](double alt, double az) {
        const double a = alt * M_PI / 180, z = az * M_PI / 180;
        hor.insert(hor.end(), {std::cos(a) * std::sin(z), std::cos(a) * std::cos(z), std::sin(a)});
    };
    add(30, 170);
    add(30, 190);
    add(40, 180);
    // sin 1° ≈ 0.017, below the 0.03 threshold.
    add(1, 180);  // below z = 0.03: not counted
    const std::vector<std::vector<int>> fig{{0, 1, 2, 3}};
    const story::AimBox square{800, 600, 800, 600};
    const auto aim = story::chapterAim(hor, fig, square);
    ASSERT_TRUE(aim);
    EXPECT_NEAR(aim->az, 180, 1e-6);
    EXPECT_GT(aim->alt, 30);
    // Fifty-five is the narrowest field chapterAim gives.
    EXPECT_EQ(aim->fov, 55);  // a small figure: the narrowest field
    const auto flat = story::chapterAim(hor, fig, story::AimBox{800, 300, 800, 600});
    ASSERT_TRUE(flat);
    // Halving the box's height doubles need, with the figure unchanged.
    EXPECT_NEAR(flat->need, 2 * aim->need, 1e-9);

    const std::vector<std::vector<int>> two{{0, 1, 3}};
    // Stars 0 and 1 are up but star 3 is not, leaving two counted stars.
    EXPECT_FALSE(story::chapterAim(hor, two, square)) << "two stars up give no aim";
    EXPECT_DOUBLE_EQ(story::visibleFraction(hor, fig[0]), 1.0);
    add(-5, 0);
    // Star 3 at altitude 1 counts as visible here and star 4 at -5 does not, giving 1 of 2.
    // visibleFraction thus counts a star that chapterAim left out.
    EXPECT_DOUBLE_EQ(story::visibleFraction(hor, std::vector<int>{3, 4}), 0.5);
}

TEST(StoryNights, FlightsMoveInWholeDaysAndLand) {
    const double from = 2460000.25, to = 2460031.25;
    const double sec = story::flightSeconds(from, to);
    // A 31-day flight takes 31/30 × 3.2 ≈ 3.31 s; one day takes 2.4 s and 400 days 6.0 s.
    EXPECT_NEAR(sec, 31 / 30.0 * 3.2, 1e-12);
    EXPECT_EQ(story::flightSeconds(from, from + 1), 2.4);
    EXPECT_EQ(story::flightSeconds(from, from + 400), 6.0);
    // Sampling runs 0.5 s past the end: every Julian day stays a whole number of days from the
    // target, and the end lands exactly on it.
    for (double t = 0; t <= sec + 0.5; t += 0.25) {
        const double jd = story::flightJd(from, to, t, sec);
        EXPECT_NEAR(jd - to, std::round(jd - to), 1e-9) << "t = " << t;
    }
    EXPECT_EQ(story::flightJd(from, to, 0, sec), from);
    EXPECT_EQ(story::flightJd(from, to, sec, sec), to);
}

TEST(StoryNights, TurnsTakeTheShortWayRound) {
    story::Look cur{350, 10, 100};
    // From 350 to 10 the short way is +20°, so half of it lands on 0 (360), not 180. approach
    // returns true once the target is reached.
    EXPECT_FALSE(story::approach(cur, {10, 10, 100}, 0.5));
    EXPECT_NEAR(cur.az, 0, 1e-9);
    EXPECT_TRUE(story::approach(cur, {10, 10, 100}, 1));
    EXPECT_NEAR(cur.az, 10, 1e-9);
}
