#include "views/view_names.h"

#include "view/fonts.h"

#include <QFontMetricsF>

namespace caelora {

std::vector<PlacedName> placeViewNames(const std::vector<ViewNameAsk>& asks, double width, double height,
                                       LabelPlacer& placer) {
    std::vector<LabelAsk> boxes;
    std::vector<double> ascents;
    boxes.reserve(asks.size());
    ascents.reserve(asks.size());
    for (const ViewNameAsk& n : asks) {
        // The lettering's own box: its advance across, ascent to descent down (headText's
        // capitals in its font).
        const QFontMetricsF fm(n.head ? skyFont(Face::grotesk, n.size, n.weight, n.spacing)
                                      : skyFont(Face::grotesk, n.size, n.weight));
        const double w = fm.horizontalAdvance(n.head ? n.text.toUpper() : n.text);
        double left = n.x;
        if (n.align == Align::centre) left -= w / 2;
        else if (n.align == Align::right) left -= w;
        LabelAsk a;
        a.px = n.px;
        a.py = n.py;
        a.w = w;
        a.h = fm.ascent() + fm.descent();
        a.dx = left - n.px;
        a.dy = n.y - fm.ascent() - n.py;
        a.rank = n.rank;
        boxes.push_back(a);
        ascents.push_back(fm.ascent());
    }
    LabelField field;
    field.width = width;
    field.height = height;
    const auto chosen = placer.place(boxes, field);
    std::vector<PlacedName> out;
    out.reserve(asks.size());
    for (std::size_t i = 0; i < asks.size(); ++i) {
        if (!chosen[i]) continue;
        const ViewNameAsk& n = asks[i];
        out.push_back({n.text, *chosen[i], ascents[i], n.colour, n.size, n.weight, n.opacity, n.spacing, n.head,
                       n.layer});
    }
    return out;
}

void drawViewNames(Canvas& c, const std::vector<PlacedName>& names, int layer) {
    for (const PlacedName& n : names) {
        if (n.layer != layer) continue;
        const double y = n.box.y + n.ascent;
        if (n.head) headText(c, n.text, n.box.x, y, n.colour, n.size, n.weight, Align::left, n.opacity, n.spacing);
        else text(c, n.text, n.box.x, y, n.colour, n.size, n.weight, Align::left, n.opacity);
    }
}

} // namespace caelora
