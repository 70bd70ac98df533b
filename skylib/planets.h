// Sun and the five naked-eye planets from Keplerian elements with linear rates
// (Standish, JPL "Approximate Positions of the Planets", 3000 BC - AD 3000), and the
// record of all seven moving bodies of one instant.
//
// Accuracy, against ERFA's eraPlan94 from AD 1000 to 3000 (tests/skylib/test_planets.cpp):
// heliocentric directions within 0.02° (Mercury, the Earth), 0.03° (Venus), 0.05° (Mars),
// 0.25° (Jupiter) and 0.45° (Saturn), distances within 0.5%, and the Sun of date, through
// precession, within 0.02°. Standish states 20" (Mercury) to about 20' (Saturn) for 3000 BC
// to AD 3000; outside that span the elements are extrapolated and their error is not measured.
#pragma once

#include "types.h"

#include <array>
#include <string_view>

namespace sky {

struct OrbitalElements {
    std::string_view name;
    double a, aDot, e, eDot, I, IDot, L, LDot, peri, periDot, node, nodeDot;
};
// Mercury, Venus, Earth, Mars, Jupiter, Saturn (J2000 ecliptic; AU, degrees, per century).
extern const std::array<OrbitalElements, 6> ELEMENTS;

inline constexpr double EPS_J2000 = 23.43928;

// Heliocentric J2000 ecliptic position in AU of "Mercury", "Venus", "Earth", "Mars",
// "Jupiter" or "Saturn"; throws SkyError for any other name.
Vec3 helio(std::string_view name, double T);

struct BodyPosition {
    Vec3 v;          // unit vector, mean equator and equinox of date
    double dist = 0; // AU from the Earth's centre
    double km = 0;   // Moon only: distance in km (0 for the others)
};

enum class Body { Sun, Mercury, Venus, Mars, Jupiter, Saturn, Moon };
inline constexpr std::array<std::string_view, 7> BODY_NAMES = {
    "Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Moon"};

// The seven bodies in the fixed order Sun, Mercury, Venus, Mars, Jupiter, Saturn, Moon.
struct BodySet {
    std::array<BodyPosition, 7> b;
    const BodyPosition& operator[](Body k) const { return b[static_cast<int>(k)]; }
    BodyPosition& operator[](Body k) { return b[static_cast<int>(k)]; }
};

BodySet bodies(double jdTT);

// The Sun alone, exactly as bodies() computes it: for searches that need only its altitude.
BodyPosition sunOfDate(double jdTT);
// Any one body alone, exactly as bodies() computes it.
BodyPosition bodyOfDate(Body body, double jdTT);

} // namespace sky
