// The Wheel's geometry in plain numbers: the band of the signs seen from above the
// ecliptic's north pole, longitudes growing anticlockwise, degree 0 at the top. Radii are in
// units of the wheel's radius R, angles in wheel degrees (longitude minus the chosen zero).
// Also the angle arithmetic its overlays need: the turning angle unwrapped around the
// expected precession, a figure's real extent along the band, the sweep of an arc.
// No Qt.
#pragma once

#include <span>
#include <utility>

namespace caelora {

// General precession in longitude, degrees per Julian century (Lieske 1977; the rate the
// cycle catalogue adds for the tropical zodiac).
inline constexpr double PRECESSION_DEG_PER_CENTURY = 1.396888;

// The interface's wrap to [-180, 180): ((a mod 360) + 540) mod 360 - 180.
double wrap180h(double deg);

// The sweep, degrees anticlockwise, of an arc from a0 to a1: a1 - a0 itself when that lies in
// (0, 360] (so "0 to 360" is a whole circle), else its wrap to [0, 360).
double arcSweep(double a0, double a1);

// The real extent of a set of longitudes along the band: sorted, the largest gap between
// neighbours (the first on a tie; 360 for a single longitude) is what the set does not cover.
// start: the longitude after that gap; span: 360 minus it (0 for one star, nothing for none).
struct LonArc {
    double start = 0;
    double span = 0;
};
LonArc lonArc(std::span<const double> lons);

// How far the sky turned between two seam longitudes `years` apart (now minus then): the raw
// difference taken near the expected precession, so spans beyond half a turn of precession
// (about 12,900 years) keep their size instead of wrapping the other way.
double turningAngle(double seamNow, double seamThen, double years);

// Where a wheel angle and radius land on screen.
struct WheelFrame {
    double cx = 0, cy = 0, R = 0;
    // Screen point of wheel angle a (degrees) at radius r (units of R).
    std::pair<double, double> at(double aDeg, double r) const;
};

// The Wheel's unit radius factor: 0.31 with the story ring, else 0.37 with the time ring,
// else 0.4 of the smaller side of the view box.
double wheelFactor(bool story, bool timeRing);

} // namespace caelora
