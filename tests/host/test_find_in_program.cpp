// The Find field as the program installs it: Ctrl+F from the sky (bringing a hidden panel
// back), Escape from the sky closes its list, and a choice turns the view inside the glide of
// Skies to Visit.
#include "host/features.h"
#include "panels/find/find_panel.h"
#include "panels/skies/skies_panel.h"

#include "app/frame_loop.h"
#include "app/main_window.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/frame.h"
#include "skylib/calendar.h"
#include "skylib/stars.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

using namespace caelora;

TEST(FindInProgram, CtrlFEscapeAndAGlideToTheStar) {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    installFeatures(app, programFeatures());
    app.start();
    app.window().show();
    QApplication::setActiveWindow(&app.window());
    ViewModel& vm = app.vm();
    vm.setReduceMotion(false);
    vm.setJd(sky::jdFromCal(2026, 1, 15, 4));  // 23:00 in Orlando: Sirius in the south-east

    auto* field = app.window().findChild<QLineEdit*>("find");
    auto* list = app.window().findChild<QListWidget*>("findres");
    QWidget* sky = app.window().findChild<QWidget*>("c");
    ASSERT_TRUE(field && list && sky) << "find, findres or c missing";

    sky->setFocus();
    QTest::keyClick(sky, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "sirius");
    ASSERT_TRUE(list->isVisible());
    sky->setFocus();
    QTest::keyClick(sky, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());

    QTest::keyClick(sky, Qt::Key_H);  // the panel hides; Ctrl+F brings it back
    ASSERT_TRUE(app.window().panel()->isHidden());
    QTest::keyClick(sky, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(app.window().panel()->isHidden());
    EXPECT_EQ(field->selectedText(), "sirius");
    QTest::keyClicks(field, "Sirius");
    QTest::keyClick(field, Qt::Key_Return);
    auto& skies = app.services().need<SkiesPanel>("the test");
    ASSERT_TRUE(skies.glider().on());
    for (int i = 0; i < 600 && skies.glider().on(); ++i) skies.aimTick(1.0 / 60);
    EXPECT_FALSE(skies.glider().on());

    const int sirius = cat.starLexicon.find("Sirius");
    FrameBuffers buf(static_cast<std::size_t>(cat.starCount));
    computeFrame(vm.state(), cat.starSet, buf);
    const std::size_t k = static_cast<std::size_t>(sirius) * 3;
    const sky::AltAz want = sky::altAzDeg({buf.hor[k], buf.hor[k + 1], buf.hor[k + 2]});
    ASSERT_GT(want.alt, 0);
    EXPECT_NEAR(vm.state().az, want.az, 1e-6);
    EXPECT_NEAR(vm.state().alt, want.alt, 1e-6);
}

// A page of emoji pasted into the Find field, then more typed: the field keeps a name's length,
// the answer comes at once, and with the field still focused the frame loop goes to sleep.
TEST(FindInProgram, AHugeQueryIsCutAndTheLoopSleepsAfterIt) {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    installFeatures(app, programFeatures());
    app.start();
    app.loop().start();  // as the program starts it; a headless start leaves the timer off
    app.window().resize(1440, 900);
    app.window().show();
    QApplication::setActiveWindow(&app.window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));
    auto* field = app.window().findChild<QLineEdit*>("find");
    QWidget* sky = app.window().findChild<QWidget*>("c");
    ASSERT_TRUE(field && sky);

    sky->setFocus();
    QTest::keyClick(sky, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(field->hasFocus());
    QString page;
    for (int i = 0; i < 5000; ++i) page += QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600
    QApplication::clipboard()->setText(page);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(field, QString(300, QChar('x')));
    EXPECT_GT(field->text().size(), 0);
    EXPECT_LE(field->text().size(), FIND_MAX_CHARS);
    EXPECT_TRUE(field->hasFocus());

    FrameLoop& loop = app.loop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !loop.nextPassIn(); }, 5000)) << "the loop never sleeps";
    const int pictures = loop.picturesDrawn();
    const std::clock_t cpu0 = std::clock();
    QTest::qWait(1000);
    std::printf("processor time in one second with the field focused: %.0f ms\n",
                1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC);
    EXPECT_EQ(loop.picturesDrawn(), pictures);
    EXPECT_FALSE(loop.nextPassIn());
    EXPECT_TRUE(field->hasFocus());
}
