/*
 * Places name boxes without overlap, greedily in rank order. place sorts the asks by rank and
 * tries each ask's eight candidate boxes from labelPlace in turn. It keeps the first box isFree
 * accepts and records it with insert. A grid of CELL-sized buckets holds every accepted box, so
 * overlap tests look only at nearby boxes. closeGroups separately clusters points lying within a
 * distance of one another.
 */
#include "view/label_place.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace caelora {

LabelBox labelPlace(const LabelAsk& a, int k) {
    // Example with point (100, 50), a box 40 by 10 and gap 6: place 1 gives top left (106, 56),
    // place 2 gives (54, 34) and place 4 gives (80, 34).
    const double g = a.gap, w = a.w, h = a.h;
    switch (k) {
    case 0: return {a.px + a.dx, a.py + a.dy, w, h};
    case 1: return {a.px + g, a.py + g, w, h};              // below right
    case 2: return {a.px - g - w, a.py - g - h, w, h};      // above left
    case 3: return {a.px - g - w, a.py + g, w, h};          // below left
    case 4: return {a.px - w / 2, a.py - g - h, w, h};      // above
    case 5: return {a.px - w / 2, a.py + g, w, h};          // below
    case 6: return {a.px + g, a.py - g - h, w, h};          // above right
    default: return {a.px - g - w, a.py - h / 2, w, h};     // left
    }
}

bool LabelPlacer::isFree(const LabelBox& b, const LabelField& field) const {
    // A box may touch the view edge, but any part outside the view rejects it.
    if (b.x < 0 || b.y < 0 || b.x + b.w > field.width || b.y + b.h > field.height) return false;
    // In the dome all four corners must lie inside the circle. A disc is convex, so the whole box
    // then lies inside too.
    if (field.disc) {
        const double r2 = field.r * field.r;
        for (double x : {b.x, b.x + b.w})
            for (double y : {b.y, b.y + b.h})
                if ((x - field.cx) * (x - field.cx) + (y - field.cy) * (y - field.cy) > r2) return false;
    }
    for (const LabelBox& k : field.keepClear)
        if (b.intersects(k)) return false;
    // Only the cells the box covers are searched, and clamping keeps the indices inside the grid.
    // insert files each box under every cell it spans, so any placed box that overlaps b shares a
    // cell with it.
    const int c0 = std::clamp(static_cast<int>(b.x / CELL), 0, cols_ - 1);
    const int c1 = std::clamp(static_cast<int>((b.x + b.w) / CELL), 0, cols_ - 1);
    const int r0 = std::clamp(static_cast<int>(b.y / CELL), 0, rows_ - 1);
    const int r1 = std::clamp(static_cast<int>((b.y + b.h) / CELL), 0, rows_ - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (const LabelBox& o : grid_[static_cast<std::size_t>(r * cols_ + c)])
                if (b.intersects(o)) return false;
    return true;
}

void LabelPlacer::insert(const LabelBox& b) {
    const int c0 = std::clamp(static_cast<int>(b.x / CELL), 0, cols_ - 1);
    const int c1 = std::clamp(static_cast<int>((b.x + b.w) / CELL), 0, cols_ - 1);
    const int r0 = std::clamp(static_cast<int>(b.y / CELL), 0, rows_ - 1);
    const int r1 = std::clamp(static_cast<int>((b.y + b.h) / CELL), 0, rows_ - 1);
    // A box spanning several cells is stored in each, so a later test may meet it more than once
    // with the same answer.
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) grid_[static_cast<std::size_t>(r * cols_ + c)].push_back(b);
}

std::span<const std::optional<LabelBox>> LabelPlacer::place(std::span<const LabelAsk> asks, const LabelField& field) {
    // There is at least one cell each way; a view 300 pixels wide gets ceil(300 / 64) = 5 columns.
    cols_ = std::max(1, static_cast<int>(std::ceil(std::max(field.width, 1.0) / CELL)));
    rows_ = std::max(1, static_cast<int>(std::ceil(std::max(field.height, 1.0) / CELL)));
    const std::size_t cells = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
    // The grid only grows between calls. Only the cells used now are cleared, and buckets beyond
    // them are not read.
    if (grid_.size() < cells) grid_.resize(cells);
    for (std::size_t i = 0; i < cells; ++i) grid_[i].clear();

    order_.resize(asks.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    // The sort is stable, so equal ranks keep their input order. out_ is indexed by the original
    // ask, not by the sorted position.
    std::stable_sort(order_.begin(), order_.end(), [&asks](std::size_t a, std::size_t b) { return asks[a].rank < asks[b].rank; });
    out_.assign(asks.size(), std::nullopt);
    for (std::size_t i : order_) {
        const LabelAsk& a = asks[i];
        // An ask whose point is not finite gets no box.
        if (!std::isfinite(a.px) || !std::isfinite(a.py)) continue;
        for (int k = 0; k < LABEL_PLACES; ++k) {
            const LabelBox b = labelPlace(a, k);
            if (!isFree(b, field)) continue;
            insert(b);
            out_[i] = b;
            break;
        }
    }
    // The span views out_ and stays valid until the next call to place.
    return out_;
}

// Every pair is tested, n squared over two tests. When the lists differ in length, n is the
// shorter one.
std::vector<std::vector<int>> closeGroups(std::span<const double> xs, std::span<const double> ys, double dist) {
    const int n = static_cast<int>(std::min(xs.size(), ys.size()));
    std::vector<int> parent(static_cast<std::size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&parent](int i) {
        while (parent[static_cast<std::size_t>(i)] != i) i = parent[static_cast<std::size_t>(i)];
        return i;
    };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (std::hypot(xs[static_cast<std::size_t>(i)] - xs[static_cast<std::size_t>(j)],
                           ys[static_cast<std::size_t>(i)] - ys[static_cast<std::size_t>(j)]) < dist) {
                const int a = root(i), b = root(j);
                // The larger root is pointed at the smaller, so each root is the smallest index in
                // its set, which is also the group's first point.
                parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
            }
    std::vector<std::vector<int>> groups;
    std::vector<int> slot(static_cast<std::size_t>(n), -1);
    // Walking i upward creates each group at its root and appends the members in index order.
    // Points 0 and 2 close, with 1 apart, give {0, 2} then {1}.
    for (int i = 0; i < n; ++i) {
        const int r = root(i);
        if (slot[static_cast<std::size_t>(r)] < 0) {
            slot[static_cast<std::size_t>(r)] = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<std::size_t>(slot[static_cast<std::size_t>(r)])].push_back(i);
    }
    return groups;
}

} // namespace caelora
