// Steps of the sky picture: motion trails, planets, the Sun and the Moon with its phase.
#include "data/catalogue.h"
#include "skylib/appearance.h"
#include "skylib/stars.h"
#include "view/sky_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace caelora {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

struct PlanetStyle {
    sky::Body body;
    const char* name;
    QRgb colour;
};
constexpr PlanetStyle PL[] = {
    {sky::Body::Mercury, "Mercury", 0xc9b8a0}, {sky::Body::Venus, "Venus", 0xfff1c9},
    {sky::Body::Mars, "Mars", 0xff8a5c},       {sky::Body::Jupiter, "Jupiter", 0xffe3b0},
    {sky::Body::Saturn, "Saturn", 0xead9a0},
};

// A planet's dot: its smallest radius, and the fields at which it has its full size (and
// wider) and has shrunk to the smallest.
constexpr double kDotMin = 2.6, kDotFullFov = 12, kDotPointFov = 0.5;

// Saturn's ring: the outer edge of ring A and the inner edge of ring B, in equatorial radii.
constexpr double kRingOuter = 2.27, kRingInner = 1.53;

// The order their names are placed in, by sky::Body: the Sun, the Moon, then the planets by
// brightness; all before any star name (ranked by magnitude from -1.5).
constexpr double BODY_RANK[7] = {-30, -24, -27, -23, -26, -25, -29};

const QColor kMoonTrail(0xe8, 0xec, 0xf8);
const QColor kPlanetName(0xff, 0xd6, 0xa8);

sky::Vec3 plus(const sky::Vec3& a, const sky::Vec3& b, double k) { return {a.x + k * b.x, a.y + k * b.y, a.z + k * b.z}; }

// The screen angle (radians, atan2 of y down over x) of a direction on the sky leaving the
// point of date `v` along the tangent `t`: the two are projected a little apart. Geocentric
// both, so the Moon's parallax does not bend it.
std::optional<double> screenAngle(const SkyFrame& fr, const Projection& proj, const sky::Vec3& v, const sky::Vec3& t) {
    constexpr double kNudge = 1e-4;  // radians: 21", inside the smallest field
    double x0, y0, x1, y1;
    if (!proj.project(sky::toHorizon(v, fr.lst, fr.lat), x0, y0) ||
        !proj.project(sky::toHorizon(plus(v, t, kNudge), fr.lst, fr.lat), x1, y1))
        return std::nullopt;
    return std::atan2(y1 - y0, x1 - x0);
}

// The tangent at the point of date `v` toward position angle `paDeg` (from north through east).
sky::Vec3 towardPa(const sky::Vec3& v, double paDeg) {
    const double ra = std::atan2(v.y, v.x), dec = std::asin(std::clamp(v.z, -1.0, 1.0));
    const sky::Vec3 north{-std::sin(dec) * std::cos(ra), -std::sin(dec) * std::sin(ra), std::cos(dec)};
    const sky::Vec3 east{-std::sin(ra), std::cos(ra), 0};
    const double c = std::cos(paDeg * kDeg), s = std::sin(paDeg * kDeg);
    return {c * north.x + s * east.x, c * north.y + s * east.y, c * north.z + s * east.z};
}

// A disc of radius r at (x, y) lit over the fraction k, its bright limb toward screen angle
// `a`: the dark disc, then the half disc on the lit side closed by half an ellipse back to
// the top, through the lit half for a crescent, the dark half for a gibbous.
void phaseDisc(QPainter& p, double x, double y, double r, double k, double a, const QColor& lit, const QColor& dark) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.translate(x, y);
    p.rotate(a / kDeg);
    if (dark.alpha() > 0) {
        p.setBrush(dark);
        p.drawEllipse(QPointF(0, 0), r, r);
    }
    const double rx = std::abs(1 - 2 * k) * r;
    QPainterPath path;
    path.moveTo(0, -r);
    path.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 90, -180);
    path.arcTo(QRectF(-rx, -r, 2 * rx, 2 * r), -90, k < 0.5 ? 180 : -180);
    path.closeSubpath();
    p.setBrush(lit);
    p.drawPath(path);
    p.restore();
}

// Saturn's ring around (x, y): an annulus r * kRingInner .. r * kRingOuter across, its minor
// axis |sin B| of that along screen angle `poleA` (the ring's pole). `half` < 0 draws only the
// half nearer the Earth (on the side away from the pole when B > 0), > 0 the far half, 0 all.
void ring(QPainter& p, double x, double y, double r, double B, double poleA, int half, const QColor& col) {
    const double sb = std::max(std::abs(std::sin(B * kDeg)), 0.02);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(QPointF(0, 0), kRingOuter * r * sb, kRingOuter * r);
    path.addEllipse(QPointF(0, 0), kRingInner * r * sb, kRingInner * r);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.translate(x, y);
    p.rotate(poleA / kDeg);  // +x toward the pole's side of the ring
    if (half != 0) {
        // The near half lies away from the pole's projection when the Earth is north of the ring.
        const double side = (half < 0 ? -1.0 : 1.0) * (B >= 0 ? 1.0 : -1.0);
        const double R = kRingOuter * r + 2;
        p.setClipRect(side > 0 ? QRectF(0, -R, R, 2 * R) : QRectF(-R, -R, R, 2 * R));
    }
    p.setBrush(col);
    p.drawPath(path);
    p.restore();
}

} // namespace

void SkyPainter::paintBodies(Canvas& c, const SkyScene& s, const LayerSet& L, double lim, bool calm) {
    QPainter& p = c.p;
    const Projection& proj = s.proj;
    const BodyMap& B = s.fr.bodies;
    const double W = c.width, H = c.height;

    // 1. Trails: one point per picture while time runs fast, so a trail spans the last
    // half second or so.
    const bool trails = L.trails && s.state.playing && std::abs(s.wide.effRate) > 1200 && !calm &&
                        !s.wide.reduceMotion;
    if (!trails) {
        for (auto& t : trails_) t.clear();
    } else {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        const sky::Body order[] = {sky::Body::Moon, sky::Body::Mercury, sky::Body::Venus,
                                   sky::Body::Mars, sky::Body::Jupiter, sky::Body::Saturn};
        for (sky::Body b : order) {
            auto& tr = trails_[static_cast<int>(b)];
            tr.push_back(B[b].h);
            if (tr.size() > static_cast<std::size_t>(kTrailMax)) tr.erase(tr.begin());
            if (B[b].alt < -2) continue;
            const bool moon = b == sky::Body::Moon;
            QColor col = moon ? kMoonTrail : QColor::fromRgb(PL[static_cast<int>(b) - 1].colour);
            const double width = moon ? 2 : 1.4;
            const double len = static_cast<double>(tr.size());
            for (std::size_t k = 1; k < tr.size(); ++k) {
                double x0, y0, x1, y1;
                if (tr[k - 1].z <= -0.02 || tr[k].z <= -0.02) continue;
                if (!proj.project(tr[k - 1], x0, y0) || !proj.project(tr[k], x1, y1)) continue;
                if (std::abs(x1 - x0) >= W / 3 || std::abs(y1 - y0) >= H / 3) continue;
                p.setOpacity(linePen(p, col, width, 0.5 * static_cast<double>(k) / len, c.dpr));
                p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
            }
        }
        p.restore();
    }

    // Where each body's name goes, by sky::Body; collected as they are drawn.
    struct BodyTag {
        bool shown = false;
        QString name;
        double x = 0, y = 0, reach = 0;  // the point and the name's distance to the right of it
        QColor colour;
        int size = 13;
    };
    std::array<BodyTag, 7> tags;

    // 2. Planets: a dot sized by the computed magnitude, or, when the view is zoomed so far
    // that the true disc is larger, the disc with its phase (and Saturn's ring). Below the
    // old narrowest field the dot shrinks toward a star's point, as a telescope shows a
    // planet: two planets half an arcminute apart are two discs, not one blot.
    const BodyRec& sun = B[sky::Body::Sun];
    const double dotShare =
        proj.kind == Projection::Kind::camera && s.state.fov < kDotFullFov
            ? std::clamp(std::log(s.state.fov / kDotPointFov) / std::log(kDotFullFov / kDotPointFov), 0.0, 1.0)
            : 1.0;
    for (const PlanetStyle& pl : PL) {
        const BodyRec& b = B[pl.body];
        double x, y;
        if (b.alt < 0 || !proj.project(b.h, x, y)) continue;
        const sky::Appearance look = sky::appearanceOf(pl.body, b.v, b.dist, sun.v, sun.dist, s.fr.jdTT);
        const double mag = std::isfinite(look.magnitude) ? look.magnitude : 0;
        const bool visible = mag <= lim + 0.5;
        const double dot = kDotMin + (std::clamp(3 + (1 - mag) * 1.1, kDotMin, 9.0) - kDotMin) * dotShare;
        const double disc = look.diameterArcsec / 7200 * proj.ppd;
        const bool saturn = pl.body == sky::Body::Saturn;
        const double reach = std::max(dot, saturn ? kRingOuter * disc : disc);
        if (x < -20 - reach || x > W + 20 + reach || y < -20 - reach || y > H + 20 + reach) continue;
        const QColor col = QColor::fromRgb(pl.colour);
        p.save();
        p.setOpacity(visible ? 1.0 : 0.18);
        if (reach > dot) {
            std::optional<double> pole;
            sky::SaturnRing tilt;
            if (saturn) {
                const double T = (s.fr.jdTT - 2451545.0) / 36525;
                const sky::Vec3 n = sky::eclToEq(sky::saturnRingPole(T), s.fr.eps);
                const double along = n.x * b.v.x + n.y * b.v.y + n.z * b.v.z;
                pole = screenAngle(s.fr, proj, b.v, plus(n, b.v, -along));
                tilt.B = -std::asin(std::clamp(along, -1.0, 1.0)) / kDeg;  // the Earth's side: -v
            }
            QColor ringCol = col;
            ringCol.setAlphaF(0.8);
            if (pole) ring(p, x, y, disc, tilt.B, *pole, 1, ringCol);
            const auto limb = screenAngle(s.fr, proj, b.v, towardPa(b.v, look.limbDeg));
            phaseDisc(p, x, y, disc, look.lit, limb.value_or(0), col, rgb(43, 49, 69, 0.35));
            if (pole) ring(p, x, y, disc, tilt.B, *pole, -1, ringCol);
        } else {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            p.drawEllipse(QPointF(x, y), dot, dot);
        }
        p.restore();
        if (visible) tags[static_cast<int>(pl.body)] = {true, QString::fromLatin1(pl.name), x, y, reach + 6, kPlanetName, 13};
    }

    // 3. The Sun, with a glow five times its radius.
    double sx, sy;
    if (sun.alt > -2 && proj.project(sun.h, sx, sy)) {
        const double radDeg = std::asin(SUN_RADIUS_KM / (sun.dist * KM_PER_AU)) / kDeg;
        const double r = std::max(5.0, radDeg * proj.ppd);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QRadialGradient g(QPointF(sx, sy), 5 * r);
        g.setColorAt(0, rgb(255, 240, 190, 0.55));
        g.setColorAt(0.08, rgb(255, 240, 190, 0.55));
        g.setColorAt(1, rgb(255, 240, 190, 0));
        p.setBrush(g);
        p.drawEllipse(QPointF(sx, sy), 5 * r, 5 * r);
        p.setBrush(QColor(0xff, 0xf4, 0xcc));
        p.drawEllipse(QPointF(sx, sy), r, r);
        p.restore();
        tags[static_cast<int>(sky::Body::Sun)] = {true, QStringLiteral("Sun"), sx, sy, r + 8, QColor(0xff, 0xe9, 0xa8), 14};
    }

    // 4. The Moon: dark disc, then the lit part turned toward the Sun.
    const BodyRec& moon = B[sky::Body::Moon];
    double mx, my;
    if (moon.alt > -1.5 && moon.km > 0 && proj.project(moon.h, mx, my)) {
        const double r = std::max(5.0, std::asin(MOON_RADIUS_KM / moon.km) / kDeg * proj.ppd);
        const sky::Vec3& mv = moon.v;
        const sky::Vec3& sv = sun.v;
        const double d = std::clamp(mv.x * sv.x + mv.y * sv.y + mv.z * sv.z, -1.0, 1.0);
        const double k = (1 - d) / 2;  // illuminated fraction
        const sky::RaDec mr = sky::raDecDeg(mv), sr = sky::raDecDeg(sv);
        const double a = screenAngle(s.fr, proj, mv, towardPa(mv, sky::brightLimbDeg(mr, sr))).value_or(0);

        QColor lit(0xf3, 0xef, 0xe2);
        if (s.fr.eclipse.lunar) {
            const double m = std::clamp(s.fr.eclipse.lunar->mag, 0.0, 1.0);
            lit = rgb(243 + (138 - 243) * m, 239 + (58 - 239) * m, 226 + (34 - 226) * m);
        }
        phaseDisc(p, mx, my, r, k, a, lit, QColor(0x2b, 0x31, 0x45));
        tags[static_cast<int>(sky::Body::Moon)] = {true, QStringLiteral("Moon %1%").arg(std::lround(100 * k)), mx, my,
                                                   r + 8, QColor(0xf3, 0xef, 0xe2), 14};
    }

    // 5. Their names, placed with the others. Bodies closer than a name's height share one name,
    // in the bodies' order ("Venus & Jupiter"), drawn in the style of the first.
    std::array<double, 7> xs{}, ys{};
    std::array<int, 7> of{};
    int n = 0;
    for (int b = 0; b < 7; ++b)
        if (tags[b].shown) {
            xs[n] = tags[b].x;
            ys[n] = tags[b].y;
            of[n++] = b;
        }
    const double nameH = 17;  // a 13-14 px name's line
    for (const std::vector<int>& group : closeGroups(std::span(xs.data(), n), std::span(ys.data(), n), nameH)) {
        const BodyTag& first = tags[of[group.front()]];
        QString name = first.name;
        double reach = first.reach;
        for (std::size_t g = 1; g < group.size(); ++g) {
            name += QStringLiteral(" & ") + tags[of[group[g]]].name;
            reach = std::max(reach, tags[of[group[g]]].reach);
        }
        askName(c, {name, first.colour, first.size, 700, Align::left, 1, 0, false, first.x + reach, first.y + 4, first.x,
                    first.y, BODY_RANK[of[group.front()]]});
    }
}

} // namespace caelora
