// "Sky at a Glance": the shading, the cut, the note and the aim, as pure functions and as the
// section in the program.
#include "panels/map/map_painter.h"
#include "panels/map/sky_map.h"

#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "panels/skies/skies_panel.h"
#include "sky/frame.h"
#include "sky/projection.h"
#include "view/sky_painter.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace caelora;

namespace {

// A function-local static, so the embedded catalogue is loaded once, on the first call, and every
// test and fixture in the file shares the same object by reference.
const Catalogue& catalogue() {
    static const Catalogue c = loadEmbeddedCatalogue();
    return c;
}

// 2026 January 15, 04:00 UT over Orlando.
constexpr double kJd = 2461055.5 + 4.0 / 24;

// The members are built in the order they are declared. The buffers, sized to the star count, must
// exist before computeFrame writes into vDate and hor. The ecliptic table is filled only in the
// constructor body, once both of those are ready. Moving a member would hand unbuilt buffers to
// the next step.
struct Sky {
    FrameBuffers buffers{static_cast<std::size_t>(catalogue().starCount)};
    // 28.54 and -81.38 are the latitude and longitude in degrees. A negative longitude reads as
    // west, as the picture tests show.
    SkyFrame fr = computeFrame(catalogue().starSet, kJd, 28.54, -81.38, buffers.vDate, buffers.hor);
    EclTable ecl;
    Sky() { updateEcl(ecl, catalogue(), buffers.vDate, fr); }
};

// One arcsecond in degrees, about 0.000278, used as the tolerance when comparing longitudes.
constexpr double kArcsecDeg = 1.0 / 3600;

} // namespace

TEST(MapNote, ByWayOfLookingAndAiming) {
    // Each case holds a projection, whether the map may aim, and the text the note must begin
    // with.
    struct Case {
        Proj view;
        bool aim;
        const char* starts;
    } const cases[] = {
        {Proj::wheel, true, "The path of the Sun and Moon across the sky. The wheel view does not"},
        {Proj::ring, false, "The path of the Sun and Moon across the sky. The ring view does not"},
        {Proj::orbit, true, "The year seen from above: the Sun is the gold dot"},
        {Proj::camera, true, "The path of the Sun and Moon across the sky. The shaded patch is what you are looking at; click or drag"},
        {Proj::dome, false, "The path of the Sun and Moon across the sky. The shaded patch is what you are looking at."},
    };
    // rfind with start position 0 can only match at the very beginning, so it returns 0 exactly
    // when the note starts with the expected text, and npos otherwise. The streamed prefix names
    // the failing case.
    for (const Case& c : cases) EXPECT_EQ(std::string(mapNote(c.view, c.aim)).rfind(c.starts, 0), 0u) << c.starts;
    // A dome without aiming must not invite the reader to click.
    EXPECT_EQ(std::string(mapNote(Proj::dome, false)).find("click"), std::string::npos);
}

TEST(MapAim, EndsOfTheMiddleLineAimAtTheSeamAndOutsideLandsOnTheEdge) {
    Sky s;
    // L0 is the seam longitude: the map's left and right edges both sit on it.
    const double L0 = mapSeam(catalogue(), s.ecl);
    // The seam's point on the ecliptic (latitude 0), turned into a horizon vector for the
    // comparisons below.
    const sky::Vec3 seam = eclToHor(L0, 0, s.fr);
    // 0 and 1 are the two ends of the middle row. -0.3 and 1.4 lie off the map and must be pulled
    // onto its edge, so all four must aim at the seam.
    for (double fx : {0.0, 1.0, -0.3, 1.4}) {
        const AimTarget t = mapAimTarget(fx, 0.5, L0, s.fr);
        // hv turns the returned altitude and azimuth back into a vector, so the aim can be
        // compared with the seam direction component by component.
        const sky::Vec3 h = hv(t.alt, t.az);
        // angDist wraps around the circle, so longitudes such as 359.9 and 0.1 count as 0.2 apart,
        // not 359.8.
        EXPECT_NEAR(angDist(horToEcl(h, s.fr).lon, L0), 0, kArcsecDeg) << fx;
        // z is the sine of the altitude, as the press test below reads it, so this checks the
        // height of the aim.
        EXPECT_NEAR(h.x, seam.x, 1e-9);
        EXPECT_NEAR(h.z, seam.z, 1e-9);
    }
    // Outside the oval near a corner: on the edge at that height, the seam's longitude.
    const AimTarget corner = mapAimTarget(0.02, 0.15, L0, s.fr);
    // The point (0.02, 0.15) lies outside the oval, near the upper-left corner. The aim must land
    // on the oval's outline at the same height.
    const EclPoint e = horToEcl(hv(corner.alt, corner.az), s.fr);
    EXPECT_NEAR(angDist(e.lon, L0), 0, 1e-6);
    // The longitude is nudged by 1e-7 degrees off the seam, where the two edges of the map meet,
    // so the projected height is read from one side only. Only y is compared: at that height the
    // edge point must sit at 0.15.
    EXPECT_NEAR(mollXY(e.lon + 1e-7, e.lat, L0).y, 0.15, 1e-9);
    // The centre of the map: the longitude opposite the seam on the ecliptic.
    const EclPoint mid = horToEcl(hv(mapAimTarget(0.5, 0.5, L0, s.fr).alt, mapAimTarget(0.5, 0.5, L0, s.fr).az), s.fr);
    // angDist accepts L0 + 180 even when it goes past 360. For example, L0 = 250 compares against
    // 430, which is the same as 70.
    EXPECT_NEAR(angDist(mid.lon, L0 + 180), 0, 1e-6);
    EXPECT_NEAR(mid.lat, 0, 1e-6);
}

TEST(MapSeam, MidwayBetweenVirgoAndLeo) {
    Sky s;
    const double L0 = mapSeam(catalogue(), s.ecl);
    // The longitudes of the two figures, both read from the same ecliptic table that the seam
    // used.
    const double virgo = *figLon(*catalogue().figure("Virgo"), s.ecl), leo = *figLon(*catalogue().figure("Leo"), s.ecl);
    // Equal distances within 1e-9 put the seam exactly midway between the two figures.
    EXPECT_NEAR(angDist(L0, virgo), angDist(L0, leo), 1e-9);
    // Two longitudes are equally far from both figures: their midpoint and the point opposite it.
    // The bound of 90 picks the near midpoint, since the far one is more than 90 degrees away.
    EXPECT_LT(angDist(L0, virgo), 90);
    // An empty catalogue has no figures to place the seam between, so the constant fallback is
    // returned.
    EXPECT_EQ(mapSeam(Catalogue{}, s.ecl), MAP_CUT_FALLBACK);
}

TEST(FigureLines, SegmentsAcrossTheCutAreDropped) {
    Figure f;
    // Two segments given as index pairs into the ecl arrays: stars 0 to 1, and stars 2 to 3.
    f.segs = {{0, 1}, {2, 3}};
    EclTable ecl;
    const double L0 = 170;
    // Stars 0 and 1 sit 0.5 degrees either side of the seam at 170. Drawn, that short segment
    // would run from one edge of the map right across to the other.
    ecl.lon = {169.5f, 170.5f, 200.f, 215.f};  // the first segment straddles the cut
    ecl.lat = {0.f, 1.f, 2.f, -3.f};
    // mollXY gives fractions of the map, so x is scaled by the width (400) and y by the height
    // (200).
    const auto lines = figureLines(f, ecl, L0, 400, 200);
    // Only the 2 to 3 segment survives.
    ASSERT_EQ(lines.size(), 1u);
    // x1 comes from star 2 and y2 from star 3. The 1e-4 pixel tolerance allows for the table
    // storing float longitudes and latitudes.
    EXPECT_NEAR(lines[0].x1(), mollXY(200, 2, L0).x * 400, 1e-4);
    EXPECT_NEAR(lines[0].y2(), mollXY(215, -3, L0).y * 200, 1e-4);
}

TEST(MapShading, OnePathWithoutSeamsAndOnlyWhereTheViewLooks) {
    Sky s;
    const double L0 = mapSeam(catalogue(), s.ecl);
    ViewBox vb{720, 450, 1440, 900, 0};
    const Projection dome = Projection::dome(vb);
    const Projection cam = Projection::camera(156, 55, 60, vb);
    // Sums the bounding box of each subpath polygon. This overstates the true area, which is why
    // the dome's upper bound below sits well above one half.
    const auto area = [](const QPainterPath& p) {
        double a = 0;
        for (const QPolygonF& poly : p.toSubpathPolygons()) a += poly.boundingRect().width() * poly.boundingRect().height();
        return a;
    };
    const MapScene domeScene{catalogue(), s.ecl, s.fr, &dome, Proj::dome, 156, 55, {}, 400, 200, 1};
    const MapScene camScene{catalogue(), s.ecl, s.fr, &cam, Proj::camera, 156, 55, {}, 400, 200, 1};
    // The orbit view has no projection, and its shading must be empty.
    const MapScene orbit{catalogue(), s.ecl, s.fr, nullptr, Proj::orbit, 156, 55, {}, 400, 200, 1};
    const QPainterPath domePath = mapShading(domeScene, L0);
    const QPainterPath camPath = mapShading(camScene, L0);
    EXPECT_TRUE(mapShading(orbit, L0).isEmpty());
    // The map's oval fills the 400 by 200 image, with half-axes of 200 and 100 pixels, so its area
    // is about 3.1416 × 200 × 100 ≈ 62832 square pixels.
    const double oval = 3.14159265 * 200 * 100;
    // About the half of the sky above the horizon (each cell is drawn 0.6 wider and taller).
    EXPECT_GT(area(domePath) / oval, 0.4);
    EXPECT_LT(area(domePath) / oval, 0.68);
    EXPECT_GT(area(camPath), 0);
    // The camera's patch must be real but smaller than a third of the dome's shaded area.
    EXPECT_LT(area(camPath), area(domePath) / 3);
    // The centre of the camera's view is shaded; the point opposite it is not.
    const EclPoint c = horToEcl(hv(55, 156), s.fr);
    const MapPoint pc = mollXY(c.lon, c.lat, L0);
    EXPECT_TRUE(camPath.contains(QPointF(pc.x * 400, pc.y * 200)));
    // Adding 180 to the longitude and negating the latitude gives the antipode. With the camera's
    // centre 55 degrees up, this point is 55 degrees below the horizon, where the dome shading
    // must not reach.
    const MapPoint po = mollXY(c.lon + 180, -c.lat, L0);
    EXPECT_FALSE(domePath.contains(QPointF(po.x * 400, po.y * 200)));

    // Filled once: no pixel is brighter than one layer of the translucent fill.
    QImage img(400, 200, QImage::Format_ARGB32_Premultiplied);
    // A black background means the red channel measures the fill alone.
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Red 232 at alpha 51 (20%) over black gives about 232 × 0.2 ≈ 46 for one layer. A second
        // overlapping layer would reach about 46 + (232 − 46) × 0.2 ≈ 83. The bounds of 40 to 47
        // accept exactly one fully covered layer.
        p.fillPath(domePath, QColor(232, 236, 248, 51));
    }
    int brightest = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) brightest = std::max(brightest, qRed(img.pixel(x, y)));
    EXPECT_GT(brightest, 40);
    EXPECT_LE(brightest, 47);
}

namespace {

// Builds the whole program in a temporary directory with only the map feature (plus the skies
// feature when asked), starts it, finds the map and its note by object name, and renders once. dir
// is declared before app because the app's options read dir.path().
struct MapFixture {
    QTemporaryDir dir;
    SkyApp app{catalogue(), AppOptions{dir.path(), true}};
    SkyMap* map = nullptr;
    QLabel* note = nullptr;
    explicit MapFixture(bool withTravel = false) {
        std::vector<Feature> features{{"map", installMap}};
        // The skies feature is added only for the glide test, which needs its panel and glider.
        if (withTravel) features.push_back({"skies", installTravel, connectTravel});
        installFeatures(app, features);
        app.start();
        map = app.services().find<SkyMap>();
        note = app.window().findChild<QLabel*>("mapnote");
        renderWindow(app);
    }
    // Marks the view model dirty and then draws the sky. This is the pair each test step uses to
    // make a state change show on the map.
    void draw() {
        app.vm().markDirty();
        app.sky().draw();
    }
    // Turns fractions of the map into widget pixels, rounding to the nearest pixel. For example,
    // 0.5 on a 300-pixel-wide map gives 150.
    QPoint mapPoint(double fx, double fy) const {
        return QPoint(static_cast<int>(std::lround(fx * map->width())), static_cast<int>(std::lround(fy * map->height())));
    }
};

} // namespace

TEST(SkyMapInProgram, DrawsInEveryViewWithItsNote) {
    MapFixture f;
    ASSERT_NE(f.map, nullptr);
    ASSERT_NE(f.note, nullptr);
    ASSERT_GT(f.map->width(), 100);
    // The map widget keeps a 2:1 shape, matching the 400 by 200 images used in the pure-function
    // tests.
    EXPECT_EQ(f.map->height(), f.map->width() / 2);
    EXPECT_FALSE(f.map->image().isNull());
    EXPECT_EQ(f.map->geometry().w, f.map->width());
    // The program starts in the camera view with aiming on, so the cross cursor shows that a click
    // will aim.
    EXPECT_EQ(f.note->text().toStdString(), mapNote(Proj::camera, true));
    EXPECT_EQ(f.map->cursor().shape(), Qt::CrossCursor);
    // In every other view the note is the non-aiming one and the cross cursor is gone.
    for (Proj p : {Proj::dome, Proj::orbit, Proj::ring}) {
        f.app.vm().setProj(p, false, 0);
        f.draw();
        EXPECT_EQ(f.note->text().toStdString(), mapNote(p, false)) << projName(p);
        EXPECT_NE(f.map->cursor().shape(), Qt::CrossCursor);
    }

    // A closed section draws nothing; opening it draws at once.
    Section* sec = f.app.panel().section("mapsec");
    f.app.vm().setProj(Proj::camera, false, 0);
    sec->setOpen(false);
    f.draw();
    // After switching to the camera and drawing, the note still reads the ring note from the
    // loop's last pass. This shows the closed section redrew nothing.
    EXPECT_EQ(f.note->text().toStdString(), mapNote(Proj::ring, false));
    sec->setOpen(true);
    // Opening the section marks the state dirty, so the next draw brings the map up to date at
    // once.
    EXPECT_TRUE(f.app.vm().state().dirty);
}

TEST(SkyMapInProgram, PressAndDragAimTheCamera) {
    MapFixture f;
    ViewModel& vm = f.app.vm();
    // The seam is taken from the map's own geometry rather than recomputed, so the test follows
    // whatever the widget drew.
    const double L0 = f.map->geometry().L0;
    // 0.999 sits at the right end of the middle row, which MapAim showed aims at the seam.
    QTest::mousePress(f.map, Qt::LeftButton, {}, f.mapPoint(0.999, 0.5));
    const sky::Vec3 want = eclToHor(L0, 0, f.app.sky().currentFrame().frame);
    // asin of z gives the altitude in degrees. It is clamped to the camera's range of -5 to 90, as
    // the map clamps it.
    const double wantAlt = std::clamp(std::asin(want.z) * 180 / 3.14159265358979, -5.0, 90.0);
    // The press lands on a whole pixel: at the panel's width a map pixel spans over a degree of
    // longitude, so the aim can miss the exact edge point by a few tenths of a degree.
    EXPECT_NEAR(vm.state().alt, wantAlt, 0.5);
    // The azimuth is compared only when the clamp left the altitude untouched.
    if (wantAlt > -5) {
        // The azimuth is atan2(x, y), measured from the y axis toward x. angDist makes 359 and 1
        // count as 2 degrees apart.
        EXPECT_NEAR(angDist(vm.state().az, std::atan2(want.x, want.y) * 180 / 3.14159265358979), 0, 1.0);
    }
    // Dragging aims again; the camera may look down to -5 and no further.
    for (double fy : {0.1, 0.5, 0.9, 1.0}) {
        QTest::mouseMove(f.map, f.mapPoint(0.5, fy));
        EXPECT_GE(vm.state().alt, -5.0) << fy;
        EXPECT_LE(vm.state().alt, 90.0) << fy;
    }
    const double az = vm.state().az, alt = vm.state().alt;
    QTest::mouseRelease(f.map, Qt::LeftButton, {}, f.mapPoint(0.5, 0.9));
    QTest::mouseMove(f.map, f.mapPoint(0.2, 0.2));
    // These are exact comparisons: after the release, no aim is applied at all.
    EXPECT_EQ(vm.state().az, az);  // released: moving no longer aims
    EXPECT_EQ(vm.state().alt, alt);

    // Not in the dome, and not while the story runs.
    vm.setProj(Proj::dome, false, 0);
    f.draw();
    QTest::mouseClick(f.map, Qt::LeftButton, {}, f.mapPoint(0.3, 0.3));
    EXPECT_EQ(vm.state().az, az);
    vm.setProj(Proj::camera, false, 0);
    // Installs a story paint with Virgo as the current chapter. After the next draw the map drops
    // its cross cursor and ignores clicks.
    f.app.sky().storyPaint = [] { return StoryPaint{true, true, {"Virgo"}, false, 0}; };
    f.draw();
    EXPECT_NE(f.map->cursor().shape(), Qt::CrossCursor);
    QTest::mouseClick(f.map, Qt::LeftButton, {}, f.mapPoint(0.3, 0.3));
    EXPECT_EQ(vm.state().az, az);
}

TEST(SkyMapInProgram, PressingTheMapStopsAGlide) {
    MapFixture f(true);
    auto* skies = f.app.services().find<SkiesPanel>();
    ASSERT_NE(skies, nullptr);
    ViewModel& vm = f.app.vm();
    // The glider must still be running after glide() returns, which the ASSERT below requires.
    vm.setReduceMotion(false);
    // The glide heads 120 degrees further round, to altitude 30.
    skies->glide([&] { vm.setLook(vm.state().az + 120, 30); });
    ASSERT_TRUE(skies->glider().on());
    QTest::mousePress(f.map, Qt::LeftButton, {}, f.mapPoint(0.5, 0.5));
    EXPECT_FALSE(skies->glider().on());
    // The press is paired with a release so no drag is left open when the fixture is torn down.
    QTest::mouseRelease(f.map, Qt::LeftButton, {}, f.mapPoint(0.5, 0.5));
}

TEST(MapPicture, StoryFadesOtherChaptersAndOnlyTheCameraHasACentreCross) {
    Sky s;
    const double L0 = mapSeam(catalogue(), s.ecl);
    const double w = 400, h = 200;
    ViewBox vb{720, 450, 1440, 900, 0};
    const Projection cam = Projection::camera(156, 55, 60, vb);
    const Projection dome = Projection::dome(vb);
    // Each call paints the map into a fresh 400 by 200 image with its own painter. current names
    // the story's chapters.
    const auto picture = [&](Proj view, const Projection* proj, std::span<const std::string> current) {
        MapPainter painter;
        QImage img(400, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        painter.paint(p, {catalogue(), s.ecl, s.fr, proj, view, 156, 55, current, w, h, 1});
        return img;
    };
    // Sums red, green and blue, giving a value from 0 to 765.
    const auto brightness = [](const QImage& img, QPointF at) {
        const QRgb c = img.pixel(static_cast<int>(at.x()), static_cast<int>(at.y()));
        return qRed(c) + qGreen(c) + qBlue(c);
    };
    // The midpoint of a long segment of a figure, away from the shading (diagram view).
    const auto midOf = [&](const char* figure) {
        // The longest drawn segment of the figure is chosen, and its centre is a point on that
        // line. This relies on the figure having at least one segment on the map.
        const auto lines = figureLines(*catalogue().figure(figure), s.ecl, L0, w, h);
        const auto longest = std::max_element(lines.begin(), lines.end(), [](const QLineF& a, const QLineF& b) { return a.length() < b.length(); });
        return longest->center();
    };
    const std::vector<std::string> virgoChapter{"Virgo"};
    // The orbit view has no shading (as MapShading checks), so the figure lines are compared with
    // nothing drawn over them.
    const QImage plain = picture(Proj::orbit, nullptr, {});
    const QImage story = picture(Proj::orbit, nullptr, virgoChapter);
    const QPointF leo = midOf("Leo"), virgo = midOf("Virgo");
    // Leo, outside the Virgo chapter, must fall below 60% of its plain brightness.
    EXPECT_LT(brightness(story, leo), brightness(plain, leo) * 0.6);
    EXPECT_GE(brightness(story, virgo), brightness(plain, virgo));

    // The view's centre: a cross in the camera, none in the dome.
    const EclPoint c = horToEcl(hv(55, 156), s.fr);
    const MapPoint pc = mollXY(c.lon, c.lat, L0);
    // A point 6 pixels right of the view's centre, where an arm of the cross would be drawn.
    const QPointF arm(pc.x * w + 6, pc.y * h);
    const QImage camPic = picture(Proj::camera, &cam, {});
    const QImage domePic = picture(Proj::dome, &dome, {});
    // 3 × 180 = 540 and 3 × 120 = 360: the camera's arm must be bright, and the dome's spot must
    // stay dim.
    EXPECT_GT(brightness(camPic, arm), 3 * 180);
    EXPECT_LT(brightness(domePic, arm), 3 * 120);
}
