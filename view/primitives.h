// The drawing operations every sky and diagram painter shares: colours, lettering with a
// soft dark shadow, the leader of a figure's label and the sampled polyline. All lengths
// are layout pixels; the painter's transform is a uniform scale of the device pixel ratio.
#pragma once

#include "skylib/types.h"
#include "view/fonts.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <functional>

class QPainter;

namespace caelora {

class Projection;

// A colour from channel values, each truncated to an integer.
QColor rgb(double r, double g, double b, double alpha = 1.0);

enum class Align { left, centre, right };

// Pre-rendered labels: the text over its blurred shadow, one image per (text, font, colour,
// blur, dpr). Building one costs far more than drawing it, and the sky's labels repeat from
// picture to picture. Bounded: emptied whole past kMaxEntries. Used by one painting at a time.
class LabelCache {
public:
    struct Label {
        QImage image;       // devicePixelRatio set; size in layout pixels = image size / dpr
        double offX = 0;    // from the label's top left to the start of its baseline
        double offY = 0;
        double advance = 0; // width of the text, layout pixels
    };
    static constexpr int kMaxEntries = 4096;

    const Label& get(const QString& text, const QFont& font, QRgb colour, double blur, double dpr);
    int size() const { return static_cast<int>(cache_.size()); }
    void clear() { cache_.clear(); }

private:
    struct Key {
        QString text;
        QString font;
        QRgb colour;
        int blurX10;
        int dprX100;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) noexcept {
        return qHashMulti(seed, k.text, k.font, k.colour, k.blurX10, k.dprX100);
    }
    QHash<Key, Label> cache_;
};

// What the primitives paint on: the painter, the view's size and the label cache.
struct Canvas {
    QPainter& p;
    double width = 0, height = 0;  // layout pixels
    double dpr = 1;
    LabelCache& labels;
};

// Text on its baseline at (x, y) with the shadow "rgba(0,0,0,.85)" blurred by 3.
void text(Canvas& c, const QString& t, double x, double y, const QColor& colour, int size,
          int weight = 400, Align align = Align::left, double opacity = 1.0,
          Face face = Face::grotesk);

// Headline lettering: capitals, Space Grotesk, `spacing` pixels between letters, shadow blur 4.
void headText(Canvas& c, const QString& t, double x, double y, const QColor& colour, int size,
              int weight = 500, Align align = Align::centre, double opacity = 1.0,
              double spacing = 0);

// A hairline from a figure's centre down to its label: a ring of radius 2.5 and a line from
// y + 3 to y + len, width 1, opacity 0.6.
void leader(Canvas& c, double x, double y, double len, const QColor& colour);

// A pen for a line `width` layout pixels wide. Thin lines become cosmetic one-device-pixel
// pens with the opacity raised to keep their weight: antialiased strokes wider than one
// device pixel are by far the costliest thing the sky paints. Returns the opacity to use.
double linePen(QPainter& p, const QColor& colour, double width, double opacity, double dpr);

// Strokes a whole path (one family of lines) with linePen, antialiased; nothing when empty.
void strokePath(Canvas& c, const QPainterPath& path, const QColor& colour, double width,
                double opacity);

// The horizon direction of a curve at t in 0..1; false where the curve has no point.
using Sampler = std::function<bool(double t, sky::Vec3& h)>;

// The part of the segment (x1, y1)-(x2, y2) inside the box [lo, hi] in x and y: false when
// none is; otherwise the ends are moved onto the box's edges (Liang-Barsky). A zoomed camera
// projects lines far past the view, beyond what the raster engine's fixed point can hold.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double xlo, double ylo, double xhi, double yhi);

// How far past the view's edges lines are kept, layout pixels.
inline constexpr double LINE_MARGIN = 60;

// Samples the curve at n + 1 points and strokes the drawable runs as one path. In the dome a
// jump of 0.4 W across or 0.6 H down between neighbours lifts the pen: it is the curve
// leaving one edge of the view and coming back at the other. In the camera (where a line
// cannot wrap) a step that crosses the view is halved until it is a few pixels long, so
// that the curve stays smooth at any field, and is clipped to the view.
void polyline(Canvas& c, const Sampler& sampler, int n, const QColor& colour, double width,
              double opacity, const Projection& proj);

} // namespace caelora
