// Sun and the five naked-eye planets from Keplerian elements with linear rates: Standish,
// "Keplerian Elements for Approximate Positions of the Major Planets" (JPL), Table 2a/2b
// (3000 BC - AD 3000), extrapolated unchanged outside it. Geometric positions: no light
// time, aberration or nutation. bodies() adds the Moon of Meeus ch. 47.
#include "planets.h"

#include "calendar.h"
#include "detail_vec.h"
#include "moon.h"
#include "precession.h"
#include "stars.h"

#include <cmath>
#include <numbers>

namespace sky {

// Standish, JPL, Table 2a: elements at J2000 and their rates per Julian century, mean
// ecliptic and equinox of J2000 (AU, degrees). The Earth row is the Earth-Moon barycentre.
const std::array<OrbitalElements, 6> ELEMENTS = {{
    {"Mercury", 0.38709843, 0.0, 0.20563661, 0.00002123, 7.00559432, -0.00590158, 252.25166724,
     149472.67486623, 77.45771895, 0.15940013, 48.33961819, -0.12214182},
    {"Venus", 0.72332102, -0.00000026, 0.00676399, -0.00005107, 3.39777545, 0.00043494,
     181.97970850, 58517.81560260, 131.76755713, 0.05679648, 76.67261496, -0.27274174},
    {"Earth", 1.00000018, -0.00000003, 0.01673163, -0.00003661, -0.00054346, -0.01337178,
     100.46691572, 35999.37306329, 102.93005885, 0.31795260, -5.11260389, -0.24123856},
    {"Mars", 1.52371243, 0.00000097, 0.09336511, 0.00009149, 1.85181869, -0.00724757,
     -4.56813164, 19140.29934243, -23.91744784, 0.45223625, 49.71320984, -0.26852431},
    {"Jupiter", 5.20248019, -0.00002864, 0.04853590, 0.00018026, 1.29861416, -0.00322699,
     34.33479152, 3034.90371757, 14.27495244, 0.18199196, 100.29282654, 0.13024619},
    {"Saturn", 9.54149883, -0.00003065, 0.05550825, -0.00032044, 2.49424102, 0.00451969,
     50.07571329, 1222.11494724, 92.86136063, 0.54179478, 113.63998702, -0.25015002},
}};

namespace {

enum ElementRow { kMercury, kVenus, kEarth, kMars, kJupiter, kSaturn };

struct AnomalyTerms {
    double b;  // degrees per century squared
    double c;  // degrees
    double s;  // degrees
    double f;  // degrees per century
};
// Standish, JPL, Table 2b: extra terms of the mean anomaly of the outer planets.
static constexpr AnomalyTerms kJupiterTerms{-0.00012452, 0.06064060, -0.35635438, 38.35125000};
static constexpr AnomalyTerms kSaturnTerms{0.00025899, -0.13434469, 0.87320147, 38.35125000};

constexpr double kKmPerAu = 149597870.7;
constexpr int kKeplerMaxIterations = 12;
constexpr double kKeplerToleranceDeg = 1e-9;

// Heliocentric J2000 ecliptic position of ELEMENTS[row] at T (Standish's recipe).
Vec3 helioAt(int row, double T) {
    const OrbitalElements& el = ELEMENTS[row];
    const double a = el.a + el.aDot * T;
    const double e = el.e + el.eDot * T;
    const double I = el.I + el.IDot * T;
    const double L = el.L + el.LDot * T;
    const double peri = el.peri + el.periDot * T;
    const double node = el.node + el.nodeDot * T;

    const double omega = peri - node;
    double M = L - peri;
    const AnomalyTerms* extra = row == kJupiter ? &kJupiterTerms : row == kSaturn ? &kSaturnTerms : nullptr;
    if (extra) {
        const double fT = extra->f * T * D2R;
        M += extra->b * T * T + extra->c * std::cos(fT) + extra->s * std::sin(fT);
    }
    // Reduced to [-180, 180) so the solver starts near its root even for Mercury.
    M = std::fmod(std::fmod(M + 180, 360) + 360, 360) - 180;

    // Kepler's equation in degrees; bounded so a NaN or wild T cannot loop.
    const double eStar = e * 180 / std::numbers::pi;
    double E = M + eStar * std::sin(M * D2R);
    for (int i = 0; i < kKeplerMaxIterations; ++i) {
        const double dM = M - (E - eStar * std::sin(E * D2R));
        const double dE = dM / (1 - e * std::cos(E * D2R));
        E += dE;
        if (std::fabs(dE) < kKeplerToleranceDeg) break;
    }

    const double ER = E * D2R;
    const double xp = a * (std::cos(ER) - e);
    const double yp = a * std::sqrt(1 - e * e) * std::sin(ER);

    const double co = std::cos(omega * D2R), so = std::sin(omega * D2R);
    const double cn = std::cos(node * D2R), sn = std::sin(node * D2R);
    const double ci = std::cos(I * D2R), si = std::sin(I * D2R);
    return {(co * cn - so * sn * ci) * xp + (-so * cn - co * sn * ci) * yp,
            (co * sn + so * cn * ci) * xp + (-so * sn + co * cn * ci) * yp,
            (so * si) * xp + (co * si) * yp};
}

// Everything of one instant that the Sun and the planets share.
struct Frame {
    Mat3 P;
    double cosEps, sinEps;  // of EPS_J2000
    Vec3 earth;
};

Frame frameAt(double T) {
    static const double kCosEps = std::cos(EPS_J2000 * D2R), kSinEps = std::sin(EPS_J2000 * D2R);
    return {precessionMatrix(T), kCosEps, kSinEps, helioAt(kEarth, T)};
}

// A geocentric J2000 ecliptic vector as a unit direction of date: eclToEq, P, normalise.
Vec3 toDate(const Frame& f, const Vec3& g) {
    return detail::normalised(apply3(f.P, detail::eclToEqCS(g, f.cosEps, f.sinEps)));
}

BodyPosition sunFrom(const Frame& f) {
    const Vec3 g{-f.earth.x, -f.earth.y, -f.earth.z};
    return {toDate(f, g), detail::length(f.earth), 0};
}

constexpr struct {
    Body body;
    int row;
} kPlanets[] = {{Body::Mercury, kMercury}, {Body::Venus, kVenus}, {Body::Mars, kMars},
                {Body::Jupiter, kJupiter}, {Body::Saturn, kSaturn}};

BodyPosition planetFrom(const Frame& f, int row, double T) {
    const Vec3 h = helioAt(row, T);
    const Vec3 g{h.x - f.earth.x, h.y - f.earth.y, h.z - f.earth.z};
    return {toDate(f, g), detail::length(g), 0};
}

// Meeus ch. 47 in the ecliptic of date, turned to the equator by the obliquity of date.
BodyPosition moonAt(double T, double epsDeg) {
    const MoonEcl moon = moonEcliptic(T);
    const double lon = moon.lon * D2R, lat = moon.lat * D2R;
    const Vec3 ecl{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    return {detail::normalised(eclToEq(ecl, epsDeg)), moon.dist / kKmPerAu, moon.dist};
}

} // namespace

Vec3 helio(std::string_view name, double T) {
    for (std::size_t i = 0; i < ELEMENTS.size(); ++i)
        if (ELEMENTS[i].name == name) return helioAt(static_cast<int>(i), T);
    throw SkyError("unknown planet");
}

BodySet bodies(double jdTT) {
    const double T = (jdTT - 2451545.0) / 36525;
    const Frame f = frameAt(T);
    const double eps = obliquityDeg(T);  // same T: read from the precession cache

    BodySet out;
    out[Body::Sun] = sunFrom(f);
    for (const auto& p : kPlanets) out[p.body] = planetFrom(f, p.row, T);
    out[Body::Moon] = moonAt(T, eps);
    return out;
}

BodyPosition sunOfDate(double jdTT) { return sunFrom(frameAt((jdTT - 2451545.0) / 36525)); }

BodyPosition bodyOfDate(Body body, double jdTT) {
    const double T = (jdTT - 2451545.0) / 36525;
    if (body == Body::Moon) return moonAt(T, obliquityDeg(T));
    const Frame f = frameAt(T);
    if (body == Body::Sun) return sunFrom(f);
    for (const auto& p : kPlanets)
        if (p.body == body) return planetFrom(f, p.row, T);
    return {};
}

} // namespace sky
