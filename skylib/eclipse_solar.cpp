// Solar eclipses seen anywhere on Earth, from the axis of the Moon's shadow and its two cones
// in the fundamental plane of Besselian elements (Explanatory Supplement, 1992, ch. 8):
// greatest eclipse when the axis passes nearest the Earth's centre, gamma that least distance
// in equatorial radii (Meeus ch. 54), the eclipse central where the axis meets the Earth's
// ellipsoid, total there when the point lies inside the umbral cone, hybrid when the same
// shadow is annular at the fundamental plane. Magnitude at the point of greatest eclipse:
// (L1 - delta) / (L1 - L2), the cones' radii there and the point's distance from the axis.
#include "detail_eclipse.h"
#include "detail_syzygy.h"

#include "calendar.h"
#include "eclipses.h"
#include "deltat.h"
#include "precession.h"

#include <cmath>

namespace sky {

namespace {

using detail::kSolarLatLimitDeg;
constexpr double kPeakWindowDays = 0.15;

Vec3 scaled(const Vec3& v, double s) { return {v.x * s, v.y * s, v.z * s}; }
Vec3 plus(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(const Vec3& a) { return std::sqrt(dot(a, a)); }

// The shadow of one instant, km: the axis (a point and a unit direction away from the Sun),
// the Moon-Sun distance and the Moon's distance from the fundamental plane along the axis.
struct MoonShadow {
    Vec3 moon;      // geocentric Moon, km
    Vec3 axis;      // unit, from the Sun through the Moon
    double moonSunKm = 0;
    double planeKm = 0;  // from the Moon to the plane through the Earth's centre
    Vec3 nearest;   // the axis's point nearest the Earth's centre (in the fundamental plane)
    // Radii of the penumbral and umbral cones at distance z from the Moon along the axis; the
    // umbral one positive before its vertex (total), negative beyond it (annular).
    double penumbra(double z) const { return ECLIPSE_MOON_RADIUS_KM + z * (ECLIPSE_SUN_RADIUS_KM + ECLIPSE_MOON_RADIUS_KM) / moonSunKm; }
    double umbra(double z) const { return ECLIPSE_MOON_RADIUS_KM - z * (ECLIPSE_SUN_RADIUS_KM - ECLIPSE_MOON_RADIUS_KM) / moonSunKm; }
};

MoonShadow shadowAt(double jdUT) {
    const detail::SunMoonAt p = detail::sunMoonAt(jdUT);
    MoonShadow s;
    s.moon = scaled(p.moon, p.moonKm);
    const Vec3 d = plus(s.moon, scaled(p.sun, -p.sunKm));
    s.moonSunKm = norm(d);
    s.axis = scaled(d, 1 / s.moonSunKm);
    s.planeKm = -dot(s.moon, s.axis);
    s.nearest = plus(s.moon, scaled(s.axis, s.planeKm));
    return s;
}

// The ellipsoid becomes the sphere of equatorial radius when z is stretched by 1/(1 - f).
constexpr double kStretch = 1 / (1 - ECLIPSE_EARTH_FLATTENING);
Vec3 stretched(const Vec3& v) { return {v.x, v.y, v.z * kStretch}; }
Vec3 unstretched(const Vec3& v) { return {v.x, v.y, v.z / kStretch}; }

// Geodetic latitude and east longitude of a point on the ellipsoid at jdUT.
void placeOf(const Vec3& g, double jdUT, SolarEclipseEvent& e) {
    const double rxy = std::hypot(g.x, g.y);
    e.lat = std::atan2(g.z, (1 - ECLIPSE_EARTH_FLATTENING) * (1 - ECLIPSE_EARTH_FLATTENING) * rxy) * R2D;
    e.lon = wrap180(std::atan2(g.y, g.x) * R2D - gmstDeg(jdUT));
}

std::optional<SolarEclipseEvent> eclipseNear(double newMoonUT) {
    const double peak = detail::closest([](double t) { return norm(shadowAt(t).nearest); }, newMoonUT,
                                        newMoonUT - kPeakWindowDays, newMoonUT + kPeakWindowDays)
                            .at;
    const MoonShadow s = shadowAt(peak);
    const double Re = ECLIPSE_EARTH_RADIUS_KM;

    // The axis against the ellipsoid, in the stretched space where it is a sphere.
    const Vec3 m = stretched(s.moon), u = stretched(s.axis);
    const double a = dot(u, u), b = 2 * dot(m, u), c = dot(m, m) - Re * Re;
    const double tNear = -dot(m, u) / a;
    const Vec3 nearS = plus(m, scaled(u, tNear));
    const double rS = norm(nearS);  // the axis from the centre, stretched
    const double l1 = s.penumbra(s.planeKm), l2 = s.umbra(s.planeKm);
    if (rS - Re >= l1) return std::nullopt;

    SolarEclipseEvent e;
    e.peakUT = peak;
    e.peakTT = ttOf(peak);
    e.gamma = std::copysign(norm(s.nearest) / Re, s.nearest.z);
    const double disc = b * b - 4 * a * c;
    if (disc >= 0) {
        e.central = true;
        const double tHit = (-b - std::sqrt(disc)) / (2 * a);
        const double L1 = s.penumbra(tHit), L2 = s.umbra(tHit);
        e.magnitude = L1 / (L1 - L2);
        e.kind = L2 > 0 ? (l2 < 0 ? SolarKind::Hybrid : SolarKind::Total) : SolarKind::Annular;
        placeOf(unstretched(plus(m, scaled(u, tHit))), peak, e);
    } else {
        const double delta = rS - Re;
        e.magnitude = (l1 - delta) / (l1 - l2);
        e.kind = delta < std::fabs(l2) ? (l2 > 0 ? SolarKind::Total : SolarKind::Annular) : SolarKind::Partial;
        placeOf(unstretched(scaled(nearS, Re / rS)), peak, e);
    }
    return e;
}

SolarEclipseEvent search(double jdUT, bool forward) {
    detail::SyzygySteps steps(jdUT, detail::Phase::New, forward);
    for (;;) {
        const detail::Syzygy z = steps.next(kSolarLatLimitDeg);
        if (std::fabs(z.moonLatDeg) > kSolarLatLimitDeg) continue;
        const std::optional<SolarEclipseEvent> e = eclipseNear(z.jdUT);
        if (e && (forward ? e->peakUT > jdUT : e->peakUT < jdUT)) return *e;
    }
}

} // namespace

namespace detail {
std::optional<SolarEclipseEvent> solarEclipseNear(double newMoonUT, double moonLatDeg) {
    if (std::fabs(moonLatDeg) > kSolarLatLimitDeg) return std::nullopt;
    return eclipseNear(newMoonUT);
}
} // namespace detail

std::string_view solarKindName(SolarKind k) {
    switch (k) {
    case SolarKind::Partial: return "partial";
    case SolarKind::Annular: return "annular";
    case SolarKind::Total: return "total";
    case SolarKind::Hybrid: return "hybrid";
    }
    return "partial";
}

SolarEclipseEvent solarEclipseAfter(double jdUT) { return search(jdUT, true); }
SolarEclipseEvent solarEclipseBefore(double jdUT) { return search(jdUT, false); }

} // namespace sky
