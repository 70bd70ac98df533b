// Sun and planets from Standish's elements: the Sun at J2000, the order and units of a
// BodySet, sunOfDate and bodyOfDate against bodies, and ERFA's planetary theory (Simon et al. 1994,
// eraPlan94) as an independent oracle.
#include "skylib/calendar.h"
#include "skylib/planets.h"
#include "skylib/precession.h"
#include "skylib/stars.h"

#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

double norm(const sky::Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Geometric Sun at J2000.0 TT: Meeus ch. 25 gives the apparent Sun; the geometric values
// differ by aberration (20.5") and nutation.
TEST(Sun, AtJ2000) {
    const sky::BodyPosition sun = sky::bodies(2451545.0)[sky::Body::Sun];
    const sky::RaDec rd = sky::raDecDeg(sun.v);
    EXPECT_NEAR(rd.ra, 281.29, 0.01);
    EXPECT_NEAR(rd.dec, -23.03, 0.01);
    EXPECT_NEAR(sun.dist, 0.98328, 1e-5);
    EXPECT_NEAR(sky::eclLonOfVec(sun.v, sky::obliquityDeg(0)), 280.38, 0.01);
}

// The fixed order Sun, Mercury, Venus, Mars, Jupiter, Saturn, Moon, told apart by distance:
// only the Moon has km, and each body's distance lies in its own range.
TEST(Bodies, OrderUnitsAndUnitVectors) {
    struct {
        sky::Body body;
        double minAu, maxAu;
    } const ranges[] = {
        {sky::Body::Sun, 0.98, 1.02},     {sky::Body::Mercury, 0.5, 1.5},
        {sky::Body::Venus, 0.25, 1.75},   {sky::Body::Mars, 0.37, 2.7},
        {sky::Body::Jupiter, 3.9, 6.5},   {sky::Body::Saturn, 7.6, 11.5},
        {sky::Body::Moon, 0.0023, 0.0028},
    };
    for (double jd = 2451545.0 - 36525 * 50; jd < 2451545.0 + 36525 * 50; jd += 3659.3) {
        const sky::BodySet b = sky::bodies(jd);
        for (const auto& r : ranges) {
            const sky::BodyPosition& p = b[r.body];
            EXPECT_NEAR(norm(p.v), 1.0, 1e-14) << sky::BODY_NAMES[int(r.body)];
            EXPECT_GT(p.dist, r.minAu) << sky::BODY_NAMES[int(r.body)] << " JD " << jd;
            EXPECT_LT(p.dist, r.maxAu) << sky::BODY_NAMES[int(r.body)] << " JD " << jd;
            EXPECT_EQ(p.km > 0, r.body == sky::Body::Moon);
        }
        EXPECT_NEAR(b[sky::Body::Moon].km / 149597870.7, b[sky::Body::Moon].dist, 1e-15);
    }
}

// sunOfDate is the Sun of bodies() bit for bit, whatever the precession cache holds.
TEST(Bodies, SunOfDateEqualsBodiesSun) {
    for (double jd : {2451545.0, 2460000.25, -1931076.5, 6396758.5, 1e7}) {
        const sky::BodyPosition alone = sky::sunOfDate(jd);
        const sky::BodyPosition inSet = sky::bodies(jd)[sky::Body::Sun];
        sky::precessionMatrix(0.123);  // a different T in the cache
        const sky::BodyPosition again = sky::sunOfDate(jd);
        for (const auto* s : {&inSet, &again}) {
            EXPECT_EQ(s->v.x, alone.v.x) << jd;
            EXPECT_EQ(s->v.y, alone.v.y) << jd;
            EXPECT_EQ(s->v.z, alone.v.z) << jd;
            EXPECT_EQ(s->dist, alone.dist) << jd;
        }
    }
}

// bodyOfDate is each body of bodies() bit for bit.
TEST(Bodies, BodyOfDateEqualsBodiesOwn) {
    for (double jd : {2451545.0, 2460000.25, -1931076.5, 6396758.5}) {
        const sky::BodySet set = sky::bodies(jd);
        for (std::size_t b = 0; b < set.b.size(); ++b) {
            const sky::BodyPosition alone = sky::bodyOfDate(static_cast<sky::Body>(b), jd);
            EXPECT_EQ(alone.v.x, set.b[b].v.x) << sky::BODY_NAMES[b] << ' ' << jd;
            EXPECT_EQ(alone.v.y, set.b[b].v.y) << sky::BODY_NAMES[b] << ' ' << jd;
            EXPECT_EQ(alone.v.z, set.b[b].v.z) << sky::BODY_NAMES[b] << ' ' << jd;
            EXPECT_EQ(alone.dist, set.b[b].dist) << sky::BODY_NAMES[b] << ' ' << jd;
            EXPECT_EQ(alone.km, set.b[b].km) << sky::BODY_NAMES[b] << ' ' << jd;
        }
    }
}

// Far outside 3000 BC to AD 3000 the same formulas run unchanged: finite unit vectors, and
// Kepler's equation converges for Mercury's reduced anomaly at any T.
TEST(Bodies, FarFromJ2000AndBadInput) {
    for (double T : {-151.0, -150.0, 108.0, 110.0, -1000.0, 1000.0}) {
        const sky::BodySet b = sky::bodies(2451545.0 + 36525 * T);
        for (const auto& p : b.b) EXPECT_NEAR(norm(p.v), 1.0, 1e-14) << "T " << T;
        // Mercury's distance from the Sun stays between perihelion and aphelion of that T.
        const auto& el = sky::ELEMENTS[0];
        const double a = el.a + el.aDot * T, e = el.e + el.eDot * T;
        const double r = norm(sky::helio("Mercury", T));
        EXPECT_GE(r, a * (1 - e) - 1e-12) << "T " << T;
        EXPECT_LE(r, a * (1 + e) + 1e-12) << "T " << T;
    }
    // Past some 300,000 years Saturn's linear eccentricity leaves [0, 1): NaN, no hang.
    EXPECT_TRUE(std::isnan(sky::bodies(2451545.0 + 36525 * 5000.0)[sky::Body::Saturn].dist));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(sky::bodies(nan)[sky::Body::Saturn].v.x));
    EXPECT_TRUE(std::isnan(sky::sunOfDate(nan).dist));
    EXPECT_THROW(sky::helio("Pluto", 0), sky::SkyError);
    EXPECT_THROW(sky::helio("Sun", 0), sky::SkyError);
}

// Heliocentric positions against eraPlan94 (J2000 equatorial; its np 3 is the Earth-Moon
// barycentre, as Standish's Earth row). Standish's stated errors for 3000 BC - AD 3000 run
// from 20" (Mercury) to about 20' (Saturn); eraPlan94 itself holds to arcseconds from AD 1000 to
// 3000, so the check runs there with Standish's bounds plus margin.
TEST(PlanetsVsErfa, HeliocentricDirections) {
    struct {
        const char* name;
        int np;
        double toleranceDeg;
    } const planets[] = {
        {"Mercury", 1, 0.02}, {"Venus", 2, 0.03}, {"Earth", 3, 0.02},
        {"Mars", 4, 0.05},    {"Jupiter", 5, 0.25}, {"Saturn", 6, 0.45},
    };
    const double eps = sky::EPS_J2000 * kPi / 180;
    for (const auto& p : planets) {
        double worst = 0;
        for (double jd = 2086302.5; jd < 2816787.5; jd += 1009.7) {
            const double T = (jd - 2451545.0) / 36525;
            const sky::Vec3 h = sky::helio(p.name, T);
            double ours[3] = {h.x, h.y * std::cos(eps) - h.z * std::sin(eps),
                              h.y * std::sin(eps) + h.z * std::cos(eps)};
            double pv[2][3];
            ASSERT_EQ(eraPlan94(jd, 0, p.np, pv), 0);
            const double sep = eraSepp(ours, pv[0]) * 180 / kPi;
            worst = std::max(worst, sep);
            EXPECT_LT(sep, p.toleranceDeg) << p.name << " JD " << jd;
            EXPECT_NEAR(eraPm(ours), eraPm(pv[0]), 0.005 * eraPm(pv[0])) << p.name << " JD " << jd;
        }
        std::printf("%-8s largest separation from eraPlan94, AD 1000-3000: %.1f arcsec\n", p.name,
                    worst * 3600);
    }
}

// The Sun of bodies(), a direction of date, turned back to J2000 through the transposed
// precession, against the Earth-Moon barycentre of eraPlan94 seen from the Sun: checks the
// chain of ecliptic-to-equator turn and precession away from J2000.
TEST(PlanetsVsErfa, SunOfDateThroughPrecession) {
    for (double jd = 2086302.5; jd < 2816787.5; jd += 7001.3) {
        const sky::Vec3 v = sky::bodies(jd)[sky::Body::Sun].v;
        const sky::Mat3& P = sky::precessionMatrix((jd - 2451545.0) / 36525);
        double j2000[3] = {P[0] * v.x + P[3] * v.y + P[6] * v.z, P[1] * v.x + P[4] * v.y + P[7] * v.z,
                           P[2] * v.x + P[5] * v.y + P[8] * v.z};
        double pv[2][3];
        ASSERT_EQ(eraPlan94(jd, 0, 3, pv), 0);
        double sun[3] = {-pv[0][0], -pv[0][1], -pv[0][2]};
        EXPECT_LT(eraSepp(j2000, sun) * 180 / kPi, 0.02) << "JD " << jd;
    }
}

} // namespace
