// Angular sizes, phases, Saturn's ring and magnitudes against Meeus's worked examples
// (Astronomical Algorithms, 2nd ed.), then sanity ranges of the engine's bodies over centuries.
#include "skylib/appearance.h"
#include "skylib/calendar.h"
#include "skylib/planets.h"
#include "skylib/precession.h"
#include "skylib/stars.h"

#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <string>

namespace {

using sky::Body;

std::string nameOf(Body b) { return std::string(sky::BODY_NAMES[static_cast<int>(b)]); }

sky::Appearance of(Body b, double jdTT) {
    const sky::BodySet s = sky::bodies(jdTT);
    return sky::appearanceOf(b, s[b].v, s[b].dist, s[Body::Sun].v, s[Body::Sun].dist, jdTT);
}

// Meeus ch. 55: the semidiameters at 1 au, and the Moon's 932.6" at 384,400 km.
TEST(Appearance, SemidiametersOfChapter55) {
    struct {
        Body body;
        double distAu, arcsec;
    } const cases[] = {
        {Body::Sun, 1, 959.63},    {Body::Mercury, 1, 3.36},  {Body::Venus, 1, 8.41},
        {Body::Mars, 1, 4.68},     {Body::Jupiter, 1, 98.44}, {Body::Saturn, 1, 82.73},
        {Body::Venus, 0.5, 16.82}, {Body::Moon, 384400 / 149597870.7, 932.55},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(sky::semidiameterArcsec(c.body, c.distAu), c.arcsec, 0.01) << nameOf(c.body);
    EXPECT_EQ(sky::semidiameterArcsec(Body::Venus, 0), 0);
}

// Examples 41.a, 41.c and 41.d: Venus on 1992 Dec 20 (phase angle, lit fraction, magnitude
// -3.8) and Saturn on 1992 Dec 16 with its ring (+0.9), by Müller's formulas as Meeus works
// them; the Astronomical Almanac's give -4.2 and +0.7 for the same inputs (by hand).
TEST(Appearance, MeeusChapter41Examples) {
    using F = sky::MagnitudeFormulas;
    const double i = sky::phaseAngleDeg(0.724604, 0.910947, 0.983824);
    EXPECT_NEAR(std::cos(i * sky::D2R), 0.29312, 5e-6);
    EXPECT_NEAR(sky::litFraction(i), 0.647, 5e-4);
    EXPECT_NEAR(sky::planetMagnitude(Body::Venus, 0.724604, 0.910947, 72.96, {}, F::muller), -3.8, 0.05);
    EXPECT_NEAR(sky::planetMagnitude(Body::Saturn, 9.867882, 10.464606, 0, {16.442, 4.198}, F::muller), 0.9, 0.05);
    EXPECT_NEAR(sky::planetMagnitude(Body::Venus, 0.724604, 0.910947, 72.96), -4.216, 0.002);
    EXPECT_NEAR(sky::planetMagnitude(Body::Saturn, 9.867882, 10.464606, 0, {16.442, 4.198}), 0.739, 0.002);
    // Without the ring Saturn would be half a magnitude fainter.
    EXPECT_NEAR(sky::planetMagnitude(Body::Saturn, 9.867882, 10.464606, 0) -
                    sky::planetMagnitude(Body::Saturn, 9.867882, 10.464606, 0, {16.442, 4.198}),
                0.45, 0.01);
    EXPECT_TRUE(std::isnan(sky::planetMagnitude(Body::Sun, 1, 1, 0)));
    EXPECT_TRUE(std::isnan(sky::planetMagnitude(Body::Venus, 0.72, 0, 0)));
}

// The same Venus from the engine's own positions (1992 Dec 20, 0h TD): Standish's elements
// put it within a few hundredths of Meeus's answer.
TEST(Appearance, VenusOf1992December20FromTheEngine) {
    const sky::Appearance a = of(Body::Venus, 2448976.5);
    EXPECT_NEAR(a.phaseDeg, 72.96, 0.1);
    EXPECT_NEAR(a.lit, 0.647, 0.002);
    EXPECT_NEAR(a.sunDistAu, 0.724604, 0.0005);
    EXPECT_NEAR(sky::planetMagnitude(Body::Venus, a.sunDistAu, a.diameterArcsec > 0 ? 2 * 8.41 / a.diameterArcsec : 0,
                                     a.phaseDeg, {}, sky::MagnitudeFormulas::muller),
                -3.8, 0.05);
    EXPECT_NEAR(a.magnitude, -4.2, 0.05);
    EXPECT_NEAR(a.diameterArcsec, 2 * 8.41 / 0.910947, 0.05);
    // An evening star east of the Sun: its bright limb faces west-south-west.
    EXPECT_GT(a.limbDeg, 200);
    EXPECT_LT(a.limbDeg, 280);
}

// Example 45.a: Saturn's ring on 1992 Dec 16, 0h TD: B = 16.442°, dU = 4.198°. From ERFA's
// planets (eraPlan94, arcseconds) the ring formulas must agree to a hundredth of a degree;
// from the engine's own (Standish's elements, Saturn within about 20') to a tenth, and the
// magnitude of example 41.d follows.
TEST(Appearance, SaturnRingOfExample45a) {
    const double jd = 2448972.50068;
    const double T = (jd - 2451545.0) / 36525;
    double saturn[2][3], emb[2][3];
    ASSERT_EQ(eraPlan94(jd, 0, 6, saturn), 0);
    ASSERT_EQ(eraPlan94(jd, 0, 3, emb), 0);
    const sky::Mat3& P = sky::precessionMatrix(T);
    const double eps = sky::obliquityDeg(T) * sky::D2R;
    // J2000 equator to the ecliptic of date.
    auto ecl = [&](double x, double y, double z) {
        const sky::Vec3 d = sky::apply3(P, {x, y, z});
        return sky::Vec3{d.x, d.y * std::cos(eps) + d.z * std::sin(eps), -d.y * std::sin(eps) + d.z * std::cos(eps)};
    };
    const sky::Vec3 toEarth = ecl(emb[0][0] - saturn[0][0], emb[0][1] - saturn[0][1], emb[0][2] - saturn[0][2]);
    const sky::Vec3 toSun = ecl(-saturn[0][0], -saturn[0][1], -saturn[0][2]);
    const sky::SaturnRing r = sky::saturnRing(T, toEarth, toSun);
    EXPECT_NEAR(r.B, 16.442, 0.01);
    EXPECT_NEAR(r.dU, 4.198, 0.01);

    const sky::BodySet s = sky::bodies(jd);
    const sky::Vec3 Pe{s[Body::Saturn].v.x * s[Body::Saturn].dist, s[Body::Saturn].v.y * s[Body::Saturn].dist,
                       s[Body::Saturn].v.z * s[Body::Saturn].dist};
    const sky::Vec3 Se{s[Body::Sun].v.x * s[Body::Sun].dist, s[Body::Sun].v.y * s[Body::Sun].dist,
                       s[Body::Sun].v.z * s[Body::Sun].dist};
    auto eclOfDate = [&](const sky::Vec3& v) {
        return sky::Vec3{v.x, v.y * std::cos(eps) + v.z * std::sin(eps), -v.y * std::sin(eps) + v.z * std::cos(eps)};
    };
    const sky::SaturnRing e =
        sky::saturnRing(T, eclOfDate({-Pe.x, -Pe.y, -Pe.z}), eclOfDate({Se.x - Pe.x, Se.y - Pe.y, Se.z - Pe.z}));
    EXPECT_NEAR(e.B, 16.442, 0.1);
    EXPECT_NEAR(e.dU, 4.198, 0.1);
    EXPECT_NEAR(of(Body::Saturn, jd).magnitude, 0.7, 0.06);
}

// Example 48.a: the Moon on 1992 Apr 12: bright limb at position angle 285.0°.
TEST(Appearance, BrightLimbOfExample48a) {
    EXPECT_NEAR(sky::brightLimbDeg({134.6885, 13.7684}, {20.6579, 8.6964}), 285.0, 0.05);
    // The Sun due east of a body on the equator lights its east limb (90°), due north its north (0°).
    EXPECT_NEAR(sky::brightLimbDeg({100, 0}, {110, 0}), 90, 1e-9);
    EXPECT_NEAR(sky::brightLimbDeg({100, 0}, {100, 20}), 0, 1e-9);
}

// Allen's Moon: -12.73 full at the mean distance, about -10.1 at quarter, fainter farther off.
TEST(Appearance, MoonMagnitude) {
    EXPECT_NEAR(sky::moonMagnitude(0, 384400), -12.73, 1e-9);
    EXPECT_NEAR(sky::moonMagnitude(90, 384400), -10.13, 0.01);
    EXPECT_GT(sky::moonMagnitude(0, 405000), sky::moonMagnitude(0, 363000));
}

// Over five centuries every body stays inside its known ranges of size and brightness, and the
// lit fraction follows the phase angle.
TEST(Appearance, SanityRangesOverCenturies) {
    struct Range {
        Body body;
        double minDiam, maxDiam, minMag, maxMag;
    } const ranges[] = {
        {Body::Sun, 1880, 1960, -26.8, -26.7},    {Body::Mercury, 4.4, 13.1, -2.7, 7.5},
        {Body::Venus, 9.5, 66.5, -4.95, -3.0},    {Body::Mars, 3.4, 25.5, -3.1, 2.1},
        {Body::Jupiter, 29, 51, -3.0, -1.5},      {Body::Saturn, 14.4, 20.8, -0.9, 1.7},
        {Body::Moon, 1750, 2020, -13.0, -3.0},
    };
    for (double jd = 2451545.0 - 36525 * 2.5; jd < 2451545.0 + 36525 * 2.5; jd += 37.3) {
        for (const Range& r : ranges) {
            const sky::Appearance a = of(r.body, jd);
            EXPECT_GE(a.diameterArcsec, r.minDiam) << nameOf(r.body) << " JD " << jd;
            EXPECT_LE(a.diameterArcsec, r.maxDiam) << nameOf(r.body) << " JD " << jd;
            EXPECT_GE(a.magnitude, r.minMag) << nameOf(r.body) << " JD " << jd;
            EXPECT_LE(a.magnitude, r.maxMag) << nameOf(r.body) << " JD " << jd;
            EXPECT_NEAR(a.lit, (1 + std::cos(a.phaseDeg * sky::D2R)) / 2, 1e-12);
            if (r.body == Body::Jupiter) {
                EXPECT_LT(a.phaseDeg, 12.5);
            }
        }
    }
}

} // namespace
