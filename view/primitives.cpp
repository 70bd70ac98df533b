/*
 * Shared drawing helpers for the sky and diagram painters: colours, shadowed lettering, leader
 * marks, line pens and curves sampled into paths. Lettering goes through LabelCache, which renders
 * the text over a blurred copy of its own coverage into one image per key. drawLabel then places
 * that image on the device grid. linePen picks the pen and the adjusted opacity that strokePath,
 * leader and polyline use. In the camera projection, polyline hands each sampled step to
 * CameraCurve, which halves it recursively and cuts each piece to the view with clipSegment before
 * the path is stroked.
 */
#include "view/primitives.h"

#include "sky/projection.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace caelora {

namespace {

// Three box blurs approximate a Gaussian (Wells 1986); canvas shadows use sigma = blur / 2.
int boxRadiusFor(double sigmaPx) {
    // Example: sigma 1.5 (blur 3 at dpr 1) gives w = sqrt(10) ≈ 3.16 and radius round(1.08) = 1. A
    // tiny sigma gives w ≈ 1 and radius 0, raised to 1.
    const double w = std::sqrt(12.0 * sigmaPx * sigmaPx / 3.0 + 1.0);
    return std::max(1, static_cast<int>(std::lround((w - 1.0) / 2.0)));
}

// Blurs a channel of w x h bytes in place, horizontally then vertically, `passes` times.
void boxBlur(std::vector<float>& a, int w, int h, int r, int passes) {
    // One scratch line, long enough for a row or a column, serves both directions. Results go
    // there first because the running sum still reads the unblurred neighbours.
    std::vector<float> tmp(std::max(w, h));
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            float* row = &a[static_cast<std::size_t>(y) * w];
            float sum = 0;
            // Samples outside the image count as zero, so the blur fades toward transparent at the
            // edges.
            for (int k = -r; k <= r; ++k) sum += (k >= 0 && k < w) ? row[k] : 0.0f;
            for (int x = 0; x < w; ++x) {
                tmp[x] = sum * inv;
                const int add = x + r + 1, sub = x - r;
                // The window slides by one: the sample at x + r + 1 enters and the one at x − r
                // leaves, so each output costs the same whatever r is.
                sum += (add < w ? row[add] : 0.0f) - (sub >= 0 ? row[sub] : 0.0f);
            }
            std::copy(tmp.begin(), tmp.begin() + w, row);
        }
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int k = -r; k <= r; ++k) sum += (k >= 0 && k < h) ? a[static_cast<std::size_t>(k) * w + x] : 0.0f;
            for (int y = 0; y < h; ++y) {
                tmp[y] = sum * inv;
                const int add = y + r + 1, sub = y - r;
                sum += (add < h ? a[static_cast<std::size_t>(add) * w + x] : 0.0f) -
                       (sub >= 0 ? a[static_cast<std::size_t>(sub) * w + x] : 0.0f);
            }
            for (int y = 0; y < h; ++y) a[static_cast<std::size_t>(y) * w + x] = tmp[y];
        }
    }
}

constexpr double kShadowAlpha = 0.85;

} // namespace

// Alpha outside 0..1 is clamped, so 1.4 gives an opaque colour.
QColor rgb(double r, double g, double b, double alpha) {
    QColor c(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

const LabelCache::Label& LabelCache::get(const QString& text, const QFont& font, QRgb colour,
                                         double blur, double dpr) {
    // Blur is keyed in tenths and dpr in hundredths, so blur 3.04 and 3.0 share an image, as do
    // dpr 1.254 and 1.25.
    Key key{text, font.key(), colour, static_cast<int>(std::lround(blur * 10)),
            static_cast<int>(std::lround(dpr * 100))};
    // The returned reference points into the hash: hold it only until the next get, which may
    // insert or empty the whole cache.
    if (auto it = cache_.constFind(key); it != cache_.constEnd()) return *it;
    // At kMaxEntries the cache is emptied whole, not trimmed, and the new label becomes its first
    // entry.
    if (cache_.size() >= kMaxEntries) cache_.clear();

    const QFontMetricsF fm(font);
    Label lab;
    lab.advance = fm.horizontalAdvance(text);
    // The margin leaves room for the shadow's spread: blur 3 gives ceil(4.5) + 2 = 7 layout pixels
    // on each side, and the width gets 2 more.
    const double margin = std::ceil(blur * 1.5) + 2;
    const double wL = lab.advance + 2 * margin + 2, hL = fm.ascent() + fm.descent() + 2 * margin;
    const int w = std::max(1, static_cast<int>(std::ceil(wL * dpr)));
    const int h = std::max(1, static_cast<int>(std::ceil(hL * dpr)));
    lab.offX = margin;
    lab.offY = margin + fm.ascent();

    // The shadow: the text's coverage, blurred, in black at 0.85.
    QImage mask(w, h, QImage::Format_Alpha8);
    // With the ratio set, the painter below works in layout pixels on a device-sized mask. fill(0)
    // is needed because a new QImage's bytes are not initialised.
    mask.setDevicePixelRatio(dpr);
    mask.fill(0);
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::TextAntialiasing);
        mp.setFont(font);
        mp.setPen(Qt::black);
        mp.drawText(QPointF(lab.offX, lab.offY), text);
    }
    // Coverage is copied out as floats (0..255), so the three blur passes add no rounding between
    // them.
    std::vector<float> a(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y) * w + x] = line[x];
    }
    // Example: blur 3 at dpr 2 gives sigma 3 device pixels and radius round((sqrt(37) − 1) / 2) =
    // 3.
    if (blur > 0) boxBlur(a, w, h, boxRadiusFor(blur / 2 * dpr), 3);

    lab.image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    lab.image.setDevicePixelRatio(dpr);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(lab.image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Averaging with zeros keeps each value within 0..255, so full coverage becomes alpha
            // 217. Premultiplied black is just (0, 0, 0, alpha), and this loop writes every pixel
            // of the image.
            const int al = std::clamp(static_cast<int>(a[static_cast<std::size_t>(y) * w + x] * kShadowAlpha + 0.5f), 0, 255);
            line[x] = qRgba(0, 0, 0, al);
        }
    }
    {
        // The text is drawn at the same baseline point as the mask, so it sits exactly over its
        // shadow.
        QPainter lp(&lab.image);
        lp.setRenderHint(QPainter::TextAntialiasing);
        lp.setFont(font);
        lp.setPen(QColor::fromRgba(colour));
        lp.drawText(QPointF(lab.offX, lab.offY), text);
    }
    return *cache_.insert(key, std::move(lab));
}

namespace {

void drawLabel(Canvas& c, const QString& t, double x, double y, const QColor& colour,
               const QFont& font, double blur, Align align, double opacity) {
    // Empty text or non-positive opacity draws nothing and never touches the cache.
    if (t.isEmpty() || opacity <= 0) return;
    const LabelCache::Label& lab = c.labels.get(t, font, colour.rgba(), blur, c.dpr);
    double left = x;
    // Centre alignment moves the start back by half the advance, right alignment by all of it.
    if (align == Align::centre) left -= lab.advance / 2;
    else if (align == Align::right) left -= lab.advance;
    // Snap to the device grid: the image is drawn 1:1, never resampled.
    const double ix = std::round((left - lab.offX) * c.dpr) / c.dpr;
    // Example: left − offX = 10.3 at dpr 2 is 20.6 device pixels, which snaps to 21 and is drawn
    // at 10.5.
    const double iy = std::round((y - lab.offY) * c.dpr) / c.dpr;
    const double old = c.p.opacity();
    // Opacity above 1 counts as 1. The painter's own opacity is multiplied by it, not replaced,
    // and is restored afterwards.
    c.p.setOpacity(old * std::min(1.0, opacity));
    c.p.drawImage(QPointF(ix, iy), lab.image);
    c.p.setOpacity(old);
}

} // namespace

void text(Canvas& c, const QString& t, double x, double y, const QColor& colour, int size,
          int weight, Align align, double opacity, Face face) {
    drawLabel(c, t, x, y, colour, skyFont(face, size, weight), 3, align, opacity);
}

void headText(Canvas& c, const QString& t, double x, double y, const QColor& colour, int size,
              int weight, Align align, double opacity, double spacing) {
    drawLabel(c, t.toUpper(), x, y, colour, skyFont(Face::grotesk, size, weight, spacing), 4,
              align, opacity);
}

void leader(Canvas& c, double x, double y, double len, const QColor& colour) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Width 1 gives a cosmetic pen, so the 0.6 is raised by dpr: at dpr 2 the ring and line are
    // drawn at full opacity.
    const double op = linePen(p, colour, 1.0, 0.6, c.dpr);
    p.setOpacity(op);
    p.drawEllipse(QPointF(x, y), 2.5, 2.5);
    // The line starts at y + 3, just past the ring of radius 2.5.
    p.drawLine(QPointF(x, y + 3), QPointF(x, y + len));
    p.restore();
}

double linePen(QPainter& p, const QColor& colour, double width, double opacity, double dpr) {
    QPen pen(colour);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // At 1.5 layout pixels or less the pen is one device pixel wide whatever the transform.
    // Example: width 1 at dpr 2 turns opacity 0.3 into 0.6, while width 0.5 at dpr 1 keeps 0.3,
    // since the factor is never below 1.
    if (width <= 1.5) {
        pen.setWidth(1);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        // A one-device-pixel line carries 1 / (width * dpr) of the ink the wanted width would.
        opacity = std::min(1.0, opacity * std::max(1.0, width * dpr));
    } else {
        pen.setWidthF(width);
    }
    p.setPen(pen);
    return opacity;
}

void strokePath(Canvas& c, const QPainterPath& path, const QColor& colour, double width,
                double opacity) {
    if (path.isEmpty()) return;
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setOpacity(linePen(p, colour, width, opacity, c.dpr));
    p.drawPath(path);
    p.restore();
}

bool clipSegment(double& x1, double& y1, double& x2, double& y2, double xlo, double ylo, double xhi, double yhi) {
    // p[k] and q[k] are the direction and the distance for the left, right, bottom and top edges.
    // An edge the segment runs in through raises t0; one it runs out through lowers t1.
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xlo, xhi - x1, y1 - ylo, yhi - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    // Example: (−10, 5) to (10, 5) in the box 0..20 gives t0 = 0.5 and t1 = 1, so the start moves
    // to (0, 5). The new start is held aside because x2 and y2 still need the old x1 and y1.
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

namespace {

// The camera's polyline: see polyline().
class CameraCurve {
public:
    // Holds the canvas, sampler and projection by reference, so it must not outlive them. path
    // gathers the pieces across every call to step.
    CameraCurve(Canvas& c, const Sampler& sampler, const Projection& proj)
        : c_(c), sampler_(sampler), proj_(proj) {}

    struct Pt {
        double t = 0, x = 0, y = 0;
        bool ok = false;
    };
    // ok is false when the sampler has no point at t or the projection rejects the direction.
    Pt at(double t) const {
        Pt q{t};
        sky::Vec3 h;
        q.ok = sampler_(t, h) && proj_.project(h, q.x, q.y);
        return q;
    }
    void step(const Pt& a, const Pt& b, int depth) {
        if (a.ok && b.ok) {
            const double m = LINE_MARGIN;
            // A segment whose bounding box lies wholly beyond one side of the margin is dropped
            // unsplit. One whose ends lie on opposite sides of the view is still split.
            if (std::max(a.x, b.x) < -m || std::min(a.x, b.x) > c_.width + m || std::max(a.y, b.y) < -m ||
                std::min(a.y, b.y) > c_.height + m)
                return;  // off the view
            // A segment is drawn once it is under 24 pixels or 16 halvings deep; 16 levels cut one
            // caller step into at most 65536 pieces.
            if (depth >= kMaxDepth || std::hypot(b.x - a.x, b.y - a.y) < kStepPx) {
                double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
                if (!clipSegment(x1, y1, x2, y2, -m, -m, c_.width + m, c_.height + m)) return;
                // A new subpath starts only when this piece does not begin where the last one
                // ended, so adjoining pieces form one line.
                if (!down_ || x1 != lx_ || y1 != ly_) path.moveTo(x1, y1);
                path.lineTo(x2, y2);
                down_ = true;
                lx_ = x2;
                ly_ = y2;
                return;
            }
        } else if ((!a.ok && !b.ok) || depth >= kMaxDepth) {
            // With one end unprojectable, halving continues toward the boundary down to depth 16,
            // and the rest is dropped there.
            return;  // behind the camera
        }
        // The midpoint is sampled afresh at the middle t, not interpolated on screen.
        const Pt mid = at((a.t + b.t) / 2);
        step(a, mid, depth + 1);
        step(mid, b, depth + 1);
    }

    QPainterPath path;

private:
    static constexpr int kMaxDepth = 16;
    static constexpr double kStepPx = 24;
    Canvas& c_;
    const Sampler& sampler_;
    const Projection& proj_;
    bool down_ = false;
    double lx_ = 0, ly_ = 0;
};

} // namespace

void polyline(Canvas& c, const Sampler& sampler, int n, const QColor& colour, double width,
              double opacity, const Projection& proj) {
    // A non-positive n would divide by zero in t = k / n below.
    if (n <= 0) return;
    if (proj.kind == Projection::Kind::camera) {
        CameraCurve curve(c, sampler, proj);
        // Each of the n steps between neighbouring samples is refined on its own, and depth
        // restarts at 0 for each.
        CameraCurve::Pt a = curve.at(0);
        for (int k = 1; k <= n; ++k) {
            const CameraCurve::Pt b = curve.at(static_cast<double>(k) / n);
            curve.step(a, b, 0);
            a = b;
        }
        strokePath(c, curve.path, colour, width, opacity);
        return;
    }
    QPainterPath path;
    bool down = false;
    double lx = 0, ly = 0;
    sky::Vec3 h;
    for (int k = 0; k <= n; ++k) {
        const double t = static_cast<double>(k) / n;
        double x, y;
        if (sampler(t, h) && proj.project(h, x, y)) {
            // Example: in a view 1000 wide, a jump of 450 pixels lifts the pen, while a jump of
            // 350 joins the points.
            if (down && std::abs(x - lx) < 0.4 * c.width && std::abs(y - ly) < 0.6 * c.height)
                path.lineTo(x, y);
            else
                path.moveTo(x, y);
            down = true;
            lx = x;
            ly = y;
        } else {
            // A sample with no point breaks the line, so the next drawable sample starts a new
            // subpath.
            down = false;
        }
    }
    strokePath(c, path, colour, width, opacity);
}

} // namespace caelora
