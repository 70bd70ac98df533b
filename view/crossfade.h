// The crossfade: the last picture dissolves into the new one when the view, the layers or
// the moment change abruptly.
#pragma once

#include <QImage>

class QPainter;

namespace caelora {

class Crossfade {
public:
    // Keeps a copy of `surface` (the picture now shown, remains of a running fade included)
    // to fade out over `ms`. Returns false, and does nothing, when the surface has no size
    // yet; otherwise the caller marks the view dirty.
    bool start(const QImage& surface, double nowMs, double ms = 700);

    // Draws the copy over the whole picture at opacity x^2 (3 - 2x), x = 1 - elapsed / dur.
    // Returns true while the fade runs, so the caller asks for another picture.
    bool draw(QPainter& p, double nowMs);

    // The copy's opacity at nowMs; 0 once the fade has ended.
    double opacityAt(double nowMs) const;

private:
    QImage copy_;
    double t0_ = -1e300;  // far in the past: nothing fades at start
    double dur_ = 700;
};

} // namespace caelora
