#include "sky/frame.h"

#include "skylib/deltat.h"
#include "skylib/stars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace caelora;

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kArcmin = 1.0 / 60;  // degrees

// jdUT whose TT is jdTT under the program's own Delta T.
double utOfTT(double jdTT) {
    double ut = jdTT;
    for (int i = 0; i < 3; ++i) ut = jdTT - (sky::ttOf(ut) - ut);
    return ut;
}

// Greenwich mean sidereal time, IAU 1982 (Meeus eq. 12.4): an oracle independent of the
// engine's Earth-rotation-angle form; the two agree to well under an arcsecond today.
double gmst1982(double jdUT) {
    const double T = (jdUT - 2451545.0) / 36525;
    const double g = 280.46061837 + 360.98564736629 * (jdUT - 2451545.0) + 0.000387933 * T * T -
                     T * T * T / 38710000;
    return std::fmod(std::fmod(g, 360) + 360, 360);
}

double altOf(double raDeg, double decDeg, double lstDeg, double latDeg) {
    const double H = (lstDeg - raDeg) * kDeg;
    return std::asin(std::sin(latDeg * kDeg) * std::sin(decDeg * kDeg) +
                     std::cos(latDeg * kDeg) * std::cos(decDeg * kDeg) * std::cos(H)) / kDeg;
}

// A Sun/Moon pair placed in the horizon frame for eclipseOf: the Sun at (sunAlt, 180),
// the Moon `sepDeg` above it (topocentric), both directions of date equal to h so the
// lunar test sees them together.
BodyMap pair(double sunAlt, double sepDeg, double moonKm, double sunAu = 1.0) {
    BodyMap b;
    BodyRec& s = b[sky::Body::Sun];
    BodyRec& m = b[sky::Body::Moon];
    auto h = [](double alt, double az) {
        return sky::Vec3{std::cos(alt * kDeg) * std::sin(az * kDeg),
                         std::cos(alt * kDeg) * std::cos(az * kDeg), std::sin(alt * kDeg)};
    };
    s.alt = sunAlt;
    s.az = 180;
    s.h = s.v = h(sunAlt, 180);
    s.dist = sunAu;
    m.alt = sunAlt + sepDeg;
    m.az = 180;
    m.h = m.v = h(sunAlt + sepDeg, 180);
    m.km = moonKm;
    m.dist = moonKm / KM_PER_AU;
    return b;
}

} // namespace

TEST(MoonParallax, ZeroAtTheZenithFullAtTheHorizon) {
    const double km = 384400;
    const double par = std::asin(EARTH_EQUATORIAL_RADIUS_KM / km) / kDeg;
    struct Case {
        double alt, expected;
    };
    for (const Case c : {Case{90, 90}, Case{0, -par}, Case{45, 45 - par * std::cos(45 * kDeg)}}) {
        BodyRec m;
        m.alt = c.alt;
        m.az = 123;
        m.km = km;
        moonTopocentric(m);
        EXPECT_NEAR(m.alt, c.expected, 1e-9) << c.alt;
        EXPECT_DOUBLE_EQ(m.az, 123);
        EXPECT_NEAR(std::asin(m.h.z) / kDeg, m.alt, 1e-9);
        EXPECT_NEAR(std::hypot(m.h.x, m.h.y, m.h.z), 1, 1e-12);
    }
    EXPECT_NEAR(par, 0.95, 0.01);
}

TEST(EclipseOf, SolarCases) {
    // Moon 384,400 km: r = 15.54'; Sun at 1 AU: r = 15.99'. Moon at 357,000 km: 16.73'.
    struct Case {
        const char* name;
        double sunAlt, sep, moonKm;
        bool present;
        double obsc;  // < 0: not checked
        bool total, annular;
    };
    const Case cases[] = {
        {"central, Moon larger: total", 30, 0, 357000, true, 1, true, false},
        {"central, Moon smaller: annular", 30, 0, 384400, true, std::pow(15.54 / 15.99, 2), false, true},
        {"grazing, no overlap", 30, 33 * kArcmin, 384400, false, -1, false, false},
        {"Sun 3° down, discs overlapping", -3, 0, 357000, false, -1, false, false},
        {"Sun 1.5° down still counts", -1.5, 0, 357000, true, 1, true, false},
    };
    for (const Case& c : cases) {
        const Eclipse e = eclipseOf(pair(c.sunAlt, c.sep, c.moonKm));
        ASSERT_EQ(e.solar.has_value(), c.present) << c.name;
        if (!c.present) continue;
        if (c.obsc >= 0) {
            EXPECT_NEAR(e.solar->obsc, c.obsc, 0.002) << c.name;
        }
        EXPECT_EQ(e.solar->total, c.total) << c.name;
        EXPECT_EQ(e.solar->annular, c.annular) << c.name;
    }
}

TEST(EclipseOf, PartialLensAreaAndTheSkyItDarkens) {
    // Equal discs half a radius apart: lens area / disc = (2 acos(1/4) - (1/4) sqrt(15)/... )
    // computed directly from the circle-circle formula.
    const double r = std::asin(SUN_RADIUS_KM / KM_PER_AU);
    const double km = MOON_RADIUS_KM / std::sin(r);  // Moon exactly the Sun's size
    const double s = r / 2;
    const double expected = (2 * std::acos(s / (2 * r)) - (s / (2 * r)) * std::sqrt(4 - s * s / (r * r))) / std::numbers::pi;
    const Eclipse e = eclipseOf(pair(20, s / kDeg, km));
    ASSERT_TRUE(e.solar);
    EXPECT_NEAR(e.solar->obsc, expected, 1e-6);
    EXPECT_FALSE(e.solar->total);

    // 16 obsc^4: a total eclipse darkens the sky by 16°, a deep partial of 89% by about 10°.
    EXPECT_DOUBLE_EQ(skyAltitude(20, Eclipse{SolarEclipse{1, true, false}, {}}), 4);
    EXPECT_NEAR(skyAltitude(20, Eclipse{SolarEclipse{0.89, false, false}, {}}), 10, 0.1);
    EXPECT_DOUBLE_EQ(skyAltitude(20, Eclipse{}), 20);
}

TEST(EclipseOf, LunarFromTheEarthsCentre) {
    // Moon exactly opposite the Sun at 384,400 km: umbral magnitude about 1.8.
    BodyMap b = pair(30, 0, 384400);
    BodyRec& m = b[sky::Body::Moon];
    m.v = {-b[sky::Body::Sun].v.x, -b[sky::Body::Sun].v.y, -b[sky::Body::Sun].v.z};
    m.h = m.v;
    m.alt = -30;
    const Eclipse e = eclipseOf(b);
    EXPECT_FALSE(e.solar);
    ASSERT_TRUE(e.lunar);
    EXPECT_TRUE(e.lunar->total);
    EXPECT_FALSE(e.lunar->up);  // the Moon is below this observer's horizon
    EXPECT_NEAR(e.lunar->mag, 1.8, 0.1);

    m.alt = 10;
    EXPECT_TRUE(eclipseOf(b).lunar->up);
    // 1.5° off the shadow's axis the Moon misses the umbra (radius about 0.7°).
    const sky::Vec3 sv = b[sky::Body::Sun].v;
    sky::Vec3 perp{sv.y, -sv.x, 0};  // perpendicular to the Sun's direction
    const double pl = std::hypot(perp.x, perp.y);
    perp = {perp.x / pl, perp.y / pl, 0};
    const double o = 1.5 * kDeg;
    m.v = {-sv.x * std::cos(o) + perp.x * std::sin(o), -sv.y * std::cos(o) + perp.y * std::sin(o),
           -sv.z * std::cos(o)};
    EXPECT_FALSE(eclipseOf(b).lunar);
}

TEST(FaceOrion, MeanDirectionRoundedAndClamped) {
    // Three stars 20° to 30° below the horizon around azimuth 100: the view looks 5° up
    // toward the figure's azimuth.
    std::vector<double> hor;
    auto add = [&](double alt, double az) {
        hor.push_back(std::cos(alt * kDeg) * std::sin(az * kDeg));
        hor.push_back(std::cos(alt * kDeg) * std::cos(az * kDeg));
        hor.push_back(std::sin(alt * kDeg));
    };
    add(-20, 95);
    add(-30, 100);
    add(-25, 105);
    add(60, 300);  // not in the figure
    const std::vector<int> idx = {0, 1, 2};
    Facing f = faceOrion(hor, idx);
    EXPECT_EQ(f.alt, 5);
    EXPECT_EQ(f.az, 100);

    hor.clear();
    add(89, 10);
    add(89, 190);  // the mean is the zenith: clamped to 85
    f = faceOrion(hor, std::vector<int>{0, 1});
    EXPECT_EQ(f.alt, 85);

    hor.clear();
    add(30, 359.7);  // rounds to 360: the heading stays below 360
    f = faceOrion(hor, std::vector<int>{0});
    EXPECT_EQ(f.az, 0);
    EXPECT_EQ(f.alt, 30);

    // No stars: a zero sum counts as length 1 and gives a defined answer.
    f = faceOrion(hor, std::vector<int>{});
    EXPECT_EQ(f.alt, 5);
}

TEST(ComputeFrame, SunAtNoonOnTheJuneSolstice) {
    // 2026 June 21, 12:02 UT at Greenwich: the Sun culminates at 90° - 51.4779° + 23.436°
    // (its declination at the solstice). Geometric altitude, no refraction.
    sky::StarSet none;
    const SkyFrame fr = computeFrame(none, 2461213.0 + 2.0 / 1440, 51.4779, 0, {}, {});
    EXPECT_NEAR(fr.sunAlt, 90 - 51.4779 + 23.436, 0.05);
    const BodyRec& sun = fr.bodies[sky::Body::Sun];
    EXPECT_NEAR(sun.az, 180, 1.0);
    EXPECT_DOUBLE_EQ(fr.skyAlt, fr.sunAlt);
    EXPECT_FALSE(fr.eclipse.solar);
    EXPECT_NEAR(fr.eps, 23.436, 0.002);
    EXPECT_NEAR(fr.lst, std::fmod(gmst1982(fr.jdUT) + 360, 360), 0.01);
}

TEST(ComputeFrame, MoonOfMeeusExample47a) {
    // 1992 April 12, 0h TT: apparent RA 134.688470°, Dec 13.768368°, 368,409.7 km (Meeus,
    // Astronomical Algorithms, 2nd ed., example 47.a). Nutation (under 20") separates the
    // apparent place from the mean place the program uses.
    const double jdUT = utOfTT(2448724.5);
    const double lat = 51.4779, lon = -0.0015;
    sky::StarSet none;
    const SkyFrame fr = computeFrame(none, jdUT, lat, lon, {}, {});
    const BodyRec& moon = fr.bodies[sky::Body::Moon];
    EXPECT_NEAR(moon.km, 368409.7, 15);  // the engine's series is truncated
    const double lst = gmst1982(jdUT) + lon;
    const double geoAlt = altOf(134.688470, 13.768368, lst, lat);
    const double par = std::asin(EARTH_EQUATORIAL_RADIUS_KM / 368409.7) / kDeg;
    EXPECT_NEAR(moon.alt, geoAlt - par * std::cos(geoAlt * kDeg), 0.02);
}

TEST(ComputeFrame, StarsInTheHorizonFrameAndRepeatable) {
    // Polaris-like and equator stars: the horizon transform of the flat buffers matches
    // toHorizon, and an unchanged input gives an equal frame.
    const std::vector<double> ra = {37.95, 90.0, 250.0}, dec = {89.26, 0.0, -40.0};
    const std::vector<double> pm = {0, 0, 0};
    const sky::StarSet S = sky::prepareStars(ra, dec, pm, pm);
    std::vector<double> vDate(9), hor(9), hor2(9);
    const SkyFrame a = computeFrame(S, 2460000.3, 40, -75, vDate, hor);
    for (int i = 0; i < 3; ++i) {
        const sky::Vec3 h = sky::toHorizon({vDate[3 * i], vDate[3 * i + 1], vDate[3 * i + 2]}, a.lst, 40);
        EXPECT_NEAR(hor[3 * i], h.x, 1e-12);
        EXPECT_NEAR(hor[3 * i + 1], h.y, 1e-12);
        EXPECT_NEAR(hor[3 * i + 2], h.z, 1e-12);
    }
    // The pole star stands at about the latitude.
    EXPECT_NEAR(std::asin(hor[2]) / kDeg, 40, 1.0);
    const SkyFrame b = computeFrame(S, 2460000.3, 40, -75, vDate, hor2);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(hor, hor2);
}

TEST(ComputeFrame, TotalSolarEclipseOf2017August21) {
    // Greatest eclipse near Hopkinsville, Kentucky, 18:25 UT; totality lasted 2m40s there.
    // The mean positions without aberration shift both bodies alike to within seconds.
    sky::StarSet none;
    double best = 0;
    SkyFrame bestFr;
    for (int k = -30; k <= 30; ++k) {
        const SkyFrame fr = computeFrame(none, 2457986.5 + (18 * 60 + 25 + k / 6.0) / 1440.0,
                                         36.97, -87.67, {}, {});
        if (fr.eclipse.solar && fr.eclipse.solar->obsc > best) {
            best = fr.eclipse.solar->obsc;
            bestFr = fr;
        }
    }
    EXPECT_GT(best, 0.99);
    EXPECT_NEAR(bestFr.skyAlt, bestFr.sunAlt - 16 * std::pow(best, 4), 1e-9);
}

TEST(ComputeFrame, TotalLunarEclipseOf2022November8) {
    // Greatest eclipse 10:59 UT, umbral magnitude 1.359 (NASA/Espenak); seen from Honolulu
    // the Moon is up, from London it has set.
    sky::StarSet none;
    const double jd = 2459891.5 + (10 * 60 + 59) / 1440.0;
    const SkyFrame hnl = computeFrame(none, jd, 21.3, -157.86, {}, {});
    ASSERT_TRUE(hnl.eclipse.lunar);
    EXPECT_TRUE(hnl.eclipse.lunar->total);
    EXPECT_NEAR(hnl.eclipse.lunar->mag, 1.359, 0.05);
    EXPECT_TRUE(hnl.eclipse.lunar->up);
    const SkyFrame lon = computeFrame(none, jd, 51.5, -0.12, {}, {});
    ASSERT_TRUE(lon.eclipse.lunar);
    EXPECT_FALSE(lon.eclipse.lunar->up);
}
