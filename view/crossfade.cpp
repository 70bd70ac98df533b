#include "view/crossfade.h"

#include <QPainter>

namespace caelora {

bool Crossfade::start(const QImage& surface, double nowMs, double ms) {
    if (surface.isNull() || surface.width() == 0 || surface.height() == 0) return false;
    copy_ = surface.copy();
    copy_.setDevicePixelRatio(surface.devicePixelRatio());
    t0_ = nowMs;
    dur_ = ms > 0 ? ms : 700;
    return true;
}

double Crossfade::opacityAt(double nowMs) const {
    const double x = 1.0 - (nowMs - t0_) / dur_;
    if (x <= 0 || copy_.isNull()) return 0;
    const double c = x > 1 ? 1.0 : x;
    return c * c * (3 - 2 * c);  // smoothstep: eases out of the old picture and into the new
}

bool Crossfade::draw(QPainter& p, double nowMs) {
    const double op = opacityAt(nowMs);
    if (op <= 0) {
        copy_ = QImage();  // the fade is over: free the copy
        return false;
    }
    p.save();
    // The world transform off; the surface's own device pixel ratio still applies, and the
    // copy carries the same ratio, so it covers the picture pixel for pixel.
    p.setWorldTransform(QTransform());
    p.setOpacity(op);
    p.drawImage(QPointF(0, 0), copy_);
    p.restore();
    return true;
}

} // namespace caelora
