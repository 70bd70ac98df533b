#include "sky/ecliptic.h"

#include "data/catalogue.h"
#include "sky/frame.h"
#include "sky/month_lon.h"
#include "tests/data/fixture_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace caelora;

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kArcsec = 1.0 / 3600;  // degrees

SkyFrame frameAt(double lat, double lst, double eps) {
    SkyFrame fr;
    fr.lat = lat;
    fr.lst = lst;
    fr.eps = eps;
    return fr;
}

// Ecliptic coordinates from right ascension and declination (Meeus eqs. 13.1, 13.2): an
// oracle written in the book's spherical form, apart from the vector form under test.
EclPoint meeusEcl(double raDeg, double decDeg, double epsDeg) {
    const double a = raDeg * kDeg, d = decDeg * kDeg, e = epsDeg * kDeg;
    const double lon = std::atan2(std::sin(a) * std::cos(e) + std::tan(d) * std::sin(e), std::cos(a));
    const double lat = std::asin(std::sin(d) * std::cos(e) - std::cos(d) * std::sin(e) * std::sin(a));
    return {wrap360(lon / kDeg), lat / kDeg};
}

// Hour angle and declination of an azimuth (from north through east) and altitude (Meeus
// eqs. 13.5, 13.6 solved the other way), then RA = LST - H.
void raDecOf(double azDeg, double altDeg, double latDeg, double lstDeg, double& ra, double& dec) {
    const double A = azDeg * kDeg, h = altDeg * kDeg, p = latDeg * kDeg;
    const double sd = std::sin(p) * std::sin(h) + std::cos(p) * std::cos(h) * std::cos(A);
    dec = std::asin(sd) / kDeg;
    const double H = std::atan2(-std::sin(A) * std::cos(h), std::cos(p) * std::sin(h) - std::sin(p) * std::cos(h) * std::cos(A));
    ra = wrap360(lstDeg - H / kDeg);
}

sky::Vec3 horOf(double azDeg, double altDeg) {
    return {std::cos(altDeg * kDeg) * std::sin(azDeg * kDeg), std::cos(altDeg * kDeg) * std::cos(azDeg * kDeg),
            std::sin(altDeg * kDeg)};
}

Catalogue fixtureCatalogue(const std::map<std::string, std::optional<std::string>>& changes = {}) {
    return parseCatalogue(fixture::document(changes));
}

} // namespace

TEST(Wrap360, ReducesIntoHalfOpenRange) {
    struct Case {
        double in, out;
    } cases[] = {{0, 0}, {360, 0}, {-90, 270}, {725, 5}, {-1e-15, 0}, {359.5, 359.5}, {-720, 0}};
    for (const Case& c : cases) {
        const double r = wrap360(c.in);
        EXPECT_NEAR(r, c.out, 1e-12) << c.in;
        EXPECT_GE(r, 0) << c.in;
        EXPECT_LT(r, 360) << c.in;
    }
    EXPECT_EQ(wrap360(std::nan("")), 0);
}

// Observers from the equator to the polar circles, sidereal times around the clock, the
// obliquity of today and of 13,000 BC.
TEST(HorizonEcliptic, RoundTripsBothWays) {
    const double lats[] = {0, 31.7, -33.9, 66.5, -80};
    const double lsts[] = {0, 97.3, 270, 359.9};
    const double epss[] = {23.436, 24.2};
    int checked = 0;
    for (double lat : lats)
        for (double lst : lsts)
            for (double eps : epss) {
                const SkyFrame fr = frameAt(lat, lst, eps);
                for (double lon = 0; lon < 360; lon += 37)
                    for (double b : {-80.0, -20.0, 0.0, 5.5, 60.0}) {
                        const sky::Vec3 h = eclToHor(lon, b, fr);
                        EXPECT_NEAR(std::hypot(h.x, h.y, h.z), 1, 1e-12);
                        const EclPoint back = horToEcl(h, fr);
                        ASSERT_LT(angDist(back.lon, lon), 1e-9) << lat << " " << lst << " " << lon << " " << b;
                        ASSERT_NEAR(back.lat, b, 1e-9);
                        ++checked;
                    }
                for (double az = 5; az < 360; az += 50)
                    for (double alt : {-30.0, 0.0, 45.0, 89.0}) {
                        const sky::Vec3 h = horOf(az, alt);
                        const EclPoint e = horToEcl(h, fr);
                        const sky::Vec3 h2 = eclToHor(e.lon, e.lat, fr);
                        ASSERT_NEAR(h2.x, h.x, 1e-9);
                        ASSERT_NEAR(h2.y, h.y, 1e-9);
                        ASSERT_NEAR(h2.z, h.z, 1e-9);
                    }
            }
    EXPECT_GT(checked, 0);
}

TEST(HorizonEcliptic, AgreesWithMeeusSphericalFormulas) {
    struct Case {
        double lat, lst, az, alt;
    } cases[] = {{31.7, 300.0, 0, 90},    {31.7, 300.0, 90, 0},  {-33.9, 12.5, 200, 35},
                 {52.0, 180.0, 315, 10},  {0.0, 45.0, 135, -20}, {70.0, 250.0, 20, 60}};
    for (const Case& c : cases) {
        const SkyFrame fr = frameAt(c.lat, c.lst, 23.4393);
        double ra = 0, dec = 0;
        raDecOf(c.az, c.alt, c.lat, c.lst, ra, dec);
        const EclPoint want = meeusEcl(ra, dec, fr.eps);
        const EclPoint got = horToEcl(horOf(c.az, c.alt), fr);
        EXPECT_LT(angDist(got.lon, want.lon), kArcsec) << c.az << " " << c.alt;
        EXPECT_NEAR(got.lat, want.lat, kArcsec) << c.az << " " << c.alt;
    }
}

TEST(EclipticOfDate, EquatorialAxesAndLengthFreeLongitude) {
    const double eps = 23.4393;
    SkyFrame fr;
    fr.eps = eps;
    // The equinox, the solstice point of the equator, the celestial pole.
    EXPECT_NEAR(eclOfVec({1, 0, 0}, eps).lon, 0, 1e-12);
    const EclPoint y = eclOfVec({0, 1, 0}, eps);
    EXPECT_NEAR(y.lon, 90, 1e-12);
    EXPECT_NEAR(y.lat, -eps, 1e-12);
    const EclPoint pole = eclOfVec({0, 0, 1}, eps);
    EXPECT_NEAR(pole.lon, 90, 1e-12);
    EXPECT_NEAR(pole.lat, 90 - eps, 1e-12);
    // Any length for the longitude.
    EXPECT_NEAR(lonOfVec({-3, -3, 0}, fr), eclOfVec({-1 / std::sqrt(2), -1 / std::sqrt(2), 0}, eps).lon, 1e-12);
}

TEST(AngDist, IsSymmetricAndAtMost180) {
    struct Case {
        double a, b, d;
    } cases[] = {{350, 10, 20}, {10, 350, 20}, {0, 180, 180}, {180, 0, 180}, {-10, 10, 20}, {725, 4, 1}, {90, 90, 0}};
    for (const Case& c : cases) EXPECT_NEAR(angDist(c.a, c.b), c.d, 1e-12) << c.a << " " << c.b;
}

TEST(CircMean, AveragesAcrossZero) {
    const std::vector<double> across = {350, 10};
    const double m = circMean(across);
    EXPECT_LT(angDist(m, 0), 1e-9) << m;
    EXPECT_GE(m, 0);
    EXPECT_LT(m, 360);
    const std::vector<double> three = {355, 5, 15};
    EXPECT_LT(angDist(circMean(three), 5), 1e-9);
    const std::vector<double> plain = {100, 120};
    EXPECT_NEAR(circMean(plain), 110, 1e-9);
    EXPECT_EQ(circMean({}), 0);
}

// Six Newton steps converge fully away from the poles; close to them convergence is slow
// (the derivative vanishes there), but the map point is then within a fraction of a pixel
// of the oval's tip and still moves toward it.
TEST(Mollweide, AuxiliaryAngleSolvesItsEquation) {
    for (double phi : {-75.0, -60.0, -12.5, 0.0, 30.0, 75.0}) {
        const double t = mollTheta(phi);
        EXPECT_NEAR(2 * t + std::sin(2 * t), std::numbers::pi * std::sin(phi * kDeg), 1e-9) << phi;
    }
    double lastY = 0.5;
    for (double phi : {80.0, 85.0, 89.0, 89.9, 89.99}) {
        const double y = mollXY(0, phi, 0).y;
        EXPECT_LT(y, lastY) << phi;
        lastY = y;
    }
    EXPECT_LT(lastY, 1e-3);
    EXPECT_EQ(mollTheta(90), std::numbers::pi / 2);
    EXPECT_EQ(mollTheta(-89.995), -std::numbers::pi / 2);
}

TEST(Mollweide, MapPointsAtTheCutThePolesAndTheCentre) {
    const double L0 = 172.4;
    struct Case {
        const char* what;
        double lon, lat, x, y;
    } cases[] = {
        {"the cut itself: right edge", L0, 0, 1, 0.5},
        {"just before the cut: left edge", L0 - 0.001, 0, 0.001 / 360, 0.5},
        {"central meridian", L0 + 180, 0, 0.5, 0.5},
        {"north pole", 10, 90, 0.5, 0},
        {"north pole at the cut", L0, 90, 0.5, 0},
        {"south pole", 300, -90, 0.5, 1},
        {"south pole just before the cut", L0 - 0.001, -90, 0.5, 1},
    };
    for (const Case& c : cases) {
        const MapPoint p = mollXY(c.lon, c.lat, L0);
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.what;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.what;
    }
    // East is to the left: a longitude a little past the central meridian lies left of it.
    EXPECT_LT(mollXY(L0 + 190, 0, L0).x, 0.5);
}

TEST(SignCentres, NearestSignKeepsTheEarlierOnATieAndMayFindNone) {
    const Figure a, b;
    const SignCentre two[] = {{"Virgo", 1, &a, 170}, {"Libra", 2, &b, 190}};
    EXPECT_EQ(nearestSign(180, two), "Virgo");  // 10 degrees from each
    EXPECT_EQ(nearestSign(181, two), "Libra");
    EXPECT_EQ(nearestSign(0, two), "Virgo");    // 170 and 170 the long way round
    EXPECT_EQ(nearestSign(10, std::span<const SignCentre>()), std::nullopt);
    EXPECT_EQ(nearestIndex(10, std::span<const SignCentre>()), std::nullopt);
}

// The fixture's Virgo holds Sirius and Deneb Algedi; its Leo has no stars; Orion is a decan.
TEST(SignCentres, OnlySignsWithAStarredSignFigureCount) {
    Catalogue cat = fixtureCatalogue();
    FrameBuffers buffr(static_cast<std::size_t>(cat.starCount));
    const SkyFrame fr = computeFrame(cat.starSet, 2451545.0, 31.7, 35.2, buffr.vDate, buffr.hor);
    EclTable ecl;
    updateEcl(ecl, cat, buffr.vDate, fr);
    const auto centres = signCentres(cat, ecl);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_EQ(centres[0].name, "Virgo");
    EXPECT_EQ(centres[0].number, 1);
    EXPECT_FALSE(figLon(*cat.figure("Leo"), ecl));

    // No sign with a figure at all: a sign list naming a missing figure and a decan.
    Catalogue none = fixtureCatalogue({{"signs", R"(["Taurus","Orion","Leo"])"}});
    FrameBuffers buffr2(static_cast<std::size_t>(none.starCount));
    const SkyFrame fr2 = computeFrame(none.starSet, 2451545.0, 31.7, 35.2, buffr2.vDate, buffr2.hor);
    updateEcl(ecl, none, buffr2.vDate, fr2);
    EXPECT_EQ(nearestSign(100, none, ecl), std::nullopt);
}

// Sirius at J2000: ecliptic longitude 104.08°, latitude -39.61° (its catalogue position turned
// by the J2000 obliquity); its proper motion moves it far less than the tolerance.
TEST(UpdateEcl, FillsTheFigureStarsOfDate) {
    Catalogue cat = fixtureCatalogue();
    FrameBuffers buffr(static_cast<std::size_t>(cat.starCount));
    const SkyFrame fr = computeFrame(cat.starSet, 2451545.0, 31.7, 35.2, buffr.vDate, buffr.hor);
    EclTable ecl;
    updateEcl(ecl, cat, buffr.vDate, fr);
    ASSERT_EQ(ecl.lon.size(), static_cast<std::size_t>(cat.starCount));
    const EclPoint sirius = meeusEcl(101.287, -16.716, 23.4393);
    EXPECT_NEAR(ecl.lon[0], sirius.lon, 0.02);
    EXPECT_NEAR(ecl.lat[0], sirius.lat, 0.02);
    EXPECT_NEAR(ecl.lon[0], 104.08, 0.05);
    // Deneb (star 5) belongs to no story figure: left as it was.
    EXPECT_EQ(ecl.lon[5], 0.0f);
    // Virgo's centre: the circular mean of its two stars.
    const double both[] = {ecl.lon[0], ecl.lon[4]};
    EXPECT_NEAR(*figLon(*cat.figure("Virgo"), ecl), circMean(both), 1e-4);
}

// The Sun on 1 March. 2024 (Gregorian): the equinox fell on 20 March 03:06 UT, so the Sun
// stands about 19 days short of it. AD 1500 (Julian): 1 March Julian is 10 March Gregorian,
// nine days further on than 1 March of 1700 (Gregorian, with the equinox on 20-21 March).
TEST(MonthLon, FollowsTheCalendarInForce) {
    const double eps = 23.44;
    const auto y2024 = monthLons(2024, eps);
    EXPECT_NEAR(y2024[2], 360 - 19.1 * 0.9856, 0.5);
    const double julian = monthLons(1500, eps)[2], gregorian = monthLons(1700, eps)[2];
    const double ahead = wrap360(julian - gregorian + 180) - 180;
    EXPECT_GT(ahead, 8.0);
    EXPECT_LT(ahead, 10.5);
    // The cached form answers the same, and changes with the year.
    EXPECT_EQ(monthLon(2, 1500, eps), julian);
    EXPECT_EQ(monthLon(2, 1700, eps), gregorian);
    EXPECT_EQ(monthLon(0, 2024, eps), y2024[0]);
}
