// The Moon of the truncated Meeus ch. 47 series: worked examples, bounds over the whole
// range, and ERFA's Moon (Simon et al. 1994, eraMoon98) as an independent oracle.
#include "skylib/calendar.h"
#include "skylib/detail_moon.h"
#include "skylib/moon.h"
#include "skylib/planets.h"
#include "skylib/precession.h"
#include "skylib/stars.h"

#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kArcsec = 1.0 / 3600.0;  // degrees

TEST(Moon, WorkedExamples) {
    struct {
        const char* source;
        double jdTT;
        double lon, lat, distKm;
        double angTol, distTolKm;
    } const cases[] = {
        // The 40/30-term series itself, as this library defines it.
        {"J2000.0, truncated series", 2451545.0, 223.3195, 5.1730, 402438.9, 1e-4, 0.1},
        {"Meeus 47.a 1992 Apr 12 0h TD, truncated series", 2448724.5, 133.1618, -3.2286, 368417,
         1e-4, 1},
        // Meeus' full-series result (mean longitude: 133.167265 less nutation 0.004610): the
        // truncation stays within a few thousandths of a degree and some 10 km.
        {"Meeus 47.a full series", 2448724.5, 133.162655, -3.229126, 368409.7, 0.002, 10},
    };
    for (const auto& c : cases) {
        const sky::MoonEcl m = sky::moonEcliptic((c.jdTT - 2451545.0) / 36525);
        EXPECT_NEAR(m.lon, c.lon, c.angTol) << c.source;
        EXPECT_NEAR(m.lat, c.lat, c.angTol) << c.source;
        EXPECT_NEAR(m.dist, c.distKm, c.distTolKm) << c.source;
    }
}

// From 13,001 BC to AD 12,800 (and past it) the series stays in its physical bounds.
TEST(Moon, BoundedOverTheWholeRange) {
    for (double T = -160; T <= 120; T += 0.0017) {
        const sky::MoonEcl m = sky::moonEcliptic(T);
        ASSERT_GE(m.lon, 0.0) << T;
        ASSERT_LT(m.lon, 360.0) << T;
        ASSERT_LE(std::fabs(m.lat), 5.32) << T;
        ASSERT_GT(m.dist, 356000.0) << T;
        ASSERT_LT(m.dist, 407000.0) << T;
    }
    EXPECT_TRUE(std::isnan(sky::moonEcliptic(std::numeric_limits<double>::quiet_NaN()).lon));
}

// The sum built by angle addition equals the term-by-term sum of sines.
TEST(Moon, FastSumMatchesTermByTerm) {
    for (double T = -160; T <= 120; T += 0.0137) {
        const sky::MoonEcl fast = sky::moonEcliptic(T);
        const sky::MoonEcl ref = sky::detail::moonEclipticReference(T);
        ASSERT_NEAR(sky::wrap180(fast.lon - ref.lon), 0, 1e-9) << T;
        ASSERT_NEAR(fast.lat, ref.lat, 1e-9) << T;
        ASSERT_NEAR(fast.dist, ref.dist, 1e-6) << T;
    }
}

// The Moon of bodies(), turned back to J2000 through the transposed precession, against
// eraMoon98 (geometric, GCRS) from 1500 to 2500: truncation keeps it within 36 arcseconds.
TEST(MoonVsErfa, DirectionAndDistance) {
    double worst = 0;
    for (double jd = 2268923.5; jd < 2634166.5; jd += 97.3) {
        const sky::BodySet b = sky::bodies(jd);
        const sky::Mat3& P = sky::precessionMatrix((jd - 2451545.0) / 36525);
        const sky::Vec3& v = b[sky::Body::Moon].v;
        double j2000[3] = {P[0] * v.x + P[3] * v.y + P[6] * v.z,
                                 P[1] * v.x + P[4] * v.y + P[7] * v.z,
                                 P[2] * v.x + P[5] * v.y + P[8] * v.z};
        double pv[2][3];
        eraMoon98(jd, 0, pv);
        const double sep = eraSepp(j2000, pv[0]) * 180 / 3.14159265358979323846;
        EXPECT_LT(sep, 36 * kArcsec) << "JD " << jd;
        EXPECT_NEAR(b[sky::Body::Moon].km, eraPm(pv[0]) * ERFA_DAU / 1000, 30) << "JD " << jd;
        worst = std::max(worst, sep);
    }
    std::printf("largest Moon separation from eraMoon98: %.1f arcsec\n", worst / kArcsec);
}

} // namespace
