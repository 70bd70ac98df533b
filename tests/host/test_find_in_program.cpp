// The Find field as the program installs it: Ctrl+F from the sky (bringing a hidden panel
// back), Escape from the sky closes its list, and a choice turns the view inside the glide of
// Skies to Visit.
#include "host/features.h"
#include "panels/skies/skies_panel.h"

#include "app/main_window.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/frame.h"
#include "skylib/calendar.h"
#include "skylib/stars.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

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
