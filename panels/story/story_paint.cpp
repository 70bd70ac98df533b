// The story's overlay on the sky: earlier chapters faint, the current chapter's figures
// bright with glowing stars and their names, the figure names at their centres, the
// meridian; and the lexicon's names with the ring of a star picked from a text. Painted on
// the pool thread from the snapshot that paintRequest took and the read-only catalogue.
#include "panels/story/story_mode.h"

#include "data/catalogue.h"
#include "sky/projection.h"
#include "view/primitives.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <set>

namespace caelora {

namespace {
const QColor BLUE("#6fa8ee");
const QColor ORANGE("#f08a5d");
const QColor GOLD_NAME("#e6c86e");
constexpr double RAD = M_PI / 180;

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Where the story's names rank among the sky's (bodies -30 … -23, star names by magnitude,
// figure names from 100): the star a text picked first, then the decans' names with their
// glosses, the sign's name (set below its lowest star, clear of the stars' own names, so Spica
// keeps hers above "Virgo"), the chapter's named stars (by magnitude, a twentieth of a rank
// each), the lexicon's names; all before the sky's ordinary names.
constexpr double RANK_PICKED = -40, RANK_STORY_DECAN = -22.9, RANK_STORY_SIGN = -22.7, RANK_STORY_STAR = -22.5,
                 RANK_LEXICON = -3;

// Hands the name to the picture's placement, or draws it at its own place when there is none.
void say(Canvas& c, const NameSink& names, NameToPlace n) {
    if (names) {
        names(std::move(n));
        return;
    }
    if (n.leader > 0) leader(c, n.px, n.py, n.leader, n.colour);
    text(c, n.text, n.x, n.y, n.colour, n.size, n.weight, n.align, n.opacity);
}
} // namespace

void StoryMode::drawStory(QPainter& p, const SkyFrame&, const Projection& proj,
                          const std::function<bool(int, double&, double&)>& projIdx, const NameSink& names) const {
    const Snap& s = snap_;
    if (!s.runs) return;
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const double W = p.device() ? p.device()->width() / dpr : 0, H = p.device() ? p.device()->height() / dpr : 0;
    Canvas c{p, W, H, dpr, labels_};
    const bool inChapter = s.step >= 1 && s.step <= 12;
    p.save();

    // 1. The figures' lines.
    for (int k = 1; k <= 12; ++k) {
        if (inChapter && k > s.step) continue;
        const bool current = k == s.step;
        const double faint = s.step == 0 ? 0.28 : s.step == 13 ? 0.6 : 0.2;
        const auto figs = chapterFigs(k);
        for (std::size_t fi = 0; fi < figs.size(); ++fi) {
            const Figure* f = figs[fi];
            const bool sign = fi == 0;
            QPainterPath path;
            for (const auto& seg : f->segs) {
                double x1, y1, x2, y2;
                if (!projIdx(seg[0], x1, y1) || !projIdx(seg[1], x2, y2)) continue;
                if (std::abs(x2 - x1) > 0.4 * W) continue;
                path.moveTo(x1, y1);
                path.lineTo(x2, y2);
            }
            const double width = current ? (sign ? 3.4 : 2.6) : 1.3;
            strokePath(c, path, sign ? BLUE : ORANGE, width, current ? 1.0 : faint);
        }
    }

    if (inChapter) {
        const auto figs = chapterFigs(s.step);
        const StoryChapter* ch = s.step <= static_cast<int>(cat_.story.chapters.size())
                                     ? &cat_.story.chapters[static_cast<std::size_t>(s.step - 1)]
                                     : nullptr;
        p.setRenderHint(QPainter::Antialiasing, true);
        for (std::size_t fi = 0; fi < figs.size(); ++fi) {
            const Figure* f = figs[fi];
            const bool sign = fi == 0;
            const QColor col = sign ? BLUE : ORANGE;
            // 2. Glows and star names.
            double sx = 0, sy = 0, lowest = -1e9;
            int n = 0;
            for (const int i : f->idx) {
                double x, y;
                if (!projIdx(i, x, y)) continue;
                sx += x;
                sy += y;
                lowest = std::max(lowest, y);
                ++n;
                if (x < -10 || y < -10 || x > W + 10 || y > H + 10) continue;
                QRadialGradient g(QPointF(x, y), 15);
                QColor inner = col;
                inner.setAlpha(0x99);
                QColor outer = col;
                outer.setAlpha(0);
                g.setColorAt(0, inner);
                g.setColorAt(1, outer);
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.setOpacity(1);
                p.drawEllipse(QPointF(x, y), 15, 15);
                if (s.starNames) {
                    const std::string_view name = cat_.anyNameOf(i);
                    if (!name.empty())
                        say(c, names, {qs(name), QColor(sign ? "#a9c9f5" : "#f5b494"), 12, 500, Align::left, 0.95,
                                       x + 9, y - 7, x, y, RANK_STORY_STAR + 0.05 * cat_.mag[static_cast<std::size_t>(i)]});
                }
            }
            if (n == 0) continue;
            // 3. The figure's name at its screen centre.
            const double cx = sx / n, cy = sy / n;
            if (sign) {
                // Below the figure's lowest star: the names of its stars go beside them.
                const double below = std::max(cy + 48, lowest + 34);
                say(c, names, {qs(f->name), col, 22, 600, Align::centre, 1, cx, below, cx, cy, RANK_STORY_SIGN, 28});
            } else {
                QString name = qs(f->name), gloss;
                if (ch)
                    for (const StoryDecan& d : ch->decans)
                        if (d.key == f->name) name = qs(d.name), gloss = qs(d.gloss);
                say(c, names, {name, col, 14, 500, Align::centre, 1, cx, cy + 36, cx, cy, RANK_STORY_DECAN, 18});
                if (!gloss.isEmpty())
                    say(c, names, {QString::fromUtf8("“") + gloss + QString::fromUtf8("”"), QColor("#e3c9b6"), 12, 400,
                                   Align::centre, 0.9, cx, cy + 54, cx, cy + 18, RANK_STORY_DECAN + 0.05});
            }
        }
    }

    // 4. The meridian, south point through the zenith to the north point.
    QPainterPath mer;
    bool pen = false;
    double lx = 0;
    for (int t = 0; t <= 100; ++t) {
        const double u = t / 100.0;
        const double alt = u < 0.5 ? 180 * u : 180 * (1 - u);
        const double az = u < 0.5 ? 180 : 0;
        const double ca = std::cos(alt * RAD);
        const double e = ca * std::sin(az * RAD), nn = ca * std::cos(az * RAD), up = std::sin(alt * RAD);
        double x, y;
        if (!proj.project(e, nn, up, x, y)) {
            pen = false;
            continue;
        }
        if (pen && std::abs(x - lx) > 0.4 * W) pen = false;
        if (pen) mer.lineTo(x, y);
        else mer.moveTo(x, y);
        pen = true;
        lx = x;
    }
    QPen mp(GOLD_NAME, 1.3);
    mp.setDashPattern({5 / 1.3, 9 / 1.3});
    p.setPen(mp);
    p.setBrush(Qt::NoBrush);
    p.setOpacity(0.45);
    p.drawPath(mer);
    p.restore();
}

void StoryMode::drawAshlame(QPainter& p, std::span<const std::string> figures,
                            const std::function<bool(int, double&, double&)>& projIdx, const NameSink& names) const {
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const double W = p.device() ? p.device()->width() / dpr : 0, H = p.device() ? p.device()->height() / dpr : 0;
    Canvas c{p, W, H, dpr, labels_};
    p.save();
    std::set<int> done;
    for (const std::string& name : figures) {
        for (const AshlameFigure& af : cat_.ashlame) {
            if (af.figure != name) continue;
            for (const AshlameEntry& a : af.entries) {
                if (a.s < 0 || !done.insert(a.s).second) continue;
                double x, y;
                if (!projIdx(a.s, x, y) || x < 0 || y < 0 || x > W || y > H) continue;
                QString t = qs(a.n);
                if (!a.g.empty()) {
                    const std::string_view g(a.g);
                    t += QString::fromUtf8(" · ") + qs(g.substr(0, g.find(';')));
                }
                say(c, names, {t, GOLD_NAME, 12, 500, Align::left, 0.95, x + 9, y + 14, x, y, RANK_LEXICON});
            }
        }
    }
    const Snap& s = snap_;
    if (s.pin && s.nowMs - s.pinT < 6000) {
        double x, y;
        if (projIdx(*s.pin, x, y)) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setOpacity(1);
            p.setPen(QPen(GOLD_NAME, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(x, y), 14, 14);
            const std::string_view name = cat_.anyNameOf(*s.pin);
            if (!name.empty())
                say(c, names, {qs(name), GOLD_NAME, 15, 500, Align::centre, 1, x, y - 24, x, y, RANK_PICKED});
        }
    }
    p.restore();
}

} // namespace caelora
