// Private to the engine's eclipse code: the Sun and Moon of one instant as the frame computes
// them, the shadow geometry of the frame's eclipse test, and the one-dimensional minimiser
// and root finder every eclipse search uses.
#pragma once

#include "eclipses.h"
#include "types.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sky::detail {

// Geocentric Sun and Moon at jdUT (evaluated at ttOf(jdUT)), directions of date.
struct SunMoonAt {
    double jdUT = 0;
    Vec3 sun, moon;         // unit vectors, mean equator and equinox of date
    double sunKm = 0, moonKm = 0;
};
SunMoonAt sunMoonAt(double jdUT);

// The Earth's shadow at the Moon's distance (radians): the frame's eclipse test.
struct EarthShadow {
    double sepRad = 0;      // the Moon's centre from the anti-Sun
    double moonRad = 0;     // the Moon's semidiameter
    double umbraRad = 0;    // 1.02 (pi_moon + pi_sun - s_sun)
    double penumbraRad = 0; // 1.02 (pi_moon + pi_sun + s_sun)
    double umbralMag() const { return (umbraRad + moonRad - sepRad) / (2 * moonRad); }
    double penumbralMag() const { return (penumbraRad + moonRad - sepRad) / (2 * moonRad); }
};
EarthShadow earthShadow(const SunMoonAt& p);

// The two discs as an observer sees them (radians), and the fraction of the Sun's disc
// area they share, as the frame's eclipse test computes it.
struct DiscPair {
    double sepRad = 0, sunRad = 0, moonRad = 0;
    double sunAltDeg = 0, moonAltDeg = 0;
};
double discObscuration(double sepRad, double sunRad, double moonRad);
// The discs at a place: the Sun's geometric direction, the Moon's lowered in altitude by its
// parallax, pi cos(alt), the azimuth kept (the frame's moonTopocentric).
DiscPair discsAt(const SunMoonAt& p, double lat, double lon);

// The largest latitude of the Moon at a syzygy that allows an eclipse. The Moon is never more
// than 1.61° from the anti-Sun in a lunar eclipse (penumbra 1.02 x 1.30° at perigee plus the
// Moon's 0.28°), nor, for its penumbra to touch the Earth, more than 1.58° from the Sun
// (parallax 1.02° plus both semidiameters); at the syzygy the latitude exceeds the least
// distance of the centres by well under a hundredth of a degree.
constexpr double kLunarLatLimitDeg = 1.7;
constexpr double kSolarLatLimitDeg = 1.7;

// The eclipse at one syzygy, if any: nothing at once when the Moon's latitude there rules
// one out, else refined.
std::optional<LunarEclipseEvent> lunarEclipseNear(double fullMoonUT, double moonLatDeg);
std::optional<SolarEclipseEvent> solarEclipseNear(double newMoonUT, double moonLatDeg);

// The first eclipse seen from the place from `from` toward `to` (either direction).
std::optional<LocalSolarEclipse> solarSeenWithin(double from, double to, double lat, double lon);
std::optional<LocalLunarEclipse> lunarSeenWithin(double from, double to, double lat, double lon);

// Golden-section search for the minimum of f on [a, b], to about a tenth of a second.
template <class F>
double minimise(F&& f, double a, double b);

// The least distance of two bodies moving nearly in straight lines: its square is nearly a
// parabola in time, so a few parabolas through three samples find it (to well under a second)
// with a handful of evaluations; golden section on [a, b] where the samples say otherwise.
// Also gives the parabola, dist^2 = least^2 + curvature (t - at)^2, to guess the contacts.
struct Closest {
    double at = 0;
    double least2 = 0;     // square of the least distance
    double curvature = 0;  // per day squared
    // Where the distance equals r, on one side (-1 before, +1 after); nothing if never.
    double guess(double r, int side) const {
        const double d = r * r - least2;
        return d > 0 && curvature > 0 ? at + side * std::sqrt(d / curvature) : at;
    }
};
template <class F>
Closest closest(F&& dist, double t0, double a, double b);
// The root of f on [a, b] (f(a), f(b) of opposite sign), looked for first around `guess`.
template <class F>
double rootNear(F&& f, double guess, double a, double b);
// The root of f on [a, b] where f(a) and f(b) differ in sign (Illinois false position).
template <class F>
double rootOf(F&& f, double a, double b);

constexpr double kSecondDays = 1.0 / 86400;

template <class F>
double minimise(F&& f, double a, double b) {
    constexpr double kInvPhi = 0.6180339887498949;
    double c = b - kInvPhi * (b - a), d = a + kInvPhi * (b - a);
    double fc = f(c), fd = f(d);
    while (b - a > 0.1 * kSecondDays) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kInvPhi * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kInvPhi * (b - a);
            fd = f(d);
        }
    }
    return (a + b) / 2;
}

template <class F>
double rootOf(F&& f, double a, double b) {
    double fa = f(a), fb = f(b);
    int side = 0;
    for (int i = 0; i < 60 && b - a > 0.1 * kSecondDays; ++i) {
        double c = (a * fb - b * fa) / (fb - fa);
        // Keep the step inside the bracket and away from its ends, or bisect.
        if (!(c > a && c < b)) c = (a + b) / 2;
        const double fc = f(c);
        if ((fc < 0) == (fa < 0)) {
            a = c;
            fa = fc;
            if (side == -1) fb /= 2;
            side = -1;
        } else {
            b = c;
            fb = fc;
            if (side == 1) fa /= 2;
            side = 1;
        }
        if (fc == 0) return c;
    }
    return (a + b) / 2;
}

template <class F>
Closest closest(F&& dist, double t0, double a, double b) {
    double t = t0;
    double h = 0.05;  // days
    Closest c;
    for (int i = 0; i < 3; ++i) {
        const double dm = dist(t - h), d0 = dist(t), dp = dist(t + h);
        const double gm = dm * dm, g0 = d0 * d0, gp = dp * dp;
        const double curv = (gp - 2 * g0 + gm) / (h * h);
        if (!(curv > 0)) break;
        const double step = -(gp - gm) / (2 * h * curv);
        const double next = t + step;
        if (!(next > a && next < b)) break;
        c.at = next;
        c.curvature = curv;
        c.least2 = g0 - curv * step * step;
        if (i == 2 || std::fabs(step) < 0.01 * kSecondDays) {
            const double d = dist(next);
            c.least2 = d * d;
            return c;
        }
        t = next;
        h = std::clamp(std::fabs(step), 2 * kSecondDays, h / 10);
    }
    // Not a parabola here: the slow and sure way, the curvature from around the minimum.
    c.at = minimise(dist, a, b);
    const double h2 = 0.01;
    const double dm = dist(c.at - h2), d0 = dist(c.at), dp = dist(c.at + h2);
    c.least2 = d0 * d0;
    c.curvature = std::max(0.0, (dp * dp - 2 * d0 * d0 + dm * dm) / (h2 * h2));
    return c;
}

template <class F>
double rootNear(F&& f, double guess, double a, double b) {
    // A bracket of two minutes around the guess when it holds the root, else the whole one.
    constexpr double kReach = 1.0 / 1440;
    if (guess > a && guess < b) {
        const double lo = std::max(a, guess - kReach), hi = std::min(b, guess + kReach);
        const double flo = f(lo), fhi = f(hi);
        if ((flo < 0) != (fhi < 0)) return rootOf(f, lo, hi);
        if ((f(a) < 0) != (flo < 0)) return rootOf(f, a, lo);
        return rootOf(f, hi, b);
    }
    return rootOf(f, a, b);
}

} // namespace sky::detail
