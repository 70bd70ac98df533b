// Stars of date and horizon coordinates: catalogue directions at J2000, precession only for
// a star without motion, the two-lane loop against the scalar one, space motion against
// ERFA's eraStarpm, and the horizon frame's fixed points (pole, meridian, east point).
#include "skylib/calendar.h"
#include "skylib/precession.h"
#include "skylib/stars.h"

#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <vector>

namespace {

// kArcsec turns arcseconds into degrees, so the ERFA comparison's bound of 2 * kArcsec is two
// arcseconds.
constexpr double kArcsec = 1.0 / 3600.0;  // degrees
constexpr double kPi = 3.14159265358979323846;

// Gives the unit vector for a right ascension and declination in degrees: x points to RA 0 on the
// equator, y to RA 90 and z to the north pole. For example, (90, 0) gives (0, 1, 0) up to
// rounding.
sky::Vec3 fromRaDec(double raDeg, double decDeg) {
    const double a = raDeg * kPi / 180, d = decDeg * kPi / 180;
    return {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
}

// A small catalogue with fast and slow stars, poles and the equinox, two with radial terms.
struct SmallCatalogue {
    // The four columns are parallel, so entry i of each describes star i. They must keep one
    // length, because prepareStars throws when they differ.
    std::vector<double> ra{0, 101.287, 269.452, 279.234, 37.95, 359.999, 88.79};
    std::vector<double> dec{0, -16.716, 4.693, 38.784, 89.264, -89.9, 7.407};
    // Proper motions are in milliarcseconds per year. pmra is the motion along the parallel, which
    // is why the ERFA test divides it by cos dec before handing it on.
    std::vector<double> pmra{0, -546.01, -801.551, 200.94, 44.48, 1000, 27.54};
    std::vector<double> pmdec{0, -1223.07, 10362.394, 286.23, -11.85, -1000, 11.3};
    // Each RadialPair names a star by its column index and gives its radial term. Here only stars
    // 2 and 1 have one, so the others get none.
    std::vector<sky::RadialPair> rad{{2, -1.13e-4}, {1, -1.3e-5}};
    sky::StarSet set() const { return sky::prepareStars(ra, dec, pmra, pmdec, rad); }
};

// At JD 2451545.0 no time has passed since the catalogue epoch. Neither motion nor precession may
// move a star, so every output must equal the prepared vectors v0 to within 1e-11.
TEST(StarsOfDate, CatalogueDirectionsAtJ2000) {
    const sky::StarSet S = SmallCatalogue().set();
    // The output holds one x, y, z triple per star, 3 * S.n doubles in all.
    std::vector<double> out(3 * S.n);
    sky::starsOfDate(S, 2451545.0, out);
    for (int i = 0; i < 3 * S.n; ++i) EXPECT_NEAR(out[i], S.v0[i], 1e-11) << i;
}

// A star without proper motion or radial term only precesses.
TEST(StarsOfDate, StillStarOnlyPrecesses) {
    const std::vector<double> ra{123.4}, dec{-56.7}, zero{0};
    const sky::StarSet S = sky::prepareStars(ra, dec, zero, zero);
    std::vector<double> out(3);
    // T counts Julian centuries from 2451545.0, so jd = 2451545 + 36525 T. For example, T = 20
    // gives 3182045.
    for (double T : {-150.0, -50.0, 20.0, 108.0}) {
        sky::starsOfDate(S, 2451545.0 + 36525 * T, out);
        // With no motion, the result must be the precession matrix applied to the fixed catalogue
        // direction, and it must agree to 1e-15.
        const sky::Vec3 expect = sky::apply3(sky::precessionMatrix(T), fromRaDec(123.4, -56.7));
        EXPECT_NEAR(out[0], expect.x, 1e-15) << T;
        EXPECT_NEAR(out[1], expect.y, 1e-15) << T;
        EXPECT_NEAR(out[2], expect.z, 1e-15) << T;
    }
}

// Stars computed two at a time give exactly what each star gives alone (the scalar path).
TEST(StarsOfDate, PairedLanesEqualSingleStars) {
    const SmallCatalogue cat;
    const sky::StarSet S = cat.set();
    std::vector<double> all(3 * S.n), one(3);
    // A date some five thousand years from the catalogue epoch makes the motion and radial terms
    // large.
    const double jd = sky::jdFromCal(-3000, 6, 1);
    sky::starsOfDate(S, jd, all);
    for (int i = 0; i < S.n; ++i) {
        // In a one-star set the only valid index is 0, so star i's radial term is re-indexed to 0.
        std::vector<sky::RadialPair> rad;
        for (const auto& p : cat.rad)
            if (p.index == i) rad.push_back({0, p.rr});
        // A std::span of length one over entry i of each column hands over that single star.
        const sky::StarSet alone = sky::prepareStars(std::span(&cat.ra[i], 1), std::span(&cat.dec[i], 1),
                                                     std::span(&cat.pmra[i], 1),
                                                     std::span(&cat.pmdec[i], 1), rad);
        sky::starsOfDate(alone, jd, one);
        // EXPECT_EQ rather than NEAR, so the paired computation must match the single-star one bit
        // for bit.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(all[3 * i + c], one[c]) << "star " << i;
    }
}

TEST(StarsOfDate, BadInput) {
    const SmallCatalogue cat;
    // shortCol has six values against the other columns' seven, so prepareStars must throw
    // SkyError.
    std::vector<double> shortCol(cat.ra.begin(), cat.ra.end() - 1);
    EXPECT_THROW(sky::prepareStars(cat.ra, shortCol, cat.pmra, cat.pmdec), sky::SkyError);
    // Indices -1, 7 (one past the last of seven stars) and 2^30 are all out of range. They are
    // ignored rather than thrown on, so every rr stays zero.
    const std::vector<sky::RadialPair> wild{{-1, 1e-4}, {7, 1e-4}, {1 << 30, 1e-4}};
    const sky::StarSet S = sky::prepareStars(cat.ra, cat.dec, cat.pmra, cat.pmdec, wild);
    for (double r : S.rr) EXPECT_EQ(r, 0.0) << "a pair naming no star is ignored";
    // The buffer is one double short of 3 * S.n, so starsOfDate must throw rather than write past
    // its end.
    std::vector<double> small(3 * S.n - 1);
    EXPECT_THROW(sky::starsOfDate(S, 2451545.0, small), sky::SkyError);
    std::vector<double> none;
    // An empty StarSet with an empty buffer gives an empty result rather than an error.
    EXPECT_EQ(sky::starsOfDate(sky::StarSet{}, 2451545.0, none).size(), 0u);
}

// Straight-line space motion against eraStarpm (which adds light-time terms of order v/c):
// Barnard's star, the fastest, with parallax 548.31 mas and radial velocity -110.51 km/s.
TEST(StarsVsErfa, BarnardsStarSpaceMotion) {
    const double ra = 269.45207511, dec = 4.69339088, pmra = -801.551, pmdec = 10362.394;
    const double pxArcsec = 0.54831, rvKmS = -110.51;
    // Converts km/s to AU per year: 365.25 * 86400 seconds in a Julian year divided by 149597870.7
    // km per AU, about 0.2109.
    const double auPerYearPerKmS = 365.25 * 86400 / 149597870.7;
    // rr is the radial velocity in AU per year times the parallax in radians, which is the yearly
    // change of distance relative to distance. Here -110.51 * 0.2109 is about -23.31, and times
    // 0.54831 / 206264.8 (about 2.66e-6) that gives rr of about -6.2e-5.
    const double rr = rvKmS * auPerYearPerKmS * pxArcsec / 206264.80624709636;
    const std::vector<double> vra{ra}, vdec{dec}, vpmra{pmra}, vpmdec{pmdec};
    const std::vector<sky::RadialPair> rad{{0, rr}};
    const sky::StarSet S = sky::prepareStars(vra, vdec, vpmra, vpmdec, rad);
    // Converts milliarcseconds to radians: pi/180 per degree, divided by 3.6e6 milliarcseconds per
    // degree.
    const double masToRad = kPi / 180 / 3.6e6;
    std::vector<double> out(3);
    for (double years : {-3000.0, -1000.0, -100.0, 100.0, 1000.0, 3000.0}) {
        // years counts Julian years, so years = 3000 gives 2451545 + 1095750 = 3547295.
        const double jd = 2451545.0 + 365.25 * years;
        sky::starsOfDate(S, jd, out);
        const sky::Mat3& P = sky::precessionMatrix((jd - 2451545.0) / 36525);
        // P is row-major, as the apply3 check shows. P[0], P[3], P[6] is therefore its first
        // column, and this product applies the transpose, the inverse rotation. That takes the
        // direction of date back to the catalogue frame in which eraStarpm answers.
        double ours[3] = {P[0] * out[0] + P[3] * out[1] + P[6] * out[2],
                          P[1] * out[0] + P[4] * out[1] + P[7] * out[2],
                          P[2] * out[0] + P[5] * out[1] + P[8] * out[2]};
        double ra2, dec2, pmr2, pmd2, px2, rv2;
        // eraStarpm wants the RA motion as dRA/dt in radians per year, hence the division by cos
        // dec. It takes parallax in arcseconds, radial velocity in km/s and both epochs as
        // two-part Julian dates, and it returns 0 on success.
        ASSERT_EQ(eraStarpm(ra * kPi / 180, dec * kPi / 180,
                            pmra * masToRad / std::cos(dec * kPi / 180), pmdec * masToRad,
                            pxArcsec, rvKmS, 2451545.0, 0, jd, 0, &ra2, &dec2, &pmr2, &pmd2, &px2,
                            &rv2),
                  0);
        double theirs[3];
        // eraS2c makes a unit vector from the propagated coordinates, and eraSepp gives the angle
        // in radians between the two vectors.
        eraS2c(ra2, dec2, theirs);
        EXPECT_LT(eraSepp(ours, theirs) * 180 / kPi, 2 * kArcsec) << years << " years";
    }
}

TEST(Horizon, FixedPoints) {
    struct {
        const char* what;
        sky::Vec3 v;
        double lstDeg, latDeg;
        double alt, az;  // az < 0: not checked (zenith)
        // Every case checks to 1e-9 degrees except the Meeus one, which sets its own 1e-3.
        double tolerance = 1e-9;  // degrees
    } const cases[] = {
        {"pole from 51.5 N", {0, 0, 1}, 0, 51.5, 51.5, 0},
        {"pole from 31.78 N, other sidereal time", {0, 0, 1}, 217.3, 31.78, 31.78, 0},
        {"pole from 33.9 S is below the north point", {0, 0, 1}, 45, -33.9, -33.9, 0},
        {"pole from the equator", {0, 0, 1}, 100, 0, 0, 0},
        {"pole from 90 N is the zenith", {0, 0, 1}, 300, 90, 90, -1},
        {"on the meridian south of the zenith", fromRaDec(80, 10), 80, 40, 60, 180},
        {"on the meridian north of the zenith", fromRaDec(80, 60), 80, 40, 70, 0},
        {"equator at hour angle -90 is the east point", fromRaDec(190, 0), 100, 35, 0, 90},
        {"equator at hour angle +90 is the west point", fromRaDec(10, 0), 100, -20, 0, 270},
        // Meeus 13.b: Venus from Washington (77 03 56 W, 38 55 17 N), 1987 Apr 10 19:21 UT,
        // apparent sidereal time 128.7378734; Meeus' azimuth 68.0337 counts from the south.
        {"Meeus 13.b Venus", fromRaDec(347.3193375, -6.719891), 128.7378734 - 77.065556,
         38.921389, 15.1249, 248.0337, 1e-3},
    };
    for (const auto& c : cases) {
        const sky::Vec3 h = sky::toHorizon(c.v, c.lstDeg, c.latDeg);
        const sky::AltAz aa = sky::altAzDeg(h);
        EXPECT_NEAR(aa.alt, c.alt, c.tolerance) << c.what;
        if (c.az >= 0) {
            // wrap180 of the difference lets an azimuth that comes back near 360 still match an
            // expected 0.
            EXPECT_NEAR(sky::wrap180(aa.az - c.az), 0, c.tolerance) << c.what;
        }
        EXPECT_GE(aa.az, 0.0);
        EXPECT_LT(aa.az, 360.0);
    }
    // toHorizon's x is the east component, which must vanish for a star on the meridian.
    EXPECT_NEAR(sky::toHorizon(fromRaDec(80, 10), 80, 40).x, 0, 1e-15) << "meridian: E = 0";
    // A vector a little longer than unit would overflow the sine of altitude. altAzDeg must clamp
    // it to exactly 90 rather than give NaN.
    EXPECT_EQ(sky::altAzDeg({0, 0, 1 + 1e-15}).alt, 90.0) << "clamped, not NaN";
}

TEST(VectorHelpers, RaDecRoundTripAndEcliptic) {
    for (double ra : {0.0, 0.001, 90.0, 181.5, 359.999})
        for (double dec : {-90.0, -45.5, 0.0, 12.25, 89.999}) {
            const sky::RaDec rd = sky::raDecDeg(fromRaDec(ra, dec));
            EXPECT_NEAR(rd.dec, dec, 1e-9);
            // At dec of plus or minus 90 the right ascension is undefined, so only declination is
            // checked there. 89.999 still checks both.
            if (std::fabs(dec) < 90) {
                EXPECT_NEAR(sky::wrap180(rd.ra - ra), 0, 1e-9) << ra << " " << dec;
            }
            EXPECT_GE(rd.ra, 0.0);
            EXPECT_LT(rd.ra, 360.0);
        }
    for (double eps : {0.0, 23.4392794, 24.0195})
        for (double lon = 0; lon < 360; lon += 22.5) {
            // A unit vector on the ecliptic at longitude lon. Taking it to equatorial and back
            // must recover lon, including at eps 0, where the two frames coincide.
            const sky::Vec3 ecl{std::cos(lon * kPi / 180), std::sin(lon * kPi / 180), 0};
            EXPECT_NEAR(sky::wrap180(sky::eclLonOfVec(sky::eclToEq(ecl, eps), eps) - lon), 0, 1e-9)
                << lon << " at obliquity " << eps;
        }
    // The ecliptic pole turns to the equatorial direction (0, -sin eps, cos eps).
    const sky::Vec3 pole = sky::eclToEq({0, 0, 1}, 23.5);
    EXPECT_NEAR(pole.y, -std::sin(23.5 * kPi / 180), 1e-15);
    EXPECT_NEAR(pole.z, std::cos(23.5 * kPi / 180), 1e-15);
    // Row-major: row (0, -1, 0) gives x = -2 and row (1, 0, 0) gives y = 1, a quarter turn about
    // z.
    const sky::Vec3 r = sky::apply3({0, -1, 0, 1, 0, 0, 0, 0, 1}, {1, 2, 3});
    EXPECT_EQ(r.x, -2);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.z, 3);
}

} // namespace
