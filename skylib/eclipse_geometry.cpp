// The Sun and Moon of one instant and the two shadow tests of the frame (sky/frame.cpp): the
// Earth's umbra and penumbra at the Moon's distance (Explanatory Supplement, 1992, 8.3:
// parallaxes and semidiameter, enlarged by 1.02 after Danjon), and the overlap of the Sun's
// and the topocentric Moon's discs. Kept bit for bit equal to the frame's arithmetic, so that
// the frame at a listed maximum shows the listed magnitude.
#include "detail_eclipse.h"

#include "calendar.h"
#include "deltat.h"
#include "events.h"
#include "planets.h"
#include "precession.h"
#include "stars.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sky::detail {

namespace {

double clamp1(double x) { return std::clamp(x, -1.0, 1.0); }
double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

SunMoonAt sunMoonAt(double jdUT) {
    const double tt = ttOf(jdUT);
    const BodyPosition s = sunOfDate(tt);
    const BodyPosition m = moonOfDate(tt);
    SunMoonAt p;
    p.jdUT = jdUT;
    p.sun = s.v;
    p.moon = m.v;
    p.sunKm = s.dist * ECLIPSE_KM_PER_AU;
    p.moonKm = m.km;
    return p;
}

EarthShadow earthShadow(const SunMoonAt& p) {
    const double rs = std::asin(ECLIPSE_SUN_RADIUS_KM / p.sunKm);
    const double piM = std::asin(ECLIPSE_EARTH_RADIUS_KM / p.moonKm);
    const double piS = ECLIPSE_SOLAR_PARALLAX_ARCSEC / 3600.0 * D2R;
    EarthShadow e;
    e.sepRad = std::acos(clamp1(-dot(p.moon, p.sun)));
    e.moonRad = std::asin(ECLIPSE_MOON_RADIUS_KM / p.moonKm);
    e.umbraRad = ECLIPSE_SHADOW_ENLARGEMENT * (piM + piS - rs);
    e.penumbraRad = ECLIPSE_SHADOW_ENLARGEMENT * (piM + piS + rs);
    return e;
}

double discObscuration(double s, double rs, double rm) {
    double obsc = 0;
    if (s >= rs + rm) return 0;
    if (s <= std::abs(rs - rm)) {
        obsc = rm >= rs ? 1.0 : (rm * rm) / (rs * rs);
    } else {
        // Area of the lens where the two discs overlap.
        const double a1 = std::acos(clamp1((s * s + rs * rs - rm * rm) / (2 * s * rs)));
        const double a2 = std::acos(clamp1((s * s + rm * rm - rs * rs) / (2 * s * rm)));
        const double k = (-s + rs + rm) * (s + rs - rm) * (s - rs + rm) * (s + rs + rm);
        const double area = rs * rs * a1 + rm * rm * a2 - 0.5 * std::sqrt(std::max(0.0, k));
        obsc = area / (std::numbers::pi * rs * rs);
    }
    return std::clamp(obsc, 0.0, 1.0);
}

DiscPair discsAt(const SunMoonAt& p, double lat, double lon) {
    const double lst = std::fmod(gmstDeg(p.jdUT) + lon + 720.0, 360.0);
    const Vec3 sunH = toHorizon(p.sun, lst, lat);
    const AltAz sunAa = altAzDeg(sunH);
    const AltAz moonGeo = altAzDeg(toHorizon(p.moon, lst, lat));
    const double parDeg = std::asin(ECLIPSE_EARTH_RADIUS_KM / p.moonKm) * R2D;
    const double moonAlt = moonGeo.alt - parDeg * std::cos(moonGeo.alt * D2R);
    const double ca = std::cos(moonAlt * D2R);
    const Vec3 moonH{ca * std::sin(moonGeo.az * D2R), ca * std::cos(moonGeo.az * D2R), std::sin(moonAlt * D2R)};
    DiscPair d;
    d.sepRad = std::acos(clamp1(dot(sunH, moonH)));
    d.sunRad = std::asin(ECLIPSE_SUN_RADIUS_KM / p.sunKm);
    d.moonRad = std::asin(ECLIPSE_MOON_RADIUS_KM / p.moonKm);
    d.sunAltDeg = sunAa.alt;
    d.moonAltDeg = moonAlt;
    return d;
}

} // namespace sky::detail
