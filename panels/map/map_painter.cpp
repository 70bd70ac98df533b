/*
 * Draws the ecliptic map, a Mollweide-style oval of ecliptic longitude and latitude cut at the
 * seam L0 from mapSeam(). paint() stacks these layers in order: a cached background, a shaded
 * patch of cells visible in the current projection, a cached overlay of lines, figures and labels,
 * then the bodies and the camera's crosshair. ensureBackground() rebuilds both cached images only
 * when the size, scale, seam, highlighted set or figure star positions have moved past a small
 * threshold. mapAimTarget() inverts map coordinates back into a horizon direction.
 */
#include "panels/map/map_painter.h"

#include "data/catalogue.h"
#include "sky/frame.h"
#include "sky/projection.h"
#include "view/fonts.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace caelora {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kRad = 180.0 / std::numbers::pi;

const QColor INK(143, 154, 184);
const QColor GOLD(242, 194, 100);
const QColor SIGN_BLUE(0x6f, 0xa8, 0xee);
const QColor DECAN_ORANGE(0xf0, 0x8a, 0x5d);

QColor alpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(a));
    return c;
}

// Unit ecliptic vectors of the shading cells' centres, row by row from the south.
struct CellTable {
    // There is one entry per cell, MAP_CELL degrees square, indexed row * MAP_NLON + k.
    std::array<sky::Vec3, MAP_NLON * MAP_NLAT> v;
    std::array<double, MAP_NLAT> theta;  // mollTheta of each row's centre
    std::array<double, MAP_NLAT> yTop, yBottom;  // map y (0..1) of each row's edges
    CellTable() {
        for (int m = 0; m < MAP_NLAT; ++m) {
            const double lat = -90 + (m + 0.5) * MAP_CELL;
            theta[static_cast<std::size_t>(m)] = mollTheta(lat);
            // The row edges are clamped to ±90 so polar rows stop at the oval's tips.
            yTop[static_cast<std::size_t>(m)] = mollXY(0, std::min(90.0, lat + MAP_CELL / 2), 0).y;
            yBottom[static_cast<std::size_t>(m)] = mollXY(0, std::max(-90.0, lat - MAP_CELL / 2), 0).y;
            for (int k = 0; k < MAP_NLON; ++k) {
                const double lon = (k + 0.5) * MAP_CELL;
                v[static_cast<std::size_t>(m * MAP_NLON + k)] = {std::cos(lat * kDeg) * std::cos(lon * kDeg),
                                                                  std::cos(lat * kDeg) * std::sin(lon * kDeg),
                                                                  std::sin(lat * kDeg)};
            }
        }
    }
};

const CellTable& cells() {
    // A function-local static, built once on first use.
    static const CellTable t;
    return t;
}

bool figureIn(std::span<const std::string> set, const std::string& name) {
    return std::find(set.begin(), set.end(), name) != set.end();
}

QPointF at(double lon, double lat, double L0, double w, double h) {
    const MapPoint p = mollXY(lon, lat, L0);
    return {p.x * w, p.y * h};
}

// The 15 steps' static part over the shading: ecliptic, latitude lines, equinoxes, figures, labels.
void paintOverlay(QPainter& p, const MapScene& s, double L0) {
    const double w = s.w, h = s.h;
    p.setRenderHint(QPainter::Antialiasing);
    QPen dash(alpha(INK, 0.4), 1);
    dash.setDashPattern({3, 4});
    dash.setCapStyle(Qt::FlatCap);
    p.setPen(dash);
    p.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));

    p.setPen(QPen(alpha(INK, 0.14), 1));
    for (double lat : {-60.0, -30.0, 30.0, 60.0}) {
        // Each latitude line is shortened by cos θ, matching the oval's width at that height.
        const double half = std::cos(mollTheta(lat)) * w / 2;
        const double y = mollXY(0, lat, 0).y * h;
        p.drawLine(QPointF(w / 2 - half, y), QPointF(w / 2 + half, y));
    }

    p.setFont(skyFont(Face::grotesk, 8, 500));
    const QFontMetricsF fm(p.font());
    for (const auto& [lon, name] : {std::pair{0.0, "spring equinox"}, std::pair{180.0, "autumn equinox"}}) {
        const QPointF pt = at(lon, 0, L0, w, h);
        p.setPen(QPen(alpha(GOLD, 0.8), 1));
        p.drawLine(QPointF(pt.x(), pt.y() - 5), QPointF(pt.x(), pt.y() + 5));
        const QString label = QString::fromLatin1(name);
        const double tw = fm.horizontalAdvance(label);
        double x = pt.x() - tw / 2;
        // A label within 45 px of either side is aligned to that end instead of centred, so it
        // stays on the map.
        if (pt.x() > w - 45) x = pt.x() - tw;
        else if (pt.x() < 45) x = pt.x();
        p.setPen(alpha(GOLD, 0.85));
        p.drawText(QPointF(x, pt.y() + 15), label);
    }

    // With no current set every figure draws at full strength. Otherwise the figures in the set
    // draw thicker and the rest fade to 0.22.
    const bool haveSet = !s.current.empty();
    const auto& lat = s.ecl.lat;
    for (const Figure& f : s.cat.figures) {
        if (f.role != FigureRole::Sign && f.role != FigureRole::Decan) continue;
        const bool inSet = haveSet && figureIn(s.current, f.name);
        const QColor c = f.role == FigureRole::Sign ? SIGN_BLUE : DECAN_ORANGE;
        p.setPen(QPen(alpha(c, !haveSet || inSet ? 1.0 : 0.22), inSet ? 1.7 : 1.1, Qt::SolidLine, Qt::RoundCap));
        const std::vector<QLineF> lines = figureLines(f, s.ecl, L0, w, h);
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }

    p.setFont(skyFont(Face::grotesk, 8, 600));
    const QFontMetricsF lm(p.font());
    for (const SignCentre& sc : signCentres(s.cat, s.ecl)) {
        double meanLat = 0;
        for (int i : sc.figure->idx) meanLat += lat[static_cast<std::size_t>(i)];
        meanLat /= static_cast<double>(sc.figure->idx.size());
        const QPointF pt = at(sc.lon, meanLat, L0, w, h);
        const QString label = QString::fromUtf8(sc.name.data(), 3).toUpper();
        const bool faded = haveSet && !figureIn(s.current, std::string(sc.name));
        p.setPen(faded ? QColor(182, 209, 248, 102) : QColor(0xb6, 0xd1, 0xf8));
        p.drawText(QPointF(pt.x() - lm.horizontalAdvance(label) / 2, pt.y() - 5), label);
    }
}

// The half-pixel inset keeps a 1 px stroke inside the image.
QRectF oval(double w, double h) { return {0.5, 0.5, w - 1, h - 1}; }

QImage layerImage(double w, double h, double scale) {
    // The image is sized in device pixels and is at least 1×1. Its device pixel ratio lets
    // painters draw in layout coordinates.
    QImage img(std::max(1, static_cast<int>(std::lround(w * scale))), std::max(1, static_cast<int>(std::lround(h * scale))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    return img;
}

} // namespace

std::vector<QLineF> figureLines(const Figure& f, const EclTable& ecl, double L0, double w, double h) {
    std::vector<QLineF> out;
    out.reserve(f.segs.size());
    for (const auto& seg : f.segs) {
        const auto a = static_cast<std::size_t>(seg[0]), b = static_cast<std::size_t>(seg[1]);
        // Segments whose star index is beyond the table are skipped.
        if (a >= ecl.lon.size() || b >= ecl.lon.size()) continue;
        const QPointF pa = at(ecl.lon[a], ecl.lat[a], L0, w, h), pb = at(ecl.lon[b], ecl.lat[b], L0, w, h);
        // Ends more than a third of the width apart mean the segment wraps round the seam; drawn
        // directly, it would streak across the map.
        if (std::abs(pa.x() - pb.x()) > w / 3) continue;  // it crosses the cut
        out.emplace_back(pa, pb);
    }
    return out;
}

double mapSeam(const Catalogue& cat, const EclTable& ecl) {
    const Figure* virgo = cat.figure("Virgo");
    const Figure* leo = cat.figure("Leo");
    // The fallback cut is used when either figure, or its longitude, is missing.
    if (!virgo || !leo) return MAP_CUT_FALLBACK;
    const auto a = figLon(*virgo, ecl), b = figLon(*leo, ecl);
    if (!a || !b) return MAP_CUT_FALLBACK;
    const std::array<double, 2> both{*a, *b};
    // A circular mean keeps longitudes such as 350 and 10 at 0, not 180.
    return circMean(both);
}

QPainterPath mapShading(const MapScene& s, double L0) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (!s.proj || isDiagram(s.view)) return path;
    // The ecliptic-to-horizon rotation of this frame, column by column (eclToHor of the axes).
    const sky::Vec3 cx = eclToHor(0, 0, s.fr), cy = eclToHor(90, 0, s.fr), cz = eclToHor(0, 90, s.fr);
    const ViewBox& vb = s.proj->box();
    const double left = vb.cx - vb.w / 2, right = vb.cx + vb.w / 2, top = vb.cy - vb.h / 2, bottom = vb.cy + vb.h / 2;
    const CellTable& t = cells();
    const double w = s.w, h = s.h;
    std::array<std::pair<double, double>, MAP_NLON> spans;
    for (int m = 0; m < MAP_NLAT; ++m) {
        const auto row = static_cast<std::size_t>(m);
        const double ct = std::cos(t.theta[row]);
        // Each cell is as wide as the row's share of the oval, plus 0.6 px so neighbours overlap
        // and leave no hairline gaps.
        const double cellW = w / MAP_NLON * ct + 0.6;
        std::size_t n = 0;
        for (int k = 0; k < MAP_NLON; ++k) {
            const sky::Vec3& e = t.v[row * MAP_NLON + static_cast<std::size_t>(k)];
            const double he = cx.x * e.x + cy.x * e.y + cz.x * e.z;
            const double hn = cx.y * e.x + cy.y * e.y + cz.y * e.z;
            const double hu = cx.z * e.x + cy.z * e.y + cz.z * e.z;
            double x = 0, y = 0;
            if (!s.proj->project(he, hn, hu, x, y)) continue;
            if (x < left || x > right || y < top || y > bottom) continue;
            const double lon = (k + 0.5) * MAP_CELL;
            // Longitude runs right to left from the seam: lon = L0 lands at the right edge, (0.5 +
            // 0.5·ct)·w, and L0 + 180 at the centre.
            const double mx = (0.5 + (0.5 - wrap360(lon - L0) / 360) * ct) * w;
            spans[n++] = {mx - cellW / 2, mx + cellW / 2};
        }
        if (n == 0) continue;
        // Neighbouring cells of a row overlap: merge them into runs.
        std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(n));
        const double y0 = std::min(t.yTop[row], t.yBottom[row]) * h - 0.3;
        const double hh = std::abs(t.yBottom[row] - t.yTop[row]) * h + 0.6;
        double a = spans[0].first, b = spans[0].second;
        // The loop runs to i == n so the last run is flushed as a rectangle.
        for (std::size_t i = 1; i <= n; ++i) {
            if (i < n && spans[i].first <= b) {
                b = std::max(b, spans[i].second);
                continue;
            }
            path.addRect(QRectF(a, y0, b - a, hh));
            if (i < n) {
                a = spans[i].first;
                b = spans[i].second;
            }
        }
    }
    return path;
}

const char* mapNote(Proj view, bool canAim) {
    switch (view) {
    case Proj::wheel:
        return "The path of the Sun and Moon across the sky. The wheel view does not look at one patch of it.";
    case Proj::ring:
        return "The path of the Sun and Moon across the sky. The ring view does not look at one patch of it.";
    case Proj::orbit:
        return "The year seen from above: the Sun is the gold dot, and the signs form a ring around it.";
    default: break;
    }
    return canAim ? "The path of the Sun and Moon across the sky. The shaded patch is what you are looking at; click "
                    "or drag to look elsewhere."
                  : "The path of the Sun and Moon across the sky. The shaded patch is what you are looking at.";
}

AimTarget mapAimTarget(double fx, double fy, double L0, const SkyFrame& fr) {
    const double x = std::clamp(fx, 0.0, 1.0), y = std::clamp(fy, 0.0, 1.0);
    const double th = std::asin(std::clamp(1 - 2 * y, -1.0, 1.0));
    // Inverse Mollweide: y gives θ, then sin(lat) = (2θ + sin 2θ)/π. For example, y = 0.5 gives θ
    // = 0 and latitude 0.
    const double lat = std::asin(std::clamp((2 * th + std::sin(2 * th)) / std::numbers::pi, -1.0, 1.0)) * kRad;
    // The floor on cos θ avoids dividing by zero at the poles. The clamp on t pins clicks outside
    // the oval to its edge.
    const double c = std::max(0.001, std::cos(th));
    const double t = std::clamp((x - 0.5) / c, -0.5, 0.5);
    const double lon = wrap360(L0 + (0.5 - t) * 360);
    const sky::Vec3 h = eclToHor(lon, lat, fr);
    // Azimuth comes from the east and north components, measured from north towards east. Altitude
    // comes from the up component.
    return {wrap360(std::atan2(h.x, h.y) * kRad), std::asin(std::clamp(h.z, -1.0, 1.0)) * kRad};
}

void MapPainter::ensureBackground(const MapScene& s, double L0) {
    // The figures move with precession alone: a change below a fiftieth of a degree (a
    // fiftieth of a pixel) keeps the picture.
    constexpr float kStill = 0.02f;
    // Compares the highlighted names in order; kStill is in degrees.
    bool same = s.w == bgW_ && s.h == bgH_ && s.scale == bgScale_ && std::abs(L0 - bgL0_) < kStill &&
                std::equal(s.current.begin(), s.current.end(), bgCurrent_.begin(), bgCurrent_.end());
    const auto& stars = s.cat.figureStars;
    if (same) {
        // A different star count always forces a rebuild.
        if (bgEcl_.size() != 2 * stars.size()) same = false;
        else
            for (std::size_t i = 0; i < stars.size() && same; ++i) {
                const auto k = static_cast<std::size_t>(stars[i]);
                same = std::abs(s.ecl.lon[k] - bgEcl_[2 * i]) < kStill && std::abs(s.ecl.lat[k] - bgEcl_[2 * i + 1]) < kStill;
            }
    }
    if (same) return;
    bgW_ = s.w;
    bgH_ = s.h;
    bgScale_ = s.scale;
    bgL0_ = L0;
    bgCurrent_.assign(s.current.begin(), s.current.end());
    bgEcl_.resize(2 * stars.size());
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const auto k = static_cast<std::size_t>(stars[i]);
        bgEcl_[2 * i] = s.ecl.lon[k];
        bgEcl_[2 * i + 1] = s.ecl.lat[k];
    }

    // The base layer is the dark backdrop with the filled oval; the overlay is painted separately
    // so the shading can sit between them.
    base_ = layerImage(s.w, s.h, s.scale);
    {
        QPainter p(&base_);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(0, 0, s.w, s.h), QColor(0x06, 0x08, 0x0d));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0b, 0x0f, 0x18));
        p.drawEllipse(oval(s.w, s.h));
    }
    overlay_ = layerImage(s.w, s.h, s.scale);
    {
        QPainter p(&overlay_);
        paintOverlay(p, s, L0);
    }
}

MapGeometry MapPainter::paint(QPainter& p, const MapScene& s) {
    // The seam is recomputed on every paint, and ensureBackground() compares it against the cached
    // one.
    const double L0 = mapSeam(s.cat, s.ecl);
    ensureBackground(s, L0);
    const double w = s.w, h = s.h;
    p.save();
    p.drawImage(QRectF(0, 0, w, h), base_);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shade = mapShading(s, L0);
    // The shading is filled between the two cached layers, so lines and labels stay on top of it.
    if (!shade.isEmpty()) p.fillPath(shade, QColor(232, 236, 248, 51));
    p.drawImage(QRectF(0, 0, w, h), overlay_);

    // The bodies at their ecliptic longitude and latitude of date; the Sun on the ecliptic.
    struct Dot {
        sky::Body body;
        double r;
        QColor c;
    };
    static const std::array<Dot, 7> dots{{{sky::Body::Mercury, 1.6, QColor(0xd9, 0xc6, 0xa3)},
                                          {sky::Body::Venus, 1.6, QColor(0xd9, 0xc6, 0xa3)},
                                          {sky::Body::Mars, 1.6, QColor(0xd9, 0xc6, 0xa3)},
                                          {sky::Body::Jupiter, 1.6, QColor(0xd9, 0xc6, 0xa3)},
                                          {sky::Body::Saturn, 1.6, QColor(0xd9, 0xc6, 0xa3)},
                                          {sky::Body::Moon, 2.4, QColor(0xf3, 0xef, 0xe2)},
                                          {sky::Body::Sun, 3.4, QColor(0xff, 0xd3, 0x6e)}}};
    p.setPen(Qt::NoPen);
    for (const Dot& d : dots) {
        const sky::Vec3& v = s.fr.bodies[d.body].v;
        const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // A zero vector has no direction and is skipped.
        if (!(len > 0)) continue;
        const EclPoint e = eclOfVec({v.x / len, v.y / len, v.z / len}, s.fr.eps);
        p.setBrush(d.c);
        p.drawEllipse(at(e.lon, d.body == sky::Body::Sun ? 0 : e.lat, L0, w, h), d.r, d.r);
    }

    if (s.proj && s.view == Proj::camera) {
        // The crosshair marks where the camera looks and is drawn only in the camera view, with
        // the altitude clamped to ±89 before conversion.
        const EclPoint c = horToEcl(hv(std::clamp(s.alt, -89.0, 89.0), s.az), s.fr);
        const QPointF pt = at(c.lon, c.lat, L0, w, h);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xe8, 0xec, 0xf8), 1.2));
        p.drawEllipse(pt, 4.0, 4.0);
        p.drawLine(QPointF(pt.x() - 7, pt.y()), QPointF(pt.x() + 7, pt.y()));
        p.drawLine(QPointF(pt.x(), pt.y() - 7), QPointF(pt.x(), pt.y() + 7));
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alpha(INK, 0.45), 1));
    p.drawEllipse(oval(w, h));
    p.restore();
    // Returns the seam and size used, so callers can turn clicks back into directions with the
    // same L0.
    return {L0, w, h};
}

} // namespace caelora
