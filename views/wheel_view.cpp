/*
 * Lays out and paints the Wheel: the band of the signs seen from above the ecliptic pole as a
 * graduated ring. prepare gathers the settings, day counts, ghost menu and current time and calls
 * model. model runs a Layout that records every stroke, fill, ring text and label as a WheelOp
 * through a Builder, then places the labels and drops those with no room. paint replays the ops in
 * order, drawing ring texts letter by letter from cached turned glyph images, and draws the labels
 * last. Wheel angles are longitudes less the model's zero, growing anticlockwise from the top;
 * radii are fractions of R.
 */
#include "views/wheel_view.h"

#include "data/catalogue.h"
#include "sky/frame.h"
#include "sky/local_time.h"
#include "sky/month_lon.h"
#include "sky/projection.h"
#include "skylib/calendar.h"
#include "skylib/deltat.h"
#include "skylib/planets.h"
#include "skylib/precession.h"
#include "skylib/stars.h"
#include "view/fonts.h"
#include "views/band_drawing.h"
#include "views/view_names.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <numbers>

namespace caelora {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kRad = 180.0 / std::numbers::pi;
// The Julian Date of J2000, used to count Julian centuries for the obliquity of a date.
constexpr double J2000 = 2451545.0;

// Below this unit radius the wheel is not drawn: its rings would overlap into a blot.
constexpr double kMinR = 20;

const QColor INK = hexColour("#8f9ab8");
const QColor GOLD = hexColour("#f2c264");
const QColor ORANGE = hexColour("#f08a5d");
const QColor RED = hexColour("#e5594f");
const QColor PALE = hexColour("#e8ecf8");
const QColor DARK = hexColour("#05070d");
const QColor SUNC = hexColour("#ffd36e");
const QColor BLUE = hexColour("#6fa8ee");

// Capitals for the month ticks on the main track; kMonthNames below serve dateText.
constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The body tracks: Earth-centred from Saturn in to the Moon (the old order of the planets),
// Sun-centred from Mercury out to Saturn.
struct Track {
    const char* name;
    // r is the track's radius as a fraction of R; dot is the body's disc radius in pixels.
    double r;
    const char* colour;
    double dot;
};
// Outermost first; the Sun's track is the main one here and gets the month ticks.
constexpr Track kEarthTracks[] = {{"Saturn", 0.6, "#c9b98f", 3.8},  {"Jupiter", 0.555, "#d9c6a3", 3.8},
                                  {"Mars", 0.51, "#f08a5d", 3.8},   {"Sun", 0.465, "#ffd36e", 5.5},
                                  {"Venus", 0.42, "#f3e2b3", 3.8},  {"Mercury", 0.375, "#b9c3de", 3.8},
                                  {"Moon", 0.33, "#e8ecf8", 5}};
// Innermost first; the Earth's track is the main one here. The Sun has no track in this list, just
// as the Earth has none in the list above.
constexpr Track kSunTracks[] = {{"Mercury", 0.2, "#b9c3de", 3.8}, {"Venus", 0.265, "#f3e2b3", 3.8},
                                {"Earth", 0.33, "#4fa3ff", 5.5},  {"Mars", 0.41, "#f08a5d", 3.8},
                                {"Jupiter", 0.49, "#d9c6a3", 3.8}, {"Saturn", 0.57, "#c9b98f", 3.8}};

struct Season {
    double lon;
    const char* name;
};
constexpr Season kSeasons[] = {
    {0, "spring equinox"}, {90, "summer solstice"}, {180, "autumn equinox"}, {270, "winter solstice"}};

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString fixed1(double v) { return QString::number(v, 'f', 1); }

// 1234567 -> "1,234,567", with a true minus sign.
QString grouped(long long v) {
    // The digits of |v|, with a comma inserted every three from the right: for 1234567 the length
    // is 7, so commas go in at 4 and then 1, giving "1,234,567".
    QString digits = QString::number(v < 0 ? -v : v);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return v < 0 ? QStringLiteral("\u2212") + digits : digits;
}

// Rounds a size to whole pixels, never below 1.
int px(double size) { return std::max(1, static_cast<int>(std::lround(size))); }

bool finite(double v) { return std::isfinite(v); }

// A body's index is its position in BODY_NAMES; a name that is not listed gives nullopt.
std::optional<sky::Body> bodyOf(std::string_view name) {
    for (std::size_t i = 0; i < sky::BODY_NAMES.size(); ++i)
        if (sky::BODY_NAMES[i] == name) return static_cast<sky::Body>(i);
    return std::nullopt;
}

// "14 Dec AD 2025": a UT instant's calendar date.
QString dateText(double jdUT) {
    // The month is clamped to 1..12 before it indexes kMonthNames.
    const sky::CivilDate d = sky::calFromJd(jdUT);
    return QString::number(static_cast<int>(d.D)) + QLatin1Char(' ') +
           QLatin1String(kMonthNames[std::clamp(d.M, 1, 12) - 1]) + QLatin1Char(' ') + qs(sky::fmtYear(d.Y));
}

// Leo's stars alone, prepared for starsOfDate: the seam at another instant moves a dozen
// stars, not the catalogue.
struct LeoStars {
    // cat records which catalogue the set was built from; out holds three components per star for
    // starsOfDate.
    const Catalogue* cat = nullptr;
    sky::StarSet set;
    std::vector<double> out;
};

// Builds the unit vector of RA and Dec, then takes its ecliptic longitude for obliquity eps.
double lonOfEquatorial(double raDeg, double decDeg, double epsDeg) {
    const double cd = std::cos(decDeg * kDeg);
    return eclOfVec({cd * std::cos(raDeg * kDeg), cd * std::sin(raDeg * kDeg), std::sin(decDeg * kDeg)}, epsDeg).lon;
}

// Builds the picture's steps in layout pixels.
class Builder {
public:
    Builder(WheelModel& m) : m_(m) {}

    // Angle 0 is the top; at a = 90 the point is (cx − rR, cy), on the left, so angles grow
    // anticlockwise on screen.
    QPointF at(double a, double r) const {
        return {m_.cx - r * m_.R * std::sin(a * kDeg), m_.cy - r * m_.R * std::cos(a * kDeg)};
    }
    // Anticlockwise on screen (growing wheel angle) from a0 to a1.
    void arc(QPainterPath& path, double r, double a0, double a1, bool move = true) const {
        // Qt's arcTo counts from three o'clock anticlockwise, so 90 + a0 puts wheel angle 0 at the
        // top.
        const double sweep = arcSweep(a0, a1);
        const QPointF p0 = at(a0, r);
        if (move) path.moveTo(p0);
        else path.lineTo(p0);
        const double rp = r * m_.R;
        if (sweep <= 0) {
            path.lineTo(p0);  // a dot with round ends
            return;
        }
        path.arcTo(QRectF(m_.cx - rp, m_.cy - rp, 2 * rp, 2 * rp), 90 + a0, sweep);
    }
    void spoke(QPainterPath& path, double a, double r0, double r1) const {
        path.moveTo(at(a, r0));
        path.lineTo(at(a, r1));
    }
    void circle(QPainterPath& path, double r) const {
        const double rp = r * m_.R;
        path.addEllipse(QPointF(m_.cx, m_.cy), rp, rp);
    }
    // The ring sector between r0 and r1 from a0 to a1 (a whole ring for a sweep of 360).
    QPainterPath band(double a0, double a1, double r0, double r1) const {
        QPainterPath p;
        const double sweep = arcSweep(a0, a1);
        // A whole ring is two circles under odd-even fill, which leaves the inner disc empty.
        if (sweep >= 360) {
            p.setFillRule(Qt::OddEvenFill);
            circle(p, r1);
            circle(p, r0);
            return p;
        }
        arc(p, r1, a0, a1);
        const double rp = r0 * m_.R;
        // Outer arc from a0 to a1, a line in to the inner radius, then the inner arc back with a
        // negative sweep, closed.
        p.lineTo(at(a1, r0));
        p.arcTo(QRectF(m_.cx - rp, m_.cy - rp, 2 * rp, 2 * rp), 90 + a0 + sweep, -sweep);
        p.closeSubpath();
        return p;
    }

    // A thick arc with round ends as one filled outline: the ring sector r ± width/2 and a disc
    // at each end, all turning the same way so that they fill as one. Filling it costs far less
    // than stroking the arc with a wide pen.
    QPainterPath thickArc(double r, double a0, double a1, double widthPx) const {
        // Half the pixel width as a fraction of R, so that r ± h spans widthPx.
        const double h = widthPx / 2 / m_.R;
        QPainterPath p;
        // With no positive sweep only the two end discs remain.
        if (arcSweep(a0, a1) > 0) p = band(a0, a1, r - h, r + h).toReversed();
        p.addEllipse(at(a0, r), widthPx / 2, widthPx / 2);
        p.addEllipse(at(a1, r), widthPx / 2, widthPx / 2);
        p.setFillRule(Qt::WindingFill);
        return p;
    }

    // A band of `widthPx` along the arc with square ends (nothing for no sweep).
    QPainterPath bandArc(double r, double a0, double a1, double widthPx) const {
        // The negated test also rejects a NaN sweep.
        if (!(arcSweep(a0, a1) > 0)) return {};
        const double h = widthPx / 2 / m_.R;
        return band(a0, a1, r - h, r + h);
    }
    // Dots every `stepPx` along the arc from a0, as points of a path.
    QPainterPath dots(double r, double a0, double a1, double stepPx) const {
        QPainterPath p;
        const double sweep = arcSweep(a0, a1);
        // The pixel step as degrees on this radius: for r = 0.5 and R = 200 the radius is 100 px,
        // so 5.1 px gives about 2.92°.
        const double stepDeg = stepPx / (r * m_.R) * 180 / std::numbers::pi;
        if (!(stepDeg > 0) || !(sweep > 0)) return p;
        // Each dot is a bare moveTo; paint reads these elements back as points.
        for (double d = 0; d <= sweep; d += stepDeg) p.moveTo(at(a0 + d, r));
        return p;
    }

    void stroke(WheelPart part, QPainterPath path, const QColor& c, double width, double opacity,
                double on = 0, double off = 0, bool round = false) {
        // Paths with any non-finite coordinate, control points included, are dropped, as are empty
        // ones.
        if (path.isEmpty() || !finitePath(path)) return;
        m_.ops.push_back(WheelStroke{part, std::move(path), c, width, opacity, on, off, round});
    }
    void points(WheelPart part, QPainterPath path, const QColor& c, double width, double opacity) {
        if (path.isEmpty() || !finitePath(path)) return;
        WheelStroke s{part, std::move(path), c, width, opacity, 0, 0, true};
        // paint draws each element of a points op as a round dot whose diameter is the width.
        s.points = true;
        m_.ops.push_back(std::move(s));
    }
    void fill(WheelPart part, QPainterPath path, const QBrush& b, double opacity = 1) {
        if (path.isEmpty() || !finitePath(path)) return;
        m_.ops.push_back(WheelFill{part, std::move(path), b, opacity});
    }
    void disc(WheelPart part, QPointF c, double r, const QColor& colour, std::optional<QColor> outline = {},
              double ow = 1.4) {
        QPainterPath p;
        p.addEllipse(c, r, r);
        fill(part, p, colour);
        if (outline) stroke(part, p, *outline, ow, 1);
    }
    void ringText(WheelPart part, const QString& t, double a, double r, double size, const QColor& c, int weight,
                  double opacity, double spacing = 0.6, bool caps = true) {
        if (t.isEmpty() || !finite(a) || !finite(r) || r * m_.R <= 0) return;
        // The op keeps the angle wrapped, the radius in pixels and the size rounded to whole
        // pixels.
        m_.ops.push_back(WheelRingText{part, t, wrap360(a), r * m_.R, px(size), c, weight, opacity, spacing, caps});
    }
    void label(WheelPart part, const QString& t, double x, double y, const QColor& c, double size, int weight,
               Align align, double opacity, double spacing, std::optional<QPointF> at = {}, int group = 0) {
        // Without `at`, px and py keep WheelLabel's defaults; placeLabels then anchors on x, y
        // wherever the point is not finite.
        if (t.isEmpty() || !finite(x) || !finite(y)) return;
        WheelLabel l{part, t, x, y, c, px(size), weight, align, opacity, spacing};
        if (at) {
            l.px = at->x();
            l.py = at->y();
        }
        // Labels with the same group above 0 that follow each other are moved as one block by
        // placeLabels.
        l.group = group;
        m_.ops.push_back(std::move(l));
    }

private:
    static bool finitePath(const QPainterPath& p) {
        for (int i = 0; i < p.elementCount(); ++i) {
            const QPainterPath::Element e = p.elementAt(i);
            if (!finite(e.x) || !finite(e.y)) return false;
        }
        return true;
    }
    WheelModel& m_;
};

// The wheel's layout for one picture.
class Layout {
public:
    // b_ writes into the same model m_, so every step of the layout appends to m_.ops.
    Layout(const DiagramScene& sc, const WheelSettings& set, const DayCountsLink* days,
           const std::vector<GhostEntry>* menu, double nowJd, EclTable& ecl, WheelModel& m)
        : sc_(sc), fr_(sc.frame), set_(set), days_(days), menu_(menu), nowJd_(nowJd), ecl_(ecl), m_(m), b_(m) {}

    void run();

private:
    // Longitude to wheel angle: with zero = 150, longitude 160 is drawn at 10.
    double A(double lon) const { return wrap360(lon - m_.zero); }
    double liveLon(std::string_view name) const;
    const Track* track(std::string_view name) const;
    // The inner radius where body and season spokes start: 0.12 Sun-centred, 0.3 Earth-centred.
    double IN() const { return set_.sunCentred ? 0.12 : 0.3; }

    void facing();
    void scale();
    void signBand();
    void decanBand();
    void figures();
    void bodies();
    QString ghost();
    QString turningAndTime();
    void timeRing(double seamNow, double turnUt, bool fromMyDays, const std::optional<MyStoryInfo>& info,
                  const QString& otherName);
    void seasons();
    void seam();
    void storyRing();
    void earthCentre();
    void sunCentre();

    const DiagramScene& sc_;
    const SkyFrame& fr_;
    const WheelSettings& set_;
    const DayCountsLink* days_;
    const std::vector<GhostEntry>* menu_;
    double nowJd_;
    EclTable& ecl_;
    WheelModel& m_;
    Builder b_;
    // Set once the ecliptic table is updated for a catalogue and date; figures and storyRing draw
    // nothing without it.
    bool haveEcl_ = false;
    std::vector<SignCentre> signs_;
    std::optional<double> leoLon_;
    QString timeNote_;
    // Set by ghost(), which run calls before turningAndTime, because turningAndTime reads it.
    bool ghostDrawn_ = false;
};

// Looks up by name only in the list for the current centring, so "Sun" has no track on the
// Sun-centred wheel and "Earth" none on the Earth-centred one.
const Track* Layout::track(std::string_view name) const {
    if (set_.sunCentred) {
        for (const Track& t : kSunTracks)
            if (t.name == name) return &t;
    } else {
        for (const Track& t : kEarthTracks)
            if (t.name == name) return &t;
    }
    return nullptr;
}

double Layout::liveLon(std::string_view name) const {
    const BodyRec& sun = fr_.bodies[sky::Body::Sun];
    // The Earth's longitude is the Sun's geocentric longitude plus 180.
    if (name == "Earth") return wrap360(lonOfVec(sun.v, fr_) + 180);
    const auto body = bodyOf(name);
    // NaN for a name with no body; callers skip non-finite longitudes.
    if (!body) return std::nan("");
    const BodyRec& rec = fr_.bodies[*body];
    // The Sun and Moon keep their geocentric longitudes even on the Sun-centred wheel.
    if (!set_.sunCentred || *body == sky::Body::Sun || *body == sky::Body::Moon) return lonOfVec(rec.v, fr_);
    // The Sun-centred vector: the body's direction times its distance, less the Sun's.
    const sky::Vec3 h{rec.v.x * rec.dist - sun.v.x * sun.dist, rec.v.y * rec.dist - sun.v.y * sun.dist,
                      rec.v.z * rec.dist - sun.v.z * sun.dist};
    return lonOfVec(h, fr_);
}

void Layout::run() {
    const ViewBox& vb = sc_.vb;
    m_.cx = vb.cx;
    // The centre sits 6 px above the view box's centre.
    m_.cy = vb.cy - 6;
    // wheelFactor takes the story and time ring settings, since both add rings outside.
    m_.R = std::min(vb.w, vb.h) * wheelFactor(set_.story, set_.timeRing);
    if (!(m_.R >= kMinR) || !finite(m_.cx) || !finite(m_.cy)) return;  // the background alone
    m_.drawable = true;

    if (sc_.cat && !sc_.vDate.empty()) {
        // ecl_ is refreshed for the scene's date and then read by the sign centres, Leo's
        // longitude, figures and storyRing.
        updateEcl(ecl_, *sc_.cat, sc_.vDate, fr_);
        haveEcl_ = true;
        signs_ = signCentres(*sc_.cat, ecl_);
        // Leo counts only when the catalogue gives it the Sign role; otherwise leoLon_ stays
        // empty.
        if (const Figure* leo = sc_.cat->figure("Leo"))
            if (leo->role == FigureRole::Sign) leoLon_ = figLon(*leo, ecl_);
    }
    // Degrees count from the seam only when that is asked for and Leo was found; otherwise the
    // zero is longitude 0.
    m_.seamZero = !set_.fromEquinox && leoLon_.has_value();
    // The seam is Leo's longitude plus 15: with Leo at 140, longitude 155 is drawn at the top.
    m_.zero = m_.seamZero ? wrap360(*leoLon_ + 15) : 0;

    // paint replays ops in list order, so this order is the stacking order from bottom to top.
    // ghost must run before turningAndTime (ghostDrawn_), and seam after it (timeReach set by the
    // time ring).
    facing();
    scale();
    signBand();
    if (set_.decans) decanBand();
    figures();
    bodies();
    QString overlay = ghost();
    overlay += turningAndTime();
    seasons();
    if (m_.seamZero) seam();
    if (set_.story) storyRing();
    if (set_.sunCentred) sunCentre();
    else earthCentre();

    // The notes of the ghost and the turning follow the view's base note.
    m_.note = WheelView::note(set_.sunCentred, set_.story) + overlay;
}

void Layout::facing() {
    if (!sc_.layers.facing) return;
    // The facing direction's altitude is kept within ±89° before it is turned into an ecliptic
    // longitude.
    const double alt = std::clamp(sc_.state.alt, -89.0, 89.0);
    const double lonC = horToEcl(hv(alt, sc_.state.az), fr_).lon;
    // The wedge spans half the field of view either side of the facing longitude, at most 180°, in
    // the outer ring from 0.93 to 1.0.
    const double hw = std::min(180.0, sc_.state.fov / 2);
    // A zero or NaN field of view draws no wedge.
    if (!(hw > 0)) return;
    b_.fill(WheelPart::facing, b_.band(A(lonC) - hw, A(lonC) + hw, 0.93, 1.0), rgb(232, 236, 248, 0.14));
}

void Layout::scale() {
    QPainterPath outer, inner;
    b_.circle(outer, 1.0);
    b_.circle(inner, 0.935);
    b_.stroke(WheelPart::scale, outer, INK, 1, 0.9);
    b_.stroke(WheelPart::scale, inner, INK, 1, 0.6);
    // The ticks as four paths, one per kind.
    QPainterPath gold, tens, fives, ones;
    // Single-degree ticks only when a degree spans over 2.6 px: R = 150 gives 2.62 px and draws
    // them, R = 140 gives 2.44 px and leaves them out.
    const bool fine = 2 * std::numbers::pi * m_.R / 360 > 2.6;
    for (int d = 0; d < 360; ++d) {
        // Longer ticks for rarer marks: 30° marks cross the ring from 0.935, tens start at 0.95,
        // fives at 0.962 and ones at 0.98.
        if (d % 30 == 0) b_.spoke(gold, d, 0.935, 1.0);
        else if (d % 10 == 0) b_.spoke(tens, d, 0.95, 1.0);
        else if (d % 5 == 0) b_.spoke(fives, d, 0.962, 1.0);
        else if (fine) b_.spoke(ones, d, 0.98, 1.0);
    }
    b_.stroke(WheelPart::scale, gold, GOLD, 1.4, 0.9);
    b_.stroke(WheelPart::scale, tens, INK, 1, 0.9);
    b_.stroke(WheelPart::scale, fives, INK, 1, 0.7);
    b_.stroke(WheelPart::scale, ones, INK, 0.6, 0.5);
    // The numbers are wheel angles, so they count from the zero, seam or equinox, not from
    // longitude 0.
    for (int d = 0; d < 360; d += 30)
        b_.ringText(WheelPart::scale, QString::number(d) + QStringLiteral("°"), d, 1.05, 10.5, GOLD, 600, 0.9);
}

void Layout::signBand() {
    b_.fill(WheelPart::signBand, b_.band(0, 360, 0.855, 0.935), rgb(111, 168, 238, 0.07));
    QPainterPath rims, spokes;
    b_.circle(rims, 0.855);
    b_.circle(rims, 0.935);
    // The equal 30° divisions are drawn in wheel angles, so they start at the zero.
    for (int a = 0; a < 360; a += 30) b_.spoke(spokes, a, 0.855, 0.935);
    b_.stroke(WheelPart::signBand, rims, rgb(143, 154, 184), 1, 0.4);
    b_.stroke(WheelPart::signBand, spokes, INK, 1, 0.4);
}

void Layout::decanBand() {
    b_.fill(WheelPart::decanBand, b_.band(0, 360, 0.735, 0.845), rgb(240, 138, 93, 0.06));
    QPainterPath rims, strong, weak, lanes;
    b_.circle(rims, 0.735);
    b_.circle(rims, 0.845);
    // 36 spokes 10° apart; every third, on a sign division, is stronger.
    for (int i = 0; i < 36; ++i) b_.spoke(i % 3 == 0 ? strong : weak, 10.0 * i, 0.735, 0.845);
    // The three lanes at 0.815, 0.785 and 0.755 are where figures() draws decans 1, 2 and 3.
    for (double r : {0.815, 0.785, 0.755}) b_.circle(lanes, r);
    b_.stroke(WheelPart::decanBand, rims, rgb(143, 154, 184), 1, 0.4);
    b_.stroke(WheelPart::decanBand, strong, INK, 1, 0.4);
    b_.stroke(WheelPart::decanBand, weak, INK, 1, 0.22);
    b_.stroke(WheelPart::decanBand, lanes, INK, 0.5, 0.22);
}

void Layout::figures() {
    if (!haveEcl_) return;
    const Catalogue& cat = *sc_.cat;
    std::vector<double> lons;
    // Signs go in lane 0.875; decans appear only with the decans setting and only when a story
    // decan of the same sign and key is marked drawn.
    for (const Figure& f : cat.figures) {
        double lane = 0;
        QString name;
        if (f.role == FigureRole::Sign) {
            lane = 0.875;
            name = qs(f.name);
        } else if (f.role == FigureRole::Decan && set_.decans) {
            const StoryDecan* decan = nullptr;
            for (const StoryChapter& ch : cat.story.chapters)
                if (ch.sign == f.sign)
                    for (const StoryDecan& d : ch.decans)
                        if (d.key == f.name && d.drawn) decan = &d;
            if (!decan) continue;
            // The decan's number, clamped to 1..3, picks its lane.
            lane = std::array{0.815, 0.785, 0.755}[static_cast<std::size_t>(std::clamp(decan->number, 1, 3) - 1)];
            name = qs(decan->name.empty() ? f.name : decan->name);
        } else {
            continue;
        }
        lons.clear();
        // The figure's stars by their catalogue indices into ecl_, as wheel angles.
        for (int k : f.idx) lons.push_back(A(ecl_.lon[static_cast<std::size_t>(k)]));
        if (lons.empty()) continue;
        // lonArc gives the start and span of the arc covering all the figure's stars.
        const LonArc e = lonArc(lons);
        const bool sign = f.role == FigureRole::Sign;
        // One fill apiece: one path of them all is rasterised over its whole bounding box.
        b_.fill(WheelPart::figure, b_.thickArc(lane, e.start + 0.5, e.start + std::max(e.span, 1.0) - 0.5, sign ? 4.5 : 3.4),
                sign ? BLUE : ORANGE, 0.9);
        if (sign) {
            b_.ringText(WheelPart::figure, name, e.start + e.span / 2, lane + 0.036, std::max(7.0, 0.021 * m_.R),
                        hexColour("#cfe0fa"), 600, 1);
        } else if (e.span * kDeg * lane * m_.R > 5.2 * static_cast<double>(name.size())) {
            b_.ringText(WheelPart::figure, name, e.start + e.span / 2, lane - 0.022, std::max(6.0, 0.017 * m_.R),
                        hexColour("#f3b392"), 500, 0.9);
        }
    }
}

void Layout::bodies() {
    const std::span<const Track> tracks = set_.sunCentred ? std::span<const Track>(kSunTracks)
                                                           : std::span<const Track>(kEarthTracks);
    const std::string_view mainName = set_.sunCentred ? "Earth" : "Sun";
    // The month ticks use the year of the scene's local date.
    const int year = getLocal(sc_.state).Y;
    for (const Track& t : tracks) {
        const bool main = t.name == mainName;
        const QColor colour = hexColour(t.colour);
        QPainterPath ring;
        b_.circle(ring, t.r);
        b_.stroke(WheelPart::track, ring, colour, main ? 1.1 : 0.7, main ? 0.55 : 0.4);
        if (main) {
            QPainterPath ticks;
            for (int i = 0; i < 12; ++i) {
                // On the Sun-centred wheel the Earth's track carries the ticks, so monthLon's
                // longitude is turned by 180 there.
                const double a = A(monthLon(i, year, fr_.eps) + (set_.sunCentred ? 180 : 0));
                b_.spoke(ticks, a, t.r - 0.012, t.r + 0.012);
                // The month name is set 6° past its tick, just outside the track.
                b_.ringText(WheelPart::monthTick, QLatin1String(kMonths[i]), a + 6, t.r + 0.027,
                            std::max(5.5, 0.014 * m_.R), hexColour("#b9c3de"), 500, 0.8);
            }
            b_.stroke(WheelPart::monthTick, ticks, colour, 1, 0.8);
        }
        const double lon = liveLon(t.name);
        // A body with no longitude keeps its track ring but gets no spoke, dot or label.
        if (!finite(lon)) continue;
        const double a = A(lon);
        QPainterPath sp;
        b_.spoke(sp, a, IN(), t.r);
        b_.stroke(WheelPart::body, sp, colour, 0.6, 0.22, 2, 3);
        const QPointF d = b_.at(a, t.r);
        b_.disc(WheelPart::body, d, t.dot, colour, DARK, 1.4);
        // Labels go to the dot's outer side: on the right half, left-aligned 9 px to its right,
        // and on the left half the mirror.
        const bool right = d.x() >= m_.cx;
        const double lx = d.x() + (right ? 9 : -9);
        const Align al = right ? Align::left : Align::right;
        std::optional<std::string_view> sign;
        // Only the Sun on the Earth-centred wheel gets the two-line "Sun in line / with <sign>",
        // in group 1 so both lines move together; when nearestSign finds no sign the plain name is
        // used.
        if (!set_.sunCentred && t.name == std::string_view("Sun")) sign = nearestSign(lon, signs_);
        if (sign) {
            b_.label(WheelPart::body, QStringLiteral("Sun in line"), lx, d.y() - 2, colour, 10, 600, al, 1, 0.6, d, 1);
            b_.label(WheelPart::body, QStringLiteral("with ") + qs(*sign), lx, d.y() + 10, colour, 10, 600, al, 1, 0.6,
                     d, 1);
        } else {
            b_.label(WheelPart::body, QLatin1String(t.name), lx, d.y() + 3.5, colour, 10, 600, al, 1, 0.6, d);
        }
    }
}

QString Layout::ghost() {
    // Nothing is drawn without the ghost setting, a menu, a matching entry and a catalogue.
    if (!set_.ghost || !menu_) return {};
    const GhostEntry* e = ghostEntry(*menu_, set_.ghostId);
    if (!e || !sc_.cat) return {};
    const CyclesTable& cycles = sc_.cat->cycles;
    const int dir = set_.ghostDir < 0 ? -1 : 1;
    // The ghost's instant is the sky's instant plus or minus the cycle's years of 365.25 days.
    const double jdG = sc_.state.jdUT + dir * e->years * 365.25;
    if (!finite(jdG)) return {};

    struct Member {
        std::string name;    // as the catalogue names it
        std::string drawn;   // the track it is drawn on
        double live = 0, ghost = 0;
    };
    std::vector<Member> ms;
    for (const std::string& n : e->members) {
        // On the Sun-centred wheel the catalogue's "Sun" member is drawn on the Earth's track.
        Member m{n, set_.sunCentred && n == "Sun" ? std::string("Earth") : n, 0, 0};
        m.live = liveLon(m.drawn);
        // ghostLon carries the ghost's longitude to the shown instant's precession, so live and
        // ghost compare in one frame.
        m.ghost = WheelView::ghostLon(m.drawn, jdG, sc_.state.jdUT, set_.sunCentred);
        ms.push_back(std::move(m));
    }
    double turn = 0;
    std::string reference;
    // In "shape" mode the whole ghost is turned so that the reference member's ghost lands on its
    // live place; other modes leave the turn at 0.
    if (e->mode == "shape") {
        const Member& ref = ms[ghostReference(cycles, e->members)];
        reference = ref.name;
        // wrap180h gives the signed difference: live 10 and ghost 350 give a turn of +20.
        turn = wrap180h(ref.live - ref.ghost);
    }
    // A NaN turn, from a missing longitude, becomes 0.
    if (!finite(turn)) turn = 0;
    m_.ghostTurn = turn;
    // Set even when no member is drawn below, which stops turningAndTime from falling back to
    // today.
    ghostDrawn_ = true;

    QStringList gaps;
    for (const Member& mem : ms) {
        const Track* t = track(mem.drawn);
        // Members without a track here or without both longitudes are left out of the picture and
        // the gap list.
        if (!t || !finite(mem.live) || !finite(mem.ghost)) continue;
        const double a = A(mem.live), g = A(wrap360(mem.ghost + turn));
        // d is the signed gap from live to ghost: a = 100 and g = 112 give d = +12 and a joining
        // arc from 100 to 112.
        const double d = wrap180h(g - a);
        const QColor colour = hexColour(t->colour);
        const double dot = (mem.drawn == "Sun" || mem.drawn == "Earth") ? 5.5 : 3.8;
        WheelModel::Gap gap{mem.name, a, g, d, false};
        // A joining arc is drawn only for gaps between 0.05° and 60°.
        if (std::abs(d) > 0.05 && std::abs(d) < 60) {
            QPainterPath p;
            if (d >= 0) b_.arc(p, t->r, a, a + d);
            else b_.arc(p, t->r, a + d, a);
            b_.stroke(WheelPart::ghostJoin, p, colour, 2.2, 0.8);
            gap.joined = true;
        }
        const QPointF c = b_.at(g, t->r);
        QPainterPath ring;
        ring.addEllipse(c, dot + 2.2, dot + 2.2);
        QColor fillC = colour;
        fillC.setAlpha(0x33);
        b_.fill(WheelPart::ghost, ring, fillC, 0.9);
        b_.stroke(WheelPart::ghost, ring, colour, 1.6, 0.9, 2.5, 2.5);
        const bool right = c.x() >= m_.cx;
        const QString name = !set_.sunCentred && mem.name == "Sun" ? QStringLiteral("Sun") : qs(mem.drawn);
        b_.label(WheelPart::ghost, name, c.x() + (right ? dot + 6 : -(dot + 6)), c.y() + 14.5, colour, 9, 500,
                 right ? Align::left : Align::right, 0.7, 0.4, c);
        gaps << qs(mem.name) + QLatin1Char(' ') + (d >= 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) +
                    fixed1(std::abs(d)) + QStringLiteral("°");
        m_.ghost.push_back(gap);
    }

    QStringList names;
    for (const std::string& n : e->members) names << qs(n);
    // The ghost's year, rounded, for the note.
    const int year = static_cast<int>(std::lround(sky::yearOfJd(jdG)));
    QString note = QStringLiteral(" Ghost: ") + names.join(QStringLiteral(" + ")) + QStringLiteral(", ");
    if (e->mode == "shape")
        note += QStringLiteral("the same arrangement, turned ") + fixed1(std::abs(turn)) + QStringLiteral("° so ") +
                qs(reference) + QStringLiteral(" matches");
    else
        note += QStringLiteral("each back near its own place");
    note += QStringLiteral(" after ") + qs(shortestDecimal(e->years)) + QStringLiteral(" yr (") +
            (dir > 0 ? QStringLiteral("later") : QStringLiteral("earlier")) + QStringLiteral(": about ") +
            qs(sky::fmtYear(year)) + QStringLiteral("). Gap from now to the ghost: ") + gaps.join(QStringLiteral(", ")) +
            QStringLiteral(". The cycle is arithmetic on average motions, so the real planets stray by the amounts shown");
    // The caveat is added only on the Earth-centred wheel when the Sun is not a member.
    if (!set_.sunCentred && std::find(e->members.begin(), e->members.end(), "Sun") == e->members.end())
        note += QStringLiteral("; seen from the Earth the picture also depends on where the Earth is in its year, "
                               "which this cycle does not repeat (the Sun-centred wheel shows it cleanly)");
    note += QLatin1Char('.');
    return note;
}

QString Layout::turningAndTime() {
    // The other moment: the day things shifted from My Days, else today unless a ghost is shown.
    std::optional<MyStoryInfo> info;
    // My Days answers only when both the link and its function are present.
    if (days_ && days_->myStoryInfo) info = days_->myStoryInfo();
    double turnUt = 0, turnTt = 0;
    QString turnDate, label;
    const bool fromMyDays = info.has_value();
    if (info) {
        turnUt = info->turnUt;
        turnTt = info->turnTt;
        turnDate = qs(info->turnDate);
        label = qs(info->label);
    } else if (!ghostDrawn_) {
        turnUt = nowJd_;
        turnTt = sky::ttOf(turnUt);
        turnDate = dateText(turnUt);
    } else {
        return {};
    }
    if (!leoLon_ || !sc_.cat || !finite(turnUt) || !finite(turnTt)) return {};

    // The seam now, as run computes it; it equals the zero when degrees count from the seam.
    const double seamNow = wrap360(*leoLon_ + 15);
    // The seam at the other moment, from Leo's stars of that date.
    const double seamThen = WheelView::seamAt(*sc_.cat, turnTt);
    // Positive when the other moment lies before the sky's instant.
    const double yrs = (sc_.state.jdUT - turnUt) / 365.25;
    // The zenith's ecliptic longitude, whose wheel angle a is the dotted ring.
    const double his = horToEcl({0, 0, 1}, fr_).lon;
    const double a = A(his);
    // turningAngle takes the two seams and the span; bAng is the zenith carried by that angle,
    // marked with the dot.
    const double dd = turningAngle(seamNow, seamThen, yrs);
    const double bAng = a + dd;
    m_.turning = dd;
    // The time ring needs the setting, the day-count link, its relative function and a true answer
    // from it.
    const bool timeOn = set_.timeRing && days_ && days_->relative && days_->relative();

    constexpr double RA = 1.022;
    // The time ring decides first whether it is drawn: with it on, the arc's line stays off.
    if (std::abs(dd) > 0.05 && !timeOn) {
        // s points the arrowhead in the direction of turning.
        const double s = dd < 0 ? -1 : 1;
        // bandArc runs anticlockwise from its first angle, so a negative turning is drawn from
        // bAng to a.
        b_.fill(WheelPart::turnArc, dd > 0 ? b_.bandArc(RA, a, bAng, 3) : b_.bandArc(RA, bAng, a, 3), ORANGE, 0.95);
        QPainterPath head;
        // The arrowhead's tip is 2.2° past bAng and its base 0.3° back, 0.012 either side of the
        // radius.
        head.moveTo(b_.at(bAng + 2.2 * s, RA));
        head.lineTo(b_.at(bAng - 0.3 * s, RA + 0.012));
        head.lineTo(b_.at(bAng - 0.3 * s, RA - 0.012));
        head.closeSubpath();
        b_.fill(WheelPart::turnArc, head, ORANGE);
        QPainterPath sp;
        b_.spoke(sp, a, 0.965, RA + 0.012);
        b_.stroke(WheelPart::turnArc, sp, ORANGE, 1.2, 0.95);
        m_.turnArcLine = true;
    }
    QPainterPath ring;
    ring.addEllipse(b_.at(a, 0.965), 8, 8);
    b_.stroke(WheelPart::turnMark, ring, ORANGE, 1.6, 0.95, 3, 2.5);
    QPainterPath dot;
    dot.addEllipse(b_.at(bAng, 0.965), 4.5, 4.5);
    b_.fill(WheelPart::turnMark, dot, ORANGE);

    // Under a year the span is in days, else in whole years: 0.5 years is 182.625 days, so "183
    // days".
    const QString span = std::abs(yrs) < 1 ? grouped(std::llround(std::abs(yrs) * 365.25)) + QStringLiteral(" days")
                                           : grouped(std::llround(std::abs(yrs))) + QStringLiteral(" years");
    if (!timeOn)
        b_.ringText(WheelPart::turnArc, fixed1(std::abs(dd)) + QStringLiteral("° OF TURNING IN ") + span.toUpper(),
                    wrap360(a + dd / 2), 1.095, std::max(7.0, 0.02 * m_.R), ORANGE, 600, 0.95);
    QString note = QLatin1Char(' ') + (fromMyDays ? QStringLiteral("My Days") : QStringLiteral("Ghost to today")) +
                   QStringLiteral(": what is overhead in this sky (dotted ring), carried to ") + turnDate;
    if (!label.isEmpty()) note += QStringLiteral(" (") + label + QLatin1Char(')');
    // yrs < 0 means the other moment is after the sky's instant.
    note += QStringLiteral(", ") + span + QLatin1Char(' ') + (yrs < 0 ? QStringLiteral("later") : QStringLiteral("earlier")) +
            QStringLiteral(" (dot): turned ") + fixed1(std::abs(dd)) + QStringLiteral("° ") +
            (dd < 0 ? QStringLiteral("clockwise") : QStringLiteral("anticlockwise")) +
            QStringLiteral(" against the stars (precession).");
    // The time ring's end name is the turn date from My Days, else TODAY; its note fragment is
    // appended through timeNote_.
    if (timeOn) timeRing(seamNow, turnUt, fromMyDays, info, fromMyDays ? turnDate.toUpper() : QStringLiteral("TODAY"));
    return note + timeNote_;
}

void Layout::timeRing(double seamNow, double turnUt, bool fromMyDays, const std::optional<MyStoryInfo>& info,
                      const QString& otherName) {
    // Either function missing, or without an answer: the ring is not shown.
    double cre = 0, ut0 = 0;
    if (const auto v = days_->epochJd ? days_->epochJd() : std::nullopt; v && finite(*v)) cre = *v;
    else return;
    if (const auto v = days_->lapJdOf ? days_->lapJdOf("venus-jupiter-2bc") : std::nullopt; v && finite(*v)) ut0 = *v;
    else return;
    const std::string key = days_->epochKey ? days_->epochKey() : std::string();
    const CountEpoch* epoch = sc_.cat->twoCounts.epoch(key);
    // The key "creation" gets a fixed name; any other uses the epoch's label, or the key itself
    // when no epoch matches.
    const QString epochName = key == "creation" ? QStringLiteral("CREATION")
                                                : qs(epoch ? epoch->label : key).toUpper();
    const CountWords& words = sc_.cat->twoCounts.words;

    // 7,000 years of 365.25 days, 2,556,750 days: one full turn of the ring.
    constexpr double MX = 7000 * 365.25;
    const double endU = cre + MX;
    // The ring needs ut0 within the counted span; otherwise only a note is left.
    if (ut0 < cre || ut0 > endU) {
        timeNote_ = QStringLiteral(" The time ring is not drawn: Jesus' birth lies outside the 7,000 years counted from ") +
                    (epoch ? qs(epoch->label) : qs(key)) + QLatin1Char('.');
        return;
    }
    // The ring sits farther out when the story ring is shown.
    const double RR = set_.story ? 1.33 : 1.16;
    const double LIFE = RR + 0.056, LAB1 = RR + 0.095, LAB2 = RR + 0.13, LAB3 = RR + 0.165;
    const double sz = std::max(6.5, 0.02 * m_.R);
    // Day to wheel angle: the epoch sits at the seam and the whole span is 360°, so 700 years
    // after the epoch lands 36° past the seam.
    const auto ringAngle = [&](double u) { return A(wrap360(seamNow + 360 * (u - cre) / MX)); };
    const auto off = [&](double k) { return A(wrap360(seamNow + k)); };
    // The ring starts 1.5° after the seam and ends 1.5° before it, leaving a 3° gap there.
    const double SS = off(1.5), END = off(-1.5);
    const double u1 = std::min(ut0, turnUt), u2 = std::max(ut0, turnUt);
    const bool before = u1 < cre, beyond = u2 > endU;
    // u1 and u2 are the earlier and later of ut0 and the other moment; an end outside the span is
    // pinned to the ring's start or end.
    const double a1 = before ? SS : ringAngle(u1);
    const double a2 = beyond ? END : ringAngle(u2);
    const QColor hot = set_.red ? RED : ORANGE;
    // Read by seam(), which stretches its spoke to meet the ring.
    m_.timeReach = RR + 0.11;

    QPainterPath circle;
    b_.arc(circle, RR, SS, END);
    b_.stroke(WheelPart::timeRing, circle, INK, 1, 0.8);
    QPainterPath thin, tall;
    // Marks every seventh of the ring, every 1,000 years; the sixth, at 6,000 years, is taller.
    for (int k = 1; k <= 6; ++k) {
        const double r = k == 6 ? 0.02 : 0.013;
        b_.spoke(k == 6 ? tall : thin, off(360.0 * k / 7), RR - r, RR + r);
    }
    b_.stroke(WheelPart::timeRing, thin, INK, 1, 0.9);
    b_.stroke(WheelPart::timeRing, tall, INK, 1.8, 0.9);
    QPainterPath start;
    b_.spoke(start, SS, RR - 0.02, RR + 0.02);
    b_.stroke(WheelPart::timeRing, start, PALE, 2.2, 0.95);
    b_.ringText(WheelPart::timeRing, epochName, off(5.5), LAB1, std::max(5.5, 0.8 * sz), INK, 500, 0.9);

    // The wide arcs are filled bands and the dotted line single dots: stroking them with wide or
    // dashed pens costs several times as much.
    b_.fill(WheelPart::timeRing, b_.bandArc(RR, a1, a2, 4), hot, 0.95);
    // The dotted line from the start to a1 is drawn only for a sweep strictly between 0 and 360.
    if (arcSweep(SS, a1) > 0 && arcSweep(SS, a1) < 360) {
        b_.points(WheelPart::timeRing, b_.dots(LIFE, SS, a1, 5.1), INK, 1.6, 0.9);
    }
    b_.fill(WheelPart::timeRing, b_.bandArc(LIFE, a1, a2, 1.6), hot, 0.95);
    b_.disc(WheelPart::timeRing, b_.at(a1, LIFE), 3.2, hot);
    b_.disc(WheelPart::timeRing, b_.at(a2, LIFE), 3.2, hot);

    // From the epoch to ut0 a grey band, labelled with its count of days.
    if (ut0 > cre) {
        const double ab = ringAngle(ut0);
        b_.fill(WheelPart::timeRing, b_.bandArc(RR, SS, ab, 4), hexColour("#6b7389"), 0.9);
        b_.ringText(WheelPart::timeRing,
                    grouped(std::llround(ut0 - cre)) + QStringLiteral(" DAYS ") + qs(words.first).toUpper(),
                    SS + arcSweep(SS, ab) / 2, LAB1, sz, hexColour("#aab4d0"), 700, 0.95);
    }

    // The Redeemed lane: from the birthday to now, when My Days names both.
    bool laneDrawn = false;
    double birthA = 0, nowA = 0;
    const double skyU = sc_.state.jdUT;
    const bool skyShown = std::abs(skyU - ut0) > 1 && std::abs(skyU - turnUt) > 1 && skyU >= cre && skyU <= endU;
    const double skyA = ringAngle(skyU);
    bool skyInLane = false;
    // The lane needs My Days, a birth before now and not before the epoch, and now within the
    // span.
    if (fromMyDays && info && nowJd_ > info->birthUt && info->birthUt >= cre && nowJd_ <= endU) {
        laneDrawn = true;
        birthA = ringAngle(info->birthUt);
        nowA = ringAngle(nowJd_);
        QPainterPath lane;
        b_.arc(lane, RR + 0.026, birthA, nowA);
        b_.stroke(WheelPart::timeRing, lane, PALE, 2.4, 0.95);
        for (double ang : {birthA, nowA}) {
            const double rad = ang * kDeg;
            const QPointF c = b_.at(ang, RR + 0.026);
            // u points outward along the radius and t along the ring, so each diamond lies on the
            // lane.
            const QPointF u(-std::sin(rad), -std::cos(rad)), t(-std::cos(rad), std::sin(rad));
            QPainterPath dia;
            dia.moveTo(c + 6 * u);
            dia.lineTo(c + 5.4 * t);
            dia.lineTo(c - 6 * u);
            dia.lineTo(c - 5.4 * t);
            dia.closeSubpath();
            b_.fill(WheelPart::timeRing, dia, PALE);
        }
        // The sky is in the lane when its angle lies within the lane's sweep from the birth plus
        // 10°, or up to 10° before the birth; +720 keeps fmod's argument positive. Birth 100, now
        // 130 and sky 135 give 35 ≤ 40: in.
        skyInLane = skyShown && (std::fmod(skyA - birthA + 720, 360) <= std::fmod(nowA - birthA + 720, 360) + 10 ||
                                 std::fmod(birthA - skyA + 720, 360) <= 10);
        // Days are counted inclusive of both ends, hence the +1.
        QString t = grouped(std::llround(nowJd_ - info->birthUt + 1)) + QStringLiteral(" DAYS ") + qs(words.third).toUpper();
        if (skyInLane) t += QStringLiteral(" (THIS SKY)");
        b_.ringText(WheelPart::timeRing, t, birthA + arcSweep(birthA, nowA) / 2, LAB3, std::max(5.5, 0.85 * sz),
                    set_.red ? RED : PALE, 700, 0.95);
    }

    QPainterPath ends;
    b_.spoke(ends, a1, RR - 0.016, RR + 0.016);
    b_.spoke(ends, a2, RR - 0.016, RR + 0.016);
    b_.stroke(WheelPart::timeRing, ends, ORANGE, 3, 0.95);

    // Also counted inclusive: u2 − u1 + 1 days.
    const QString fulfilled = grouped(std::llround(u2 - u1 + 1)) + QStringLiteral(" DAYS ") + qs(words.second).toUpper();
    const double barLen = arcSweep(a1, a2);
    // The count moves to the next label radius when the bar is shorter than 0.74° per character
    // plus 8: a 20-character count needs 22.8°.
    const double fulfilledAt = barLen < 0.74 * static_cast<double>(fulfilled.size()) + 8 ? LAB2 : LAB1;
    b_.ringText(WheelPart::timeRing, fulfilled, a1 + barLen / 2, fulfilledAt, sz, hot, 700, 0.98);

    // The end names.
    const bool birthFirst = ut0 <= turnUt;
    QString early = birthFirst ? QStringLiteral("JESUS' BIRTH") : otherName;
    QString late = birthFirst ? otherName : QStringLiteral("JESUS' BIRTH");
    if (before) early += QStringLiteral(" \u00b7 BEFORE THE START");
    if (beyond) late += QStringLiteral(" \u00b7 BEYOND 7,000");
    // An estimate of 0.62° per character for the end names.
    const double wE = 0.62 * static_cast<double>(early.size()), wL = 0.62 * static_cast<double>(late.size());
    // The end names go inside the bar only when both ends lie within the span and the bar has room
    // for both names, the count and 12° more; otherwise they go outside the ends.
    const bool inside = !before && !beyond && barLen > wE + wL + 0.74 * static_cast<double>(fulfilled.size()) + 12;
    double ae = 0, al = 0;
    if (inside) {
        ae = a1 + wE / 2 + 1.5;
        al = a2 - wL / 2 - 1.5;
    } else {
        ae = a1 - (wE / 2 + 2.2);
        // An end pinned beyond the span keeps its name inside, before the ring's end.
        al = beyond ? a2 - (wL / 2 + 2.2) : a2 + (wL / 2 + 2.2);
    }
    const double endSize = std::max(5.5, 0.85 * sz);
    b_.ringText(WheelPart::timeRing, early, ae, LAB1, endSize, PALE, 700, 0.95);
    b_.ringText(WheelPart::timeRing, late, al, LAB1, endSize, PALE, 700, 0.95);

    // The sky's instant gets its own diamond only when it is more than a day from both ends and
    // within the span; its name is left off when the lane's text already says it.
    if (skyShown) {
        const double rad = skyA * kDeg;
        const QPointF c = b_.at(skyA, RR);
        const QPointF u(-std::sin(rad), -std::cos(rad)), t(-std::cos(rad), std::sin(rad));
        QPainterPath dia;
        dia.moveTo(c + 5 * u);
        dia.lineTo(c + 4.5 * t);
        dia.lineTo(c - 5 * u);
        dia.lineTo(c - 4.5 * t);
        dia.closeSubpath();
        b_.fill(WheelPart::timeRing, dia, PALE);
        if (!(laneDrawn && skyInLane))
            b_.ringText(WheelPart::timeRing, QStringLiteral("THIS SKY"), skyA, LAB3, endSize, PALE, 700, 0.95);
    }
}

void Layout::seasons() {
    QPainterPath spokes;
    // The seasons stand at fixed longitudes, so on a seam-zero wheel they are turned away from the
    // cardinal points.
    for (const Season& s : kSeasons) b_.spoke(spokes, A(s.lon), IN(), 1.0);
    b_.stroke(WheelPart::season, spokes, GOLD, 1, 0.55, 6, 4);
    for (const Season& s : kSeasons) {
        b_.disc(WheelPart::season, b_.at(A(s.lon), 0.965), 3, GOLD);
        // Each season's name is set 2.2° past its spoke, inside the sign band.
        b_.ringText(WheelPart::season, QLatin1String(s.name), A(s.lon) + 2.2, 0.822, std::max(5.5, 0.014 * m_.R), GOLD,
                    500, 0.85);
    }
}

void Layout::seam() {
    const bool timeDrawn = m_.timeReach > 0;
    // The seam's spoke reaches the time ring when that is drawn, else 1.29 with the story ring or
    // 1.1.
    const double top = timeDrawn ? m_.timeReach : set_.story ? 1.29 : 1.1;
    QPainterPath sp;
    // Wheel angle 0 is the seam, since run calls this only when the zero is the seam.
    b_.spoke(sp, 0, IN(), top);
    b_.stroke(WheelPart::seam, sp, ORANGE, 1.6, 0.95, 3, 2);
    const double qr = timeDrawn ? top + 0.03 : set_.story ? top + 0.075 : top + 0.03;
    const QPointF q = b_.at(0, qr);
    b_.label(WheelPart::seam, QStringLiteral("THE SEAM · 0° / 360°"), q.x(), q.y() - 6, ORANGE, 10.5, 600, Align::centre,
             1, 1.1);
    b_.label(WheelPart::seam, QStringLiteral("Leo's equal division ends · Virgo's begins"), q.x(), q.y() + 8, ORANGE,
             9.5, 500, Align::centre, 0.85, 0.6);
}

void Layout::storyRing() {
    if (!haveEcl_) return;
    const Catalogue& cat = *sc_.cat;
    constexpr double SM = 1.15, BI = 1.235, BO = 1.29;
    const double ss = std::max(7.5, 0.028 * m_.R);
    struct Box {
        std::string sign;
        double start = 0, span = 0, centre = 0, width = 0;
    };
    std::vector<Box> boxes;
    std::vector<double> lons;
    for (const Figure& f : cat.figures) {
        if (f.role != FigureRole::Sign) continue;
        lons.clear();
        for (int k : f.idx) lons.push_back(A(ecl_.lon[static_cast<std::size_t>(k)]));
        if (lons.empty()) continue;
        const LonArc e = lonArc(lons);
        // A box per sign figure, in degrees: start, span, centre and a width that starts as the
        // span.
        boxes.push_back({f.name, e.start, e.span, wrap360(e.start + e.span / 2), e.span});
    }
    std::vector<std::size_t> order(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorted by centre, so each box's neighbour comes next and the last wraps round to the first.
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return boxes[x].centre < boxes[y].centre; });
    // Three passes shrink both neighbours in proportion when their half-widths need more than the
    // gap less 1°: centres 30° apart with widths 40 and 30 need 35 against 29, giving 33.1 and
    // 24.9.
    for (int pass = 0; pass < 3 && order.size() > 1; ++pass)
        for (std::size_t k = 0; k < order.size(); ++k) {
            Box& b1 = boxes[order[k]];
            Box& b2 = boxes[order[(k + 1) % order.size()]];
            const double room = wrap360(b2.centre - b1.centre) - 1;
            const double need = (b1.width + b2.width) / 2;
            // room > 0 leaves boxes with the same centre alone.
            if (need > room && room > 0) {
                b1.width *= room / need;
                b2.width *= room / need;
            }
        }
    const auto boxOf = [&](std::string_view sign) -> const Box* {
        for (const Box& b : boxes)
            if (b.sign == sign) return &b;
        return nullptr;
    };

    const QFontMetricsF fm(skyFont(Face::inter, px(ss), 600));
    // Measuring is the costly part and the boxes change slowly: the lines are kept per text,
    // size and whole pixel of width (GUI thread).
    static QHash<QString, QStringList> wrapped;
    if (wrapped.size() > 512) wrapped.clear();
    for (const StoryChapter& ch : cat.story.chapters) {
        const Box* box = boxOf(ch.sign);
        if (!box) continue;
        // The box's arc length at the summary radius less 10 px, at least four times the text
        // size, rounded so that the key holds steady.
        const double width = std::round(std::max(4 * ss, box->width * kDeg * SM * m_.R - 10));
        const QString text = qs(ch.shortLabel);
        const QString key = text + QLatin1Char('\n') + QString::number(px(ss)) + QLatin1Char('\n') + QString::number(width);
        auto it = wrapped.constFind(key);
        if (it == wrapped.constEnd()) {
            QStringList lines;
            QString line;
            // Greedy wrapping by words; a word wider than the width still gets a line of its own.
            for (const QString& w : text.split(QLatin1Char(' '))) {
                const QString tryLine = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
                if (!line.isEmpty() && fm.horizontalAdvance(tryLine) > width) {
                    lines << line;
                    line = w;
                } else {
                    line = tryLine;
                }
            }
            if (!line.isEmpty()) lines << line;
            it = wrapped.insert(key, lines);
        }
        const QStringList& lines = *it;
        const double a = box->centre;
        // The first line is always highest on screen: across the top the lines step inward, across
        // the bottom outward.
        const double sgn = std::cos(a * kDeg) >= 0 ? -1 : 1;
        const int n = static_cast<int>(lines.size());
        for (int k = 0; k < n; ++k) {
            // With three lines, ss = 10 and R = 300, the radii are SM − 0.035, SM and SM + 0.035,
            // in the order sgn gives.
            const double r = SM + sgn * (k - (n - 1) / 2.0) * 1.05 * ss / m_.R;
            b_.ringText(WheelPart::story, lines[k], a, r, ss, hexColour("#dfe5f4"), 500, 0.9, 0, false);
        }
    }

    // The Books: each from the cut before it to the cut after it, the cuts midway across the
    // gaps between the books' outer signs.
    const auto& books = cat.story.books;
    const std::size_t nb = books.size();
    std::vector<std::optional<double>> cuts(nb);
    for (std::size_t i = 0; i < nb; ++i) {
        // Cut i lies between book i's last sign and the next book's first, wrapping from the last
        // book to the first.
        if (books[i].signs.empty() || books[(i + 1) % nb].signs.empty()) continue;
        const Box* last = boxOf(books[i].signs.back());
        const Box* next = boxOf(books[(i + 1) % nb].signs.front());
        if (!last || !next) continue;
        const double end = last->start + last->span;
        // Midway across the signed gap: last sign ending at 100 and the next starting at 110 give
        // a cut at 105.
        cuts[i] = end + (wrap360(next->start - end + 180) - 180) / 2;
    }
    for (std::size_t i = 0; i < nb; ++i) {
        // Book i runs from the cut before it to its own cut, inset 0.4° at each end, with 360
        // added when it wraps.
        const auto& from = cuts[(i + nb - 1) % nb];
        const auto& to = cuts[i];
        if (!from || !to) continue;
        const double a0 = *from + 0.4;
        double a1 = *to - 0.4;
        if (a1 < a0) a1 += 360;
        const QColor gold = rgb(242, 194, 100);
        b_.fill(WheelPart::book, b_.band(a0, a1, BI, BO), rgb(242, 194, 100, 0.06));
        b_.stroke(WheelPart::book, b_.band(a0, a1, BI, BO), gold, 1, 0.55);
        QString line = qs(books[i].line);
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Only the text before the line's first colon is kept.
        if (colon >= 0) line = line.left(colon);
        b_.ringText(WheelPart::book,
                    QStringLiteral("BOOK ") + qs(books[i].numeral) + QStringLiteral(" · ") + qs(books[i].title) +
                        QStringLiteral(" · ") + line.trimmed(),
                    (a0 + a1) / 2, (BI + BO) / 2, std::max(6.5, 0.024 * m_.R), GOLD, 600, 0.95);
    }
}

void Layout::earthCentre() {
    QPainterPath c1, c2;
    b_.circle(c1, 0.235);
    b_.circle(c2, 0.14);
    b_.stroke(WheelPart::centre, c1, INK, 1, 0.7);
    b_.stroke(WheelPart::centre, c2, hexColour("#6fa0dc"), 1, 0.9);

    // The local hour marks: where the point overhead stands at each whole hour of local mean
    // solar time of this date.
    const double H = (sc_.state.jdUT + sc_.state.lon / 360 + 0.5 - std::floor(sc_.state.jdUT + sc_.state.lon / 360 + 0.5)) * 24;
    QPainterPath major, minor;
    for (int h = 0; h < 24; ++h) {
        // The instant of whole hour h on the same local day.
        const double jd = sc_.state.jdUT + (h - H) / 24;
        // The point overhead has right ascension GMST plus the observer's longitude and
        // declination equal to the latitude; its ecliptic longitude gives the mark's angle.
        const double a = A(lonOfEquatorial(sky::gmstDeg(jd) + sc_.state.lon, sc_.state.lat, fr_.eps));
        // Every third hour gets a longer tick and a two-digit number.
        b_.spoke(h % 3 == 0 ? major : minor, a, h % 3 == 0 ? 0.205 : 0.22, 0.235);
        if (h % 3 == 0) {
            char two[4];
            std::snprintf(two, sizeof two, "%02d", h);
            b_.ringText(WheelPart::centre, QLatin1String(two), a, 0.18, std::max(6.0, 0.016 * m_.R),
                        hexColour("#b9c3de"), 600, 0.9);
        }
    }
    b_.stroke(WheelPart::centre, major, INK, 1.3, 0.8);
    b_.stroke(WheelPart::centre, minor, INK, 1, 0.8);

    QRadialGradient g(QPointF(m_.cx, m_.cy), 0.14 * m_.R, QPointF(m_.cx - 0.04 * m_.R, m_.cy - 0.05 * m_.R));
    g.setColorAt(0, hexColour("#9fc3ee"));
    g.setColorAt(1, hexColour("#2f5a94"));
    QPainterPath earth;
    b_.circle(earth, 0.14);
    b_.fill(WheelPart::centre, earth, QBrush(g));
    b_.label(WheelPart::centre, QStringLiteral("Earth"), m_.cx, m_.cy + 4, DARK, std::max(9.0, 0.03 * m_.R), 700,
             Align::centre, 0.85, 1);

    // The zenith's angle: a dashed line out to the sign band, a solid one across the hour ring and
    // a dot on it.
    const double z = A(horToEcl({0, 0, 1}, fr_).lon);
    QPainterPath dash, solid;
    b_.spoke(dash, z, 0.235, 0.935);
    b_.spoke(solid, z, 0.14, 0.235);
    b_.stroke(WheelPart::centre, dash, SUNC, 1, 0.4, 5, 4);
    b_.stroke(WheelPart::centre, solid, SUNC, 1.4, 0.9);
    b_.disc(WheelPart::centre, b_.at(z, 0.235), 5, SUNC, DARK, 1.5);
    const QPointF l = b_.at(z, 0.26);
    const double sz = std::sin(z * kDeg);
    // Near the top or bottom the label is centred; elsewhere it sits on the outer side of the dot.
    if (std::abs(sz) < 0.3)
        b_.label(WheelPart::centre, QStringLiteral("You · overhead"), l.x(), l.y() + 3.5, SUNC, 10, 600, Align::centre, 1, 0.6);
    else
        b_.label(WheelPart::centre, QStringLiteral("You · overhead"), l.x() + (sz > 0 ? -6 : 6), l.y() + 3.5, SUNC, 10, 600,
                 sz > 0 ? Align::right : Align::left, 1, 0.6);
}

void Layout::sunCentre() {
    const double R = m_.R;
    QRadialGradient g(QPointF(m_.cx, m_.cy), 0.1 * R);
    g.setColorAt(0, rgb(255, 226, 154, 1));
    g.setColorAt(0.35, rgb(255, 211, 110, 0.85));
    g.setColorAt(1, rgb(255, 211, 110, 0));
    QPainterPath sun;
    b_.circle(sun, 0.1);
    b_.fill(WheelPart::centre, sun, QBrush(g));
    const double sunLon = lonOfVec(fr_.bodies[sky::Body::Sun].v, fr_);
    if (const auto sign = nearestSign(sunLon, signs_))
        b_.label(WheelPart::centre, QStringLiteral("Sun in line with ") + qs(*sign), m_.cx, m_.cy + 0.075 * R, SUNC, 10, 600,
                 Align::centre, 1, 0.6);

    // The Earth sits on its track opposite the Sun's geocentric longitude.
    const QPointF E = b_.at(A(sunLon + 180), 0.33);
    const double z = A(horToEcl({0, 0, 1}, fr_).lon);
    const QPointF d(-std::sin(z * kDeg), -std::cos(z * kDeg));
    const QPointF rel = E - QPointF(m_.cx, m_.cy);
    const double bb = rel.x() * d.x() + rel.y() * d.y();
    const double rr = 0.935 * R;
    // The larger root of |rel + t·d| = rr: t = −bb + √(bb² − |rel|² + rr²), where the pointer from
    // the Earth meets the rim at 0.935; max(0) keeps the root real.
    const double t = -bb + std::sqrt(std::max(0.0, bb * bb - (rel.x() * rel.x() + rel.y() * rel.y()) + rr * rr));
    // The solid pointer runs 20 px beyond the rim.
    const QPointF rim = E + t * d, tip = rim + 20 * d;
    QPainterPath dash, pointer;
    dash.moveTo(E);
    dash.lineTo(rim);
    pointer.moveTo(rim);
    pointer.lineTo(tip);
    b_.stroke(WheelPart::centre, dash, SUNC, 1, 0.4, 5, 4);
    b_.stroke(WheelPart::centre, pointer, SUNC, 2, 1);
    b_.disc(WheelPart::centre, tip, 3, SUNC);

    // The lit side, toward the Sun.
    const double toSun = std::atan2(-(m_.cy - E.y()), m_.cx - E.x()) * kRad;  // Qt angle, anticlockwise from +x
    QPainterPath lit;
    const QRectF box(E.x() - 8.5, E.y() - 8.5, 17, 17);
    // ±1.2 radians, about 68.75°, either side of the Sun's direction, a 137.5° arc.
    lit.arcMoveTo(box, toSun - 1.2 * kRad);
    lit.arcTo(box, toSun - 1.2 * kRad, 2.4 * kRad);
    b_.stroke(WheelPart::centre, lit, rgb(255, 211, 110), 1.2, 0.55);

    // The Moon takes only its geocentric direction, drawn a fixed 17 px from the Earth.
    const double mb = A(lonOfVec(fr_.bodies[sky::Body::Moon].v, fr_));
    const QPointF mv(-std::sin(mb * kDeg), -std::cos(mb * kDeg));
    b_.disc(WheelPart::centre, E + 17 * mv, 3, PALE, DARK, 1.2);
    const QPointF ml = E + 25 * mv;
    b_.label(WheelPart::centre, QStringLiteral("Moon"), ml.x(), ml.y() + 3.5, PALE, 9, 600,
             mv.x() >= 0 ? Align::left : Align::right, 0.9, 0.5, E + 17 * mv);
    const QPointF yl = E + 30 * d;
    // Centred when the pointer is near vertical, else on the side it points to.
    const Align ya = std::abs(d.x()) < 0.3 ? Align::centre : d.x() > 0 ? Align::left : Align::right;
    b_.label(WheelPart::centre, QStringLiteral("You · overhead"), yl.x(), yl.y() + 3.5, SUNC, 10, 600, ya, 1, 0.6);
}

} // namespace

QString WheelView::note(bool sunCentred, bool story) {
    QString n = sunCentred
                    ? QStringLiteral(
                          "From above the ecliptic's north pole, centred on the Sun. The planets are shown where they "
                          "are around the Sun (their order, not their distances); the Earth is the blue dot with the Moon "
                          "beside it and a gold pointer to your zenith. The outer rings are the same as the Earth-centred "
                          "wheel, since the stars are too far for the change of centre to move them. Gold marks are the "
                          "seasons.")
                    : QStringLiteral(
                          "From above the ecliptic's north pole, as a graduated wheel. Outside in: degrees, the signs "
                          "(blue) and decans (orange) where the stars really are, against the tradition's equal 30° and "
                          "10° lines, then the Sun's year, the planets and the Earth's day. The equal divisions are the "
                          "tradition's scheme; the figures are measured. Gold marks are the seasons, and they slide "
                          "against the stars over the centuries.");
    if (story)
        n += QStringLiteral(" Chapter labels are our own short summaries, not Corwent's words. The Books are his.");
    return n;
}

double WheelView::seamAt(const Catalogue& cat, double jdTT) {
    const Figure* leo = cat.figure("Leo");
    // 0 when Leo is missing or has no stars, or the time is not finite.
    if (!leo || leo->idx.empty() || !std::isfinite(jdTT)) return 0;
    // Leo's stars prepared once per catalogue (GUI thread).
    static LeoStars cache;
    // Rebuilt when the catalogue or Leo's star count changes; static, so all callers share it.
    if (cache.cat != &cat || cache.set.n != static_cast<int>(leo->idx.size())) {
        cache = LeoStars{};
        cache.cat = &cat;
        const sky::StarSet& S = cat.starSet;
        for (int k : leo->idx) {
            const auto i = static_cast<std::size_t>(k);
            for (std::size_t c = 0; c < 3; ++c) {
                cache.set.v0.push_back(S.v0[3 * i + c]);
                cache.set.ea.push_back(S.ea[3 * i + c]);
                cache.set.ed.push_back(S.ed[3 * i + c]);
            }
            // A star without an entry in rr gets 0.
            cache.set.rr.push_back(i < S.rr.size() ? S.rr[i] : 0);
        }
        cache.set.n = static_cast<int>(leo->idx.size());
        cache.out.assign(3 * leo->idx.size(), 0);
    }
    sky::starsOfDate(cache.set, jdTT, cache.out);
    // The obliquity of the date itself.
    const double eps = sky::obliquityDeg((jdTT - J2000) / 36525);
    // Summing unit vectors averages across 0°: stars at 350 and 10 give 0, not 180.
    double s = 0, c = 0;
    for (int i = 0; i < cache.set.n; ++i) {
        const auto k = static_cast<std::size_t>(3 * i);
        const double lon = eclOfVec({cache.out[k], cache.out[k + 1], cache.out[k + 2]}, eps).lon;
        s += std::sin(lon * kDeg);
        c += std::cos(lon * kDeg);
    }
    // Leo's mean longitude plus 15, as run places the seam.
    return wrap360(std::atan2(s, c) * kRad + 15);
}

double WheelView::ghostLon(const std::string& name, double jdUT, double drawnJdUT, bool helio) {
    if (!std::isfinite(jdUT) || !std::isfinite(drawnJdUT)) return std::nan("");
    const double jdTT = sky::ttOf(jdUT);
    sky::BodySet bs;
    try {
        bs = sky::bodies(jdTT);
    } catch (const sky::SkyError&) {
        return std::nan("");
    }
    const double eps = sky::obliquityDeg((jdTT - J2000) / 36525);
    const sky::BodyPosition& sun = bs[sky::Body::Sun];
    double lon = 0;
    if (name == "Earth") {
        lon = eclOfVec(sun.v, eps).lon + 180;
    } else {
        const auto body = bodyOf(name);
        if (!body) return std::nan("");
        const sky::BodyPosition& b = bs[*body];
        if (!helio || *body == sky::Body::Sun || *body == sky::Body::Moon) {
            lon = eclOfVec(b.v, eps).lon;
        } else {
            lon = eclOfVec({b.v.x * b.dist - sun.v.x * sun.dist, b.v.y * b.dist - sun.v.y * sun.dist,
                            b.v.z * b.dist - sun.v.z * sun.dist},
                           eps)
                      .lon;
        }
    }
    // Shifts by the precession between the ghost's instant and the drawn one: a ghost 100 years
    // later loses one century's precession.
    const double carried = lon + (drawnJdUT - jdUT) / 36525 * PRECESSION_DEG_PER_CENTURY;
    // wrap360 turns a non-finite angle into 0: keep it NaN so the caller leaves the ghost out.
    return std::isfinite(carried) ? wrap360(carried) : std::nan("");
}

WheelModel WheelView::model(const DiagramScene& scene, const WheelSettings& set, const DayCountsLink* days,
                            const std::vector<GhostEntry>* menu, double nowJd, EclTable& ecl) {
    WheelModel m;
    // Layout fills m, ops and note included.
    Layout(scene, set, days, menu, nowJd, ecl, m).run();
    if (m.drawable) {
        // One placer for each thread, kept between pictures.
        thread_local LabelPlacer placer;
        placeLabels(m, scene.width, scene.height, placer);
    }
    // An undrawable wheel still gets the base note, without ghost or turning fragments.
    if (!m.drawable) m.note = note(set.sunCentred, set.story);
    return m;
}

WheelView::WheelView(WheelInputs in) : in_(std::move(in)) {}

void WheelView::keepClearOf(const WheelModel& m, std::vector<LabelBox>& out) {
    // A dot's box, a little inside its outline: a name set beside its own dot still fits.
    constexpr double MAX_DOT_PX = 24, INSET = 0.5;
    // Only small body discs and the time ring's words become boxes the placer keeps clear of.
    for (const WheelOp& op : m.ops) {
        if (const auto* f = std::get_if<WheelFill>(&op)) {
            if (f->part != WheelPart::body) continue;
            const QRectF r = f->path.boundingRect();
            if (r.width() > MAX_DOT_PX || r.height() > MAX_DOT_PX) continue;  // the Earth's disc, the orbits
            out.push_back({r.x() + INSET, r.y() + INSET, r.width() - 2 * INSET, r.height() - 2 * INSET});
        } else if (const auto* t = std::get_if<WheelRingText>(&op); t && t->part == WheelPart::timeRing && t->rpx > 0) {
            // The time ring's words, letter by letter along their arc, as ringText sets them.
            const QString text = t->caps ? t->text.toUpper() : t->text;
            const double w = nameWidth(text, t->caps, t->size, t->weight, t->spacing);
            // The text's angular sweep at its radius.
            const double sweepDeg = w / t->rpx * kRad;
            // One box per text size of length: w = 60 and size 10 give 6 steps, so 7 boxes.
            const int steps = std::max(1, static_cast<int>(std::ceil(w / t->size)));
            for (int k = 0; k <= steps; ++k) {
                const double ang = t->a - sweepDeg / 2 + sweepDeg * k / steps;
                const double x = m.cx - t->rpx * std::sin(ang * kDeg), y = m.cy - t->rpx * std::cos(ang * kDeg);
                out.push_back({x - t->size / 2.0, y - t->size / 2.0, double(t->size), double(t->size)});
            }
        }
    }
}

void WheelView::placeLabels(WheelModel& m, double width, double height, LabelPlacer& placer) {
    // Blocks of labels: a label alone, or consecutive labels of one group.
    struct Block {
        std::vector<std::size_t> ops;
        LabelBox own;
    };
    std::vector<Block> blocks;
    std::vector<LabelAsk> asks;
    int lastGroup = 0;
    // Any op that is not a label ends a group.
    for (std::size_t i = 0; i < m.ops.size(); ++i) {
        const auto* l = std::get_if<WheelLabel>(&m.ops[i]);
        if (!l) {
            lastGroup = 0;
            continue;
        }
        const QFontMetricsF& fm = nameMetrics(true, l->size, l->weight, l->spacing);
        const double w = nameWidth(l->text, true, l->size, l->weight, l->spacing);
        double left = l->x;
        if (l->align == Align::centre) left -= w / 2;
        else if (l->align == Align::right) left -= w;
        // The label's box from its baseline, alignment and head-lettering metrics.
        const LabelBox box{left, l->y - fm.ascent(), w, fm.ascent() + fm.descent()};
        // A later label of the same group widens the block's box to their union and joins its ops.
        if (l->group > 0 && l->group == lastGroup) {
            LabelBox& u = blocks.back().own;
            const double x1 = std::max(u.x + u.w, box.x + box.w), y1 = std::max(u.y + u.h, box.y + box.h);
            u.x = std::min(u.x, box.x);
            u.y = std::min(u.y, box.y);
            u.w = x1 - u.x;
            u.h = y1 - u.y;
            blocks.back().ops.push_back(i);
            continue;
        }
        lastGroup = l->group;
        blocks.push_back({{i}, box});
        // The ghost's bodies after the live ones, whatever their names.
        const bool live = l->part == WheelPart::body || l->part == WheelPart::centre;
        // Ghost names rank just after the planets; live Sun and Moon names first; other body names
        // as planets; everything else as fixed text.
        double rank = nameRank::fixed;
        if (l->part == WheelPart::ghost) rank = nameRank::planet + 1;
        else if (live && (l->text == QLatin1String("Sun") || l->text.startsWith(QLatin1String("Sun in line"))))
            rank = nameRank::sun;
        else if (live && l->text == QLatin1String("Moon")) rank = nameRank::moon;
        else if (l->part == WheelPart::body) rank = nameRank::planet;
        LabelAsk a;
        // A non-finite point falls back to the label's own anchor.
        a.px = std::isfinite(l->px) ? l->px : l->x;
        a.py = std::isfinite(l->py) ? l->py : l->y;
        a.rank = rank;
        asks.push_back(a);
    }
    // There is one ask per block, in the same order, so the indices line up.
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const LabelBox& u = blocks[b].own;
        asks[b].w = u.w;
        asks[b].h = u.h;
        asks[b].dx = u.x - asks[b].px;
        asks[b].dy = u.y - asks[b].py;
    }
    LabelField field;
    field.width = width;
    field.height = height;
    keepClearOf(m, field.keepClear);
    const auto chosen = placer.place(asks, field);
    std::vector<bool> drop(m.ops.size(), false);
    bool any = false;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        // The block's shift is applied to each of its labels.
        const double sx = chosen[b] ? chosen[b]->x - blocks[b].own.x : 0;
        const double sy = chosen[b] ? chosen[b]->y - blocks[b].own.y : 0;
        for (std::size_t i : blocks[b].ops) {
            if (!chosen[b]) {
                // A block without a place drops all of its labels.
                drop[i] = any = true;
                continue;
            }
            auto& l = std::get<WheelLabel>(m.ops[i]);
            l.x += sx;
            l.y += sy;
        }
    }
    // If nothing is dropped the ops are left as they are.
    if (!any) return;
    std::size_t k = 0;
    // Compacting in place keeps the order of the remaining ops.
    for (std::size_t i = 0; i < m.ops.size(); ++i)
        if (!drop[i]) m.ops[k++] = std::move(m.ops[i]);
    m.ops.resize(k);
}

// A body's point is its label's anchor point, found among the body labels; undrawable models give
// none.
std::optional<QPointF> WheelView::bodyPoint(const DiagramScene& scene, sky::Body body) const {
    const auto* m = std::any_cast<WheelModel>(&scene.model);
    if (!m || !m->drawable) return std::nullopt;
    const std::string_view bodyName = sky::BODY_NAMES[static_cast<std::size_t>(body)];
    const QLatin1String name(bodyName.data(), static_cast<qsizetype>(bodyName.size()));
    for (const WheelOp& op : m->ops) {
        const auto* l = std::get_if<WheelLabel>(&op);
        if (!l || l->part != WheelPart::body || !std::isfinite(l->px)) continue;
        // The Sun's name reads "Sun in line" when a sign stands beside it.
        if (l->text == name || (body == sky::Body::Sun && l->text.startsWith(QLatin1String("Sun in line"))))
            return QPointF(l->px, l->py);
    }
    return std::nullopt;
}

std::any WheelView::prepare(const DiagramScene& scene) {
    // Each input is optional: missing ones give default settings, no day counts, no ghost menu and
    // the clock's now.
    const WheelSettings set = in_.settings ? in_.settings() : WheelSettings{};
    const DayCountsLink* days = in_.days ? in_.days() : nullptr;
    const std::vector<GhostEntry>* menu = in_.ghostMenu ? in_.ghostMenu() : nullptr;
    const double now = in_.now ? in_.now() : nowJd();
    WheelModel m = model(scene, set, days, menu, now, ecl_);
    if (in_.setNote) in_.setNote(m.note);
    return m;
}

const WheelView::Glyph& WheelView::glyph(QChar ch, bool caps, int size, int weight, QRgb colour, double dpr) const {
    // The key packs the character, the size clamped to 0..255, weight in hundreds clamped to
    // 0..15, caps, and dpr in hundredths; the colour is the second half of the key.
    const quint64 k = quint64(ch.unicode()) | (quint64(std::clamp(size, 0, 255)) << 16) |
                      (quint64(std::clamp(weight / 100, 0, 15)) << 24) | (quint64(caps) << 28) |
                      (quint64(std::clamp(static_cast<int>(std::lround(dpr * 100)), 0, 65535)) << 32);
    const auto key = std::make_pair(k, quint32(colour));
    if (auto it = glyphs_.constFind(key); it != glyphs_.constEnd()) return *it;
    if (glyphs_.size() > 8192) glyphs_.clear();
    // Capitals use the grotesk face, as nameWidth measures them; other ring text uses inter.
    const QFont font = skyFont(caps ? Face::grotesk : Face::inter, size, weight);
    const LabelCache::Label& lab = glyphMaker_.get(QString(ch), font, colour, 4, dpr);
    Glyph g{lab.image, lab.offX, lab.offY, lab.advance};
    // glyphMaker_ is emptied because the image now lives in glyphs_.
    glyphMaker_.clear();  // the glyph is kept here
    return *glyphs_.insert(key, std::move(g));
}

const WheelView::Turned& WheelView::turned(QChar ch, bool caps, int size, int weight, QRgb colour, double dpr,
                                            double turnDeg, double base) const {
    // The turn is rounded to quarter degrees, 1440 steps: 37.6° becomes 150 steps, 37.5°.
    const int step = static_cast<int>(std::lround(wrap360(turnDeg) * 4)) % 1440;
    const quint64 k = quint64(ch.unicode()) | (quint64(std::clamp(size, 0, 255)) << 16) |
                      (quint64(std::clamp(weight / 100, 0, 15)) << 24) | (quint64(caps) << 28) |
                      (quint64(std::clamp(static_cast<int>(std::lround(dpr * 100)), 0, 65535)) << 32) |
                      (quint64(step) << 48);
    // The baseline offset goes into the key in 1/64 px.
    const auto key = std::make_pair(k, (quint64(colour) << 16) | quint64(std::clamp(static_cast<int>(std::lround(base * 64)), 0, 65535)));
    if (auto it = turned_.constFind(key); it != turned_.constEnd()) return *it;
    // Counts images made this picture; ringText stops making them once the count reaches
    // kMaxNewTurnedPerPicture.
    ++newTurned_;
    if (turned_.size() >= kMaxTurned) turned_.clear();
    const Glyph& g = glyph(ch, caps, size, weight, colour, dpr);
    // The letter's point on the circle, in the unturned image's device pixels: centred on the
    // advance, the baseline `base` below it.
    const QPointF anchor((g.advance / 2 + g.offX) * dpr, (g.offY - base) * dpr);
    QTransform rot;
    rot.rotate(step / 4.0);
    // trueMatrix includes the shift that transformed() applies, so the anchor maps into the turned
    // image.
    const QTransform trueRot = QImage::trueMatrix(rot, g.image.width(), g.image.height());
    Turned t;
    t.image = g.image.transformed(rot, Qt::SmoothTransformation);
    t.image.setDevicePixelRatio(dpr);
    // Back from device pixels to layout pixels.
    t.anchor = trueRot.map(anchor) / dpr;
    return *turned_.insert(key, std::move(t));
}

void WheelView::ringText(QPainter& p, const WheelModel& m, const WheelRingText& t, double dpr) const {
    if (!(t.rpx > 0)) return;
    const QString text = t.caps ? t.text.toUpper() : t.text;
    const QRgb colour = t.colour.rgba();
    // Starts at −spacing so that n letters add only n − 1 gaps.
    double total = -t.spacing;
    std::array<double, 128> small{};
    std::vector<double> big;
    // Up to 128 letters keep their advances on the stack; longer texts use the heap.
    const bool fits = text.size() <= static_cast<qsizetype>(small.size());
    if (!fits) big.resize(static_cast<std::size_t>(text.size()));
    double* adv = fits ? small.data() : big.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        adv[i] = glyph(text[i], t.caps, t.size, t.weight, colour, dpr).advance;
        total += adv[i] + t.spacing;
    }
    const bool upper = std::cos(t.a * kDeg) >= 0;
    const double dir = upper ? -1 : 1;  // clockwise across the top, anticlockwise across the bottom
    // Starts half the text's sweep before a, so the text is centred on it: 60 px at radius 200
    // sweeps 17.2°.
    const double startA = t.a - dir * (total / t.rpx * kRad) / 2;
    // Letters across the bottom are turned 180° more so they stay upright.
    const double turn = upper ? 0 : 180;
    // The baseline is set 0.35 of the size out from the circle, centring the letters on it.
    const double base = 0.35 * t.size;
    double along = 0;
    const double old = p.opacity();
    p.setOpacity(std::min(1.0, t.opacity));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double w = adv[i];
        if (!text[i].isSpace()) {
            const double ang = startA + dir * ((along + w / 2) / t.rpx * kRad);
            if (newTurned_ >= kMaxNewTurnedPerPicture) {
                // The letters are on the move (time running fast): turn this one as it is drawn.
                const Glyph& g = glyph(text[i], t.caps, t.size, t.weight, colour, dpr);
                p.save();
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.translate(m.cx - t.rpx * std::sin(ang * kDeg), m.cy - t.rpx * std::cos(ang * kDeg));
                p.rotate(-ang + turn);
                p.drawImage(QPointF(-w / 2 - g.offX, base - g.offY), g.image);
                p.restore();
                along += w + t.spacing;
                continue;
            }
            const Turned& g = turned(text[i], t.caps, t.size, t.weight, colour, dpr, -ang + turn, base);
            // The turned image is placed so its anchor falls on the letter's point on the circle.
            const double x = m.cx - t.rpx * std::sin(ang * kDeg) - g.anchor.x();
            const double y = m.cy - t.rpx * std::cos(ang * kDeg) - g.anchor.y();
            // Whole device pixels: the image is copied, never resampled again.
            p.drawImage(QPointF(std::round(x * dpr) / dpr, std::round(y * dpr) / dpr), g.image);
        }
        // Spaces only advance.
        along += w + t.spacing;
    }
    p.setOpacity(old);
}

void WheelView::paint(QPainter& p, const DiagramScene& scene) const {
    fillBackdrop(p, scene);
    const auto* mp = std::any_cast<WheelModel>(&scene.model);
    if (!mp || !mp->drawable) return;
    const WheelModel& m = *mp;
    // The count of new turned letters restarts with each picture.
    newTurned_ = 0;
    Canvas c{p, scene.width, scene.height, scene.dpr, labels_};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const WheelOp& op : m.ops) {
        // Points ops are drawn as round dots, one per path element.
        if (const auto* s = std::get_if<WheelStroke>(&op); s && s->points) {
            QPolygonF pts;
            pts.reserve(s->path.elementCount());
            for (int i = 0; i < s->path.elementCount(); ++i) pts << QPointF(s->path.elementAt(i));
            QPen pen(s->colour);
            pen.setWidthF(s->width);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.setOpacity(s->opacity);
            p.drawPoints(pts);
        } else if (const auto* s = std::get_if<WheelStroke>(&op)) {
            p.setBrush(Qt::NoBrush);
            // The pen helpers set the pen and return the opacity to apply.
            double o = s->dashOn > 0 ? dashedPen(p, s->colour, s->width, s->opacity, scene.dpr, s->dashOn, s->dashOff)
                                     : linePen(p, s->colour, s->width, s->opacity, scene.dpr);
            // Round caps are set only on pens that are not cosmetic.
            if (s->round && !p.pen().isCosmetic()) {
                QPen pen = p.pen();
                pen.setCapStyle(Qt::RoundCap);
                p.setPen(pen);
            }
            p.setOpacity(o);
            p.drawPath(s->path);
        } else if (const auto* f = std::get_if<WheelFill>(&op)) {
            p.setPen(Qt::NoPen);
            p.setBrush(f->brush);
            p.setOpacity(f->opacity);
            p.drawPath(f->path);
        } else if (const auto* t = std::get_if<WheelRingText>(&op)) {
            // ringText sets its own opacity and restores it after.
            p.setOpacity(1);
            ringText(p, m, *t, scene.dpr);
        }
    }
    // The names last: no dot or ghost ring drawn later in the list lies over a name.
    for (const WheelOp& op : m.ops)
        if (const auto* l = std::get_if<WheelLabel>(&op)) {
            p.setOpacity(1);
            headText(c, l->text, l->x, l->y, l->colour, l->size, l->weight, l->align, l->opacity, l->spacing);
        }
    p.restore();
}

} // namespace caelora
