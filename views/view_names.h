// The free names of a diagram view (bodies, the lines' labels, fixed texts, sign and figure
// names), placed on the GUI thread as the sky's names are: by rank, each at its own place or
// one around its point, left out when none is free. Paint only replays the chosen boxes.
#pragma once

#include "view/label_place.h"
#include "view/primitives.h"

#include <QColor>
#include <QFontMetricsF>
#include <QString>

#include <vector>

namespace caelora {

// A name in headline lettering with its own baseline anchor, as headText takes it.
struct ViewNameAsk {
    QString text;
    double x = 0, y = 0;    // baseline anchor of its own place
    double px = 0, py = 0;  // the point it names
    QColor colour;
    int size = 10, weight = 500;
    Align align = Align::centre;
    double opacity = 1, spacing = 0;
    double rank = 0;
    bool head = true;  // headText lettering, else plain text
    int layer = 0;     // when the view draws it, among its other layers
};

// A placed name: its box, and where its baseline falls within it.
struct PlacedName {
    QString text;
    LabelBox box;
    double ascent = 0;
    QColor colour;
    int size = 10, weight = 500;
    double opacity = 1, spacing = 0;
    bool head = true;
    int layer = 0;
};

// Ranks shared by the views: the Sun, Moon, planets, then the view's fixed texts, then
// figure and sign names.
namespace nameRank {
inline constexpr double sun = 0, moon = 1, planet = 2, fixed = 10, sign = 20;
}

// The metrics of headText (head) or text lettering, made once per size, weight and spacing
// for each thread.
const QFontMetricsF& nameMetrics(bool head, int size, int weight, double spacing);
// The advance of `text` in that lettering (capitals for head), remembered: the same names come
// back picture after picture.
double nameWidth(const QString& text, bool head, int size, int weight, double spacing);

// Places the asks inside a width × height view; the names left out are dropped.
std::vector<PlacedName> placeViewNames(const std::vector<ViewNameAsk>& asks, double width, double height,
                                       LabelPlacer& placer);

// Draws the placed names of one layer (any thread).
void drawViewNames(Canvas& c, const std::vector<PlacedName>& names, int layer = 0);

} // namespace caelora
