/*
 * Tests the sky painter, from its colour functions up to whole drawing passes. A fixture builds a
 * five-star catalogue near azimuth 180 and a frame whose Sun and Moon are set by hand. It then
 * paints through a camera or dome projection onto a magenta-filled image. Tests read single
 * pixels, or count matching pixels near a point, to check sky colour, ground, Moon phase, eclipse
 * tint and planet ghosting. Later tests cover trails, crossfades, pool rendering and drawPass with
 * diagram views and replaced seams.
 */
#include "view/sky_painter.h"

#include "data/catalogue.h"
#include "skylib/stars.h"
#include "view/diagram_view.h"
#include "view/seams.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <numbers>

using namespace caelora;

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// A small sky: five stars around the meridian, one named, one figure; bodies placed by
// their directions of date at a fixed sidereal time and latitude.
struct SkyFixture {
    Catalogue cat;
    ViewState st;
    LayerSet layers;
    ViewWide wide;
    SkyFrame fr;
    std::vector<double> hor;  // the frame's horizon directions
    // Copied into fr at construction and also used by fromHorizon, so the directions of date it
    // derives belong to this same sidereal time and latitude.
    double lst = 100, lat = 40;

    // The camera looks at alt 45, az 180, so star 0 (also at alt 45, az 180) lands at the view's
    // centre. Tape and bodies start off, so only the sky and stars are drawn unless a test turns
    // them on.
    SkyFixture() {
        wide.width = 400;
        wide.height = 300;
        st.proj = Proj::camera;
        st.az = 180;
        st.alt = 45;
        st.fov = 100;
        layers.tape = false;
        layers.bodies = false;
        fr.lst = lst;
        fr.lat = lat;
        fr.eps = 23.44;
        // hor holds three doubles per star, the layout that projIdx reads by star index.
        const double mags[] = {-1.44, 0.5, 1.9, 3.0, 4.2};
        const double alts[] = {45, 50, 40, 55, 35}, azs[] = {180, 170, 190, 185, 175};
        for (int i = 0; i < 5; ++i) {
            cat.mag.push_back(static_cast<float>(mags[i]));
            cat.ci.push_back(0.0f);
            const sky::Vec3 h = hv(alts[i], azs[i]);
            hor.insert(hor.end(), {h.x, h.y, h.z});
        }
        // Star 0 is named, and stars 0 to 2 form the figure's two segments, so the names and
        // figure layers have something to draw.
        cat.names.push_back({0, "Sirius"});
        Figure f;
        f.name = "Canis";
        f.segs = {{0, 1}, {1, 2}};
        f.idx = {0, 1, 2};
        cat.others.push_back(f);
        // The Moon's Sun direction (-45, 0) is the exact opposite of the Moon's own (45, 180),
        // which gives a full Moon by default.
        setSun(-30, 0);
        placeMoon(45, 180, -45, 0);
    }
    // Sun at an altitude and azimuth (its direction of date made to match).
    void setSun(double alt, double az) {
        // alt is also copied into sunAlt and skyAlt, so the sky colour and star limit follow this
        // single altitude.
        BodyRec& s = fr.bodies[sky::Body::Sun];
        s.alt = alt;
        s.az = az;
        s.h = hv(alt, az);
        s.v = fromHorizon(s.h);
        s.dist = 1;
        fr.sunAlt = fr.skyAlt = alt;
    }
    // Moon at (alt, az), the Sun's direction of date toward (sunAlt, sunAz); the Sun's
    // altitude for painting stays where setSun put it.
    void placeMoon(double alt, double az, double sunAlt, double sunAz) {
        // Only the Sun's direction of date is overwritten, not its alt, az or sunAlt. The phase
        // changes while the sky keeps the colour that setSun gave it.
        BodyRec& m = fr.bodies[sky::Body::Moon];
        m.alt = alt;
        m.az = az;
        m.h = hv(alt, az);
        m.v = fromHorizon(m.h);
        m.km = 384400;
        m.dist = m.km / KM_PER_AU;
        BodyRec& s = fr.bodies[sky::Body::Sun];
        s.v = fromHorizon(hv(sunAlt, sunAz));
        s.dist = 1;
    }
    // Inverse of toHorizon at this fixture's lst and latitude (the rotation is orthogonal).
    sky::Vec3 fromHorizon(const sky::Vec3& h) const {
        // The images of the three unit axes are the rotation's columns. Dotting h with each
        // applies the transpose, which is the inverse. For example, h = toHorizon(1, 0, 0) returns
        // (1, 0, 0).
        const sky::Vec3 ex = sky::toHorizon({1, 0, 0}, lst, lat);
        const sky::Vec3 ey = sky::toHorizon({0, 1, 0}, lst, lat);
        const sky::Vec3 ez = sky::toHorizon({0, 0, 1}, lst, lat);
        auto d = [&](const sky::Vec3& a) { return a.x * h.x + a.y * h.y + a.z * h.z; };
        return {d(ex), d(ey), d(ez)};
    }
    // The view box and projection are rebuilt from st on each call, so a test may change st or
    // wide between paints.
    QImage paint(SkyPainter& sp, double nowMs = 0) {
        QImage img(static_cast<int>(wide.width), static_cast<int>(wide.height), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::magenta);
        ViewBox vb;
        updateViewBox(vb, wide.width, wide.height);
        const Projection proj = makeProjection(st, vb);
        QPainter p(&img);
        // nowMs is the clock passed to the painter; crossfades and trails kept in the same painter
        // depend on it across calls.
        sp.paint(p, {st, layers, wide, cat, fr, hor, proj, nowMs, {}});
        return img;
    }
    // A fresh painter on each call, so no trail or fade carries over between paints.
    QImage paint() {
        SkyPainter sp;
        return paint(sp);
    }
};

// Channels are compared one by one so a failure names the channel that is off; alpha is not
// checked.
void expectColour(QRgb px, int r, int g, int b, int tol, const char* what) {
    EXPECT_NEAR(qRed(px), r, tol) << what;
    EXPECT_NEAR(qGreen(px), g, tol) << what;
    EXPECT_NEAR(qBlue(px), b, tol) << what;
}

// Counts pixels whose centre lies within r of c and whose three channels are each within tol of
// colour. The square scanned must lie inside the image.
int countNear(const QImage& img, QPointF c, double r, QRgb colour, int tol) {
    int n = 0;
    for (int y = static_cast<int>(c.y() - r); y <= c.y() + r; ++y)
        for (int x = static_cast<int>(c.x() - r); x <= c.x() + r; ++x) {
            // The + 0.5 takes the pixel's centre. With r = 8 the disc covers about 201 pixels.
            if (std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y()) > r) continue;
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= tol && std::abs(qGreen(p) - qGreen(colour)) <= tol &&
                std::abs(qBlue(p) - qBlue(colour)) <= tol)
                ++n;
        }
    return n;
}

} // namespace

// The cases at -40 and 60 repeat those at -18 and 15, so the colours hold beyond those ends.
// Halves such as 4.5 and 172.5 show the channels are interpolated without rounding.
TEST(SkyColors, StopsInterpolationAndEnds) {
    struct Case {
        double alt;
        RGB zenith, horizon;
    };
    const Case cases[] = {
        {-40, {3, 5, 12}, {6, 10, 22}},
        {-18, {3, 5, 12}, {6, 10, 22}},
        {-15, {4.5, 8.5, 23}, {13, 20, 44}},
        {-1, {38, 78, 150}, {214, 150, 120}},
        {1.5, {54, 99, 172.5}, {192, 170, 167.5}},
        {15, {60, 118, 205}, {150, 195, 235}},
        {60, {60, 118, 205}, {150, 195, 235}},
    };
    for (const Case& c : cases) {
        const SkyColours sc = skyColors(c.alt);
        EXPECT_EQ(sc.zenith, c.zenith) << c.alt;
        EXPECT_EQ(sc.horizon, c.horizon) << c.alt;
    }
    // True black: the night stop is black, and twilight rises from black.
    EXPECT_EQ(skyColors(-30, true).zenith, (RGB{0, 0, 0}));
    EXPECT_EQ(skyColors(-15, true).zenith, (RGB{3, 6, 17}));
}

// Fractional channels such as 187.5 show that RGB keeps the interpolated value.
TEST(StarColor, PiecewiseLinearAndClamped) {
    EXPECT_EQ(starColor(-1), (RGB{150, 175, 255}));
    EXPECT_EQ(starColor(0.0), (RGB{190, 205, 255}));
    EXPECT_EQ(starColor(0.8), (RGB{255, 229, 187.5}));
    EXPECT_EQ(starColor(3), (RGB{255, 140, 85}));
}

// From -18 up to -0.8, a span of 17.2°, the limit falls by 9 magnitudes from 4.5 to -4.5. At -10,
// which is 8° up, the limit is 4.5 - 8/17.2 × 9 ≈ 0.31. With the third argument true, it stays at
// 4.5 even at +30.
TEST(StarLimit, FallsWithTheSun) {
    EXPECT_DOUBLE_EQ(starLimit(4.5, -18, false), 4.5);
    EXPECT_DOUBLE_EQ(starLimit(4.5, -30, false), 4.5);
    EXPECT_NEAR(starLimit(4.5, -10, false), 4.5 - 8 / 17.2 * 9, 1e-12);  // about 0.31
    EXPECT_NEAR(starLimit(4.5, -0.8, false), -4.5, 1e-12);
    EXPECT_DOUBLE_EQ(starLimit(4.5, 30, false), -4.5);
    EXPECT_DOUBLE_EQ(starLimit(4.5, 30, true), 4.5);
}

// Samples 200 star indices at t from 0 to 4995 in steps of 37.
TEST(Twinkle, BetweenTheTwoWavesBounds) {
    double lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i)
        for (double t = 0; t < 5000; t += 37) {
            const double f = twinkleAt(i, t);
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
    EXPECT_GE(lo, 0.56);
    EXPECT_LE(hi, 1.0);
    EXPECT_LT(lo, 0.65);  // it does flicker
    EXPECT_NE(twinkleAt(1, 1000), twinkleAt(2, 1000));  // out of step with its neighbour
}

// Pixel (5, 1), near the top-left corner, is sky clear of the stars and figure.
TEST(SkyPainter, NightColoursAtTheTopOfTheView) {
    SkyFixture f;
    expectColour(f.paint().pixel(5, 1), 3, 5, 12, 1, "dark blue night");
    f.wide.trueBlack = true;
    expectColour(f.paint().pixel(5, 1), 0, 0, 0, 0, "true black");
}

// With the Sun at +30 the limit is -4.5, brighter than the brightest star here (-1.44), so
// switching the stars layer off changes no pixel.
TEST(SkyPainter, NoStarInDaylight) {
    SkyFixture f;
    f.setSun(30, 0);
    const QImage withStars = f.paint();
    f.layers.stars = false;
    EXPECT_EQ(withStars, f.paint());

    // At night the same stars are there.
    f.setSun(-30, 0);
    const QImage night = f.paint();
    f.layers.stars = true;
    EXPECT_NE(night, f.paint());
}

// With twilight off, a noon Sun still gets the night colour, yet no star shows: sky colour and
// star visibility are switched separately.
TEST(SkyPainter, TwilightOffKeepsTheNightButNotTheStars) {
    SkyFixture f;
    f.setSun(30, 0);
    f.layers.twi = false;
    const QImage img = f.paint();
    expectColour(img.pixel(5, 1), 3, 5, 12, 1, "night colour at noon");
    f.layers.stars = false;
    EXPECT_EQ(img, f.paint());
}

// With dstars on, the daytime sky is painted as at a Sun of -12, and the stars appear.
TEST(SkyPainter, StarsByDayOnTheTwilightOfMinus12) {
    SkyFixture f;
    f.setSun(30, 0);
    f.layers.dstars = true;
    const QImage img = f.paint();
    const RGB z = skyColors(-12).zenith;
    expectColour(img.pixel(5, 1), int(z.r), int(z.g), int(z.b), 1, "sky of a Sun at -12");
    f.layers.stars = false;
    EXPECT_NE(img, f.paint());
}

TEST(SkyPainter, DomeGroundOutsideTheHorizonCircle) {
    SkyFixture f;
    f.st.proj = Proj::dome;
    const QImage img = f.paint();
    // Corner: rgba(6,8,12,.96) over the night zenith colour (3,5,12).
    expectColour(img.pixel(2, 2), 6, 8, 12, 1, "ground");
    expectColour(img.pixel(200, 150), 3, 5, 12, 2, "zenith");
    // On the diagonal, clear of the compass letters: sky just inside the circle, ground
    // just outside it.
    const double R = 150 * 0.94, c45 = std::sqrt(0.5);
    // R = 150 × 0.94 = 141 px from (200, 150). R - 6 along the diagonal gives pixel (295, 54),
    // inside the circle; R + 8 gives (305, 44), outside it.
    const QRgb inside = img.pixel(static_cast<int>(200 + (R - 6) * c45), static_cast<int>(150 - (R - 6) * c45));
    const QRgb outside = img.pixel(static_cast<int>(200 + (R + 8) * c45), static_cast<int>(150 - (R + 8) * c45));
    expectColour(outside, 6, 8, 12, 1, "outside the circle");
    EXPECT_NE(inside, outside);
}

TEST(SkyPainter, CameraGroundBelowTheHorizon) {
    SkyFixture f;
    f.st.alt = 5;
    const QImage img = f.paint();
    // Looking only 5° up with a 100° field puts the bottom rows below the horizon.
    expectColour(img.pixel(200, 295), 6, 8, 13, 1, "rgba(6,8,12,.93) over the horizon colour");
}

TEST(SkyPainter, FullMoonAgainstNewMoon) {
    SkyFixture f;
    f.layers.bodies = true;
    f.st.fov = 10;  // the disc is about 10 px across
    const QPointF centre(200, 150);
    // Lit and dark disc colours; a tolerance of 6 absorbs the antialiased edge.
    const QRgb lit = qRgb(0xf3, 0xef, 0xe2), dark = qRgb(0x2b, 0x31, 0x45);

    // Names off, so a Moon label cannot add pixels near the disc.
    f.layers.names = false;
    f.placeMoon(45, 180, -45, 0);  // opposite the Sun: full
    QImage img = f.paint();
    expectColour(img.pixel(200, 150), 0xf3, 0xef, 0xe2, 2, "full Moon centre");
    const int full = countNear(img, centre, 8, lit, 6);
    EXPECT_EQ(countNear(img, centre, 8, dark, 6), 0);

    f.placeMoon(45, 180, 45, 180);  // with the Sun: new
    img = f.paint();
    expectColour(img.pixel(200, 150), 0x2b, 0x31, 0x45, 2, "new Moon centre");
    EXPECT_EQ(countNear(img, centre, 8, lit, 6), 0);

    // (-45, 180) is 90° from the Moon's (45, 180) on the same azimuth.
    f.placeMoon(45, 180, -45, 180);  // 90° from the Sun: half the disc lit
    img = f.paint();
    const int half = countNear(img, centre, 8, lit, 6);
    EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.15);
    // The Sun is straight below the Moon in this view: the lit half faces down.
    expectColour(img.pixel(200, 156), 0xf3, 0xef, 0xe2, 6, "lit limb toward the Sun");
    expectColour(img.pixel(200, 144), 0x2b, 0x31, 0x45, 6, "dark limb away from it");
}

TEST(SkyPainter, LunarEclipseReddensTheMoon) {
    SkyFixture f;
    f.layers.bodies = true;
    f.st.fov = 10;
    f.placeMoon(45, 180, -45, 0);
    // The Moon is full, so the red tint replaces the lit colour at the centre.
    f.fr.eclipse.lunar = LunarEclipse{1.3, true, true};
    expectColour(f.paint().pixel(200, 150), 138, 58, 34, 2, "umbral red");
}

TEST(SkyPainter, TrailsOnlyWhileTimeRunsFastButNotCalm) {
    SkyFixture f;
    f.layers.bodies = true;
    f.st.playing = true;
    struct Case {
        double speed, effRate;
        bool trails;
    };
    // Trails gain one point per paint only at 21600. At 86400, which CalmPaintsTheNight shows is
    // calm, and at 600, none are kept.
    for (const Case c : {Case{21600, 21600, true}, Case{86400, 86400, false}, Case{600, 600, false}}) {
        SkyPainter sp;
        f.st.speed = c.speed;
        f.wide.effRate = c.effRate;
        f.paint(sp);
        f.paint(sp);
        EXPECT_EQ(sp.trail(sky::Body::Moon).size(), c.trails ? 2u : 0u) << c.speed;
        EXPECT_EQ(sp.trail(sky::Body::Jupiter).size(), c.trails ? 2u : 0u) << c.speed;
    }
    // A picture that draws none empties them.
    SkyPainter sp;
    f.st.speed = f.wide.effRate = 21600;
    f.paint(sp);
    // This second paint draws no trail, so the stored trails are emptied.
    f.st.playing = false;
    f.paint(sp);
    EXPECT_TRUE(sp.trail(sky::Body::Moon).empty());
}

TEST(SkyPainter, CalmPaintsTheNight) {
    SkyFixture f;
    f.setSun(30, 0);
    f.st.playing = true;
    // A day per second counts as calm, so the sky of a +30 Sun is painted as night.
    f.st.speed = 86400;
    expectColour(f.paint().pixel(5, 1), 3, 5, 12, 1, "a running day per second is painted as night");
}

TEST(SkyPainter, LastPictureCarriesTheLimitInForce) {
    SkyFixture f;
    f.setSun(-10, 0);
    ViewBox vb;
    updateViewBox(vb, f.wide.width, f.wide.height);
    const Projection proj = makeProjection(f.st, vb);
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    SkyPainter sp;
    const PaintResult r = sp.paint(p, {f.st, f.layers, f.wide, f.cat, f.fr, f.hor, proj, 0, {}});
    // The Sun at -10 gives the limit 0.31 found in StarLimit. r.last carries that limit with the
    // projection it used, so star 0 projects to the centre x = 200.
    EXPECT_NEAR(r.last.lim, 0.31, 0.01);
    EXPECT_TRUE(r.last.stars);
    EXPECT_FALSE(r.again);
    double x, y;
    EXPECT_TRUE(projIdx(r.last.proj, f.hor, 0, x, y));
    EXPECT_NEAR(x, 200, 1e-6);
    EXPECT_FALSE(projIdx(r.last.proj, f.hor, 99, x, y));  // no such star
}

TEST(SkyPainter, RenderOnThePoolMatchesPaintingDirectly) {
    SkyFixture f;
    f.layers.tape = true;
    f.layers.bodies = true;
    f.wide.dpr = 2;
    ViewBox vb;
    updateViewBox(vb, f.wide.width, f.wide.height);
    const Projection proj = makeProjection(f.st, vb);
    SkyPainter sp;
    sp.render({f.st, f.layers, f.wide, f.cat, f.fr, f.hor, proj, 0, {}});
    const QImage& surf = sp.surface();
    // At dpr 2 the 400 × 300 view renders onto an 800 × 600 surface; points here are device
    // pixels.
    EXPECT_EQ(surf.size(), QSize(800, 600));
    EXPECT_DOUBLE_EQ(surf.devicePixelRatio(), 2);
    expectColour(surf.pixel(10, 100), 3, 5, 12, 2, "sky below the tape");

    // A crossfade at dpr 2 lays the whole last picture over the new one, pixel for pixel.
    ASSERT_TRUE(sp.startCrossfade(1000, 700));
    // The fade runs for 700 from time 1000. At 1350 its opacity is 0.5, so each blue channel is
    // about the mean of night and day; at 2000 the fade is over.
    f.setSun(30, 0);
    // surf refers to the painter's surface, so the night picture is copied before render
    // overwrites it.
    const QImage night = surf.copy();
    const PaintResult mid = sp.render({f.st, f.layers, f.wide, f.cat, f.fr, f.hor, proj, 1350, {}});
    EXPECT_TRUE(mid.again);
    const QImage faded = sp.surface().copy();
    const PaintResult end = sp.render({f.st, f.layers, f.wide, f.cat, f.fr, f.hor, proj, 2000, {}});
    EXPECT_FALSE(end.again);
    const QImage& day = sp.surface();
    for (QPoint at : {QPoint(10, 100), QPoint(790, 590)})  // near both corners: the copy covers all
        EXPECT_NEAR(qBlue(faded.pixel(at)), (qBlue(night.pixel(at)) + qBlue(day.pixel(at))) / 2.0, 3)
            << at.x() << "," << at.y();
}

TEST(DrawingLayers, StoryTurnsFiguresOffAndTheEclipticOn) {
    LayerSet l;
    l.scheme = true;
    // With the story flag, the figure and name layers go off and the ecliptic comes on; without
    // it, the set comes back unchanged.
    const LayerSet s = drawingLayers(l, true);
    EXPECT_FALSE(s.scheme || s.modern || s.names);
    EXPECT_TRUE(s.ecl);
    EXPECT_EQ(drawingLayers(l, false), l);
}

TEST(SkyPainter, PlanetFainterThanTheLimitIsAGhostWithoutName) {
    // Mars is drawn as magnitude 0.6: visible up to a limit in force of 0.1, a faint disc at
    // opacity 0.18 below it (Sun at -8°: limit -0.73).
    SkyFixture f;
    f.layers.bodies = true;
    f.layers.names = false;
    f.layers.stars = false;
    f.layers.modern = false;
    BodyRec& mars = f.fr.bodies[sky::Body::Mars];
    mars.alt = 30;
    mars.az = 200;
    mars.h = hv(30, 200);
    // Also moves the Sun's direction of date; its altitude stays at -30 from setSun.
    f.placeMoon(-20, 0, -45, 0);  // out of the way

    const QImage night = f.paint();
    ViewBox vb;
    updateViewBox(vb, f.wide.width, f.wide.height);
    double x, y;
    ASSERT_TRUE(makeProjection(f.st, vb).project(mars.h, x, y));
    expectColour(night.pixel(int(x), int(y)), 0xff, 0x8a, 0x5c, 2, "visible Mars");

    f.setSun(-8, 0);
    const QImage dusk = f.paint();
    const QRgb sky = dusk.pixel(int(x) - 12, int(y));
    const QRgb ghost = dusk.pixel(int(x), int(y));
    // Sky red plus 0.18 of the gap to 0xff, the visible Mars red. For example, a sky red of 20
    // gives about 62.
    EXPECT_NEAR(qRed(ghost), qRed(sky) + 0.18 * (0xff - qRed(sky)), 3);
    // No name: right of the disc the picture is the same as with Mars set.
    mars.alt = -10;
    const QImage without = f.paint();
    int touched = 0;
    for (int dx = 8; dx < 60; ++dx)
        for (int dy = -12; dy < 6; ++dy)
            touched += dusk.pixel(int(x) + dx, int(y) + dy) != without.pixel(int(x) + dx, int(y) + dy);
    EXPECT_EQ(touched, 0);
}

namespace {
// A diagram view that fills its box red and records what it was given.
struct RedView : DiagramView {
    // Mutable because paint is const.
    mutable int painted = 0;
    int prepared = 0;
    double jdPrepared = 0;
    // Returns 7 as the model. paint fills red only when s.model holds 7, so a red pixel shows that
    // the prepared model reached paint.
    std::any prepare(const DiagramScene& s) override {
        ++prepared;
        jdPrepared = s.frame.jdUT;
        return 7;
    }
    void paint(QPainter& p, const DiagramScene& s) const override {
        ++painted;
        if (std::any_cast<int>(s.model) == 7) p.fillRect(QRectF(0, 0, s.width, s.height), Qt::red);
    }
};
} // namespace

TEST(DrawPass, DiagramViewsArePreparedPaintedAndToldTheDateBlock) {
    Catalogue cat;
    ViewState st;
    st.proj = Proj::orbit;
    LayerSet layers;
    ViewWide wide;
    wide.width = 120;
    wide.height = 80;
    ViewBox vb;
    SkyPainter sp;
    // seams() is shared, so it is saved and restored around the replaced hud and map hooks.
    const Seams saved = seams();
    int hud = 0, maps = 0, mapsWithoutProjection = 0;
    seams().updateHud = [&hud](const SkyFrame&) { ++hud; };
    seams().drawMap = [&](const SkyFrame&, const Projection* proj) {
        ++maps;
        if (!proj) ++mapsWithoutProjection;
    };
    // No view registered: the background only, and still the date block and the map.
    st.jdUT = 2461055.5;
    FrameBuffers buffers;
    // With no view registered for orbit, the pass still calls the hud once and the map with no
    // projection.
    DrawOutcome out = drawPass(sp, st, layers, wide, cat, buffers, vb, {}, {}, 0);
    EXPECT_FALSE(out.last);
    EXPECT_EQ(hud, 1);
    EXPECT_EQ(mapsWithoutProjection, 1);
    auto owned = std::make_unique<RedView>();
    RedView* red = owned.get();
    diagramViews().add(Proj::orbit, std::move(owned));
    out = drawPass(sp, st, layers, wide, cat, buffers, vb, {}, {}, 0);
    EXPECT_FALSE(out.last);  // nothing to pick in a diagram
    ASSERT_TRUE(out.frame);
    EXPECT_EQ(red->prepared, 1);
    EXPECT_EQ(red->painted, 1);
    EXPECT_EQ(red->jdPrepared, st.jdUT);
    EXPECT_EQ(sp.surface().pixel(60, 40), qRgb(255, 0, 0));
    EXPECT_EQ(hud, 2);
    // Replaces the registration with nullptr before the sky pass.
    diagramViews().add(Proj::orbit, nullptr);

    // The sky: a frame is computed for the state's moment, the date block told, and the
    // picture can be picked from.
    const std::vector<double> ra = {10, 200}, dec = {20, -30}, pm = {0, 0};
    // Two prepared stars with matching mag and ci, and buffers sized for two, so the dome pass
    // fills six horizon doubles.
    cat.starSet = sky::prepareStars(ra, dec, pm, pm);
    cat.mag = {1.0f, 2.0f};
    cat.ci = {0.5f, 0.5f};
    buffers = FrameBuffers(2);
    st.proj = Proj::dome;
    st.jdUT = 2461055.5;
    out = drawPass(sp, st, layers, wide, cat, buffers, vb, {}, {}, 0);
    ASSERT_TRUE(out.frame);
    EXPECT_EQ(out.frame->jdUT, st.jdUT);
    EXPECT_TRUE(out.last);
    EXPECT_EQ(hud, 3);
    // The dome pass is the only one of the three to give the map a projection.
    EXPECT_EQ(maps, 3);
    EXPECT_EQ(mapsWithoutProjection, 2);
    EXPECT_NE(buffers.hor, std::vector<double>(6, 0));  // the horizon buffer was filled
    // 60 is half the 120-px width, set by the pass.
    EXPECT_DOUBLE_EQ(vb.cx, 60);
    seams() = saved;
}
