// Sky events: lunar phases and the equinox against published instants (USNO phases of the
// Moon 2024; geometric equinox, no aberration or nutation), sunsets at Jerusalem and in the
// polar regions, the sunset cache's key and bound, and the triple conjunction of 7 BC.
#include "calendar_cases.h"
#include "skylib/calendar.h"
#include "skylib/events.h"
#include "skylib/planets.h"
#include "skylib/types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kMinute = 1.0 / 1440;  // days
constexpr double kSecond = 1.0 / 86400;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using testcal::kJerusalemLat;
using testcal::kJerusalemLon;
using testcal::civilDayOf;

double utOf(int Y, int M, int D, int h, int m) { return sky::jdFromCal(Y, M, D, h + m / 60.0); }
struct PhaseCase {
    const char* source;
    double (*search)(double);
    double fromJd;
    double expectedJd;
    double toleranceDays;
};

TEST(Events, MoonPhasesAndEquinoxes) {
    const double jan1 = sky::jdFromCal(2024, 1, 1, 0);
    const PhaseCase cases[] = {
        {"new Moon 2024-01-11 11:57 UT (USNO)", sky::newMoonAfter, jan1, utOf(2024, 1, 11, 11, 57), 5 * kMinute},
        {"full Moon 2024-01-25 17:54 UT (USNO)", sky::fullMoonAfter, jan1, utOf(2024, 1, 25, 17, 54), 5 * kMinute},
        {"new Moon 2024-04-08 18:21 UT, the eclipse", sky::newMoonAfter, utOf(2024, 3, 20, 0, 0),
         utOf(2024, 4, 8, 18, 21), 5 * kMinute},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_NEAR(c.search(c.fromJd), c.expectedJd, c.toleranceDays);
    }
    // Geometric equinox: the apparent one (03:06 UT) is later by the aberration's 20.5".
    EXPECT_NEAR(sky::marchEquinox(2024), utOf(2024, 3, 20, 2, 48), 5 * kMinute);
}

// At a phase instant the search gives the next lunation; just before it, that same instant.
TEST(Events, PhaseSearchNearThePhaseItself) {
    const double nm = sky::newMoonAfter(sky::jdFromCal(2024, 1, 1, 0));
    const double fm = sky::fullMoonAfter(sky::jdFromCal(2024, 1, 1, 0));
    EXPECT_NEAR(sky::newMoonAfter(nm - kMinute), nm, kSecond);
    EXPECT_NEAR(sky::fullMoonAfter(fm - kMinute), fm, kSecond);
    const double nextNm = sky::newMoonAfter(nm + kMinute);
    EXPECT_GT(nextNm - nm, 29.2);
    EXPECT_LT(nextNm - nm, 29.9);
    const double nextFm = sky::fullMoonAfter(fm + kMinute);
    EXPECT_GT(nextFm - fm, 29.2);
    EXPECT_LT(nextFm - fm, 29.9);
    // The elongation at the found new Moon is zero to a small fraction of a degree.
    // Six steps at the mean rate leave a tenth of a second.
    EXPECT_NEAR(sky::elongationDeg(nm), 0, 12.19 * 0.5 * kSecond);
}

// In 3761 BC the Julian calendar runs about 30 days ahead of the seasons: the equinox falls
// in April. Its civil day at Jerusalem (35.21 E) is a Saturday.
TEST(Events, EquinoxOfTheCreationYear) {
    const double eq = sky::marchEquinox(-3760);
    const sky::CivilDate c = sky::calFromJd(eq);
    EXPECT_EQ(c.Y, -3760);
    EXPECT_EQ(c.M, 4);
    EXPECT_EQ(c.D, 20);
    EXPECT_EQ(sky::weekdayOf(sky::civilDay(eq, 35.21)), 5);
    EXPECT_NEAR(sky::wrap180(sky::sunMoonLon(eq).sun), 0, 1e-5);
}

TEST(Events, SunsetAtJerusalem) {
    const int n = civilDayOf(2024, 3, 20);
    const double ss = sky::sunsetOnDay(n, kJerusalemLat, kJerusalemLon);
    EXPECT_NEAR(ss, utOf(2024, 3, 20, 15, 51), 2 * kMinute);
    // The bisection ends within a fraction of a second of the -0.833 degree crossing.
    EXPECT_NEAR(sky::sunAltAt(ss, kJerusalemLat, kJerusalemLon), -0.833, 0.01);
    EXPECT_EQ(sky::sunsetOnDay(n, kJerusalemLat, kJerusalemLon), ss);
}

TEST(Events, PolarSunsets) {
    // Polar day: the Sun never sets, so the evening is put at local mean noon + 6 h.
    const int june = civilDayOf(2024, 6, 21);
    EXPECT_DOUBLE_EQ(sky::sunsetOnDay(june, 80, 15), june - 15.0 / 360 + 0.25);
    // Polar night: already below the horizon after noon; the bisection closes on noon.
    const int dec = civilDayOf(2024, 12, 21);
    EXPECT_NEAR(sky::sunsetOnDay(dec, 80, 15), dec - 15.0 / 360, kSecond);
    EXPECT_NEAR(sky::sunsetOnDay(dec, -80, 15), dec - 15.0 / 360 + 0.25, 1e-12);
}

// The searches compute the Sun or the Moon alone; they must be exactly the bodies that the
// sky view draws for the same instant.
TEST(Events, SunAndMoonAloneAreTheBodiesOfTheSky) {
    for (double jdTT : {2451545.0, 2460390.3, sky::jdFromCal(-3760, 4, 20), sky::jdFromCal(12000, 7, 1)}) {
        SCOPED_TRACE(jdTT);
        const sky::BodySet all = sky::bodies(jdTT);
        const sky::BodyPosition moon = sky::moonOfDate(jdTT);
        EXPECT_EQ(moon.v.x, all[sky::Body::Moon].v.x);
        EXPECT_EQ(moon.v.y, all[sky::Body::Moon].v.y);
        EXPECT_EQ(moon.v.z, all[sky::Body::Moon].v.z);
        EXPECT_EQ(moon.km, all[sky::Body::Moon].km);
        const sky::BodyPosition sun = sky::sunOfDate(jdTT);
        EXPECT_EQ(sun.v.x, all[sky::Body::Sun].v.x);
        EXPECT_EQ(sun.v.y, all[sky::Body::Sun].v.y);
        EXPECT_EQ(sun.v.z, all[sky::Body::Sun].v.z);
    }
}

// The plain scan: every half hour from local mean noon, then 14 bisections.
double plainSunset(int N, double lat, double lon) {
    const double noon = N - lon / 360;
    double lo = noon;
    std::optional<double> hi;
    for (int k = 1; k <= 28; ++k) {
        const double t = noon + k * (0.5 / 24);
        if (sky::sunAltAt(t, lat, lon) < -0.833) {
            hi = t;
            break;
        }
        lo = t;
    }
    if (!hi) return noon + 0.25;
    double h = *hi;
    for (int i = 0; i < 14; ++i) {
        const double mid = (lo + h) / 2;
        (sky::sunAltAt(mid, lat, lon) < -0.833 ? h : lo) = mid;
    }
    return (lo + h) / 2;
}

// The search passes over half-hour steps the Sun cannot have set by; that must never change
// the answer. Places from pole to pole, days from 13,000 BC to AD 12,800 and every season.
TEST(Events, SunsetEqualsThePlainHalfHourScan) {
    const double lats[] = {-89.5, -75, -66.6, -45, -10, 0, 23.44, 31.78, 52, 66.6, 70, 80, 89.9};
    const int years[] = {-12999, -3760, -1445, 33, 1582, 2024, 12799};
    int k = 0;
    for (int Y : years) {
        for (double lat : lats) {
            const int N = civilDayOf(Y, 1 + (k * 5) % 12, 1 + (k * 7) % 28);
            const double lon = -179.5 + std::fmod(k * 97.3, 359.0);
            ++k;
            ASSERT_EQ(sky::sunsetOnDay(N, lat, lon), plainSunset(N, lat, lon))
                << "N " << N << " lat " << lat << " lon " << lon;
        }
    }
}

// Keys carry the place with two decimals: the second request of a pair is answered from the
// first one's entry. At 66 N in late May a change of 0.002 degrees of latitude moves the
// sunset by almost 4 s, so a shared entry is plainly visible; a change of 0.002 degrees of
// longitude moves local noon by 0.5 s.
TEST(Events, SunsetCacheSharesTwoDecimalPlaces) {
    struct Pair {
        const char* what;
        int N;
        double lat1, lon1, lat2, lon2;
    } const pairs[] = {
        {"Jerusalem, 31.781 and 31.779", civilDayOf(2024, 3, 21), 31.781, 35.23, 31.779, 35.23},
        {"66.001 and 65.999 N", civilDayOf(2024, 5, 30), 66.001, 20, 65.999, 20},
        {"longitude 0.001 and -0.001 are both 0.00, never -0.00", civilDayOf(2024, 3, 22), 51.48, 0.001,
         51.48, -0.001},
        {"latitude 0.004 and -0.004 are both 0.00", civilDayOf(2024, 3, 23), 0.004, 10, -0.004, 10},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.what);
        const double first = sky::sunsetOnDay(p.N, p.lat1, p.lon1);
        EXPECT_EQ(sky::sunsetOnDay(p.N, p.lat2, p.lon2), first);
    }
    // Places that differ in the second decimal are distinct entries.
    const int n = civilDayOf(2024, 5, 31);
    EXPECT_GT(std::abs(sky::sunsetOnDay(n, 66.00, 20) - sky::sunsetOnDay(n, 65.99, 20)), 10 * kSecond);
}

// The cache is emptied whole once it holds more than 5000 entries: after 5002 further misses
// the shared entry of longitude "0.00" has gone, and -0.004 gets its own sunset, later by
// the 0.008/360 of a day by which local noon moves.
TEST(Events, SunsetCacheIsEmptiedWhenFull) {
    const int n = civilDayOf(1900, 1, 1);
    const double east = sky::sunsetOnDay(n, 45.67, 0.004);
    ASSERT_EQ(sky::sunsetOnDay(n, 45.67, -0.004), east);
    for (int i = 1; i <= 5002; ++i) sky::sunsetOnDay(n + i, 45.67, 0.004);
    const double west = sky::sunsetOnDay(n, 45.67, -0.004);
    EXPECT_NEAR(west - east, 0.008 / 360, 0.2 * kSecond);
}

TEST(Events, BadInputEndsQuickly) {
    EXPECT_TRUE(std::isnan(sky::newMoonAfter(kNaN)));
    EXPECT_TRUE(std::isnan(sky::fullMoonAfter(kNaN)));
    EXPECT_TRUE(std::isnan(sky::sunMoonLon(kNaN).moon));
    EXPECT_TRUE(std::isnan(sky::sunsetOnDay(2460390, kNaN, 35.23)));
    EXPECT_TRUE(std::isnan(sky::sunsetOnDay(2460390, 31.78, kNaN)));
    EXPECT_TRUE(std::isnan(sky::sunsetOnDay(2460390, 31.78, std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(sky::conjunctions("Jupiter", "Saturn", kNaN, 2460390).empty());
    EXPECT_TRUE(sky::conjunctions("Jupiter", "Saturn", -std::numeric_limits<double>::infinity(), 0).empty());
    // Where a day is below a double's resolution, stepping by days would never end.
    EXPECT_TRUE(sky::conjunctions("Jupiter", "Saturn", -1e300, -1e300).empty());
    EXPECT_TRUE(sky::conjunctions("Jupiter", "Saturn", 1e17, 1e17 + 1e4).empty());
}

// The triple conjunction of Jupiter and Saturn in Pisces, 7 BC (year -6): geocentric
// conjunctions in longitude on 27 May, 6 October and 1 December (Julian), each about 1 degree
// apart.
TEST(Events, JupiterSaturnTripleConjunctionOf7BC) {
    const auto c = sky::conjunctions("Jupiter", "Saturn", sky::jdFromCal(-6, 1, 1), sky::jdFromCal(-5, 1, 1));
    ASSERT_EQ(c.size(), 3u);
    const double expected[] = {sky::jdFromCal(-6, 5, 27), sky::jdFromCal(-6, 10, 6), sky::jdFromCal(-6, 12, 1)};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Days: the two planets creep apart near their stations, so Saturn's 17' element error
        // alone moves a conjunction by days.
        EXPECT_NEAR(c[i].jd, expected[i], 3.0);
        EXPECT_GT(c[i].sep, 0.5);
        EXPECT_LT(c[i].sep, 1.5);
    }
    EXPECT_LT(c[0].jd, c[1].jd);
    EXPECT_LT(c[1].jd, c[2].jd);
}

// The Moon's longitude runs 12 degrees a day against any planet: more than the 5-degree
// guard against the wrap of the difference, so no conjunction is reported. Unknown names
// give nothing.
TEST(Events, ConjunctionsThatAreNotSearched) {
    const double jd0 = sky::jdFromCal(2024, 1, 1);
    EXPECT_TRUE(sky::conjunctions("Moon", "Jupiter", jd0, jd0 + 60).empty());
    EXPECT_TRUE(sky::conjunctions("Pluto", "Saturn", jd0, jd0 + 60).empty());
    EXPECT_TRUE(sky::conjunctions("Jupiter", "Saturn", jd0 + 10, jd0).empty());
}

} // namespace
