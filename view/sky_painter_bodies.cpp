// Steps of the sky picture: motion trails, planets, the Sun and the Moon with its phase.
#include "data/catalogue.h"
#include "skylib/stars.h"
#include "view/sky_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace caelora {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

struct PlanetStyle {
    sky::Body body;
    const char* name;
    double mag;  // fixed drawing magnitude for size and visibility, not computed brightness
    QRgb colour;
};
constexpr PlanetStyle PL[] = {
    {sky::Body::Mercury, "Mercury", 0.0, 0xc9b8a0}, {sky::Body::Venus, "Venus", -4.0, 0xfff1c9},
    {sky::Body::Mars, "Mars", 0.6, 0xff8a5c},       {sky::Body::Jupiter, "Jupiter", -2.3, 0xffe3b0},
    {sky::Body::Saturn, "Saturn", 0.6, 0xead9a0},
};

// The order their names are placed in, by sky::Body: the Sun, the Moon, then the planets by
// brightness; all before any star name (ranked by magnitude from -1.5).
constexpr double BODY_RANK[7] = {-30, -24, -27, -23, -26, -25, -29};

const QColor kMoonTrail(0xe8, 0xec, 0xf8);
const QColor kPlanetName(0xff, 0xd6, 0xa8);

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

    // 2. Planets.
    for (const PlanetStyle& pl : PL) {
        const BodyRec& b = B[pl.body];
        double x, y;
        if (b.alt < 0 || !proj.project(b.h, x, y)) continue;
        if (x < -20 || x > W + 20 || y < -20 || y > H + 20) continue;
        const bool visible = pl.mag <= lim + 0.5;
        const double r = std::clamp(3 + (1 - pl.mag) * 1.1, 2.6, 9.0);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(pl.colour));
        p.setOpacity(visible ? 1.0 : 0.18);
        p.drawEllipse(QPointF(x, y), r, r);
        p.restore();
        if (visible) tags[static_cast<int>(pl.body)] = {true, QString::fromLatin1(pl.name), x, y, r + 6, kPlanetName, 13};
    }

    // 3. The Sun, with a glow five times its radius.
    const BodyRec& sun = B[sky::Body::Sun];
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
        sky::Vec3 t{sv.x - d * mv.x, sv.y - d * mv.y, sv.z - d * mv.z};
        double tl = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
        if (tl == 0) tl = 1;
        const sky::Vec3 m2{mv.x + 0.02 * t.x / tl, mv.y + 0.02 * t.y / tl, mv.z + 0.02 * t.z / tl};
        double x2, y2, a = 0;
        if (proj.project(sky::toHorizon(m2, s.fr.lst, s.fr.lat), x2, y2)) a = std::atan2(y2 - my, x2 - mx);

        QColor lit(0xf3, 0xef, 0xe2);
        if (s.fr.eclipse.lunar) {
            const double m = std::clamp(s.fr.eclipse.lunar->mag, 0.0, 1.0);
            lit = rgb(243 + (138 - 243) * m, 239 + (58 - 239) * m, 226 + (34 - 226) * m);
        }
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.translate(mx, my);
        p.rotate(a / kDeg);
        p.setBrush(QColor(0x2b, 0x31, 0x45));
        p.drawEllipse(QPointF(0, 0), r, r);
        // The half disc on the +x side, top through right to bottom, closed by half an
        // ellipse back to the top: through the right for a crescent, the left for a gibbous.
        const double rx = std::abs(1 - 2 * k) * r;
        QPainterPath path;
        path.moveTo(0, -r);
        path.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 90, -180);
        path.arcTo(QRectF(-rx, -r, 2 * rx, 2 * r), -90, k < 0.5 ? 180 : -180);
        path.closeSubpath();
        p.setBrush(lit);
        p.drawPath(path);
        p.restore();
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
