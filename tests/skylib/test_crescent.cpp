// Crescent visibility (Yallop 1998 q test): the young Moon of January 2024 at Jerusalem, the
// shape of the lag, and the invariants of the first-crescent search over a year of months at
// places from the tropics to the Arctic.
#include "calendar_cases.h"
#include "skylib/calendar.h"
#include "skylib/crescent.h"
#include "skylib/events.h"
#include "skylib/types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kMinute = 1.0 / 1440;  // days
using testcal::kJerusalemLat;
using testcal::kJerusalemLon;
using testcal::civilDayOf;

// Conjunction 2024-01-11 11:57 UT. That evening the Moon sets before the Sun; the next
// evening it stays up 65 minutes after sunset and is easily seen (Yallop class A).
TEST(Crescent, January2024AtJerusalem) {
    const sky::CrescentTest first = sky::crescentQ(civilDayOf(2024, 1, 11), kJerusalemLat, kJerusalemLon);
    EXPECT_EQ(first.q, -9);
    EXPECT_EQ(first.lag, 0);

    const int jan12 = civilDayOf(2024, 1, 12);
    const sky::CrescentTest second = sky::crescentQ(jan12, kJerusalemLat, kJerusalemLon);
    EXPECT_NEAR(second.lag, 65 * kMinute, 1e-9);
    EXPECT_NEAR(second.q, 0.38, 0.05);
    EXPECT_EQ(second.ss, sky::sunsetOnDay(jan12, kJerusalemLat, kJerusalemLon));

    const double conj = sky::newMoonAfter(sky::jdFromCal(2024, 1, 1));
    const sky::CrescentEvening eve = sky::firstCrescent(conj, kJerusalemLat, kJerusalemLon);
    EXPECT_EQ(eve.day, jan12);
    EXPECT_EQ(eve.ss, second.ss);
    EXPECT_EQ(eve.q, second.q);
}

struct Place {
    const char* name;
    double lat, lon;
};
const Place kPlaces[] = {
    {"Jerusalem", kJerusalemLat, kJerusalemLon},
    {"Quito", -0.22, -78.51},
    {"Cape Town", -33.92, 18.42},
    {"Tromso (midnight Sun, polar night)", 69.65, 18.96},
    {"Longyearbyen", 78.22, 15.65},
};

// For every conjunction of a year: the chosen evening is one of the four after the civil day
// of the conjunction, its sunset is not before the conjunction, and the crescent is visible
// unless the fourth evening was reached. The lag is an odd multiple of 5 minutes, 0.2 days
// when the Moon stays up 300 minutes, or 0 when it has set before the Sun.
TEST(Crescent, FirstCrescentInvariantsOverAYear) {
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        double conj = sky::newMoonAfter(sky::jdFromCal(2024, 1, 1));
        for (int k = 0; k < 13; ++k, conj = sky::newMoonAfter(conj + 20)) {
            SCOPED_TRACE(k);
            const int n0 = sky::civilDay(conj, p.lon);
            const sky::CrescentEvening e = sky::firstCrescent(conj, p.lat, p.lon);
            EXPECT_GE(e.day, n0);
            EXPECT_LE(e.day, n0 + 3);
            EXPECT_GE(e.ss, conj);
            EXPECT_TRUE(e.q >= -0.014 || e.day == n0 + 3) << "q " << e.q;
            for (int n = n0; n <= n0 + 3; ++n) {
                const sky::CrescentTest c = sky::crescentQ(n, p.lat, p.lon);
                const double lagMin = c.lag / kMinute;
                if (c.q == -9) {
                    EXPECT_EQ(c.lag, 0);
                } else if (std::abs(lagMin - 288) > 1e-6) {
                    EXPECT_NEAR(std::fmod(lagMin, 10), 5, 1e-6) << "lag " << lagMin;
                }
            }
        }
    }
}

// The plain moonset scan: every 10 minutes for 300 minutes after sunset.
double plainLag(double ss, double lat, double lon) {
    if (sky::moonAltAt(ss, lat, lon) < -0.7) return 0;
    double prev = ss;
    for (int m = 10; m <= 300; m += 10) {
        const double t = ss + m / 1440.0;
        if (sky::moonAltAt(t, lat, lon) < -0.7) return (t + prev) / 2 - ss;
        prev = t;
    }
    return (ss + 0.2) - ss;  // moonset - sunset, as the lag is formed
}

// The moonset search passes over steps the Moon cannot have set by; the lag must come out
// exactly as the plain scan gives it, for young and old Moons alike.
TEST(Crescent, LagEqualsThePlainTenMinuteScan) {
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        const int n0 = civilDayOf(2024, 1, 11);
        for (int n = n0; n < n0 + 30; n += 2) {
            const sky::CrescentTest c = sky::crescentQ(n, p.lat, p.lon);
            ASSERT_EQ(c.lag, plainLag(c.ss, p.lat, p.lon)) << "day " << n - n0;
        }
    }
}

TEST(Crescent, NotANumberIn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(sky::firstCrescent(nan, kJerusalemLat, kJerusalemLon), sky::SkyError);
    EXPECT_THROW(sky::firstCrescent(2460321.0, kJerusalemLat, nan), sky::SkyError);
    EXPECT_TRUE(std::isnan(sky::crescentQ(2460322, nan, kJerusalemLon).q));
    EXPECT_TRUE(std::isnan(sky::firstCrescent(2460321.0, nan, kJerusalemLon).q));
}

} // namespace
