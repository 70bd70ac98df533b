// Steps of the sky picture: the ground with the horizon and compass letters, and the ruler.
#include "view/compass.h"
#include "view/sky_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace caelora {

namespace {
// The horizon line's colour, used by both the dome and the camera.
const QColor kHorizonLine(0x8f, 0x9a, 0xb8);
}

void SkyPainter::paintGround(Canvas& c, const SkyScene& s) {
    QPainter& p = c.p;
    const Projection& proj = s.proj;
    const double W = c.width, H = c.height;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (proj.kind == Projection::Kind::dome) {
        const ViewBox& vb = proj.box();
        // Everything outside the horizon circle: plain bands beyond the disc's square, and
        // in the square a ring image made once per size (the rectangle with the disc cut out
        // is a simple even-odd path, painted into the image only).
        const QColor ground = rgb(6, 8, 12, 0.96);
        // The ring's square is snapped to device pixels, with 3 px to spare. For example, with R =
        // 300, cx = 400 and dpr = 2, left = floor(97 × 2) / 2 = 97 and side = ceil(606 × 2) / 2 =
        // 606.
        const double d = c.dpr;
        const double left = std::floor((vb.cx - proj.R - 3) * d) / d;
        const double top = std::floor((vb.cy - proj.R - 3) * d) / d;
        const double side = std::ceil((2 * proj.R + 6) * d) / d;
        // The twilight colours are left at 0 because the ground ring does not change with them;
        // only a new position, radius, size or dpr rebuilds it.
        const DomeKey key{vb.cx, vb.cy, proj.R, W, H, d, 0, 0};
        if (!(key == domeRingKey_) || domeRing_.isNull()) {
            const int n = static_cast<int>(std::lround(side * d));
            domeRing_ = QImage(n, n, QImage::Format_ARGB32_Premultiplied);
            domeRing_.setDevicePixelRatio(d);
            domeRing_.fill(Qt::transparent);
            QPainter rp(&domeRing_);
            rp.setRenderHint(QPainter::Antialiasing);
            // The shift lets the ring be built in layout coordinates, so its top-left lands at
            // (left, top) when the image is drawn.
            rp.translate(-left, -top);
            QPainterPath ring;
            ring.setFillRule(Qt::OddEvenFill);
            ring.addRect(QRectF(left, top, side, side));
            ring.addEllipse(QPointF(vb.cx, vb.cy), proj.R, proj.R);
            rp.setPen(Qt::NoPen);
            rp.setBrush(ground);
            rp.drawPath(ring);
            rp.setBrush(Qt::NoBrush);
            rp.setOpacity(linePen(rp, kHorizonLine, 2, 1, d));
            rp.drawEllipse(QPointF(vb.cx, vb.cy), proj.R, proj.R);
            domeRingKey_ = key;
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        auto band = [&](double x, double y, double w, double h) {
            if (w > 0 && h > 0) p.fillRect(QRectF(x, y, w, h), ground);
        };
        // Four bands cover what the square leaves out, overshooting the view by 50 px. The left
        // and right bands run the full height, and the top and bottom bands span only the square's
        // width. A band with no width or height is skipped.
        band(-50, -50, left + 50, H + 100);
        band(left + side, -50, W + 50 - (left + side), H + 100);
        band(left, -50, side, top + 50);
        band(left, top + side, side, H + 50 - (top + side));
        p.drawImage(QPointF(left, top), domeRing_);
        p.setRenderHint(QPainter::Antialiasing);
        // The letters sit at azimuths 0°, 90°, 180° and 270°, pushed 5% further out from the
        // centre than their horizon points and 5 px lower.
        static const char* const kLetters[] = {"N", "E", "S", "W"};
        for (int k = 0; k < 4; ++k) {
            double x, y;
            if (!proj.project(hv(0, 90.0 * k), x, y)) continue;
            text(c, QString::fromLatin1(kLetters[k]), vb.cx + 1.05 * (x - vb.cx),
                 vb.cy + 1.05 * (y - vb.cy) + 5, QColor(0xb9, 0xc3, 0xde), 16, 700, Align::centre);
        }
        p.restore();
        return;
    }

    // Camera: the horizon from 100° left to 100° right of the heading, every 2°.
    QPointF pts[101];
    int n = 0;
    for (int k = -50; k <= 50; ++k) {
        double x, y;
        if (proj.project(hv(0, s.state.az + 2.0 * k), x, y)) pts[n++] = {x, y};
    }
    if (n >= 2) {
        // The points are sorted by x so the ground polygon runs left to right. It is closed 50 px
        // past the left, right and bottom edges, at the heights of the outermost points.
        std::sort(pts, pts + n, [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        QPolygonF ground;
        ground.reserve(n + 4);
        ground << QPointF(-50, H + 50) << QPointF(-50, pts[0].y());
        for (int i = 0; i < n; ++i) ground << pts[i];
        ground << QPointF(W + 50, pts[n - 1].y()) << QPointF(W + 50, H + 50);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(6, 8, 12, 0.93));
        p.drawPolygon(ground);
        p.setBrush(Qt::NoBrush);
        p.setOpacity(linePen(p, kHorizonLine, 2, 1, c.dpr));
        p.drawPolyline(pts, n);
        p.setOpacity(1);
    }
    for (int k = 0; k < 8; ++k) {
        double x, y;
        if (!proj.project(hv(0, 45.0 * k), x, y)) continue;
        // A letter is skipped within 20 px of either side or 24 px of the top. It is kept up to 30
        // px below the bottom, where its y is held at H - 8 so it stays in view.
        if (x <= 20 || x >= W - 20 || y <= 24 || y >= H + 30) continue;
        text(c, QString::fromLatin1(COMPASS[k].data(), static_cast<int>(COMPASS[k].size())), x,
             std::min(y - 10, H - 8), QColor(0xcd, 0xd6, 0xee), 16, 700, Align::centre);
    }
    p.restore();
}

void SkyPainter::paintRuler(Canvas& c, const SkyScene& s) {
    QPainter& p = c.p;
    // The longest of 10°, 1° and 10′ that leaves room for its words: a zoomed view keeps a
    // ruler that fits.
    struct Step {
        double deg;
        const char* words;
    };
    static constexpr Step kSteps[] = {{10, "10° ≈ a fist at arm's length"},
                                      {1, "1° ≈ two full Moons side by side"},
                                      {1.0 / 6, "10′ ≈ a third of the Moon's width"}};
    // The first step that leaves 280 px for its words is taken. If none fits, the 10′ step stays.
    // For example, at 20 px per degree 10° is 200 px, which fits an 800 px view; at 100 px per
    // degree 10° needs 1000 px, so 1° (100 px) is taken.
    const Step* step = &kSteps[0];
    for (const Step& k : kSteps) {
        step = &k;
        if (k.deg * s.proj.ppd <= c.width - 280) break;
    }
    const double len = step->deg * s.proj.ppd;
    // During the story, the ruler sits 16 px above the caption; otherwise it sits 76 px above the
    // bottom.
    const double y = s.story.runs ? c.height - s.story.captionH - 16 : c.height - 76;
    const double x0 = 18, x1 = 18 + len;
    const QColor col(0xe8, 0xec, 0xf8);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(x0, y);
    path.lineTo(x1, y);
    path.moveTo(x0, y - 6);
    path.lineTo(x0, y + 6);
    path.moveTo(x1, y - 6);
    path.lineTo(x1, y + 6);
    p.setBrush(Qt::NoBrush);
    p.setOpacity(linePen(p, col, 2.5, 1, c.dpr));
    p.drawPath(path);
    p.restore();
    QString label = QString::fromUtf8(step->words);
    if (s.proj.kind == Projection::Kind::dome) label += QStringLiteral(" (near the zenith)");
    text(c, label, x1 + 10, y + 5, col, 13, 600);
}

} // namespace caelora
