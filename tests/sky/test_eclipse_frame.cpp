// The eclipse list and the sky agree: at a listed greatest eclipse the frame's own eclipse
// test gives the listed umbral magnitude, and at a listed local maximum the listed share of
// the Sun's disc, because both use one geometry (umbra and penumbra enlarged by 1.02, the
// Moon lowered by its parallax in altitude only).
#include "sky/frame.h"
#include "skylib/calendar.h"
#include "skylib/eclipses.h"
#include "skylib/stars.h"

#include <gtest/gtest.h>

namespace {

static_assert(sky::ECLIPSE_SUN_RADIUS_KM == caelora::SUN_RADIUS_KM);
static_assert(sky::ECLIPSE_MOON_RADIUS_KM == caelora::MOON_RADIUS_KM);
static_assert(sky::ECLIPSE_EARTH_RADIUS_KM == caelora::EARTH_EQUATORIAL_RADIUS_KM);
static_assert(sky::ECLIPSE_KM_PER_AU == caelora::KM_PER_AU);
static_assert(sky::ECLIPSE_SOLAR_PARALLAX_ARCSEC == caelora::SOLAR_PARALLAX_ARCSEC);
static_assert(sky::ECLIPSE_SHADOW_ENLARGEMENT == caelora::UMBRA_ENLARGEMENT);

caelora::SkyFrame frameAt(double jdUT, double lat, double lon) {
    return caelora::computeFrame(sky::StarSet{}, jdUT, lat, lon, {}, {});
}

constexpr double kMagTolerance = 0.01;  // what the list promises; the geometry is the same

TEST(EclipseFrame, ListedUmbralMagnitudeIsTheFramesAtGreatestEclipse) {
    const int years[] = {-3, 0, 33, 2014, 2015, 2025};
    for (const int Y : years) {
        for (const sky::EclipseEntry& e : sky::eclipsesOfYear(Y)) {
            if (!e.lunar || e.lunar->umbralMag <= 0) continue;
            SCOPED_TRACE(sky::fmtYear(Y));
            const caelora::SkyFrame fr = frameAt(e.peakUT, 31.78, 35.23);
            ASSERT_TRUE(fr.eclipse.lunar);
            EXPECT_NEAR(fr.eclipse.lunar->mag, e.lunar->umbralMag, kMagTolerance);
            EXPECT_EQ(fr.eclipse.lunar->total, e.lunar->kind == sky::LunarKind::Total);
        }
    }
}

TEST(EclipseFrame, ListedObscurationIsTheFramesAtTheLocalMaximum) {
    struct Place {
        const char* name;
        double lat, lon;
    };
    const Place places[] = {{"New York", 40.71, -74.01}, {"Dallas", 32.78, -96.80}, {"Jerusalem", 31.78, 35.23}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const sky::LocalSolarEclipse l = sky::localSolarEclipseAfter(sky::jdFromCal(2024, 1, 1), p.lat, p.lon);
        const caelora::SkyFrame fr = frameAt(l.max.jdUT, p.lat, p.lon);
        ASSERT_TRUE(fr.eclipse.solar);
        EXPECT_NEAR(fr.eclipse.solar->obsc, l.obscuration, 1e-6);
        EXPECT_EQ(fr.eclipse.solar->total, l.total);
        // A minute either side the Moon covers less.
        const caelora::SkyFrame before = frameAt(l.max.jdUT - 1.0 / 1440, p.lat, p.lon);
        if (!l.total) EXPECT_LT(before.eclipse.solar->obsc, l.obscuration);
    }
}

} // namespace
