// The sky picture of the camera and the dome: twilight sky, stars, reference lines, figures
// and names, the story's overlay, Sun, Moon and planets, ground and compass, ruler, compass
// tape and crossfade, in that order. One painting entry point (SkyPainter::paint) serves the
// widget, image export and the image tests; SkyPainter::render runs it on the global thread
// pool into the picture the widget shows.
#pragma once

#include "view/crossfade.h"
#include "view/label_place.h"
#include "sky/frame.h"
#include "view/primitives.h"
#include "sky/projection.h"
#include "sky/state.h"

#include <QImage>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

class QPainter;

namespace caelora {

class Catalogue;

struct RGB {
    double r = 0, g = 0, b = 0;
    bool operator==(const RGB&) const = default;
};
struct SkyColours {
    RGB zenith, horizon;
};

// Zenith and horizon colours for a Sun altitude (piecewise linear over the twilight stops).
SkyColours skyColors(double sunAltDeg, bool trueBlack = false);
// Star colour for a B-V index, clamped at both ends.
RGB starColor(double ci);
// Brightness factor of star i at tMs milliseconds since the program started: two beating
// waves of its own between 0.56 and 1.0.
double twinkleAt(int i, double tMs);
// The magnitude limit in force: state.lim falling linearly to -4.5 as the Sun climbs from
// -18° to -0.8° (no fall with "Stars by day").
double starLimit(double lim, double sunAltDeg, bool dayStars);

// What the story asks of the sky picture (all off outside the story).
struct StoryPaint {
    bool runs = false;                       // the story is running
    bool inChapter = false;                  // chapters 1..12, not the intro or the end
    std::vector<std::string> chapterFigures; // the current chapter's figures (ashlame names)
    bool starRinged = false;                 // a star picked from the text is ringed
    double captionH = 0;                     // the caption's height, layout pixels
};

// Everything one sky picture reads. Nothing in it is changed by painting.
struct SkyScene {
    const ViewState& state;
    const LayerSet& layers;    // `layers`; the story's copy is made by the painter
    const ViewWide& wide;      // size, dpr, trueBlack, effRate, labelAlpha, reduceMotion
    const Catalogue& cat;      // mag, ci, figures, others, names, ashlame
    const SkyFrame& fr;
    std::span<const double> hor;  // the frame's horizon directions, 3 per star
    const Projection& proj;
    double nowMs = 0;          // monotonic milliseconds since the program started
    StoryPaint story;
};

// What the last sky picture can be picked from.
struct LastPicture {
    Projection proj;
    double lim = 0;      // the limit in force, without the 0.3 margin
    bool stars = false;  // the layer `stars` was on
};

// Star i's test of the last picture: up component above -0.02 and drawable; writes x, y.
bool projIdx(const Projection& proj, std::span<const double> hor, int i, double& x, double& y);

struct PaintResult {
    LastPicture last;
    bool again = false;  // a crossfade runs: ask for another picture
};

// The drawing's layer set: during the story, `layers` with scheme, modern and names off and
// the ecliptic on.
LayerSet drawingLayers(const LayerSet& layers, bool storyRuns);

class SkyPainter {
public:
    // Paints one sky picture onto p, whose transform maps layout pixels to the device.
    PaintResult paint(QPainter& p, const SkyScene& s);

    // Paints into the surface (W x H layout pixels at dpr) from a task of the global thread
    // pool and waits for it: painting from the GUI thread is several times slower in Qt 6.4.
    // The state must not change meanwhile; the caller's thread just waits.
    PaintResult render(const SkyScene& s);
    // The same for a diagram view: `fn` paints onto the cleared surface.
    void renderWith(double W, double H, double dpr, const std::function<void(QPainter&)>& fn);

    // The picture the widget shows; reused from picture to picture.
    const QImage& surface() const { return surface_; }
    // Changes the finished picture in place on the pool (the red night).
    void filterSurface(const std::function<void(QImage&)>& fn);

    // Fades from the picture now shown over `ms`. False when there is no picture yet.
    bool startCrossfade(double nowMs, double ms = 700) { return xf_.start(surface_, nowMs, ms); }
    // Paints the fade over p (every view ends its picture with it); true while it runs.
    bool drawCrossfade(QPainter& p, double nowMs) { return xf_.draw(p, nowMs); }

    // Motion trails: the last horizon directions of the Moon and the planets.
    static constexpr int kTrailMax = 30;
    std::span<const sky::Vec3> trail(sky::Body b) const;

    LabelCache& labels() { return labels_; }
    // The names the last picture drew and their boxes, layout pixels.
    struct PlacedName {
        QString text;
        LabelBox box;
    };
    std::span<const PlacedName> placedNames() const { return placed_; }

private:
    void ensureSurface(double W, double H, double dpr);
    void paintSky(Canvas& c, const SkyScene& s, const LayerSet& L, double sunAlt);
    void paintStars(Canvas& c, const SkyScene& s, const LayerSet& L, double lim);
    void paintLines(Canvas& c, const SkyScene& s, const LayerSet& L);
    void paintFigures(Canvas& c, const SkyScene& s, const LayerSet& L, double lim);
    void paintBodies(Canvas& c, const SkyScene& s, const LayerSet& L, double lim, bool calm);
    void paintGround(Canvas& c, const SkyScene& s);
    void paintRuler(Canvas& c, const SkyScene& s);
    void prepareTexts(const Catalogue& cat);

    // A name to draw once every name is known: `text` or headText lettering at its own
    // baseline point (x, y), naming the point (px, py). Placed and drawn by paintLabels.
    struct NameAsk {
        QString text;
        QColor colour;
        int size = 12, weight = 500;
        Align align = Align::left;
        double opacity = 1, spacing = 0;
        bool head = false;
        double x = 0, y = 0, px = 0, py = 0;
        double rank = 0;
        double leader = 0;  // a leader of this length from the point, drawn at the name's own place
    };
    void askName(Canvas& c, NameAsk ask);
    void paintLabels(Canvas& c, const SkyScene& s, const LayerSet& L);

    QImage surface_;
    Crossfade xf_;
    // The dome's sky disc and ground ring, painted once per size and colours: a radial
    // gradient and an antialiased ring over the whole disc are the dearest part of a dome
    // picture, and they change only with the view's size or the twilight.
    struct DomeKey {
        double cx = 0, cy = 0, R = 0, width = 0, height = 0, dpr = 0;
        QRgb zenith = 0, horizon = 0;
        bool operator==(const DomeKey&) const = default;
    };
    QImage domeSky_, domeRing_;
    DomeKey domeSkyKey_, domeRingKey_;
    LabelCache labels_;
    std::vector<NameAsk> names_;
    std::vector<LabelAsk> asks_;
    std::vector<double> baseline_;  // per ask: from its box's top to its baseline
    LabelPlacer placer_;
    std::vector<PlacedName> placed_;
    std::array<std::vector<sky::Vec3>, 7> trails_;
    // Label texts of the catalogue, made once: figure names in capitals are made by headText.
    const Catalogue* textsOf_ = nullptr;
    std::vector<QString> figureNames_, otherNames_, starNames_;
    std::vector<int> starNameIdx_;
    std::vector<std::string> ashlameKeys_;
};

// The whole drawing pass of the sky view (GUI thread): the view box and the frame of the
// moment (computed into `buffers`), then the registered diagram view or the sky (painted on
// the pool), then the date block and the sky map, in every view. Returns the frame and what
// the picture can be picked from (nothing for diagram views).
struct DrawOutcome {
    std::optional<SkyFrame> frame;
    std::optional<LastPicture> last;
    bool again = false;  // ask for another picture (fade, drawer sliding)
};
DrawOutcome drawPass(SkyPainter& painter, const ViewState& state, const LayerSet& layers,
                     const ViewWide& wide, const Catalogue& cat, FrameBuffers& buffers, ViewBox& vb, const StoryCover& cover,
                     const StoryPaint& story, double nowMs);

} // namespace caelora
