// The drawing pass of the camera and the dome, the colour tables it reads and the hand-over
// of the painting to the global thread pool (view/pool.h).
#include "view/sky_painter.h"

#include "data/catalogue.h"
#include "view/compass.h"
#include "view/diagram_view.h"
#include "view/pool.h"
#include "view/red_night.h"
#include "view/seams.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace caelora {

namespace {

struct SkyStop {
    double sunAlt;
    RGB zenith, horizon;
};
// Twilight colours by the Sun's altitude (degrees): astronomical, nautical and civil
// twilight, sunset and day.
constexpr SkyStop kSkyStops[] = {
    {-18, {3, 5, 12}, {6, 10, 22}},       {-12, {6, 12, 34}, {20, 30, 66}},
    {-6, {14, 28, 72}, {88, 84, 120}},    {-1, {38, 78, 150}, {214, 150, 120}},
    {4, {70, 120, 195}, {170, 190, 215}}, {15, {60, 118, 205}, {150, 195, 235}},
};

struct StarStop {
    double ci;
    RGB c;
};
// Star colour by B-V index.
constexpr StarStop kStarStops[] = {
    {-0.3, {150, 175, 255}}, {0.0, {190, 205, 255}}, {0.3, {245, 245, 255}}, {0.6, {255, 244, 225}},
    {1.0, {255, 214, 150}},  {1.5, {255, 175, 105}}, {2.2, {255, 140, 85}},
};

// Linear blend per channel, where f = 0 gives a and f = 1 gives b; f is not clamped.
RGB mix(const RGB& a, const RGB& b, double f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

} // namespace

// trueBlack replaces only the lowest stop, so from −18° to −12° the sky brightens from black.
// Example: −15° is halfway between the first two stops, so the zenith is mix({3, 5, 12}, {6, 12,
// 34}, 0.5) = {4.5, 8.5, 23}.
SkyColours skyColors(double sunAltDeg, bool trueBlack) {
    SkyColours first{kSkyStops[0].zenith, kSkyStops[0].horizon};
    if (trueBlack) first = {{0, 0, 0}, {0, 0, 0}};
    if (sunAltDeg <= kSkyStops[0].sunAlt) return first;
    const std::size_t n = std::size(kSkyStops);
    if (sunAltDeg >= kSkyStops[n - 1].sunAlt) return {kSkyStops[n - 1].zenith, kSkyStops[n - 1].horizon};
    for (std::size_t i = 1; i < n; ++i) {
        if (sunAltDeg > kSkyStops[i].sunAlt) continue;
        const SkyStop& a = kSkyStops[i - 1];
        const SkyStop& b = kSkyStops[i];
        const double f = (sunAltDeg - a.sunAlt) / (b.sunAlt - a.sunAlt);
        const RGB za = i == 1 ? first.zenith : a.zenith;
        const RGB ha = i == 1 ? first.horizon : a.horizon;
        return {mix(za, b.zenith, f), mix(ha, b.horizon, f)};
    }
    return first;
}

// Example: B-V 0.45 is halfway between the 0.3 and 0.6 stops, giving {250, 244.5, 240}.
RGB starColor(double ci) {
    const std::size_t n = std::size(kStarStops);
    if (ci <= kStarStops[0].ci) return kStarStops[0].c;
    if (ci >= kStarStops[n - 1].ci) return kStarStops[n - 1].c;
    for (std::size_t i = 1; i < n; ++i)
        if (ci <= kStarStops[i].ci) {
            const StarStop& a = kStarStops[i - 1];
            const StarStop& b = kStarStops[i];
            return mix(a.c, b.c, (ci - a.ci) / (b.ci - a.ci));
        }
    return kStarStops[n - 1].c;
}

// The result stays within 0.78 ± 0.22, that is 0.56..1.0, with tMs in milliseconds. Using i + 1
// keeps star 0 from hashing to 0.
double twinkleAt(int i, double tMs) {
    // Two multiplicative hashes (Knuth's golden-ratio constant, then a murmur-style mix)
    // give each star its own pair of frequencies and phases.
    const std::uint32_t h = static_cast<std::uint32_t>(i + 1) * 2654435761u;
    const std::uint32_t h2 = (h ^ (h >> 15)) * 2246822519u;
    const double u = h / 4294967296.0, v = h2 / 4294967296.0;
    return 0.78 + 0.12 * std::sin(tMs * (0.0055 + 0.007 * u) + 6.283 * v) +
           0.1 * std::sin(tMs * (0.01 + 0.009 * v) + 6.283 * u);
}

double starLimit(double lim, double sunAltDeg, bool dayStars) {
    // Full limit with the Sun at -18° or lower, none at all (-4.5) at -0.8°.
    const double f = dayStars ? 0.0 : std::clamp((sunAltDeg + 18) / 17.2, 0.0, 1.0);
    // Example: limit 6 with the Sun at −10° gives f = 8 / 17.2 ≈ 0.47 and a limit of about 1.1.
    // With dayStars the full limit stays.
    return lim - f * (lim + 4.5);
}

bool projIdx(const Projection& proj, std::span<const double> hor, int i, double& x, double& y) {
    // hor holds three doubles per star. An index outside it, or a star whose third component is
    // −0.02 or lower, has no point.
    const std::size_t k = static_cast<std::size_t>(i) * 3;
    if (i < 0 || k + 2 >= hor.size() || hor[k + 2] <= -0.02) return false;
    return proj.project(hor[k], hor[k + 1], hor[k + 2], x, y);
}

LayerSet drawingLayers(const LayerSet& layers, bool storyRuns) {
    if (!storyRuns) return layers;
    // While a story runs, the caller's set is copied with scheme, modern and names turned off and
    // ecl turned on.
    LayerSet l = layers;
    l.scheme = l.modern = l.names = false;
    l.ecl = true;
    return l;
}

std::span<const sky::Vec3> SkyPainter::trail(sky::Body b) const {
    return trails_[static_cast<int>(b)];
}

void SkyPainter::prepareTexts(const Catalogue& cat) {
    // The lists are rebuilt only for a different catalogue or when a length no longer matches.
    // starNames_ and starNameIdx_ are filled in step, so one index serves both.
    if (textsOf_ == &cat && figureNames_.size() == cat.figures.size() &&
        otherNames_.size() == cat.others.size() && starNames_.size() == cat.names.size())
        return;
    textsOf_ = &cat;
    figureNames_.clear();
    otherNames_.clear();
    starNames_.clear();
    starNameIdx_.clear();
    ashlameKeys_.clear();
    for (const Figure& f : cat.figures) figureNames_.push_back(QString::fromStdString(f.name));
    for (const Figure& f : cat.others) otherNames_.push_back(QString::fromStdString(f.name));
    for (const StarName& n : cat.names) {
        starNames_.push_back(QString::fromStdString(n.name));
        starNameIdx_.push_back(n.star);
    }
    for (const AshlameFigure& a : cat.ashlame) ashlameKeys_.push_back(a.figure);
}

PaintResult SkyPainter::paint(QPainter& p, const SkyScene& s) {
    const LayerSet L = drawingLayers(s.layers, s.story.runs);
    const bool calm = isCalm(s.state);
    // In the calm state the sky is painted as for a Sun at −30°, below every twilight stop.
    const double sunAlt = calm ? -30.0 : s.fr.skyAlt;
    Canvas c{p, s.wide.width, s.wide.height, s.wide.dpr, labels_};
    prepareTexts(s.cat);
    p.save();
    p.setOpacity(1);

    // These lists gather this picture's requests through askName, so they must start empty.
    names_.clear();
    asks_.clear();
    baseline_.clear();
    paintSky(c, s, L, sunAlt);
    const double lim = starLimit(s.state.lim, sunAlt, L.dstars);
    if (L.stars) paintStars(c, s, L, lim);
    paintLines(c, s, L);
    // The result records the projection, the star limit and whether stars were drawn; again is
    // decided by the crossfade at the end.
    PaintResult out{{s.proj, lim, L.stars}, false};
    paintFigures(c, s, L, lim);

    const std::span<const double> hor = s.hor;
    const Projection& proj = s.proj;
    // The projection is captured by reference and the span by value, so both callbacks are good
    // only during this call.
    const ProjIdx test = [&proj, hor](int i, double& x, double& y) { return projIdx(proj, hor, i, x, y); };
    const NameSink names = [this, &c](NameToPlace n) {
        askName(c, {std::move(n.text), n.colour, n.size, n.weight, n.align, n.opacity, 0, false, n.x, n.y, n.px, n.py,
                    n.rank, n.leader});
    };
    if (s.story.runs) drawStory(p, s.fr, s.proj, test, names);
    if (L.ashlame) {
        // While a story runs, only its chapter's figures are passed, or none outside a chapter;
        // otherwise every ashlame key of the catalogue is passed. With the layer off, the hook
        // still runs with no figures for a story or a ringed star.
        if (s.story.runs)
            drawAshlame(p, s.story.inChapter ? std::span<const std::string>(s.story.chapterFigures)
                                             : std::span<const std::string>(),
                        test, names);
        else
            drawAshlame(p, ashlameKeys_, test, names);
    } else if (s.story.runs || s.story.starRinged) {
        drawAshlame(p, {}, test, names);
    }

    if (L.bodies) paintBodies(c, s, L, lim, calm);
    else
        for (auto& t : trails_) t.clear();
    // Labels come after the bodies, so names handed in by the story and ashlame hooks are placed
    // together with the sky's own.
    paintLabels(c, s, L);
    paintGround(c, s);
    if (L.ruler) paintRuler(c, s);
    if (L.tape && s.proj.kind == Projection::Kind::camera) drawTape(c, s.state.az, s.state.fov);
    // The crossfade is drawn after restore, over the finished picture.
    p.restore();
    out.again = xf_.draw(p, s.nowMs);
    return out;
}

void SkyPainter::ensureSurface(double W, double H, double dpr) {
    // Example: 400.4 × 1.5 = 600.6 rounds to 601 device pixels. The image is reallocated only when
    // its pixel size changes.
    const int w = std::max(1, static_cast<int>(std::lround(W * dpr)));
    const int h = std::max(1, static_cast<int>(std::lround(H * dpr)));
    if (surface_.width() != w || surface_.height() != h)
        surface_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    surface_.setDevicePixelRatio(dpr);
}

PaintResult SkyPainter::render(const SkyScene& s) {
    ensureSurface(s.wide.width, s.wide.height, s.wide.dpr);
    PaintResult out{{s.proj, 0, false}, false};
    // runOnPool returns only once painting ends, so out is filled when it is read below. The
    // QPainter is destroyed inside the lambda, before the surface is used again.
    runOnPool([&] {
        QPainter p(&surface_);
        out = paint(p, s);
    });
    return out;
}

void SkyPainter::renderWith(double W, double H, double dpr, const std::function<void(QPainter&)>& fn) {
    ensureSurface(W, H, dpr);
    runOnPool([&] {
        // The surface is cleared first, so nothing of the previous picture shows where fn does not
        // paint.
        surface_.fill(Qt::black);
        QPainter p(&surface_);
        fn(p);
    });
}

void SkyPainter::filterSurface(const std::function<void(QImage&)>& fn) {
    runOnPool([&] { fn(surface_); });
}

DrawOutcome drawPass(SkyPainter& painter, const ViewState& state, const LayerSet& layers,
                     const ViewWide& wide, const Catalogue& cat, FrameBuffers& buffers, ViewBox& vb, const StoryCover& cover,
                     const StoryPaint& story, double nowMs) {
    DrawOutcome out;
    // The view box's again and the painting's again are or-ed, so either can ask for another
    // frame.
    out.again = updateViewBox(vb, wide.width, wide.height, cover);
    const SkyFrame fr = computeFrame(state, cat.starSet, buffers);
    if (isDiagram(state.proj)) {
        // Prepared here on the GUI thread, painted on the pool from the record alone.
        DiagramScene scene{state, layers, wide, fr, vb, wide.width, wide.height, wide.dpr, &cat, nowMs, {}, buffers.vDate};
        DiagramView* view = diagramViews().find(state.proj);
        if (view) scene.model = view->prepare(scene);
        bool fading = false;
        painter.renderWith(wide.width, wide.height, wide.dpr, [&](QPainter& p) {
            if (view) view->paint(p, scene);
            // fading is written on the pool thread and read only after renderWith has returned.
            fading = painter.drawCrossfade(p, nowMs);
        });
        out.again = out.again || fading;
        // The red filter runs after painting and before the HUD and map hooks, which run here on
        // the GUI thread. In the diagram views, drawMap gets no projection.
        if (wide.redNight) painter.filterSurface(toRedNight);
        out.frame = fr;
        updateHud(fr);
        drawMap(fr, nullptr, buffers.vDate);
        return out;
    }
    const Projection proj = makeProjection(state, vb);
    const PaintResult res = painter.render({state, layers, wide, cat, fr, buffers.hor, proj, nowMs, story});
    out.again = out.again || res.again;
    if (wide.redNight) painter.filterSurface(toRedNight);
    out.last = res.last;
    out.frame = fr;
    updateHud(fr);
    drawMap(fr, &proj, buffers.vDate);
    return out;
}

} // namespace caelora
