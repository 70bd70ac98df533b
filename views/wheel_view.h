// The Wheel: the band of the signs as a graduated instrument seen from above the ecliptic's
// north pole, degree 0 at the top (the seam, or the spring equinox of date). Outside in: the
// degree scale, the signs and decans where their stars really are against the equal 30° and
// 10° divisions, the bodies on tracks of their own, and at the centre the Earth under its
// local hours or the Sun with the planets around it. Overlays set the drawn moment beside
// another: the ghost arrangement one cycle away, the turning arc and the time ring.
//
// prepare lays the whole picture out in layout pixels as a list of drawing steps (the model);
// paint only renders that list, so it runs on a pool thread from the scene alone.
#pragma once

#include "app/feature_links.h"
#include "sky/ecliptic.h"
#include "sky/wheel_geometry.h"
#include "view/diagram_view.h"
#include "view/label_place.h"
#include "view/primitives.h"
#include "views/ghost_menu.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace caelora {

// The Wheel's own choices (its rows under "Ways of Looking").
struct WheelSettings {
    bool fromEquinox = false;  // wheelzero "equinox" (else the seam)
    bool sunCentred = false;   // wheelcenter "sun"
    bool decans = false;       // wheeldec
    bool story = false;        // wheelstory
    bool timeRing = false;     // wheeltime
    bool red = false;          // wheelred
    bool ghost = false;        // wheelghost
    std::string ghostId;       // wheelghostc
    int ghostDir = 1;          // wheelghostd: +1 one cycle later, -1 earlier
};

// Which drawing step an element belongs to (tests look for them).
enum class WheelPart {
    facing, scale, signBand, decanBand, figure, track, monthTick, body, ghost, ghostJoin,
    turnArc, turnMark, timeRing, season, seam, story, book, centre
};

struct WheelStroke {
    WheelPart part;
    QPainterPath path;
    QColor colour;
    double width = 1, opacity = 1;
    double dashOn = 0, dashOff = 0;  // no dash when dashOn is 0
    bool round = false;              // round ends
    bool points = false;             // the path's points alone, each a dot of the width
};
struct WheelFill {
    WheelPart part;
    QPainterPath path;
    QBrush brush;
    double opacity = 1;
};
// Text set along a circle one letter at a time, centred on wheel angle `a`.
struct WheelRingText {
    WheelPart part;
    QString text;
    double a = 0;       // wheel degrees
    double rpx = 0;     // radius, layout pixels
    int size = 10;
    QColor colour;
    int weight = 500;
    double opacity = 1;
    double spacing = 0; // between letters, layout pixels
    bool caps = true;   // capitals in the headline face, else the body face as written
};
// A headline label (capitals) at a point. Labels are placed so that none overprints another:
// each is moved around the point it names (px, py; its anchor when not given), the lines of
// one group together, or left out.
struct WheelLabel {
    WheelPart part;
    QString text;
    double x = 0, y = 0;
    QColor colour;
    int size = 10;
    int weight = 600;
    Align align = Align::centre;
    double opacity = 1;
    double spacing = 0;
    double px = std::numeric_limits<double>::quiet_NaN(), py = std::numeric_limits<double>::quiet_NaN();
    int group = 0;  // consecutive labels of one group > 0 move as one
};
using WheelOp = std::variant<WheelStroke, WheelFill, WheelRingText, WheelLabel>;

struct WheelModel {
    bool drawable = false;  // false: only the backdrop (the box is too small)
    double cx = 0, cy = 0, R = 0;
    double zero = 0;        // the longitude at the top
    bool seamZero = false;  // counting from the seam (a Leo figure exists and it was chosen)
    std::vector<WheelOp> ops;

    // What the overlays found, for the note and for tests.
    struct Gap {
        std::string name;     // the member as the catalogue names it
        double live = 0, ghost = 0;  // wheel angles
        double d = 0;         // wrap180(ghost - live)
        bool joined = false;  // a joining arc was drawn
    };
    std::vector<Gap> ghost;             // empty when no ghost is drawn
    double ghostTurn = 0;
    std::optional<double> turning;      // the turning arc's angle, degrees (drawn or not)
    bool turnArcLine = false;           // its arc, arrow and label drawn
    double timeReach = 0;               // the time ring's outer reach, units of R (0: not drawn)
    QString note;
};

// What the Wheel reads besides the scene: its rows, the day counts, the ghost menu and the clock.
struct WheelInputs {
    std::function<WheelSettings()> settings;
    std::function<const DayCountsLink*()> days;                    // null or a missing link: not shown
    std::function<const std::vector<GhostEntry>*()> ghostMenu;     // null: no menu
    std::function<double()> now;                                   // the system clock, UT Julian day
    std::function<void(const QString&)> setNote;
};

class WheelView : public DiagramView {
public:
    explicit WheelView(WheelInputs in = {});

    std::any prepare(const DiagramScene& scene) override;
    void paint(QPainter& p, const DiagramScene& scene) const override;
    // The point of the body's dot on its track (the point its name is placed against).
    std::optional<QPointF> bodyPoint(const DiagramScene& scene, sky::Body body) const override;
    // The areas no name may cover: the bodies' dots and the time ring's words.
    static void keepClearOf(const WheelModel& m, std::vector<LabelBox>& out);

    // The model for a scene and explicit inputs (what prepare computes, the note not written).
    static WheelModel model(const DiagramScene& scene, const WheelSettings& set, const DayCountsLink* days,
                            const std::vector<GhostEntry>* menu, double nowJd, EclTable& ecl);

    // The seam's longitude at jdTT from Leo's stars of that instant on its own equinox; 0
    // without a Leo figure.
    static double seamAt(const Catalogue& cat, double jdTT);
    // A body's ecliptic longitude at jdUT carried by general precession to the equinox of
    // drawnJdUT, seen from the Earth or (helio) the Sun; "Earth" is the Sun's + 180. NaN when
    // the body is unknown or the positions cannot be had at that date.
    static double ghostLon(const std::string& name, double jdUT, double drawnJdUT, bool helio);

    // The view note's first sentences.
    static QString note(bool sunCentred, bool story);
    // Moves the model's labels so that none overprints another, by rank (the Sun, Moon, planets,
    // the ghost's bodies, then the fixed texts); drops those with no free place.
    static void placeLabels(WheelModel& m, double width, double height, LabelPlacer& placer);

private:
    WheelInputs in_;
    EclTable ecl_;  // GUI thread: refreshed by each prepare
    // Letter images of the ring texts, each made once, and each letter turned to the angles it
    // is set at (in steps of a quarter degree, too small to see): drawing a turned image costs
    // many times a plain copy, and from one picture to the next the ring texts barely move.
    struct Glyph {
        QImage image;
        double offX = 0, offY = 0, advance = 0;
    };
    struct Turned {
        QImage image;
        QPointF anchor;  // where the letter's point on the circle lies in the image, layout pixels
    };
    const Glyph& glyph(QChar ch, bool caps, int size, int weight, QRgb colour, double dpr) const;
    const Turned& turned(QChar ch, bool caps, int size, int weight, QRgb colour, double dpr, double turnDeg,
                         double base) const;
    void ringText(QPainter& p, const WheelModel& m, const WheelRingText& t, double dpr) const;
    mutable LabelCache labels_;
    mutable LabelCache glyphMaker_;
    mutable QHash<std::pair<quint64, quint32>, Glyph> glyphs_;
    mutable QHash<std::pair<quint64, quint64>, Turned> turned_;
    static constexpr int kMaxTurned = 6000;
    // Past this many new turned letters in one picture the rest are turned as they are drawn:
    // when the letters move every picture, making images would cost more than it saves.
    static constexpr int kMaxNewTurnedPerPicture = 400;
    mutable int newTurned_ = 0;
};

} // namespace caelora
