#include "panels/guide/tour_place.h"

#include <algorithm>

namespace caelora {

namespace {
int clampTo(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
} // namespace

CardPlace tourPlacement(const QRect& el, bool inPanel, QSize card, QSize stage, QPoint home) {
    CardPlace p{home};
    const int w = card.width(), h = card.height();
    // Beside the element: top 8 px above it, the arrow at its middle (a tall element counts
    // as 60 px, so the arrow stays near its head).
    auto besideTop = [&](CardPlace& c) {
        const int top = clampTo(el.top() - 8, 12, stage.height() - h - 12);
        c.pos.setY(top);
        c.arrowAt = clampTo(el.top() + std::min(el.height(), 60) / 2 - top - 6, 12, h - 24);
    };
    if (inPanel) {
        p.pos.setX(16);
        p.arrow = CardPlace::Arrow::left;
        besideTop(p);
        return p;
    }
    if (el.width() <= 0 || el.height() <= 0) return p;
    if (el.left() > stage.width() * 0.6) {
        p.pos.setX(el.left() - 14 - w);
        p.arrow = CardPlace::Arrow::right;
        besideTop(p);
    } else if (el.top() < stage.height() * 0.4) {
        p.pos.setY(el.bottom() + 1 + 14);
        p.pos.setX(clampTo(el.center().x() - w / 2, 12, stage.width() - w - 12));
        p.arrow = CardPlace::Arrow::top;
        p.arrowAt = clampTo(el.center().x() - p.pos.x(), 12, w - 24);
    }
    return p;
}

} // namespace caelora
