// How the Sun, the Moon and the planets look from the Earth: angular size (Meeus ch. 55),
// phase angle, lit fraction and bright limb (Meeus ch. 41 and 48), Saturn's ring tilt
// (Meeus ch. 45) and visual magnitude (Meeus ch. 41; the Moon after Allen).
#pragma once

#include "planets.h"
#include "stars.h"
#include "types.h"

namespace sky {

// The Sun's visual magnitude at 1 au (Allen, Astrophysical Quantities).
inline constexpr double SUN_MAGNITUDE = -26.74;

// Semidiameter in arcseconds at `distAu` from the Earth's centre: Meeus ch. 55 (equatorial
// for Jupiter and Saturn); the Moon's from its distance, sin s = k sin pi with k = 0.272481.
double semidiameterArcsec(Body body, double distAu);

// Phase angle at the body (Sun - body - Earth), degrees 0..180, from the body's distances to
// the Sun (r) and the Earth (delta) and the Earth's to the Sun (R), all in one unit (Meeus 41.1).
double phaseAngleDeg(double r, double delta, double R);

// Lit fraction of the disc at phase angle i: (1 + cos i) / 2 (Meeus 41.1, 48.1).
double litFraction(double phaseDeg);

// Position angle of the midpoint of the bright limb, degrees [0, 360) from north through east,
// for a body and the Sun in right ascension and declination of date (Meeus 48.5).
double brightLimbDeg(const RaDec& body, const RaDec& sun);

// Saturn's ring seen from the Earth (Meeus ch. 45): B the Saturnicentric latitude of the Earth
// referred to the ring plane, dU the difference of the Saturnicentric longitudes of the Sun and
// the Earth in that plane, both degrees. `toEarth` and `toSun` are directions from Saturn in
// the ecliptic and equinox of date (any length); T in Julian centuries of TT from J2000.
struct SaturnRing {
    double B = 0;
    double dU = 0;
};
SaturnRing saturnRing(double T, const Vec3& toEarth, const Vec3& toSun);
// The ring plane's north pole as a unit vector in the ecliptic and equinox of date.
Vec3 saturnRingPole(double T);

// Meeus ch. 41 gives two sets of magnitude formulas: those adopted by the Astronomical
// Almanac in 1984 (within a few tenths of today's photometry: Venus about -4.3 at half phase)
// and G. Müller's older ones, which his worked examples use (Venus -3.8 in example 41.c,
// some 0.4 fainter). The program shows the first.
enum class MagnitudeFormulas { almanac1984, muller };

// Visual magnitude of Mercury, Venus, Mars, Jupiter or Saturn at r au from the Sun, delta au
// from the Earth and phase angle i degrees (Meeus ch. 41); Saturn's adds the ring's term.
// NaN for the Sun and the Moon.
double planetMagnitude(Body body, double r, double delta, double phaseDeg, const SaturnRing& ring = {},
                       MagnitudeFormulas formulas = MagnitudeFormulas::almanac1984);

// The Moon's visual magnitude at phase angle i degrees, Allen's -12.73 + 0.026 i + 4e-9 i^4
// at the mean distance, scaled to `distKm`.
double moonMagnitude(double phaseDeg, double distKm);

struct Appearance {
    double diameterArcsec = 0;  // apparent angular diameter (equatorial)
    double phaseDeg = 0;        // phase angle; 0 for the Sun
    double sunDistAu = 0;       // the body's distance from the Sun (0 for the Sun)
    double lit = 1;             // lit fraction of the disc
    double limbDeg = 0;         // position angle of the bright limb; 0 for the Sun
    double magnitude = 0;       // visual magnitude (the Astronomical Almanac's formulas)
};

// The appearance of `body` from geocentric unit vectors of date and distances in au of the
// body and the Sun (as bodies() gives them) at jdTT.
Appearance appearanceOf(Body body, const Vec3& v, double distAu, const Vec3& sunV, double sunDistAu, double jdTT);

} // namespace sky
