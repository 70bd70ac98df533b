// Motion aiming: the device-back direction under the W3C DeviceOrientation Event conventions
// (its rotation order Z-X'-Y''), compass correction and smoothing.
#include "panels/layout/gyro.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace caelora {
namespace {

constexpr double RAD_PER_DEG = std::numbers::pi / 180.0;
constexpr double SMOOTHING = 0.3;         // share of the remaining difference per reading
constexpr double COMPASS_EASING = 0.05;   // share by which the correction follows the compass
constexpr double ALT_MIN_DEG = -5.0;

double wrap360(double deg)
{
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    return r >= 360.0 ? 0.0 : r;  // -1e-17 + 360 rounds to 360
}

// to - from, the short way round, in -180 … 180.
double shortestDiff(double to, double from) { return wrap360(to - from + 540.0) - 180.0; }

}  // namespace

AzAlt gyroAim(double alphaDeg, double betaDeg, double gammaDeg)
{
    const double a = alphaDeg * RAD_PER_DEG, b = betaDeg * RAD_PER_DEG, g = gammaDeg * RAD_PER_DEG;
    const double e = -std::cos(a) * std::sin(g) - std::sin(a) * std::sin(b) * std::cos(g);
    const double n = -std::sin(a) * std::sin(g) + std::cos(a) * std::sin(b) * std::cos(g);
    const double u = -std::cos(b) * std::cos(g);
    const double alt = std::asin(std::clamp(u, -1.0, 1.0)) / RAD_PER_DEG;
    return {wrap360(std::atan2(e, n) / RAD_PER_DEG), std::clamp(alt, ALT_MIN_DEG, 90.0)};
}

GyroStep gyroReading(GyroState& g, const GyroReading& r)
{
    GyroStep step;
    if (!g.on || !r.beta || !r.gamma) return step;
    // Once the absolute stream is known to work, the relative one would only fight it.
    if (r.absolute) g.abs = true;
    else if (g.abs) return step;

    std::optional<double> alpha = r.alpha;
    if (r.compassHeading && *r.compassHeading >= 0) {
        const double want = 360.0 - *r.compassHeading;
        const bool upright = *r.beta > 45.0 && *r.beta < 95.0;
        if (!alpha) {
            alpha = want;
        } else {
            const double dev = shortestDiff(want, *alpha);
            // The compass is only trusted while the phone is held up; flat, it swings wildly.
            if (upright) g.off = g.off ? *g.off + COMPASS_EASING * shortestDiff(dev, *g.off) : dev;
            alpha = g.off ? *alpha + *g.off : want;
        }
    } else {
        if (!alpha) return step;
        if (!r.absolute && !g.warned) {
            g.warned = true;
            step.noCompassNote = true;
        }
    }

    g.got = true;
    const AzAlt aim = gyroAim(*alpha, *r.beta, *r.gamma);
    if (!g.az || !g.alt) {
        g.az = aim.az;
        g.alt = aim.alt;
    } else {
        g.az = wrap360(*g.az + SMOOTHING * shortestDiff(aim.az, *g.az));
        g.alt = *g.alt + SMOOTHING * (aim.alt - *g.alt);
    }
    step.aimed = true;
    return step;
}

void gyroReset(GyroState& g)
{
    const bool on = g.on;
    g = GyroState{};
    g.on = on;
}

}  // namespace caelora
