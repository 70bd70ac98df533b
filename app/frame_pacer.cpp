/*
 * Times the frame loop's passes: a frame while busy, then one pass a little over a second after
 * the last activity, then none.
 */
#include "app/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace caelora {

std::optional<int> FramePacer::next(double nowMs, bool busy) {
    if (busy) {
        lastActive_ = nowMs;
        return FRAME_MS;
    }
    const double left = lastActive_ + LINGER_MS - nowMs;
    if (left > 0) return static_cast<int>(std::ceil(left));
    return std::nullopt;
}

int runningPassMs(double rate, double pxPerDeg) {
    constexpr double SIDEREAL_DAY_S = 86164.0905;
    const double pxPerSec = std::abs(rate) * 360 / SIDEREAL_DAY_S * std::max(pxPerDeg, 0.0);
    // The negated test also sends a NaN speed to the one-second cap.
    if (!(pxPerSec > 1)) return 1000;
    return std::clamp(static_cast<int>(1000 / pxPerSec), FramePacer::FRAME_MS, 1000);
}

} // namespace caelora
