// When a fixed direction of date (a star, the middle of a figure) next rises over a place: a
// step-and-bisect search on its altitude. Mean place of date, no refraction: the horizon the
// sky view draws. Plain C++20.
#pragma once

#include "skylib/types.h"

#include <functional>
#include <optional>

namespace caelora {

// Altitude in degrees of `vDate` (unit vector, mean equator and equinox of date) at jdUT for an
// observer at latDeg, lonDeg, with the sidereal time of that moment.
double altitudeAt(const sky::Vec3& vDate, double jdUT, double latDeg, double lonDeg);

// The highest altitude `vDate` reaches at latDeg (at its upper culmination), degrees.
double culminationDeg(const sky::Vec3& vDate, double latDeg);

inline constexpr double RISE_STEP_DAYS = 5.0 / 1440;  // the scan's step: 5 minutes
inline constexpr double RISE_TOL_DAYS = 1.0 / 86400;  // the bisection stops within a second

// The first moment in (jd0, jd0 + spanDays] at which altDeg climbs through 0, or none. The
// scan steps by stepDays and bisects the first step that goes from below to above; a rise and
// set within one step are not seen.
std::optional<double> nextRise(const std::function<double(double jdUT)>& altDeg, double jd0,
                               double spanDays = 1.0, double stepDays = RISE_STEP_DAYS);

} // namespace caelora
