/*
 * Draws the Orbit diagram, a top-down view of the ecliptic with the Sun at the centre. Around it
 * sit the Earth's orbit with month ticks, a distant ring of directions with the figures and season
 * ticks, the lines of sight and an optional facing wedge. prepare builds an OrbitModel from the
 * scene through model and placeNames and hands its note to the callback. paint later reads that
 * model back from scene.model, so prepare has to run first; otherwise paint stops after the
 * backdrop. OrbitGeometry is rebuilt from the same box and solar longitude in both steps, so the
 * placed names line up with the drawing.
 */
#include "views/orbit_view.h"

#include "data/catalogue.h"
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

constexpr double kDeg = std::numbers::pi / 180.0;

// Figure segments whose ends lie farther apart in longitude are skipped: they would cut
// across the ring.
constexpr double kMaxSegSpan = 50;

struct Season {
    double lon;
    const char* name;
};
constexpr Season kSeasons[] = {
    {0, "Spring equinox"}, {90, "Summer solstice"}, {180, "Autumn equinox"}, {270, "Winter solstice"}};

// The months at fixed longitudes: the mean Sun's place on the first of each month, a mean
// month of 30.44 days from 1 January at 100.5° (the Earth's side of the orbit).
constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Month ticks and names sit at 100.5° + 30.44° · i, so March is at 161.38°.
constexpr double kJanLon = 100.5, kMonthStep = 30.44;

} // namespace

QString OrbitView::note(bool wedge) {
    QString n = QStringLiteral(
        "Seen from above the ecliptic's north pole. Not to scale: the ring is only a set of "
        "directions, far beyond the orbit. Shapes use real ecliptic latitude, stretched.");
    if (wedge) n += QStringLiteral(" The white wedge is what you look at.");
    n += QStringLiteral(" Figures slide against the equinox marks over the centuries (precession).");
    return n;
}

// For a 600 × 400 box, R = 132, the orbit radius is 39.6 and k = 0.37 pixels per degree of
// latitude. The Earth sits at the Sun's longitude plus 180, because from the Earth the Sun is seen
// at sunLon.
OrbitGeometry::OrbitGeometry(const ViewBox& vb, double sunLon) {
    cx = vb.cx;
    cy = vb.cy;
    R = 0.33 * std::min(vb.w, vb.h);
    ro = 0.3 * R;
    k = 0.0028 * R;
    const QPointF e = at(sunLon + 180, ro);
    earthX = e.x();
    earthY = e.y();
}

QPointF OrbitGeometry::at(double lon, double r) const {
    // Screen y grows downward, so the sine is subtracted and longitudes run counterclockwise.
    return {cx + r * std::cos(lon * kDeg), cy - r * std::sin(lon * kDeg)};
}

QPointF OrbitGeometry::fromEarth(double lon, double r) const {
    const double dx = std::cos(lon * kDeg), dy = -std::sin(lon * kDeg);
    const double ex = earthX - cx, ey = earthY - cy;
    const double b = dx * ex + dy * ey;
    // t is the far root of |E + t·d − C| = r, the point where a ray from the Earth in direction
    // lon meets the circle. With the Earth at the centre, b = 0 and t = r, matching at(). The
    // max(0) keeps the root real when the ray misses the circle.
    const double t = -b + std::sqrt(std::max(0.0, b * b - (ex * ex + ey * ey) + r * r));
    return {earthX + t * dx, earthY + t * dy};
}

OrbitView::OrbitView(std::function<void(const QString&)> setNote) : setNote_(std::move(setNote)) {}

OrbitModel OrbitView::model(const DiagramScene& scene, EclTable& ecl) {
    OrbitModel m;
    const SkyFrame& fr = scene.frame;
    m.sunLon = lonOfVec(fr.bodies[sky::Body::Sun].v, fr);
    m.wedge = scene.layers.facing;
    if (m.wedge) {
        const FacingDir f = facingOf(scene.state, fr);
        m.wedgeLon = f.centre.lon;
        // The dome's wedge is a half-circle (±90°). A camera's wedge is half its field of view,
        // clamped to 0..180.
        m.wedgeHalf = f.dome ? 90 : std::clamp(scene.state.fov / 2, 0.0, 180.0);
    }
    m.note = note(m.wedge);
    // Without a catalogue the model keeps only the Sun, wedge and note: no figures, signs or sign
    // names.
    if (!scene.cat) return m;
    const Catalogue& cat = *scene.cat;
    // updateEcl fills `ecl` for the date, and the figure segments below index into its arrays.
    updateEcl(ecl, cat, scene.vDate, fr);

    m.figures.reserve(cat.figures.size());
    for (const Figure& f : cat.figures) {
        // Figures with role Other are left out.
        if (f.role == FigureRole::Other) continue;
        OrbitModel::Lines lines;
        lines.sign = f.role == FigureRole::Sign;
        lines.segs.reserve(f.segs.size());
        for (const auto& s : f.segs) {
            const auto a = static_cast<std::size_t>(s[0]), b = static_cast<std::size_t>(s[1]);
            // A segment indexing past the table is dropped alone; the rest of its figure stays.
            if (a >= ecl.lon.size() || b >= ecl.lon.size()) continue;
            lines.segs.push_back({EclPoint{ecl.lon[a], ecl.lat[a]}, EclPoint{ecl.lon[b], ecl.lat[b]}});
        }
        m.figures.push_back(std::move(lines));
    }
    const std::vector<SignCentre> centres = signCentres(cat, ecl);
    for (const SignCentre& s : centres)
        m.signs.push_back({QString::fromUtf8(s.name.data(), static_cast<qsizetype>(s.name.size())), s.lon});
    const auto toQ = [](std::optional<std::string_view> s) -> std::optional<QString> {
        if (!s) return std::nullopt;
        return QString::fromUtf8(s->data(), static_cast<qsizetype>(s->size()));
    };
    m.sunSign = toQ(nearestSign(m.sunLon, centres));
    // Each optional name is set only when nearestSign finds one. placeNames adds each line label
    // only when its name is set.
    m.nightSign = toQ(nearestSign(m.sunLon + 180, centres));
    return m;
}

std::vector<PlacedName> OrbitView::placeNames(const OrbitModel& m, const DiagramScene& scene, LabelPlacer& placer) {
    const OrbitGeometry g(scene.vb, m.sunLon);
    // Too small a view places no names; paint stops at the same test.
    if (g.tooSmall()) return {};
    std::vector<ViewNameAsk> asks;
    const auto ask = [&asks](QString t, double x, double y, QPointF at, QColor colour, int size, int weight,
                             Align align, double opacity, double spacing, double rank) {
        // (x, y) is where the text is anchored and `at` is the point it labels.
        asks.push_back({std::move(t), x, y, at.x(), at.y(), colour, size, weight, align, opacity, spacing, rank});
    };
    const QPointF E(g.earthX, g.earthY);
    const QPointF centre(g.cx, g.cy);
    ask(QStringLiteral("Sun"), g.cx + 11, g.cy + 18, centre, hexColour("#ffd36e"), 11, 600, Align::left, 1, 1.5,
        nameRank::sun);
    ask(QStringLiteral("Earth"), E.x() + 9, E.y() - 9, E, hexColour("#cfe4ff"), 11, 600, Align::left, 1, 1.5,
        nameRank::planet);
    const auto lineLabel = [&](const QString& t, QPointF at, const QColor& colour) {
        // A label goes 14 px above a point in the upper half of the view and 20 px below one in
        // the lower half.
        const double y = at.y() < g.cy ? at.y() - 14 : at.y() + 20;
        ask(t, at.x(), y, at, colour, 10, 500, Align::centre, 0.95, 1.2, nameRank::fixed);
    };
    if (m.sunSign) lineLabel(QStringLiteral("Sun in line with ") + *m.sunSign, g.fromEarth(m.sunLon, g.R), hexColour("#ffd36e"));
    if (m.nightSign)
        lineLabel(QStringLiteral("Midnight sky: ") + *m.nightSign, g.fromEarth(m.sunLon + 180, g.R), hexColour("#8fb8f2"));
    for (const Season& s : kSeasons) {
        const QPointF q = g.at(s.lon, 0.86 * g.R);
        // Season names sit inside the ring at 0.86 R and are tied to the tick's inner end at 0.96
        // R.
        ask(QString::fromLatin1(s.name), q.x(), q.y() + 3, g.at(s.lon, 0.96 * g.R), rgb(242, 194, 100), 9, 500,
            Align::centre, 0.85, 1.2, nameRank::fixed + 1);
    }
    for (int i = 0; i < 12; ++i) {
        // Month names sit just outside the orbit at 1.2 times its radius.
        const QPointF q = g.at(kJanLon + kMonthStep * i, 1.2 * g.ro);
        ask(QString::fromLatin1(kMonths[i]), q.x(), q.y() + 3, q, rgb(143, 154, 184), 8, 500, Align::centre, 0.8,
            1, nameRank::fixed + 2);
    }
    for (const OrbitModel::Label& s : m.signs) {
        // Sign names sit outside the ring at 1.27 R, beyond the figures' stretched latitudes for
        // most shapes.
        const QPointF q = g.at(s.lon, 1.27 * g.R);
        ask(s.name, q.x(), q.y() + 4, q, hexColour("#8fb8f2"), 12, 500, Align::centre, 1, 2.5, nameRank::sign);
    }
    return placeViewNames(asks, scene.width, scene.height, placer);
}

std::any OrbitView::prepare(const DiagramScene& scene) {
    OrbitModel m = model(scene, ecl_);
    // Names are placed here, once per prepared model, so paint only draws them.
    m.names = placeNames(m, scene, placer_);
    if (setNote_) setNote_(m.note);
    return m;
}

void OrbitView::paint(QPainter& p, const DiagramScene& scene) const {
    fillBackdrop(p, scene);
    // Any model other than an OrbitModel leaves just the backdrop.
    const auto* mp = std::any_cast<OrbitModel>(&scene.model);
    if (!mp) return;
    const OrbitModel& m = *mp;
    const OrbitGeometry g(scene.vb, m.sunLon);
    if (g.tooSmall()) return;
    Canvas c{p, scene.width, scene.height, scene.dpr, labels_};
    const QPointF E(g.earthX, g.earthY);
    const QPointF centre(g.cx, g.cy);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // 1. The facing wedge: a fan from the Earth out to just beyond the ring.
    if (m.wedge) {
        const double half = m.wedgeHalf;
        // The step is at least 1° and gives up to 60 segments. half 45 gives step 1.5 and n = 60;
        // half 10 gives step 1 and n = 20. The min keeps the last point on the wedge's edge when
        // the ceil overshoots.
        const double step = std::max(1.0, half / 30);
        QPolygonF fan;
        fan << E;
        const int n = static_cast<int>(std::ceil(2 * half / step));
        for (int j = 0; j <= n; ++j)
            fan << g.fromEarth(m.wedgeLon - half + std::min(j * step, 2 * half), 1.15 * g.R);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(232, 236, 248, 0.08));
        p.drawPolygon(fan);
        p.setBrush(Qt::NoBrush);
        // linePen returns the opacity to draw at, which setOpacity applies to this outline.
        p.setOpacity(linePen(p, rgb(232, 236, 248), 1, 0.28, c.dpr));
        p.drawPolygon(fan);
        p.restore();
    }

    // 2. The ring with the equinoxes and solstices.
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setOpacity(linePen(p, rgb(143, 154, 184), 1, 0.28, c.dpr));
    p.drawEllipse(centre, g.R, g.R);
    p.restore();
    {
        QPainterPath ticks;
        for (const Season& s : kSeasons) {
            ticks.moveTo(g.at(s.lon, 0.96 * g.R));
            ticks.lineTo(g.at(s.lon, 1.05 * g.R));
        }
        strokePath(c, ticks, rgb(242, 194, 100), 1.5, 0.8);
    }

    // 3. The figures at their longitudes, latitude stretched outward, one stroke each (one
    // path of many figures is rasterised over the whole ring's bounding box). The signs' wide
    // lines take square caps: round ones cost twice as much to stroke and show no difference
    // at this width.
    for (const OrbitModel::Lines& f : m.figures) {
        QPainterPath path;
        for (const auto& s : f.segs) {
            // Segments whose ends are more than 50° apart in longitude by angDist are skipped.
            if (angDist(s[0].lon, s[1].lon) > kMaxSegSpan) continue;
            // Latitude moves a point radially: +10° puts it 10 k pixels outside the ring.
            path.moveTo(g.at(s[0].lon, g.R + g.k * s[0].lat));
            path.lineTo(g.at(s[1].lon, g.R + g.k * s[1].lat));
        }
        if (path.isEmpty()) continue;
        if (!f.sign) {
            strokePath(c, path, hexColour("#f08a5d"), 1.1, 0.72);
            continue;
        }
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setOpacity(linePen(p, hexColour("#6fa8ee"), 1.8, 0.95, c.dpr));
        QPen pen = p.pen();
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        p.drawPath(path);
        p.restore();
    }

    // 4. The Earth's orbit with the months.
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setOpacity(linePen(p, rgb(143, 154, 184), 1, 0.35, c.dpr));
    p.drawEllipse(centre, g.ro, g.ro);
    p.restore();
    {
        QPainterPath ticks;
        for (int i = 0; i < 12; ++i) {
            const double lon = kJanLon + kMonthStep * i;
            ticks.moveTo(g.at(lon, 0.96 * g.ro));
            ticks.lineTo(g.at(lon, 1.04 * g.ro));
        }
        strokePath(c, ticks, rgb(143, 154, 184), 1, 0.5);
    }

    // 5. The lines of sight: to the sign behind the Sun and to the midnight sky.
    const QPointF sr = g.fromEarth(m.sunLon, g.R);
    const QPointF nr = g.fromEarth(m.sunLon + 180, g.R);
    p.save();
    // Both dashes are 5 layout pixels on and 5 off, whatever the pixel ratio.
    p.setOpacity(dashedPen(p, rgb(255, 211, 110), 1.3, 0.7, c.dpr, 5, 5));
    p.drawLine(E, sr);
    p.setOpacity(dashedPen(p, rgb(111, 168, 238), 1.3, 0.8, c.dpr, 5, 5));
    p.drawLine(E, nr);
    p.restore();

    // 6. The Sun and the Earth.
    p.save();
    p.setPen(Qt::NoPen);
    QRadialGradient glow(centre, 26);
    glow.setColorAt(0, rgb(255, 211, 110, 0.9));
    glow.setColorAt(1, rgb(255, 211, 110, 0));
    p.setBrush(glow);
    p.drawEllipse(centre, 26, 26);
    p.setBrush(hexColour("#ffe29a"));
    p.drawEllipse(centre, 6, 6);
    p.setBrush(hexColour("#4fa3ff"));
    // Its returned opacity is discarded, so the outline is drawn at the painter's current opacity.
    linePen(p, hexColour("#cfe4ff"), 1, 1, c.dpr);  // full opacity: nothing to raise
    p.drawEllipse(E, 5.5, 5.5);
    p.restore();

    // 7. The names, placed by prepare.
    drawViewNames(c, m.names);
    p.restore();
}

} // namespace caelora
