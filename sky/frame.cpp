// One moment's sky. Mean positions of date, no nutation, aberration or refraction; the
// Moon's altitude is made topocentric with its horizontal parallax (Meeus ch. 40, altitude
// only), and eclipses are judged from the same positions the view draws.
#include "sky/frame.h"

#include "skylib/deltat.h"
#include "skylib/precession.h"
#include "skylib/stars.h"
#include "sky/state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace caelora {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

double clamp1(double x) { return std::clamp(x, -1.0, 1.0); }
double dot(const sky::Vec3& a, const sky::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

// This is a linear search over BODY_NAMES; the index found is used as-is into b, which holds the
// bodies in that order.
const BodyRec* BodyMap::find(std::string_view name) const {
    for (std::size_t i = 0; i < sky::BODY_NAMES.size(); ++i)
        if (sky::BODY_NAMES[i] == name) return &b[i];
    return nullptr;
}

bool operator==(const sky::Vec3& a, const sky::Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool operator==(const BodyRec& a, const BodyRec& b) {
    return a.h == b.h && a.alt == b.alt && a.az == b.az && a.v == b.v && a.dist == b.dist &&
           a.km == b.km;
}
bool operator==(const SkyFrame& a, const SkyFrame& b) {
    return a.jdUT == b.jdUT && a.lat == b.lat && a.lon == b.lon && a.yr == b.yr && a.dT == b.dT &&
           a.jdTT == b.jdTT && a.lst == b.lst && a.bodies.b == b.bodies.b && a.eps == b.eps &&
           a.sunAlt == b.sunAlt && a.eclipse == b.eclipse && a.skyAlt == b.skyAlt;
}

SkyFrame computeFrame(const sky::StarSet& S, double jdUT, double latDeg, double lonDeg,
                      std::span<double> vDate, std::span<double> hor) {
    SkyFrame fr;
    fr.jdUT = jdUT;
    fr.lat = latDeg;
    fr.lon = lonDeg;
    fr.yr = sky::yearOfJd(jdUT);
    fr.dT = sky::deltaT(fr.yr);
    fr.jdTT = jdUT + fr.dT / 86400.0;
    // Adding 720 keeps fmod's argument positive: gmst 10° at longitude −120° gives 610, hence
    // 250°.
    fr.lst = std::fmod(sky::gmstDeg(jdUT) + lonDeg + 720.0, 360.0);

    const std::size_t n3 = static_cast<std::size_t>(S.n) * 3;
    // Buffers shorter than three doubles a star leave the stars untouched, which is how
    // computeBodies gets the bodies alone.
    if (vDate.size() >= n3 && hor.size() >= n3) {
        sky::starsOfDate(S, fr.jdTT, vDate.first(n3));
        // toHorizon over the flat buffers, with the rotation's trigonometry hoisted out.
        const double th = fr.lst * kDeg, ph = latDeg * kDeg;
        const double ct = std::cos(th), st = std::sin(th), cp = std::cos(ph), sp = std::sin(ph);
        const double* v = vDate.data();
        double* o = hor.data();
        // The rotation is by sidereal time, then by latitude. A star on the meridian (x = cos lst,
        // y = sin lst, z = 0) gives a = 1 and b = 0, so at latitude 0 it lands at (0, 0, 1), the
        // zenith.
        for (std::size_t k = 0; k < n3; k += 3) {
            const double x = v[k], y = v[k + 1], z = v[k + 2];
            const double a = x * ct + y * st;
            const double b = x * st - y * ct;
            o[k] = -b;
            o[k + 1] = z * cp - a * sp;
            o[k + 2] = z * sp + a * cp;
        }
    }

    const sky::BodySet bs = sky::bodies(fr.jdTT);
    for (std::size_t i = 0; i < bs.b.size(); ++i) {
        BodyRec& r = fr.bodies.b[i];
        r.v = bs.b[i].v;
        r.dist = bs.b[i].dist;
        r.km = bs.b[i].km;
        r.h = sky::toHorizon(r.v, fr.lst, latDeg);
        const sky::AltAz aa = sky::altAzDeg(r.h);
        r.alt = aa.alt;
        r.az = aa.az;
    }

    // This must come before eclipseOf, which judges the solar eclipse from the Moon's topocentric
    // h and alt.
    moonTopocentric(fr.bodies[sky::Body::Moon]);

    // The argument is Julian centuries of TT from J2000.0.
    fr.eps = sky::obliquityDeg((fr.jdTT - 2451545.0) / 36525.0);
    fr.eclipse = eclipseOf(fr.bodies);
    fr.sunAlt = fr.bodies[sky::Body::Sun].alt;
    fr.skyAlt = skyAltitude(fr.sunAlt, fr.eclipse);
    return fr;
}

void moonTopocentric(BodyRec& moon) {
    if (moon.km <= 0) return;
    // The horizontal parallax at 384400 km is about 0.95°. It is scaled by the cosine of the
    // geocentric altitude: the full drop at the horizon, none at the zenith.
    const double parDeg = std::asin(EARTH_EQUATORIAL_RADIUS_KM / moon.km) / kDeg;
    moon.alt -= parDeg * std::cos(moon.alt * kDeg);
    const double ca = std::cos(moon.alt * kDeg);
    // h is rebuilt from the new altitude and the unchanged azimuth as (east, north, up).
    moon.h = {ca * std::sin(moon.az * kDeg), ca * std::cos(moon.az * kDeg), std::sin(moon.alt * kDeg)};
}

double skyAltitude(double sunAltDeg, const Eclipse& eclipse) {
    if (!eclipse.solar) return sunAltDeg;
    // Obscuration 1 lowers the Sun 16° and obscuration 0.5 only 1°, so a partial eclipse barely
    // dims the sky.
    return sunAltDeg - 16.0 * std::pow(eclipse.solar->obsc, 4);
}

SkyFrame computeFrame(const ViewState& state, const sky::StarSet& S, FrameBuffers& buffers) {
    return computeFrame(S, state.jdUT, state.lat, state.lon, buffers.vDate, buffers.hor);
}

SkyFrame computeBodies(const ViewState& state) {
    return computeFrame(sky::StarSet{}, state.jdUT, state.lat, state.lon, {}, {});
}

Eclipse eclipseOf(const BodyMap& bodies) {
    const BodyRec& sun = bodies[sky::Body::Sun];
    const BodyRec& moon = bodies[sky::Body::Moon];
    Eclipse out;
    // Without the Sun's or the Moon's distance the radii cannot be found, so no eclipse is
    // reported.
    if (sun.dist <= 0 || moon.km <= 0) return out;
    const double rs = std::asin(SUN_RADIUS_KM / (sun.dist * KM_PER_AU));
    const double rm = std::asin(MOON_RADIUS_KM / moon.km);

    const double s = std::acos(clamp1(dot(sun.h, moon.h)));
    // A solar eclipse needs the discs to overlap and the Sun to be no more than 2° below the
    // horizon.
    if (s < rs + rm && sun.alt > -2.0) {
        SolarEclipse e;
        if (s <= std::abs(rs - rm)) {
            // When one disc lies wholly inside the other, a larger Moon covers everything and a
            // smaller one covers (rm/rs)² of the Sun.
            e.obsc = rm >= rs ? 1.0 : (rm * rm) / (rs * rs);
        } else {
            // Area of the lens where the two discs overlap.
            const double a1 = std::acos(clamp1((s * s + rs * rs - rm * rm) / (2 * s * rs)));
            const double a2 = std::acos(clamp1((s * s + rm * rm - rs * rs) / (2 * s * rm)));
            // sqrt(k) is four times the area of the triangle of the two radii and their
            // separation; it is clamped at zero against rounding.
            const double k = (-s + rs + rm) * (s + rs - rm) * (s - rs + rm) * (s + rs + rm);
            const double area = rs * rs * a1 + rm * rm * a2 - 0.5 * std::sqrt(std::max(0.0, k));
            e.obsc = area / (std::numbers::pi * rs * rs);
        }
        e.obsc = std::clamp(e.obsc, 0.0, 1.0);
        // A total eclipse needs the Moon larger with the Sun's disc inside it; an annular one
        // needs the reverse.
        e.total = rm >= rs && s <= rm - rs;
        e.annular = rm < rs && s <= rs - rm;
        out.solar = e;
    }

    // The Earth's umbra at the Moon's distance: 1.02 (pi_moon + pi_sun - r_sun).
    const double sL = std::acos(clamp1(-dot(moon.v, sun.v)));
    const double piM = std::asin(EARTH_EQUATORIAL_RADIUS_KM / moon.km);
    const double piS = SOLAR_PARALLAX_ARCSEC / 3600.0 * kDeg;
    const double ru = UMBRA_ENLARGEMENT * (piM + piS - rs);
    // This is the fraction of the Moon's diameter inside the umbra. It is above 0 once any of the
    // Moon enters and 1 when the Moon is wholly in.
    const double mag = (ru + rm - sL) / (2 * rm);
    // up uses the topocentric altitude set by moonTopocentric.
    if (mag > 0) out.lunar = LunarEclipse{mag, mag >= 1.0, moon.alt > 0};
    return out;
}

Facing faceOrion(std::span<const double> hor, std::span<const int> orionIdx) {
    double e = 0, n = 0, u = 0;
    for (int i : orionIdx) {
        const std::size_t k = static_cast<std::size_t>(i) * 3;
        // Negative or out-of-range indices are skipped.
        if (i < 0 || k + 2 >= hor.size()) continue;
        e += hor[k];
        n += hor[k + 1];
        u += hor[k + 2];
    }
    double len = std::sqrt(e * e + n * n + u * u);
    if (len == 0) len = 1;
    const sky::AltAz aa = sky::altAzDeg({e / len, n / len, u / len});
    Facing f;
    // Rounding can carry 359.6 up to 360: keep the heading in [0, 360).
    f.az = std::fmod(std::round(aa.az), 360.0);
    f.alt = std::clamp(std::round(aa.alt), 5.0, 85.0);
    return f;
}

} // namespace caelora
