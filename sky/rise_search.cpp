/*
 * Finds altitudes of a fixed direction of date and the first upward horizon crossing of a
 * time-varying altitude. altitudeAt turns a Julian day and a place into local sidereal time and a
 * horizon altitude, and culminationDeg gives the highest altitude a declination reaches. nextRise
 * samples any altitude function at fixed steps and narrows the first below-to-above crossing by
 * bisection.
 */
#include "sky/rise_search.h"

#include "skylib/calendar.h"
#include "skylib/precession.h"
#include "skylib/stars.h"

#include <algorithm>
#include <cmath>

namespace caelora {

double altitudeAt(const sky::Vec3& vDate, double jdUT, double latDeg, double lonDeg) {
    // std::fmod keeps the sign of its argument, so the + 720 keeps west longitudes from giving a
    // negative sidereal time.
    const double lst = std::fmod(sky::gmstDeg(jdUT) + lonDeg + 720.0, 360.0);
    return sky::altAzDeg(sky::toHorizon(vDate, lst, latDeg)).alt;
}

// For example, latitude 31.7 and declination -16.7 give 90 - 48.4 = 41.6°.
double culminationDeg(const sky::Vec3& vDate, double latDeg) {
    const double decDeg = std::asin(std::clamp(vDate.z, -1.0, 1.0)) * sky::R2D;
    return 90.0 - std::abs(latDeg - decDeg);
}

// A NaN or non-positive span or step gives nullopt. The last sample is clipped to jd0 + spanDays.
// Only a sign change between two samples is found, so a rise and set within one step go unseen.
// The bisection returns hi, the first side at or above the horizon, within RISE_TOL_DAYS.
std::optional<double> nextRise(const std::function<double(double)>& altDeg, double jd0, double spanDays,
                               double stepDays) {
    if (!(spanDays > 0) || !(stepDays > 0)) return std::nullopt;
    const int steps = static_cast<int>(std::ceil(spanDays / stepDays));
    double a = jd0, altA = altDeg(a);
    for (int k = 1; k <= steps; ++k) {
        const double b = std::min(jd0 + k * stepDays, jd0 + spanDays);
        const double altB = altDeg(b);
        if (altA < 0 && altB >= 0) {
            double lo = a, hi = b;
            while (hi - lo > RISE_TOL_DAYS) {
                const double mid = 0.5 * (lo + hi);
                (altDeg(mid) < 0 ? lo : hi) = mid;
            }
            return hi;
        }
        a = b;
        altA = altB;
    }
    return std::nullopt;
}

} // namespace caelora
