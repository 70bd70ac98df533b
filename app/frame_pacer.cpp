#include "app/frame_pacer.h"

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

} // namespace caelora
