// Where the sky's names go: placed greedily by rank once every position is known and before
// any text is drawn, so that no name is printed over another. Each name tries its own place
// first, then a few places around its point, and is left out when none is free of the names
// already placed, of the areas kept clear (the compass tape) and, in the dome, of the ground
// outside the horizon circle. Plain geometry; no Qt.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace caelora {

struct LabelBox {
    double x = 0, y = 0, w = 0, h = 0;  // top left and size, layout pixels
    bool intersects(const LabelBox& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool operator==(const LabelBox&) const = default;
};

// One name to place. Lower rank goes first (the Sun, Moon and planets, then star names by
// magnitude, then figure and constellation names); equal ranks keep their order.
struct LabelAsk {
    double px = 0, py = 0;  // the point it names
    double w = 0, h = 0;    // its box
    double dx = 0, dy = 0;  // its own place: the box's top left from the point
    double gap = 6;         // distance from the point of the alternatives
    double rank = 0;
};

struct LabelField {
    double width = 0, height = 0;       // boxes stay inside the view
    std::vector<LabelBox> keepClear;    // the compass tape
    bool disc = false;                  // the dome: boxes stay inside the circle
    double cx = 0, cy = 0, r = 0;
};

// The number of places a name tries: its own, then seven around its point.
inline constexpr int LABEL_PLACES = 8;

// The box of `a` at place k (0: its own).
LabelBox labelPlace(const LabelAsk& a, int k);

// The chosen box of every ask, in the asks' order; nothing for a name left out. Scratch space
// is reused between calls (one placer per view).
class LabelPlacer {
public:
    std::span<const std::optional<LabelBox>> place(std::span<const LabelAsk> asks, const LabelField& field);

private:
    bool isFree(const LabelBox& b, const LabelField& field) const;
    void insert(const LabelBox& b);

    static constexpr double CELL = 64;  // the grid that finds the boxes near a candidate
    int cols_ = 0, rows_ = 0;
    std::vector<std::vector<LabelBox>> grid_;
    std::vector<std::size_t> order_;
    std::vector<std::optional<LabelBox>> out_;
};

// Groups of points closer than `dist` to one another (chained: a near b and b near c is one
// group), each group in the points' order and the groups in the order of their first point.
std::vector<std::vector<int>> closeGroups(std::span<const double> xs, std::span<const double> ys, double dist);

} // namespace caelora
