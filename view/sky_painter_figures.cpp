// Steps of the sky picture: the reference lines (grid, equator, ecliptic), the figures'
// lines and the names of figures and stars.
#include "data/catalogue.h"
#include "skylib/stars.h"
#include "view/sky_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace caelora {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

const QColor kGrid(0x7b, 0x87, 0xa8);
const QColor kEquator(0x5f, 0xbf, 0x9a);
const QColor kEcliptic(0xe6, 0xc8, 0x6e);
const QColor kSign(0x6f, 0xa8, 0xee);
const QColor kDecan(0xf0, 0x8a, 0x5d);
const QColor kOtherName(0x9a, 0xa6, 0xc6);
const QColor kStarName(0xb9, 0xc3, 0xde);

// The order names are placed in: the Sun, the Moon and the planets (ranked below zero by the
// bodies' code), the star names by magnitude, then the figures.
constexpr double RANK_SIGN = 100, RANK_DECAN = 101, RANK_OTHER = 102;

struct Centroid {
    bool ok = false;
    double x = 0, y = 0;
};

} // namespace

// Each line is handed to polyline as a function of t from 0 to 1 that writes a horizon direction,
// together with a sample count, colour, pen width and opacity; every lambda here returns true for
// all t. The grid is fixed to the horizon, while the equator and ecliptic are turned into horizon
// directions with the frame's lst and lat.
void SkyPainter::paintLines(Canvas& c, const SkyScene& s, const LayerSet& L) {
    const Projection& proj = s.proj;
    if (L.grid) {
        // Altitude circles at 0°, 30° and 60°: t sweeps the azimuth through 360°, and the horizon
        // circle is drawn stronger (0.4 against 0.22).
        for (double alt : {0.0, 30.0, 60.0})
            polyline(c, [alt](double t, sky::Vec3& h) { h = hv(alt, 360 * t); return true; }, 120,
                     kGrid, 1, alt == 0 ? 0.4 : 0.22, proj);
        // Twelve azimuth lines, one every 30°: t runs the altitude from the horizon (t = 0) to the
        // zenith (t = 1 gives 90°).
        for (int az = 0; az < 360; az += 30)
            polyline(c, [az](double t, sky::Vec3& h) { h = hv(90 * t, az); return true; }, 30, kGrid,
                     1, 0.2, proj);
    }
    const double lst = s.fr.lst, lat = s.fr.lat;
    // The equator is the unit circle with z = 0 in equatorial coordinates. It is sampled at 180
    // points and turned to the horizon.
    if (L.eq) {
        polyline(c, [lst, lat](double t, sky::Vec3& h) {
                h = sky::toHorizon({std::cos(kTwoPi * t), std::sin(kTwoPi * t), 0}, lst, lat);
                return true;
            }, 180, kEquator, 1.2, 0.5, proj);
        // The poles are (0, 0, ±1) in equatorial coordinates. A pole below the horizon (h.z <= 0)
        // or off the projection gets no ring and no name; the name sits 14 px right of the 9 px
        // ring.
        for (int pole : {1, -1}) {
            const sky::Vec3 h = sky::toHorizon({0, 0, static_cast<double>(pole)}, lst, lat);
            double x, y;
            if (h.z <= 0 || !proj.project(h, x, y)) continue;
            QPainter& p = c.p;
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(Qt::NoBrush);
            p.setOpacity(linePen(p, kEquator, 1.5, 1, c.dpr));
            p.drawEllipse(QPointF(x, y), 9, 9);
            p.restore();
            text(c, pole > 0 ? QStringLiteral("N celestial pole") : QStringLiteral("S celestial pole"),
                 x + 14, y + 4, kEquator, 13, 600);
        }
    }
    // The ecliptic is a unit circle in ecliptic coordinates. It is tilted to equatorial by the
    // obliquity eps, then turned to the horizon.
    if (L.ecl) {
        const double eps = s.fr.eps;
        polyline(c, [lst, lat, eps](double t, sky::Vec3& h) {
                h = sky::toHorizon(sky::eclToEq({std::cos(kTwoPi * t), std::sin(kTwoPi * t), 0}, eps), lst, lat);
                return true;
            }, 240, kEcliptic, 1.4, 0.55, proj);
    }
}

// The lines are stroked first, one path per family. Names are only asked here, so paintLabels
// places them later together with the bodies' and the stars' names.
void SkyPainter::paintFigures(Canvas& c, const SkyScene& s, const LayerSet& L, double lim) {
    const Catalogue& cat = s.cat;
    const std::span<const double> hor = s.hor;
    const Projection& proj = s.proj;
    const double W = c.width, H = c.height;

    // All segments of one family go into one stroked path. The camera draws a great circle's
    // arc as a straight line, exactly, however far past the view its ends lie: clipped, so a
    // zoomed view keeps the lines that cross it. The dome drops a line wrapping around it.
    const bool camera = proj.kind == Projection::Kind::camera;
    // projIdx fails for a star whose up component is at or below -0.02 or that cannot be
    // projected; such a segment is dropped whole.
    auto addSegs = [&](QPainterPath& path, const Figure& f) {
        for (const auto& seg : f.segs) {
            double x1, y1, x2, y2;
            if (!projIdx(proj, hor, seg[0], x1, y1) || !projIdx(proj, hor, seg[1], x2, y2)) continue;
            if (camera) {
                if (!clipSegment(x1, y1, x2, y2, -LINE_MARGIN, -LINE_MARGIN, W + LINE_MARGIN, H + LINE_MARGIN)) continue;
            } else {
                // Here, an end-to-end jump of more than 0.45 of the width is taken as a line
                // wrapping around the view.
                if (std::abs(x1 - x2) > 0.45 * W) continue;  // a line wrapping around the view
                // A segment is dropped when both ends lie more than 50 px beyond the same edge.
                if ((x1 < -50 && x2 < -50) || (x1 > W + 50 && x2 > W + 50) || (y1 < -50 && y2 < -50) ||
                    (y1 > H + 50 && y2 > H + 50))
                    continue;
            }
            path.moveTo(x1, y1);
            path.lineTo(x2, y2);
        }
    };
    auto stroke = [&](const QPainterPath& path, const QColor& col, double width, double opacity) {
        strokePath(c, path, col, width, opacity);
    };
    // The name point is the mean of the figure's stars strictly inside the view. It needs at least
    // 2 such stars and at least 40% of them: 10 stars need 4, while 3 stars need 2 (0.4 × 3 = 1.2,
    // raised to 2).
    auto centroid = [&](const std::vector<int>& idx) {
        Centroid ct;
        int count = 0;
        double sx = 0, sy = 0;
        for (int i : idx) {
            double x, y;
            if (!projIdx(proj, hor, i, x, y) || x <= 0 || x >= W || y <= 0 || y >= H) continue;
            sx += x;
            sy += y;
            ++count;
        }
        if (count >= std::max(2.0, 0.4 * static_cast<double>(idx.size()))) ct = {true, sx / count, sy / count};
        return ct;
    };

    // The figures join the modern path (grid colour) only when the scheme is off. With both layers
    // on, they take the sign and decan colours instead, so no line is stroked twice.
    if (L.modern || L.scheme) {
        if (L.modern) {
            QPainterPath others;
            for (const Figure& f : cat.others) addSegs(others, f);
            if (!L.scheme)
                for (const Figure& f : cat.figures) addSegs(others, f);
            stroke(others, kGrid, 1.1, 0.5);
        }
        if (L.scheme) {
            QPainterPath signs, decans;
            // The path is chosen by role: Sign segments are stroked 2.4 px wide in kSign, and
            // every other role goes into the 2 px kDecan path.
            for (const Figure& f : cat.figures) addSegs(f.role == FigureRole::Sign ? signs : decans, f);
            stroke(signs, kSign, 2.4, 0.95);
            stroke(decans, kDecan, 2, 0.95);
        }
    }

    if (!L.names) return;
    // During the story, names are drawn at full strength whatever labelAlpha is. Outside it, a
    // labelAlpha of 0 or less skips every name.
    const double factor = s.story.runs ? 1.0 : s.wide.labelAlpha;
    if (factor <= 0) return;
    if (L.modern)
        for (std::size_t k = 0; k < cat.others.size(); ++k)
            if (const Centroid ct = centroid(cat.others[k].idx); ct.ok)
                askName(c, {otherNames_[k], kOtherName, 10, 500, Align::centre, 0.75 * factor, 2, true, ct.x,
                            ct.y + 4, ct.x, ct.y, RANK_OTHER});
    // With the scheme on, sign names are 15 px and decan names 12 px, set 28 px below the centroid
    // with a 14 px leader. Otherwise figures are named like the modern others.
    if (L.scheme || L.modern)
        for (std::size_t k = 0; k < cat.figures.size(); ++k) {
            const Figure& f = cat.figures[k];
            const Centroid ct = centroid(f.idx);
            if (!ct.ok) continue;
            if (L.scheme) {
                const bool sign = f.role == FigureRole::Sign;
                const QColor& col = sign ? kSign : kDecan;
                askName(c, {figureNames_[k], col, sign ? 15 : 12, 500, Align::centre, 0.95 * factor,
                            sign ? 3.0 : 2.0, true, ct.x, ct.y + 28, ct.x, ct.y, sign ? RANK_SIGN : RANK_DECAN, 14});
            } else {
                askName(c, {figureNames_[k], kOtherName, 10, 500, Align::centre, 0.75 * factor, 2, true, ct.x,
                            ct.y + 4, ct.x, ct.y, RANK_OTHER});
            }
        }

    if (L.stars)
        for (std::size_t k = 0; k < starNameIdx_.size(); ++k) {
            const int i = starNameIdx_[k];
            // The index table may hold -1 or an index past the catalogue; both are skipped, as is
            // any star fainter than the limit in force.
            if (i < 0 || static_cast<std::size_t>(i) >= cat.mag.size() || cat.mag[i] > lim) continue;
            double x, y;
            if (!projIdx(proj, hor, i, x, y) || x <= 0 || x >= W || y <= 0 || y >= H) continue;
            // The rank is the star's magnitude, so brighter stars are placed first. All of them
            // come after the bodies' negative ranks and before the figures' ranks from 100 up.
            askName(c, {starNames_[k], kStarName, 12, 500, Align::left, 0.85 * factor, 0, false, x + 8, y - 6, x, y,
                        cat.mag[i]});
        }
}

} // namespace caelora
