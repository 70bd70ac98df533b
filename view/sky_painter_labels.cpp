// Step of the sky picture: the names of the bodies, stars and figures, placed together once
// every position is known so that none is printed over another.
#include "view/fonts.h"
#include "view/sky_painter.h"

#include <algorithm>

namespace caelora {

namespace {

// The compass tape's band at the top of the camera's view: its names and numbers end above it.
constexpr double TAPE_H = 32;

QFont nameFont(bool head, int size, int weight, double spacing) {
    return head ? skyFont(Face::grotesk, size, weight, spacing) : skyFont(Face::grotesk, size, weight);
}

} // namespace

void SkyPainter::askName(Canvas& c, NameAsk ask) {
    if (ask.text.isEmpty() || ask.opacity <= 0) return;
    // The box is the lettering's own: its advance across, ascent to descent down; the shadow
    // may touch a neighbour's.
    const LabelCache::Label& lab = c.labels.get(ask.head ? ask.text.toUpper() : ask.text,
                                                nameFont(ask.head, ask.size, ask.weight, ask.spacing),
                                                ask.colour.rgba(), ask.head ? 4 : 3, c.dpr);
    double left = ask.x;
    if (ask.align == Align::centre) left -= lab.advance / 2;
    else if (ask.align == Align::right) left -= lab.advance;
    const double ascent = lab.offY - lab.offX;
    const double h = lab.image.height() / c.dpr - 2 * lab.offX;
    LabelAsk a;
    a.px = ask.px;
    a.py = ask.py;
    a.w = lab.advance;
    a.h = h;
    a.dx = left - ask.px;
    a.dy = ask.y - ascent - ask.py;
    a.rank = ask.rank;
    asks_.push_back(a);
    baseline_.push_back(ascent);
    names_.push_back(std::move(ask));
}

void SkyPainter::paintLabels(Canvas& c, const SkyScene& s, const LayerSet& L) {
    LabelField field;
    field.width = c.width;
    field.height = c.height;
    if (s.proj.kind == Projection::Kind::dome) {
        field.disc = true;
        field.cx = s.proj.box().cx;
        field.cy = s.proj.box().cy;
        field.r = s.proj.R;
    } else if (L.tape) {
        field.keepClear.push_back({0, 0, c.width, TAPE_H});
    }
    // The story's caption covers the foot of the sky: no name goes under it.
    if (s.story.runs && s.story.captionH > 0)
        field.keepClear.push_back({0, c.height - s.story.captionH, c.width, s.story.captionH});
    const auto chosen = placer_.place(asks_, field);
    placed_.clear();
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (!chosen[i]) continue;
        const LabelBox& b = *chosen[i];
        const NameAsk& n = names_[i];
        placed_.push_back({n.text, b});
        const LabelAsk& a = asks_[i];
        const bool own = b.x == a.px + a.dx && b.y == a.py + a.dy;
        if (n.leader > 0 && own) leader(c, n.px, n.py, n.leader, n.colour);
        double x = b.x;
        if (n.align == Align::centre) x += b.w / 2;
        else if (n.align == Align::right) x += b.w;
        const double y = b.y + baseline_[i];
        if (n.head) headText(c, n.text, x, y, n.colour, n.size, n.weight, n.align, n.opacity, n.spacing);
        else text(c, n.text, x, y, n.colour, n.size, n.weight, n.align, n.opacity);
    }
}

} // namespace caelora
