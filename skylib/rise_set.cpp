// Rise and set by the stepping and bisection of the sunset search (events.cpp): ten-minute
// steps over the window, passing over the steps at which the altitude cannot yet have reached
// the threshold (altitude_steps.h), then 13 bisections of the step that brackets a crossing
// (a final bracket of 0.07 s, whose later end is returned). A body that stays above or below its standard altitude for
// less than one step can be passed over.
#include "rise_set.h"

#include "altitude_steps.h"
#include "deltat.h"
#include "events.h"
#include "precession.h"
#include "stars.h"

#include <cmath>

namespace sky {
namespace {

constexpr double kStepHours = 1.0 / 6;
constexpr double kStepDays = kStepHours / 24;
constexpr int kSteps = static_cast<int>(RISE_SET_WINDOW_DAYS / kStepDays + 0.5);
constexpr int kBisections = 13;

} // namespace

double standardAltitudeDeg(Body body) {
    switch (body) {
    case Body::Sun: return STD_ALT_SUN_DEG;
    case Body::Moon: return STD_ALT_MOON_DEG;
    default: return STD_ALT_PLANET_DEG;
    }
}

RiseSet riseSet(Body body, double jdUT, double lat, double lon) {
    RiseSet out;
    if (!std::isfinite(jdUT) || !std::isfinite(lat) || !std::isfinite(lon)) return out;
    const double h0 = standardAltitudeDeg(body);
    const auto margin = [&](double t) {
        return altAzDeg(toHorizon(bodyOfDate(body, ttOf(t)).v, gmstDeg(t) + lon, lat)).alt - h0;
    };
    const double rate = detail::maxAltRateDegPerHour(lat);

    // Steps are counted from jdUT, so each instant is exact rather than accumulated.
    const auto at = [&](int k) { return jdUT + k * kStepDays; };
    double m = margin(jdUT);  // 0 counts as up: an event exactly at jdUT is not after it
    for (int k = 0; k < kSteps && !(out.rise && out.set);) {
        // The altitude keeps its side up to step k + skip - 1; the next unknown is k + skip.
        const int next = k + detail::stepsSurelyAbove(std::abs(m), kStepHours, rate, kSteps);
        if (next > kSteps) break;
        const double mNext = margin(at(next));
        if ((m < 0) != (mNext < 0)) {
            double lo = at(next - 1), hi = at(next);
            for (int i = 0; i < kBisections; ++i) {
                const double mid = (lo + hi) / 2;
                ((margin(mid) < 0) == (m < 0) ? lo : hi) = mid;
            }
            // The end past the crossing: asked again from this instant, the body is already
            // on its new side and the next event is the following one.
            std::optional<double>& event = m < 0 ? out.rise : out.set;
            if (!event) event = hi;
        }
        m = mNext;
        k = next;
    }
    return out;
}

} // namespace sky
