// Angular sizes (Meeus ch. 55), phases (Meeus ch. 41 and 48), Saturn's ring (Meeus ch. 45)
// and visual magnitudes (Meeus ch. 41; the Moon after Allen, Astrophysical Quantities).
#include "appearance.h"

#include "calendar.h"
#include "detail_vec.h"
#include "precession.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sky {

namespace {

// Turns the Moon's distance in AU into kilometres for its size and magnitude.
constexpr double kKmPerAu = 149597870.7;
constexpr double kMoonMeanKm = 384400;

double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 scaled(const Vec3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }

// Equator of date to ecliptic of date: the turn eclToEq undoes.
Vec3 eqToEcl(const Vec3& v, double epsDeg) {
    const double c = std::cos(epsDeg * D2R), s = std::sin(epsDeg * D2R);
    // A turn about the x axis (the equinox direction) by the obliquity.
    return {v.x, v.y * c + v.z * s, -v.y * s + v.z * c};
}

// The component of v in the plane whose pole is n (unit).
Vec3 inPlane(const Vec3& v, const Vec3& n) { return minus(v, scaled(n, dot(v, n))); }

} // namespace

double semidiameterArcsec(Body body, double distAu) {
    // A zero, negative or NaN distance gives 0 rather than an infinite size.
    if (!(distAu > 0)) return 0;
    switch (body) {
    // Each constant is the semidiameter in arcseconds at 1 AU, divided by the distance. The Moon's
    // is per kilometre: at 384400 km it gives about 932.5″.
    case Body::Sun: return 959.63 / distAu;
    case Body::Mercury: return 3.36 / distAu;
    case Body::Venus: return 8.41 / distAu;
    case Body::Mars: return 4.68 / distAu;
    case Body::Jupiter: return 98.44 / distAu;
    case Body::Saturn: return 82.73 / distAu;
    case Body::Moon: return 358473400 / (distAu * kKmPerAu);
    }
    return 0;
}

double phaseAngleDeg(double r, double delta, double R) {
    if (!(r > 0) || !(delta > 0)) return 0;
    // Law of cosines in the triangle of body, Earth and Sun: r is body to Sun, delta body to
    // Earth, R Earth to Sun. Equal sides give 60°. The clamp keeps rounding inside acos's domain.
    return std::acos(std::clamp((r * r + delta * delta - R * R) / (2 * r * delta), -1.0, 1.0)) * R2D;
}

// Phase 0° gives 1 (full), 90° gives 0.5, 180° gives 0.
double litFraction(double phaseDeg) { return (1 + std::cos(phaseDeg * D2R)) / 2; }

double brightLimbDeg(const RaDec& body, const RaDec& sun) {
    const double a = body.ra * D2R, d = body.dec * D2R, a0 = sun.ra * D2R, d0 = sun.dec * D2R;
    // Position angle of the Sun's direction seen from the body, measured from north through east
    // and moved into [0, 360).
    const double chi = std::atan2(std::cos(d0) * std::sin(a0 - a),
                                  std::sin(d0) * std::cos(d) - std::cos(d0) * std::sin(d) * std::cos(a0 - a));
    const double deg = chi * R2D;
    return deg < 0 ? deg + 360 : deg;
}

Vec3 saturnRingPole(double T) {
    // Meeus ch. 45: the ring plane's inclination and ascending node on the ecliptic of date.
    const double i = (28.075216 - 0.012998 * T + 0.000004 * T * T) * D2R;
    const double node = (169.508470 + 1.394681 * T + 0.000412 * T * T) * D2R;
    // Unit pole of the ring plane in ecliptic coordinates, from its inclination i and node.
    return {std::sin(i) * std::sin(node), -std::sin(i) * std::cos(node), std::cos(i)};
}

SaturnRing saturnRing(double T, const Vec3& toEarth, const Vec3& toSun) {
    const Vec3 n = saturnRingPole(T);
    const double le = detail::length(toEarth);
    if (!(le > 0)) return {};
    SaturnRing out;
    // B is Earth's elevation above the ring plane. dU is the angle between Earth's and the Sun's
    // directions projected into that plane.
    out.B = std::asin(std::clamp(dot(n, toEarth) / le, -1.0, 1.0)) * R2D;
    const Vec3 e = inPlane(toEarth, n), s = inPlane(toSun, n);
    out.dU = std::atan2(detail::length(cross(e, s)), dot(e, s)) * R2D;
    return out;
}

double planetMagnitude(Body body, double r, double delta, double phaseDeg, const SaturnRing& ring,
                       MagnitudeFormulas formulas) {
    // NaN marks a magnitude that can't be given: a bad distance here, or the Sun or Moon asked of
    // either formula set.
    if (!(r > 0) || !(delta > 0)) return std::numeric_limits<double>::quiet_NaN();
    // The distance term, 5 log10(r·Δ); the phase polynomials in degrees add the rest.
    const double base = 5 * std::log10(r * delta);
    const double i = phaseDeg;
    if (formulas == MagnitudeFormulas::almanac1984) {
        switch (body) {
        case Body::Mercury: return -0.42 + base + 0.0380 * i - 0.000273 * i * i + 0.000002 * i * i * i;
        case Body::Venus: return -4.40 + base + 0.0009 * i + 0.000239 * i * i - 0.00000065 * i * i * i;
        case Body::Mars: return -1.52 + base + 0.016 * i;
        case Body::Jupiter: return -9.40 + base + 0.005 * i;
        case Body::Saturn: {
            // The ring's term: edge-on (B = 0) adds nothing, and a more open ring makes Saturn
            // brighter.
            const double sb = std::sin(std::abs(ring.B) * D2R);
            return -8.88 + base + 0.044 * std::abs(ring.dU) - 2.60 * sb + 1.25 * sb * sb;
        }
        case Body::Sun:
        case Body::Moon: break;
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Müller's.
    switch (body) {
    case Body::Mercury: {
        const double s = i - 50;
        return 1.16 + base + 0.02838 * s + 0.0001023 * s * s;
    }
    case Body::Venus: return -4.00 + base + 0.01322 * i + 0.0000004247 * i * i * i;
    case Body::Mars: return -1.30 + base + 0.01486 * i;
    case Body::Jupiter: return -8.93 + base;
    case Body::Saturn: {
        const double sb = std::sin(std::abs(ring.B) * D2R);
        return -8.68 + base + 0.044 * std::abs(ring.dU) - 2.60 * sb + 1.25 * sb * sb;
    }
    case Body::Sun:
    case Body::Moon: break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double moonMagnitude(double phaseDeg, double distKm) {
    const double i = std::abs(phaseDeg);
    // At full (0°) this is −12.73. At 90° it is −12.73 + 2.34 + 0.26 = −10.13.
    const double m = -12.73 + 0.026 * i + 4e-9 * i * i * i * i;
    // The distance term is zero at the mean distance and negative (brighter) when nearer.
    return distKm > 0 ? m + 5 * std::log10(distKm / kMoonMeanKm) : m;
}

Appearance appearanceOf(Body body, const Vec3& v, double distAu, const Vec3& sunV, double sunDistAu, double jdTT) {
    Appearance a;
    a.diameterArcsec = 2 * semidiameterArcsec(body, distAu);
    if (body == Body::Sun) {
        // A distance of zero or less is read as 1 AU, which leaves the base value.
        a.magnitude = SUN_MAGNITUDE + 5 * std::log10(distAu > 0 ? distAu : 1);
        return a;
    }
    // Earth at the origin: the body at P, the Sun at S.
    const Vec3 P = scaled(v, distAu), S = scaled(sunV, sunDistAu);
    const double r = detail::length(minus(S, P));
    a.sunDistAu = r;
    a.phaseDeg = phaseAngleDeg(r, distAu, sunDistAu);
    a.lit = litFraction(a.phaseDeg);
    a.limbDeg = brightLimbDeg(raDecDeg(v), raDecDeg(sunV));
    if (body == Body::Moon) {
        a.magnitude = moonMagnitude(a.phaseDeg, distAu * kKmPerAu);
        return a;
    }
    SaturnRing ring;
    if (body == Body::Saturn) {
        const double T = (jdTT - 2451545.0) / 36525;
        const double eps = obliquityDeg(T);
        // The ring pole is in ecliptic coordinates, so the directions from Saturn to Earth (−P)
        // and to the Sun (S − P) are turned into the ecliptic of date.
        ring = saturnRing(T, eqToEcl(scaled(P, -1), eps), eqToEcl(minus(S, P), eps));
    }
    a.magnitude = planetMagnitude(body, r, distAu, a.phaseDeg, ring);
    return a;
}

} // namespace sky
