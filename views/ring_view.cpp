/*
 * Builds and paints the Ring view, in which the zodiac band is drawn as a tilted ring around the
 * Earth with the signs' figures, the Leo–Virgo seam, the season ticks, the observer and the facing
 * wedge. `prepare` calls `model` to turn the scene into ecliptic terms, then `placeNames` to lay
 * out the labels with the same `RingGeometry` that `paint` will use, and it records the shown
 * turn. `paint` rebuilds that geometry from the model's front longitude and has `RingPainter` draw
 * the back half, the Earth, the front half and the wedge, in that order, so nearer things cover
 * farther ones. `press`, `move` and `release` turn the ring by dragging, reporting each new turn
 * through `setTurn_`.
 */
#include "views/ring_view.h"

#include "data/catalogue.h"
#include "sky/projection.h"
#include "views/band_drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace caelora {

namespace {

// Radians per degree.
constexpr double kDeg = std::numbers::pi / 180.0;
// The band's half-width, used as a latitude in degrees whenever `place` is called for the band's
// edges.
constexpr double BW = RingGeometry::kBandHalf;

// Figure segments whose ends lie farther apart in longitude are skipped.
constexpr double kMaxSegSpan = 50;
// Elements on the far half are dimmed and thinned.
constexpr double kBackOpacity = 0.55, kBackWidth = 0.7;
// Drag: degrees of turn per layout pixel.
constexpr double kTurnPerPixel = 0.5;

// The Earth's axis: its north end 23.44° from the ecliptic's pole, leaning toward longitude
// 90° (the June solstice point). Fixed: the obliquity's slow change would not show.
constexpr double kAxisLon = 90, kAxisLat = 66.56;

// A season point, marked by a tick on the band and a name in the front half only.
struct Season {
    double lon;
    const char* name;
};
constexpr Season kSeasons[] = {
    {0, "spring equinox"}, {90, "summer solstice"}, {180, "autumn equinox"}, {270, "winter solstice"}};

// Uses the view's explicit length, so the text need not be null-terminated.
QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The band's shade of each 2° quad, by the sector of its middle longitude: the seam from Leo
// to Virgo, else odd and even signs alternate. A sign's sector runs from halfway back to the
// previous sign to halfway on to the next.
std::array<RingModel::Shade, RingModel::kQuads> shadesOf(const std::vector<SignCentre>& signs,
                                                         std::optional<double> leo, std::optional<double> virgo) {
    std::array<RingModel::Shade, RingModel::kQuads> out{};
    const std::size_t n = signs.size();
    // after[i] lies halfway along the forward arc from sign i to the next. wrap360 keeps that arc
    // forward across 0°: signs at 350 and 20 give an arc of 30, and the boundary falls at 5.
    std::vector<double> after(n);  // the boundary after each sign
    for (std::size_t i = 0; i < n; ++i)
        after[i] = wrap360(signs[i].lon + wrap360(signs[(i + 1) % n].lon - signs[i].lon) / 2);
    for (int q = 0; q < RingModel::kQuads; ++q) {
        // Quad q spans longitudes 2q to 2q+2, and its middle decides its shade.
        const double l = 2.0 * q + 1;
        // The seam is the forward arc from Leo to Virgo. With Leo at 150 and Virgo at 180, l = 161
        // gives 11 < 30, so that quad is seam.
        if (leo && virgo && wrap360(l - *leo) < wrap360(*virgo - *leo)) {
            out[q] = RingModel::seam;
            continue;
        }
        std::optional<int> number;
        // A lone sign takes the whole ring. Its sector would run from its own boundary back to
        // that same boundary, an empty arc that the loop could never match, so the loop is kept to
        // n > 1.
        if (n == 1) number = signs[0].number;
        for (std::size_t i = 0; i < n && !number && n > 1; ++i) {
            const double from = after[(i + n - 1) % n];
            if (wrap360(l - from) < wrap360(after[i] - from)) number = signs[i].number;
        }
        // A quad with no sign, for example when there are no signs at all, gets the even shade.
        out[q] = number && (*number % 2 == 1) ? RingModel::odd : RingModel::even;
    }
    return out;
}

// Draws one Ring picture. It keeps references to the canvas, geometry and model, so it must not
// outlive them. `paint` calls the back half, then `earth`, then the front half, then `wedge`.
class RingPainter {
public:
    RingPainter(Canvas& c, const RingGeometry& g, const RingModel& m) : c_(c), g_(g), m_(m) {}

    // The half of the picture on one side of the ring: everything placed at depth < 0 for the
    // back, the rest for the front, in one fixed order of kinds.
    void half(bool front) {
        band(front);
        rims(front);
        seamEdges(front);
        figures(front);
        names(front);
        if (front) seasons();
    }
    void earth();
    void wedge();

private:
    // A depth of exactly zero counts as front.
    bool onSide(double depth, bool front) const { return (depth >= 0) == front; }
    // Back elements have their opacity multiplied by kBackOpacity and their width by kBackWidth.
    double op(bool front, double o) const { return front ? o : o * kBackOpacity; }
    double wd(bool front, double w) const { return front ? w : w * kBackWidth; }

    void band(bool front);
    void rims(bool front);
    void seamEdges(bool front);
    void figures(bool front);
    void names(bool front);
    void seasons();

    Canvas& c_;
    const RingGeometry& g_;
    const RingModel& m_;
};

void RingPainter::band(bool front) {
    // Runs of neighbouring quads of one shade on this side are filled as one polygon, and the
    // quads' outlines drawn as one set of lines per shade: a fill or stroke per quad, or one
    // path of all of them, costs many times more to rasterise.
    struct Style {
        QColor colour;
        std::vector<QLineF> edges;
    };
    // Indexed by RingModel::Shade, so the order of these three styles follows that enum's values.
    std::array<Style, 3> styles{{{rgb(143, 154, 184, 0.10), {}}, {rgb(143, 154, 184, 0.20), {}}, {rgb(240, 138, 93, 0.34), {}}}};
    const double o = front ? 1 : kBackOpacity;
    // kQuads + 1 edge positions, one at each 2° boundary, on the lower (lo) and upper (hi) rim.
    std::array<RingGeometry::Placed, RingModel::kQuads + 1> lo, hi;
    for (int q = 0; q <= RingModel::kQuads; ++q) {
        lo[q] = g_.place(2.0 * q, -BW);
        hi[q] = g_.place(2.0 * q, BW);
    }
    // A quad belongs to a side by the mean depth of its four corners.
    const auto mine = [&](int q) {
        return onSide((lo[q].depth + lo[q + 1].depth + hi[q + 1].depth + hi[q].depth) / 4, front);
    };
    // The fills go without antialiasing: their edges lie under the outlines, and neighbouring
    // runs then meet without a seam.
    QPainter& p = c_.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setOpacity(o);
    QPolygonF poly;
    int q = 0;
    while (q < RingModel::kQuads) {
        if (!mine(q)) {
            ++q;
            continue;
        }
        const RingModel::Shade shade = m_.shade[q];
        // end is the first quad after the run, so the run covers q to end-1. Its polygon goes
        // along the lower rim from boundary q to end and back along the upper rim.
        int end = q;
        while (end < RingModel::kQuads && mine(end) && m_.shade[end] == shade) ++end;
        poly.clear();
        for (int k = q; k <= end; ++k) poly << lo[k].at;
        for (int k = end; k >= q; --k) poly << hi[k].at;
        p.setBrush(styles[shade].colour);
        p.drawPolygon(poly, Qt::WindingFill);
        std::vector<QLineF>& e = styles[shade].edges;
        for (int k = q; k < end; ++k) {
            e.emplace_back(lo[k].at, lo[k + 1].at);
            e.emplace_back(hi[k].at, hi[k + 1].at);
        }
        // The crossing lines cover every boundary of the run, both ends included.
        for (int k = q; k <= end; ++k) e.emplace_back(lo[k].at, hi[k].at);
        // The next search starts at the first quad that did not join this run.
        q = end;
    }
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Style& st : styles) {
        if (st.edges.empty()) continue;
        // linePen sets the pen, and the value it returns becomes the painter's opacity.
        p.setOpacity(linePen(p, st.colour, 0.6, o, c_.dpr));
        p.drawLines(st.edges.data(), static_cast<int>(st.edges.size()));
    }
    p.restore();
}

// Both rims are drawn in 2° pieces. A piece is put on a side by the sign of its two end depths
// added together, which is the sign of their mean.
void RingPainter::rims(bool front) {
    QPainterPath path;
    for (double b : {-BW, BW})
        for (int l = 0; l < 360; l += 2) {
            const auto p0 = g_.place(l, b), p1 = g_.place(l + 2, b);
            if (!onSide(p0.depth + p1.depth, front)) continue;
            path.moveTo(p0.at);
            path.lineTo(p1.at);
        }
    strokePath(c_, path, hexColour("#8f9ab8"), wd(front, 1), op(front, 0.8));
}

// A dashed line across the band at each of Leo's and Virgo's centre longitudes. A missing end is
// skipped, and each line is drawn on the side its two ends' depths put it.
void RingPainter::seamEdges(bool front) {
    QPainter& p = c_.p;
    for (const auto& lon : {m_.leoLon, m_.virgoLon}) {
        if (!lon) continue;
        const auto a = g_.place(*lon, -BW), b = g_.place(*lon, BW);
        if (!onSide(a.depth + b.depth, front)) continue;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(dashedPen(p, hexColour("#eb6834"), wd(front, 1.5), op(front, 0.95), c_.dpr, 3, 2));
        p.drawLine(a.at, b.at);
        p.restore();
    }
}

void RingPainter::figures(bool front) {
    // The front sign in blue; the others pale in front, dim behind.
    QPainterPath mine, others;
    std::vector<QRectF> mineStars, otherStars;
    // Star radius is max(0.9, starC − 0.5·mag). In front, magnitude 1 gives 2.7 pixels, and
    // magnitude 5 gives 0.7, which is raised to the 0.9 floor.
    const double starC = front ? 3.2 : 2.2;
    for (const RingModel::Sign& s : m_.signs) {
        QPainterPath& lines = s.front ? mine : others;
        for (const auto& seg : s.segs) {
            if (angDist(seg[0].lon, seg[1].lon) > kMaxSegSpan) continue;
            const auto a = g_.place(seg[0].lon, seg[0].lat), b = g_.place(seg[1].lon, seg[1].lat);
            if (!onSide(a.depth + b.depth, front)) continue;
            lines.moveTo(a.at);
            lines.lineTo(b.at);
        }
        std::vector<QRectF>& stars = s.front ? mineStars : otherStars;
        for (const RingModel::Sign::Star& st : s.stars) {
            const auto a = g_.place(st.at.lon, st.at.lat);
            if (!onSide(a.depth, front)) continue;
            const double r = std::max(0.9, starC - 0.5 * st.mag);
            stars.emplace_back(a.at.x() - r, a.at.y() - r, 2 * r, 2 * r);
        }
    }
    // The front sign's lines are stroked after the others, so they lie on top where the two cross.
    const QColor other = front ? hexColour("#dfe5f5") : hexColour("#6b7690");
    const QColor blue = hexColour("#6fa8ee");
    strokePath(c_, others, other, wd(front, 1.5), op(front, 0.9));
    strokePath(c_, mine, blue, wd(front, 1.5), op(front, 0.9));
    // Discs one by one: one path of them all is rasterised over its whole bounding box.
    QPainter& p = c_.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setOpacity(front ? 1 : 0.6);
    p.setBrush(other);
    for (const QRectF& r : otherStars) p.drawEllipse(r);
    p.setBrush(blue);
    for (const QRectF& r : mineStars) p.drawEllipse(r);
    p.restore();
}

void RingPainter::names(bool front) {
    drawViewNames(c_, m_.names, front ? RingModel::frontNames : RingModel::backNames);
}

// A tick is drawn only where the season point is well in front (depth at least 0.25) and the
// tick's outer end lies more than RE + 45 pixels from the centre in x, clear of the globe.
// placeNames repeats this test, so names and ticks appear together.
void RingPainter::seasons() {
    QPainterPath ticks;
    for (const Season& s : kSeasons) {
        const auto in = g_.place(s.lon, BW), out = g_.place(s.lon, BW + 3);
        if (in.depth < 0.25 || std::abs(out.at.x() - g_.cx) < g_.RE + 45) continue;
        ticks.moveTo(in.at);
        ticks.lineTo(out.at);
    }
    strokePath(c_, ticks, rgb(242, 194, 100), 1, 0.8);
}

// The whole axis is drawn first, and the globe then covers its middle and far end. The equator
// comes next, then the near end of the axis again, then the observer and the Earth's names.
void RingPainter::earth() {
    QPainter& p = c_.p;
    const double RE = g_.RE;
    const auto tip = g_.place(kAxisLon, kAxisLat, 1.55 * RE);
    const auto tail = g_.place(kAxisLon + 180, -kAxisLat, 1.55 * RE);

    // The axis through the globe, then the globe over it.
    QPainterPath axis(tip.at);
    axis.lineTo(tail.at);
    strokePath(c_, axis, hexColour("#8f9ab8"), 1.2, 1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient globe(QPointF(g_.cx - 0.24 * RE, g_.cy - 0.32 * RE), 1.1 * RE);
    globe.setColorAt(0, hexColour("#9fc3ee"));
    globe.setColorAt(1, hexColour("#2f5a94"));
    p.setBrush(globe);
    linePen(p, hexColour("#6fa0dc"), 1, 1, c_.dpr);
    p.drawEllipse(QPointF(g_.cx, g_.cy), RE, RE);
    p.restore();

    // The equator: the great circle at right angles to the axis, its near half only.
    const double ca = std::cos(kAxisLat * kDeg), sa = std::sin(kAxisLat * kDeg);
    // The axis as a unit vector in ecliptic coordinates.
    const double ax = ca * std::cos(kAxisLon * kDeg), ay = ca * std::sin(kAxisLon * kDeg), az = sa;
    // u = the equinox direction (at right angles to an axis in the solstices' plane), v = a × u.
    const double ux = 1, uy = 0, uz = 0;
    const double vx = ay * uz - az * uy, vy = az * ux - ax * uz, vz = ax * uy - ay * ux;
    QPainterPath equator;
    std::optional<RingGeometry::Placed> last;
    // 73 points in 5° steps; the last repeats the first and closes the circle.
    for (int k = 0; k <= 72; ++k) {
        const double s = k * 5 * kDeg;
        const double x = ux * std::cos(s) + vx * std::sin(s), y = uy * std::cos(s) + vy * std::sin(s),
                     z = uz * std::cos(s) + vz * std::sin(s);
        // Each point on the circle is turned back into longitude and latitude and placed on the
        // globe's surface. The clamp keeps asin within its domain when rounding pushes z past ±1.
        const auto pt = g_.place(std::atan2(y, x) / kDeg, std::asin(std::clamp(z, -1.0, 1.0)) / kDeg, RE);
        // A segment is kept only when its ends' depths add up to more than zero, which leaves the
        // near half.
        if (last && last->depth + pt.depth > 0) {
            equator.moveTo(last->at);
            equator.lineTo(pt.at);
        }
        last = pt;
    }
    strokePath(c_, equator, rgb(233, 241, 251), 1.1, 0.9);

    // The near end of the axis again, over the globe.
    const bool tipNear = tip.depth > 0;
    // The point where the near end of the axis leaves the globe, so the redrawn part runs from the
    // surface out to the tip.
    const auto rim = tipNear ? g_.place(kAxisLon, kAxisLat, RE) : g_.place(kAxisLon + 180, -kAxisLat, RE);
    QPainterPath nearAxis(rim.at);
    nearAxis.lineTo((tipNear ? tip : tail).at);
    strokePath(c_, nearAxis, hexColour("#8f9ab8"), 1.2, 1);

    // You: the zenith on the globe's surface.
    const auto you = g_.place(m_.you.lon, m_.you.lat, RE);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // On the near side the observer gets a solid dot with a halo. On the far side only a faint
    // dashed ring is drawn, and each branch restores the painter itself.
    if (you.depth > 0) {
        p.setBrush(Qt::NoBrush);
        p.setOpacity(linePen(p, rgb(255, 211, 110), 1, 0.55, c_.dpr));
        p.drawEllipse(you.at, 8, 8);
        p.setOpacity(1);
        QPen pen(hexColour("#05070d"));
        pen.setWidthF(1.5);
        p.setPen(pen);
        p.setBrush(hexColour("#ffd36e"));
        p.drawEllipse(you.at, 4.5, 4.5);
        p.restore();
    } else {
        p.setBrush(Qt::NoBrush);
        p.setOpacity(dashedPen(p, rgb(255, 211, 110), 1, 0.5, c_.dpr, 2, 3));
        p.drawEllipse(you.at, 4.5, 4.5);
        p.restore();
    }
    drawViewNames(c_, m_.names, RingModel::earthNames);
}

void RingPainter::wedge() {
    if (!m_.wedge) return;
    QPainter& p = c_.p;
    const auto you = g_.place(m_.you.lon, m_.you.lat, g_.RE);
    // Everything in the wedge is dimmed to 0.45 while the observer is on the far side of the
    // globe.
    const double a = you.depth > 0 ? 1 : 0.45;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The fan polygon runs from the observer out to each sampled edge point on the sky. It is left
    // out for the dome, and also when there are no fan points.
    if (!m_.dome && !m_.fan.empty()) {
        QPolygonF fan;
        fan << you.at;
        for (const EclPoint& d : m_.fan) fan << g_.place(d.lon, d.lat).at;
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(232, 236, 248, 0.1 * a));
        p.drawPolygon(fan);
        p.setBrush(Qt::NoBrush);
        p.setOpacity(linePen(p, rgb(232, 236, 248), 1, 0.4 * a, c_.dpr));
        p.drawPolygon(fan);
    }
    const auto faced = g_.place(m_.faced.lon, m_.faced.lat);
    p.setOpacity(dashedPen(p, rgb(255, 211, 110), 1.5, 0.9 * a, c_.dpr, 5, 4));
    p.drawLine(you.at, faced.at);
    p.setOpacity(1);
    p.setPen(Qt::NoPen);
    p.setBrush(hexColour("#ffd36e"));
    p.drawEllipse(faced.at, 3.5, 3.5);
    p.restore();
    drawViewNames(c_, m_.names, RingModel::wedgeNames);
}

} // namespace

QString RingView::note(bool wedge) {
    QString n = QStringLiteral(
        "The twelve signs as a ring around the Earth, tilted toward you. It starts facing the "
        "midnight sky; drag to turn it. The orange stretch is the widest gap between neighbouring "
        "signs, from Leo to Virgo. Positions are the real ones for this date. The gold dot is you, "
        "turning with the day");
    n += wedge ? QStringLiteral("; the wedge is where you face.") : QStringLiteral(".");
    return n;
}

// The centre sits 6 pixels below the box's centre. R is bounded by both the width and the height,
// and the globe's radius is a fifth of R.
RingGeometry::RingGeometry(const ViewBox& vb, double front) {
    cx = vb.cx;
    cy = vb.cy + 6;
    R = std::min(0.4 * vb.w, 0.55 * vb.h);
    RE = 0.2 * R;
    F = front;
}

RingGeometry::Placed RingGeometry::place(double lon, double lat, double r) const {
    // Turned so that F comes to the front (t = 270°), then tilted 30° about the screen's x.
    const double t = (lon - F + 270) * kDeg, b = lat * kDeg;
    const double x = std::cos(b) * std::cos(t), y = std::cos(b) * std::sin(t), z = std::sin(b);
    const double st = std::sin(kTilt * kDeg), ct = std::cos(kTilt * kDeg);
    return {QPointF(cx + r * x, cy - r * (y * st + z * ct)), -y * ct + z * st};
}

RingView::RingView(std::function<void(double)> setTurn, std::function<void(const QString&)> setNote)
    : setTurn_(std::move(setTurn)), setNote_(std::move(setNote)) {}

RingModel RingView::model(const DiagramScene& scene, EclTable& ecl) {
    RingModel m;
    const SkyFrame& fr = scene.frame;
    m.sunLon = lonOfVec(fr.bodies[sky::Body::Sun].v, fr);
    m.turn = scene.wide.ringTurn;
    // The front longitude is the midnight sky's, opposite the Sun, shifted by the drag turn. Sun
    // at 100° and turn 0 give F = 280.
    m.F = wrap360(m.sunLon + 180 + m.turn);
    // The zenith, the horizontal vector (0, 0, 1), taken into ecliptic coordinates.
    m.you = horToEcl({0, 0, 1}, fr);
    m.wedge = scene.layers.facing;
    const FacingDir f = facingOf(scene.state, fr);
    m.dome = f.dome;
    if (m.wedge) {
        if (!m.dome) {
            // The fan samples the facing altitude across the field of view, with the half-width
            // clamped to 0–90° and steps of at least 2°. A 60° field gives half 30, step 2 and 31
            // points; the std::min puts the last point exactly on the right edge. A field of 0
            // gives a single point.
            const double half = std::clamp(scene.state.fov / 2, 0.0, 90.0);
            const double step = std::max(2.0, half / 20);
            const int n = static_cast<int>(std::ceil(2 * half / step));
            for (int j = 0; j <= n; ++j)
                m.fan.push_back(horToEcl(hv(f.alt, f.az - half + std::min(j * step, 2 * half)), fr));
        }
        m.faced = f.centre;
        m.facing = QStringLiteral("You face: ") + facingWords(f);
    }
    m.note = note(m.wedge);
    // Without a catalogue the model has the Sun, the turn, the observer, the wedge and the note,
    // but no signs.
    if (!scene.cat) return m;
    const Catalogue& cat = *scene.cat;
    // The ecliptic table must be refreshed for this date and frame before the sign segments and
    // stars read from it by catalogue index.
    updateEcl(ecl, cat, scene.vDate, fr);

    const std::vector<SignCentre> centres = signCentres(cat, ecl);
    // The sign whose centre is nearest the front longitude is the one drawn in blue.
    const auto front = nearestIndex(m.F, centres);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const SignCentre& c = centres[i];
        RingModel::Sign s;
        s.label = QString::number(c.number) + QLatin1Char(' ') + qstr(c.name).toUpper();
        s.lon = c.lon;
        s.front = front == i;
        for (const auto& seg : c.figure->segs) {
            const auto a = static_cast<std::size_t>(seg[0]), b = static_cast<std::size_t>(seg[1]);
            s.segs.push_back({EclPoint{ecl.lon[a], ecl.lat[a]}, EclPoint{ecl.lon[b], ecl.lat[b]}});
        }
        for (int k : c.figure->idx) {
            const auto u = static_cast<std::size_t>(k);
            s.stars.push_back({EclPoint{ecl.lon[u], ecl.lat[u]}, cat.mag[u]});
        }
        // The seam's ends are found by exact sign name. If either name is missing, no seam is
        // shaded, drawn or labelled.
        if (c.name == "Leo") m.leoLon = c.lon;
        if (c.name == "Virgo") m.virgoLon = c.lon;
        m.signs.push_back(std::move(s));
    }
    m.shade = shadesOf(centres, m.leoLon, m.virgoLon);
    return m;
}

std::vector<PlacedName> RingView::placeNames(const RingModel& m, const DiagramScene& scene, LabelPlacer& placer) {
    // Built exactly as paint builds it, so every name sits where its element will be drawn.
    const RingGeometry g(scene.vb, m.F);
    if (g.tooSmall()) return {};
    std::vector<ViewNameAsk> asks;
    const auto ask = [&asks](QString t, QPointF at, double dx, double dy, QColor colour, int size, int weight,
                             Align align, double opacity, double spacing, double rank, int layer) {
        ViewNameAsk a{std::move(t), at.x() + dx, at.y() + dy, at.x(), at.y(), colour, size, weight, align,
                      opacity, spacing, rank};
        a.layer = layer;
        asks.push_back(std::move(a));
    };
    const auto side = [](double depth) { return depth >= 0 ? RingModel::frontNames : RingModel::backNames; };

    // You on the globe, and the wedge's facing.
    const auto you = g.place(m.you.lon, m.you.lat, g.RE);
    // Labels beside the globe are pushed outward, to the right when the point is right of centre
    // and to the left otherwise.
    const bool right = you.at.x() >= g.cx;
    if (you.depth > 0)
        ask(QStringLiteral("You are here"), you.at, right ? 12 : -12, 4, hexColour("#ffd36e"), 11, 600,
            right ? Align::left : Align::right, 1, 0.5, nameRank::fixed, RingModel::earthNames);
    else
        ask(QStringLiteral("You (far side)"), you.at, right ? 10 : -10, 4, rgb(255, 211, 110), 10, 500,
            right ? Align::left : Align::right, 0.6, 0, nameRank::fixed, RingModel::earthNames);
    if (m.wedge) {
        const auto faced = g.place(m.faced.lon, m.faced.lat);
        // The facing label goes above its point when the point is above the centre, and below it
        // otherwise.
        ask(m.facing, faced.at, 0, faced.at.y() < g.cy ? -10 : 18, hexColour("#ffd36e"), 11, 600, Align::centre, 1,
            0.5, nameRank::fixed, RingModel::wedgeNames);
    }

    // The axis's name beside its northern tip, on the side away from the centre.
    const auto tip = g.place(kAxisLon, kAxisLat, 1.55 * g.RE);
    const bool tipRight = tip.at.x() >= g.cx;
    ask(QStringLiteral("Earth’s axis, 23.4° from the band’s"), tip.at, tipRight ? 6 : -6, -4, hexColour("#8f9ab8"),
        11, 400, tipRight ? Align::left : Align::right, 1, 0, nameRank::fixed + 1, RingModel::earthNames);
    asks.back().head = false;

    if (m.leoLon && m.virgoLon) {
        // The middle of the forward arc from Leo to Virgo: 150 and 180 give 165.
        const double mid = *m.leoLon + wrap360(*m.virgoLon - *m.leoLon) / 2;
        const bool near = g.place(mid, 0).depth > 0;
        // A near seam is labelled beyond the band's lower rim, a far one beyond its upper rim.
        const auto a = near ? g.place(mid, -BW - 12) : g.place(mid, BW + 11);
        ask(QStringLiteral("THE SEAM · Leo ends, Virgo begins"), a.at, 0, near ? 6 : -2, hexColour("#f08a5d"),
            near ? 11 : 10, 600, Align::centre, near ? 1 : 0.8, 1.2, nameRank::fixed + 1, side(a.depth));
    }
    for (const Season& s : kSeasons) {
        const auto in = g.place(s.lon, BW), out = g.place(s.lon, BW + 3);
        if (in.depth < 0.25 || std::abs(out.at.x() - g.cx) < g.RE + 45) continue;
        ask(QString::fromLatin1(s.name), out.at, 0, -3, rgb(242, 194, 100), 10, 500, Align::centre, 0.85, 1,
            nameRank::fixed + 2, RingModel::frontNames);
    }
    // The near signs' names before the far ones'.
    for (const RingModel::Sign& s : m.signs) {
        const bool near = g.place(s.lon, 0).depth > 0;
        // As for the seam, near sign names go below the band and far ones above it.
        const auto a = near ? g.place(s.lon, -BW - 5.5) : g.place(s.lon, BW + 4.5);
        const QColor colour = s.front ? hexColour("#8fb8f2") : near ? hexColour("#dfe5f5") : hexColour("#8f9ab8");
        // 11.5 pixels asked for the near names: the lettering comes in whole pixels.
        ask(s.label, a.at, 0, near ? 4 : 0, colour, near ? 12 : 10, 600, Align::centre, near ? 1 : 0.75, 1,
            nameRank::sign + (near ? 0 : 1), side(a.depth));
    }
    return placeViewNames(asks, scene.width, scene.height, placer);
}

std::any RingView::prepare(const DiagramScene& scene) {
    RingModel m = model(scene, ecl_);
    m.names = placeNames(m, scene, placer_);
    // The turn actually shown, from which the next drag starts.
    shownTurn_ = m.turn;
    if (setNote_) setNote_(m.note);
    return m;
}

void RingView::paint(QPainter& p, const DiagramScene& scene) const {
    fillBackdrop(p, scene);
    // A scene model of any other type leaves just the backdrop.
    const auto* mp = std::any_cast<RingModel>(&scene.model);
    if (!mp) return;
    const RingGeometry g(scene.vb, mp->F);
    if (g.tooSmall()) return;
    Canvas c{p, scene.width, scene.height, scene.dpr, labels_};
    RingPainter rp(c, g, *mp);
    rp.half(false);
    rp.earth();
    rp.half(true);
    rp.wedge();
}

PointerUse RingView::press(QPointF pos) {
    // Records the pointer's x together with the turn then shown. Every press is consumed.
    drag_ = std::make_pair(pos.x(), shownTurn_);
    return PointerUse::consumed;
}

PointerUse RingView::move(QPointF pos) {
    if (!drag_) return PointerUse::ignored;
    // Moving right turns the other way: a drag of 40 pixels right from a turn of 0 gives −20,
    // which lowers the front longitude by 20°.
    const double turn = drag_->second - (pos.x() - drag_->first) * kTurnPerPixel;
    shownTurn_ = turn;
    if (setTurn_) setTurn_(turn);
    return PointerUse::consumed;
}

// After release, moves are ignored until the next press.
void RingView::release(QPointF) { drag_.reset(); }

} // namespace caelora
