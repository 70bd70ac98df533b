// Steps of the sky picture: the twilight sky and the stars.
#include "data/catalogue.h"
#include "view/sky_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace caelora {

void SkyPainter::paintSky(Canvas& c, const SkyScene& s, const LayerSet& L, double sunAlt) {
    const double alt = L.twi ? (L.dstars ? std::min(sunAlt, -12.0) : sunAlt) : -30.0;
    const SkyColours sc = skyColors(alt, s.wide.trueBlack);
    const QColor zen = rgb(sc.zenith.r, sc.zenith.g, sc.zenith.b);
    const QColor hor = rgb(sc.horizon.r, sc.horizon.g, sc.horizon.b);
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Source replaces every pixel, alpha included, so the zenith fill does not blend with whatever
    // the surface held before.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRectF(0, 0, c.width, c.height), zen);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const ViewBox& vb = s.proj.box();
    if (s.proj.kind == Projection::Kind::dome) {
        const DomeKey key{vb.cx, vb.cy, s.proj.R, c.width, c.height, c.dpr, zen.rgba(), hor.rgba()};
        // The dome image is rebuilt only when the centre, radius, surface size, pixel ratio or
        // either colour changes. Otherwise the cached image from an earlier frame is drawn again.
        if (!(key == domeSkyKey_) || domeSky_.isNull()) {
            domeSky_ = QImage(static_cast<int>(std::lround(c.width * c.dpr)),
                              static_cast<int>(std::lround(c.height * c.dpr)), QImage::Format_ARGB32_Premultiplied);
            domeSky_.setDevicePixelRatio(c.dpr);
            // Outside the disc the image stays the zenith colour. Inside, the radial gradient runs
            // from the zenith colour at the centre to the horizon colour at the rim.
            domeSky_.fill(zen);
            QPainter dp(&domeSky_);
            QRadialGradient g(QPointF(vb.cx, vb.cy), s.proj.R);
            g.setColorAt(0, zen);
            g.setColorAt(1, hor);
            dp.setRenderHint(QPainter::Antialiasing);
            dp.setPen(Qt::NoPen);
            dp.setBrush(g);
            dp.drawEllipse(QPointF(vb.cx, vb.cy), s.proj.R, s.proj.R);
            domeSkyKey_ = key;
        }
        // The cached image covers the whole surface, so Source simply copies it over the flat
        // zenith fill.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), domeSky_);
    } else {
        double x, y;
        // The horizon point straight ahead sets where the horizon colour begins. If it does not
        // project, or lands above the top or beyond 1.6 heights down, the flat zenith fill is left
        // alone.
        const sky::Vec3 ahead = hv(0, s.state.az);
        if (s.proj.project(ahead, x, y) && y > 0 && y < 1.6 * c.height) {
            QLinearGradient g(0, 0, 0, c.height);
            g.setColorAt(0, zen);
            // The stop is y over height, clamped to 0.05..1. On an 800-pixel view with y = 600 the
            // stop is 0.75; with y = 1000 it clamps to 1.
            g.setColorAt(std::clamp(y / c.height, 0.05, 1.0), hor);
            g.setColorAt(1, hor);
            p.fillRect(QRectF(0, 0, c.width, c.height), g);
        }
    }
    p.restore();
}

void SkyPainter::paintStars(Canvas& c, const SkyScene& s, const LayerSet& L, double lim) {
    const Catalogue& cat = s.cat;
    // s.hor holds three values per star, so n is the count that all three arrays can serve.
    const std::size_t n = std::min({cat.mag.size(), cat.ci.size(), s.hor.size() / 3});
    const bool twinkle = L.twinkle && !s.wide.reduceMotion;
    const double* hor = s.hor.data();
    // Zoomed in, the sky drifts by whole pixels a second: points snapped to the pixel grid
    // would step against the smoothly moving discs. The few stars of a narrow field are all
    // drawn antialiased, at their true place.
    const bool narrow = s.proj.kind == Projection::Kind::camera && s.state.fov < 12;
    QPainter& p = c.p;
    p.save();
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < n; ++i) {
        const double m = cat.mag[i];
        // The stars are stored brightest first: past the limit, every further star is fainter.
        if (m > lim + 0.3) break;
        const double u = hor[3 * i + 2];
        // The third component feeds the horizon fade below; stars where it is negative are
        // skipped.
        if (u < 0) continue;
        double x, y;
        if (!s.proj.project(hor[3 * i], hor[3 * i + 1], u, x, y)) continue;
        // The 6-pixel margin keeps stars whose discs overlap an edge.
        if (x < -6 || x > c.width + 6 || y < -6 || y > c.height + 6) continue;
        const RGB col = starColor(cat.ci[i]);
        // u = 0 gives 0.25 and u ≥ 0.125 gives full strength.
        const double ext = std::clamp(6 * u + 0.25, 0.25, 1.0);  // extinction near the horizon
        const double tw = twinkle && m < 2.4 ? twinkleAt(static_cast<int>(i), s.nowMs) : 1.0;
        // With lim 6, a star of magnitude 4 gets 0.35 + 0.8, clamped to 1. A star of magnitude 5.8
        // gets 0.43, before the fade and twinkle.
        const double op = std::clamp(0.35 + 0.4 * (lim - m), 0.15, 1.0) * ext * tw;
        // With lim 6, magnitude 6 gives r = 0.7, 5.5 gives 0.975 and 4 gives 1.8. Stars brighter
        // than magnitude 1 grow a further 15%.
        double r = std::max(0.55, 0.55 * (lim - m) + 0.7);
        if (m < 1) r *= 1.15;
        const QColor qc = rgb(col.r, col.g, col.b, op);
        // Radii below 1.3 are filled as plain unantialiased squares, which is cheaper. A narrow
        // field always takes the antialiased disc.
        if (r < 1.3 && !narrow) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(QRectF(x - r, y - r, 2 * r, 2 * r), qc);
        } else {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setBrush(qc);
            p.drawEllipse(QPointF(x, y), r, r);
        }
    }
    p.restore();
}

} // namespace caelora
