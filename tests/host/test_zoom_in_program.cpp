// Zooming the camera in the real window, through its frame loop: the wheel over the sky takes
// the field down to half a degree and the field control follows it; at that field Venus and
// Jupiter on the evening of 17 June 2 BC over Jerusalem, under an arcminute apart, are two
// discs. The zoom keys and the field control reach the same field.
#include "host/features.h"

#include "app/frame_loop.h"
#include "app/main_window.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/frame.h"
#include "skylib/calendar.h"
#include "skylib/stars.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace caelora;

namespace {

struct Blob {
    int area = 0;
    double x = 0, y = 0;
};

// The bright patches of `box` (grey level above `level`), joined through their four neighbours.
std::vector<Blob> brightBlobs(const QImage& img, const QRect& box, int level) {
    const int w = box.width(), h = box.height();
    std::vector<int> seen(static_cast<std::size_t>(w * h), 0);
    std::vector<Blob> out;
    std::vector<QPoint> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[y * w + x] || qGray(img.pixel(box.left() + x, box.top() + y)) <= level) continue;
            Blob b;
            stack.push_back({x, y});
            seen[y * w + x] = 1;
            while (!stack.empty()) {
                const QPoint q = stack.back();
                stack.pop_back();
                ++b.area;
                b.x += q.x();
                b.y += q.y();
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = q + d;
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h || seen[n.y() * w + n.x()]) continue;
                    if (qGray(img.pixel(box.left() + n.x(), box.top() + n.y())) <= level) continue;
                    seen[n.y() * w + n.x()] = 1;
                    stack.push_back(n);
                }
            }
            b.x = box.left() + b.x / b.area;
            b.y = box.top() + b.y / b.area;
            out.push_back(b);
        }
    return out;
}

} // namespace

TEST(ZoomInProgram, WheelToHalfADegreeSeparatesVenusAndJupiterOf2BC) {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    installFeatures(app, programFeatures());
    app.start();
    app.loop().start();  // the real frame loop and its timer
    app.window().resize(1440, 900);
    app.window().show();
    QApplication::setActiveWindow(&app.window());
    ViewModel& vm = app.vm();
    vm.setReduceMotion(true);
    vm.setLatLon(31.778, 35.235);                   // Jerusalem
    vm.setJd(sky::jdFromCal(-1, 6, 17, 17.5));      // 17 June 2 BC, 17:30 UT: dusk
    vm.setPlay(false, 1);

    // Aim between the two planets.
    const SkyFrame fr = computeBodies(vm.state());
    const BodyRec& venus = fr.bodies[sky::Body::Venus];
    const BodyRec& jupiter = fr.bodies[sky::Body::Jupiter];
    const double sepArcmin =
        std::acos(std::clamp(venus.v.x * jupiter.v.x + venus.v.y * jupiter.v.y + venus.v.z * jupiter.v.z, -1.0, 1.0)) *
        sky::R2D * 60;
    ASSERT_LT(sepArcmin, 2.0) << "the conjunction";
    ASSERT_GT(venus.alt, 3) << "above the western horizon";
    const sky::AltAz mid = sky::altAzDeg(
        {(venus.h.x + jupiter.h.x) / 2, (venus.h.y + jupiter.h.y) / 2, (venus.h.z + jupiter.h.z) / 2});
    vm.setLook(mid.az, mid.alt);

    QWidget* sky = app.window().findChild<QWidget*>("c");
    auto* fovl = app.window().findChild<QLabel*>("fovl");
    auto* fovSlider = app.window().findChild<QSlider*>("fov");
    ASSERT_TRUE(sky && fovl && fovSlider);
    const QPointF at(sky->width() / 2.0, sky->height() / 2.0);
    const int before = app.loop().picturesDrawn();
    for (int notch = 0; notch < 80; ++notch) {
        QWheelEvent in(at, sky->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(sky, &in);
        QTest::qWait(5);
    }
    EXPECT_EQ(vm.state().fov, 0.5);
    EXPECT_EQ(fovl->text(), "0.5°");
    EXPECT_EQ(fovSlider->value(), 0);

    // The loop painted the zooming field by itself; once it settles, the picture is of 0.5°.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.loop().picturesDrawn() > before; }, 5000));
    QTest::qWait(800);
    const QImage img = sky->grab().toImage();
    if (const char* keep = std::getenv("CAELORA_KEEP_SHOT")) img.save(QString::fromUtf8(keep));

    const QRect box(static_cast<int>(at.x()) - 150, static_cast<int>(at.y()) - 150, 300, 300);
    std::vector<Blob> discs;
    for (const Blob& b : brightBlobs(img, box, 170))
        if (b.area >= 60) discs.push_back(b);  // a disc; a letter of their names is smaller
    ASSERT_EQ(discs.size(), 2u) << "two discs, " << sepArcmin << "' apart";
    EXPECT_GT(std::hypot(discs[0].x - discs[1].x, discs[0].y - discs[1].y), 8);
    std::printf("separation %.2f', discs of %d and %d px\n", sepArcmin, discs[0].area, discs[1].area);

    // The keys and the field control reach the same narrowest field.
    sky->setFocus();
    QTest::keyClick(sky, Qt::Key_Minus);
    EXPECT_GT(vm.state().fov, 0.5);
    QTest::keyClick(sky, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(vm.state().fov, 0.5);
    fovSlider->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(vm.state().fov, 170);
    EXPECT_EQ(fovl->text(), "170°");
    fovSlider->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_DOUBLE_EQ(vm.state().fov, 0.5);
    EXPECT_EQ(fovl->text(), "0.5°");
}
