// Precession, obliquity and sidereal time, checked against ERFA (the IAU's SOFA in C) as an
// independent oracle, and the fast equation-of-origins path against the literal integral.
#include "skylib/calendar.h"
#include "skylib/deltat.h"
#include "skylib/detail_precession.h"
#include "skylib/precession.h"

#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kArcsec = 1.0 / 3600.0;             // degrees
constexpr double kSecondOfTime = 15.0 / 3600.0;       // degrees of sidereal time
constexpr double kRadPerDeg = 3.14159265358979323846 / 180;

TEST(Precession, IdentityAtJ2000) {
    const sky::Mat3& m = sky::precessionMatrix(0);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], i % 4 == 0 ? 1.0 : 0.0, 1e-11) << i;
}

// Across the supported range (13,001 BC to AD 12,800) and beyond, the matrix is a rotation.
TEST(Precession, MatrixIsRotation) {
    for (double T : {-2000.0, -150.0, -57.0, -14.0, 3.3, 50.0, 108.0, 2000.0}) {
        const sky::Mat3 m = sky::precessionMatrix(T);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const double dot = m[3 * r] * m[3 * c] + m[3 * r + 1] * m[3 * c + 1] +
                                   m[3 * r + 2] * m[3 * c + 2];
                EXPECT_NEAR(dot, r == c ? 1.0 : 0.0, 1e-14) << "T " << T << " rows " << r << c;
            }
        const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                           m[2] * (m[3] * m[7] - m[4] * m[6]);
        EXPECT_NEAR(det, 1.0, 1e-14) << "right-handed at T " << T;
    }
}

// One entry: asking again for the same T (matrix or obliquity) is a cache hit; another T
// replaces the entry, so going back is computed afresh, to the same bits.
TEST(Precession, OneEntryCache) {
    sky::precessionMatrix(7.0);
    const std::uint64_t hits = sky::detail::precessionCacheHits();
    const sky::Mat3 first = sky::precessionMatrix(-12.5);
    EXPECT_EQ(sky::detail::precessionCacheHits(), hits) << "a new T is computed";
    EXPECT_EQ(sky::precessionMatrix(-12.5), first);
    sky::obliquityDeg(-12.5);
    EXPECT_EQ(sky::detail::precessionCacheHits(), hits + 2) << "the same T twice more";
    EXPECT_NE(sky::precessionMatrix(7.0), first);
    EXPECT_EQ(sky::precessionMatrix(-12.5), first) << "recomputing gives the same bits";
    EXPECT_EQ(sky::detail::precessionCacheHits(), hits + 2) << "one entry only: 7.0 replaced -12.5";
}

TEST(Obliquity, KnownValues) {
    struct {
        const char* source;
        double T, deg, tolerance;
    } const cases[] = {
        {"Vondrak 2011: eps0 = 84381.406\" at J2000", 0, 84381.406 / 3600, 1e-3 * kArcsec},
        {"Vondrak 2011 fig. 10, 3000 BC", -50, 24.0195, 1e-4},
        {"Vondrak 2011 fig. 10, AD 7000", 50, 22.8553, 1e-4},
    };
    for (const auto& c : cases) EXPECT_NEAR(sky::obliquityDeg(c.T), c.deg, c.tolerance) << c.source;
}

TEST(SiderealTime, KnownValues) {
    struct {
        const char* source;
        double jdUT, deg, tolerance;
    } const cases[] = {
        {"GMST at J2000.0 UT", 2451545.0, 280.46061837, 0.01 * kSecondOfTime},
        {"Meeus 12.a, 1987 Apr 10 0h UT: 13h10m46.3668s", sky::jdFromCal(1987, 4, 10), 197.693195,
         0.01 * kSecondOfTime},
    };
    for (const auto& c : cases) EXPECT_NEAR(sky::gmstDeg(c.jdUT), c.deg, c.tolerance) << c.source;
}

// The locator integral: zero at J2000, and at each grid node (every 0.25 century out to
// T = +-14) the sum of one chord per interval from J2000, with nothing added for the rest:
// the chords are recomputed here from the pole alone.
TEST(LocatorIntegral, GridNodesAndOrigin) {
    EXPECT_EQ(sky::detail::locatorIntegral(0), 0.0);
    const auto chord = [](double Ta, double Tb) {
        const sky::Vec3 a = sky::detail::equatorPole(Ta), b = sky::detail::equatorPole(Tb);
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2, mz = (a.z + b.z) / 2;
        return (mx * (b.y - a.y) - my * (b.x - a.x)) / (1 + mz);
    };
    const double kNodeTolerance = 1e-15;  // radians: rounding only
    for (double side : {1.0, -1.0}) {
        double sum = 0;
        for (int k = 1; k <= 56; ++k) {
            const double T = side * k * 0.25;
            sum += chord(side * (k - 1) * 0.25, T);
            EXPECT_NEAR(sky::detail::locatorIntegral(T), sum, kNodeTolerance) << "node T " << T;
        }
    }
}

TEST(LocatorIntegral, FastPathMatchesLiteralIntegral) {
    const double kTolerance = 1e-9 * kRadPerDeg;  // 1e-9 degrees of sidereal time
    double worst = 0;
    auto check = [&](double T) {
        const double fast = sky::detail::locatorIntegral(T);
        const double ref = sky::detail::locatorIntegralReference(T);
        EXPECT_NEAR(fast, ref, kTolerance) << "T " << T;
        worst = std::max(worst, std::fabs(fast - ref));
    };
    // Just past the grid edges, out to the model's 2000 centuries, at T = -57 (about 3700 BC: the remainder of 1 century goes in
    // 20 steps), at the range ends, and a sweep with odd spacing so that the remainders fall
    // everywhere between nodes.
    for (double T : {14.125, -14.125, 14.1250001, -14.1249999, 14.2, -14.3, -57.0, -57.1, -150.0,
                     -150.01, 108.0, 108.49, -200.0, 250.0, -1999.9, 2000.0})
        check(T);
    for (double T = -150; T < -14; T += 0.7931) check(T);
    for (double T = 14.1; T < 108.5; T += 0.6173) check(T);
    // Revisit after the tables have grown.
    check(-20.0);
    check(20.0);
    std::printf("largest |fast - literal|: %.3g degrees\n", worst / kRadPerDeg);
}

TEST(Precession, NonFiniteAndFarInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(sky::gmstDeg(nan)));
    EXPECT_TRUE(std::isnan(sky::obliquityDeg(nan)));
    EXPECT_TRUE(std::isnan(sky::precessionMatrix(nan)[0]));
    EXPECT_TRUE(std::isnan(sky::gmstDeg(1e15))) << "beyond the model's 200,000 years";
    EXPECT_TRUE(std::isnan(sky::gmstDeg(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(sky::detail::locatorIntegralReference(-1e9)));
    const double g = sky::gmstDeg(sky::jdFromCal(-13000, 1, 1));
    EXPECT_GE(g, 0.0);
    EXPECT_LT(g, 360.0);
}

// ERFA's eraLtp implements the same Vondrak et al. (2011) model.
TEST(PrecessionVsErfa, LongTermMatrix) {
    for (double T : {-150.0, -100.0, -57.0, -34.46, -14.0, -1.0, 0.01, 1.0, 14.0, 50.0, 108.0}) {
        double rp[3][3];
        eraLtp(2000.0 + 100 * T, rp);
        const sky::Mat3& m = sky::precessionMatrix(T);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], rp[i / 3][i % 3], 1e-12) << "T " << T << " [" << i << "]";
    }
}

// The obliquity is the angle between ERFA's two long-term poles; near J2000 it agrees with
// the IAU 2006 obliquity (eraObl06) to a fraction of an arcsecond.
TEST(PrecessionVsErfa, Obliquity) {
    for (double T : {-150.0, -57.0, -20.0, -1.0, 0.0, 5.0, 20.0, 108.0}) {
        double peq[3], pec[3];
        eraLtpequ(2000.0 + 100 * T, peq);
        eraLtpecl(2000.0 + 100 * T, pec);
        const double eps = std::acos(eraPdp(peq, pec)) / kRadPerDeg;
        EXPECT_NEAR(sky::obliquityDeg(T), eps, 1e-6 * kArcsec) << "T " << T;
        if (std::fabs(T) <= 10) {
            const double iau = eraObl06(2451545.0, 36525 * T) / kRadPerDeg;
            EXPECT_NEAR(sky::obliquityDeg(T), iau, 0.5 * kArcsec) << "IAU 2006, T " << T;
        }
    }
}

// IAU 2006 sidereal time (eraGmst06) from 1000 BC to AD 3000: the long-term equation of the
// origins stays within a fraction of a second of time of it.
TEST(SiderealTimeVsErfa, Gmst06) {
    double worst = 0;
    for (double year = -1000; year <= 3000; year += 37.3) {
        const double jdUT = 2451545.0 + (year - 2000) * 365.25;
        const double jdTT = sky::ttOf(jdUT);
        const double erfa = eraGmst06(jdUT, 0, jdTT, 0) / kRadPerDeg;
        const double diff = sky::wrap180(sky::gmstDeg(jdUT) - erfa);
        EXPECT_NEAR(diff, 0, 0.3 * kSecondOfTime) << "year " << year;
        worst = std::max(worst, std::fabs(diff));
    }
    std::printf("largest |GMST - eraGmst06| 1000 BC..AD 3000: %.4f s of time\n", worst / kSecondOfTime);

    // Farther out the IAU 2006 polynomial itself drifts; the published gaps at two epochs.
    struct {
        const char* source;
        int year;
        double seconds, tolerance;  // seconds of time
    } const epochs[] = {{"1 BC: 0.03 s", 0, 0.03, 0.01}, {"3760 BC: 1.3 s", -3759, 1.3, 0.1}};
    for (const auto& e : epochs) {
        const double jdUT = sky::jdFromCal(e.year, 1, 1);
        const double erfa = eraGmst06(jdUT, 0, sky::ttOf(jdUT), 0) / kRadPerDeg;
        EXPECT_NEAR(std::fabs(sky::wrap180(sky::gmstDeg(jdUT) - erfa)) / kSecondOfTime, e.seconds,
                    e.tolerance)
            << e.source;
    }
}

} // namespace
