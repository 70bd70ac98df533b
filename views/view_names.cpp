/*
 * Measures and places the free names of the diagram views. nameMetrics and nameWidth keep caches
 * for each thread, so placeViewNames can turn each ask's anchor and alignment into a box relative
 * to the point it names without measuring again. The LabelPlacer then picks a box for each name or
 * none, and only the chosen ones become PlacedNames. drawViewNames later replays those boxes one
 * layer at a time, setting each baseline at the box's top plus its ascent.
 */
#include "views/view_names.h"

#include "view/fonts.h"

#include <QHash>

#include <cmath>
#include <memory>
#include <unordered_map>

namespace caelora {

const QFontMetricsF& nameMetrics(bool head, int size, int weight, double spacing) {
    thread_local QHash<quint64, std::shared_ptr<QFontMetricsF>> cache;
    // The key packs the head flag into bit 0, size and weight into 16 bits each, and spacing in
    // hundredths into 16 bits, so spacings that round to the same hundredth share one entry.
    const quint64 key = quint64(head) | (quint64(size & 0xffff) << 1) | (quint64(weight & 0xffff) << 17) |
                        (quint64(std::lround(spacing * 100) & 0xffff) << 33);
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, std::make_shared<QFontMetricsF>(head ? skyFont(Face::grotesk, size, weight, spacing)
                                                                    : skyFont(Face::grotesk, size, weight)));
    // Each metrics object lives behind a shared_ptr in a cache that is never cleared, so the
    // returned reference stays valid when later inserts rehash the table.
    return **it;
}

double nameWidth(const QString& text, bool head, int size, int weight, double spacing) {
    struct Key {
        QString text;
        bool head;
        int size, weight;
        double spacing;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return qHashMulti(0, k.text, k.head, k.size, k.weight, k.spacing);
        }
    };
    thread_local std::unordered_map<Key, double, KeyHash> widths;
    Key key{text, head, size, weight, spacing};
    if (const auto it = widths.find(key); it != widths.end()) return it->second;
    // Clearing the whole map past 4096 entries bounds its size; later names are simply measured
    // again.
    if (widths.size() > 4096) widths.clear();
    // Head lettering is measured in capitals, as headText draws it.
    const double w = nameMetrics(head, size, weight, spacing).horizontalAdvance(head ? text.toUpper() : text);
    widths.emplace(std::move(key), w);
    return w;
}

std::vector<PlacedName> placeViewNames(const std::vector<ViewNameAsk>& asks, double width, double height,
                                       LabelPlacer& placer) {
    std::vector<LabelAsk> boxes;
    std::vector<double> ascents;
    boxes.reserve(asks.size());
    ascents.reserve(asks.size());
    for (const ViewNameAsk& n : asks) {
        // The lettering's own box: its advance across, ascent to descent down (headText's
        // capitals in its font).
        const QFontMetricsF& fm = nameMetrics(n.head, n.size, n.weight, n.spacing);
        const double w = nameWidth(n.text, n.head, n.size, n.weight, n.spacing);
        double left = n.x;
        if (n.align == Align::centre) left -= w / 2;
        else if (n.align == Align::right) left -= w;
        LabelAsk a;
        a.px = n.px;
        a.py = n.py;
        a.w = w;
        a.h = fm.ascent() + fm.descent();
        // dx and dy place the box's top-left corner relative to the named point; e.g. a 40 px wide
        // centred name anchored at x = 100 for a point at px = 100 starts at left 80, so dx = −20.
        a.dx = left - n.px;
        a.dy = n.y - fm.ascent() - n.py;
        a.rank = n.rank;
        boxes.push_back(a);
        ascents.push_back(fm.ascent());
    }
    LabelField field;
    field.width = width;
    field.height = height;
    // chosen has one entry per ask, in the same order, empty where the placer found no free place.
    const auto chosen = placer.place(boxes, field);
    std::vector<PlacedName> out;
    out.reserve(asks.size());
    for (std::size_t i = 0; i < asks.size(); ++i) {
        if (!chosen[i]) continue;
        const ViewNameAsk& n = asks[i];
        // The ascent is kept so that drawing can set the baseline at box.y + ascent wherever the
        // placer moved the box.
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
