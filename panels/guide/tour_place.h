// Where the tour card goes beside the element it points at (stage coordinates). Pure
// geometry, apart from the widgets so it can be tested and measured alone.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace caelora {

struct CardPlace {
    enum class Arrow { none, left, right, top };
    QPoint pos;                 // the card's top-left corner
    Arrow arrow = Arrow::none;  // the side of the card the arrow stands on
    int arrowAt = 0;            // its offset along that side
};

// `el`: the element's rectangle in stage coordinates; `inPanel`: it lies in the side panel
// (left of the stage); `home`: the card's default place.
CardPlace tourPlacement(const QRect& el, bool inPanel, QSize card, QSize stage, QPoint home);

} // namespace caelora
