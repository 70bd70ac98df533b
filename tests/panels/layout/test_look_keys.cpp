// The camera's look keys: which keys they are, what each does to the view, and where they
// leave the key alone (a text field, another view).
#include "panels/layout/look_keys.h"

#include "app/frame_loop.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "tests/data/fixture_document.h"
#include "view/pointer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace caelora;

TEST(LookKeys, KeysAndModifiers) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        std::optional<LookKey> want;
    };
    // Plus works with or without Shift, and "=" also zooms in. Ctrl or Alt cancels a look key.
    // Left and Right turn only with Shift, while A and D turn on their own. Shift plus Alt cancels
    // the turn.
    const Case cases[] = {
        {Qt::Key_Plus, Qt::NoModifier, LookKey::zoomIn},   {Qt::Key_Plus, Qt::ShiftModifier, LookKey::zoomIn},
        {Qt::Key_Equal, Qt::NoModifier, LookKey::zoomIn},  {Qt::Key_Plus, Qt::KeypadModifier, LookKey::zoomIn},
        {Qt::Key_Minus, Qt::NoModifier, LookKey::zoomOut}, {Qt::Key_Minus, Qt::KeypadModifier, LookKey::zoomOut},
        {Qt::Key_Up, Qt::NoModifier, LookKey::raise},      {Qt::Key_Down, Qt::NoModifier, LookKey::lower},
        {Qt::Key_Home, Qt::NoModifier, LookKey::home},     {Qt::Key_Up, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Plus, Qt::ControlModifier, std::nullopt}, {Qt::Key_Minus, Qt::AltModifier, std::nullopt},
        {Qt::Key_Left, Qt::NoModifier, std::nullopt},      {Qt::Key_PageUp, Qt::NoModifier, std::nullopt},
        {Qt::Key_Left, Qt::ShiftModifier, LookKey::turnLeft},   {Qt::Key_Right, Qt::ShiftModifier, LookKey::turnRight},
        {Qt::Key_A, Qt::NoModifier, LookKey::turnLeft},         {Qt::Key_D, Qt::NoModifier, LookKey::turnRight},
        {Qt::Key_Right, Qt::NoModifier, std::nullopt},          {Qt::Key_D, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::AltModifier, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(lookKey(c.key, c.mods), c.want) << c.key << " " << c.mods;
}

namespace {

struct LookKeysTest : ::testing::Test {
    Catalogue cat = parseCatalogue(fixture::document());
    ViewModel vm;
    // Built from vm, so vm must be declared above it.
    FrameLoop loop{vm};
    QWidget window;
    SkyView* sky = nullptr;
    QLineEdit* field = nullptr;
    QSlider* slider = nullptr;
    int glides = 0, presses = 0;

    void SetUp() override {
        auto* lay = new QHBoxLayout(&window);
        sky = new SkyView(vm, cat, loop);
        field = new QLineEdit;
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setValue(50);
        lay->addWidget(sky, 1);
        lay->addWidget(field);
        lay->addWidget(slider);
        // The glide callback counts each call and runs the turn at once, so Home's result can be
        // read straight after the key.
        new LookKeys(&window, vm, *sky,
                     [this](std::function<void()> turn) {
                         ++glides;
                         turn();
                     },
                     &window);
        // Counts pointer presses. Each look key is expected to raise one.
        sky->pointerDown.add(0, [this] { ++presses; });
        // Azimuth 30, altitude 45 and a 100° field. The steps below are a tenth of that field,
        // 10°.
        vm.setLook(30, 45, 100);
        window.resize(800, 500);
        window.show();
        QApplication::setActiveWindow(&window);
        sky->setFocus();
    }
};

} // namespace

TEST_F(LookKeysTest, ZoomRaiseLowerAndHome) {
    QTest::keyClick(sky, Qt::Key_Plus);
    // Plus zooms as one wheel notch inward would. Minus brings the field back to 100.
    EXPECT_DOUBLE_EQ(vm.state().fov, wheelFov(100, -WHEEL_NOTCH_PX));
    QTest::keyClick(sky, Qt::Key_Minus);
    EXPECT_NEAR(vm.state().fov, 100, 1e-9);
    QTest::keyClick(sky, Qt::Key_Up);
    EXPECT_NEAR(vm.state().alt, 55, 1e-9);  // a tenth of the field
    QTest::keyClick(sky, Qt::Key_Down);
    QTest::keyClick(sky, Qt::Key_Down);
    EXPECT_NEAR(vm.state().alt, 35, 1e-9);
    vm.setLook(vm.state().az, 86);
    // From 86, a step of 10 would reach 96. The altitude stops at 90.
    QTest::keyClick(sky, Qt::Key_Up);
    EXPECT_EQ(vm.state().alt, 90);
    // Six key clicks so far, each raising one pointer press.
    EXPECT_EQ(presses, 6);  // each stops a running glide, as a wheel turn does

    vm.setFov(40);
    // Home turns the view inside a glide and also resets the field of view.
    QTest::keyClick(sky, Qt::Key_Home);
    EXPECT_EQ(glides, 1);
    EXPECT_EQ(vm.state().az, HOME_AZ);
    EXPECT_EQ(vm.state().alt, HOME_ALT);
    EXPECT_EQ(vm.state().fov, HOME_FOV);
}

TEST_F(LookKeysTest, TurnLeftAndRightAcrossNorth) {
    // Facing azimuth 30 with a 100° field: a tenth of the field a press, through north.
    QTest::keyClick(sky, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(vm.state().az, 40, 1e-9);
    QTest::keyClick(sky, Qt::Key_A);
    QTest::keyClick(sky, Qt::Key_A);
    QTest::keyClick(sky, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(sky, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(vm.state().az, 0, 1e-9);
    QTest::keyClick(sky, Qt::Key_A);
    EXPECT_NEAR(vm.state().az, 350, 1e-9);
    QTest::keyClick(sky, Qt::Key_D);
    EXPECT_NEAR(vm.state().az, 0, 1e-9);
    EXPECT_NEAR(vm.state().alt, 45, 1e-9);

    field->setFocus();
    // With the text field focused, D is typed and the view does not turn.
    QTest::keyClick(field, Qt::Key_D);
    EXPECT_EQ(field->text(), "d");
    EXPECT_NEAR(vm.state().az, 0, 1e-9);
}

TEST_F(LookKeysTest, LeftToTextFieldsOtherViewsAndTheStory) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Plus);
    EXPECT_EQ(field->text(), "+");
    EXPECT_EQ(vm.state().fov, 100);

    // A focused slider does not also move.
    slider->setFocus();
    // The slider is focused, but the view still rises to 55 and the slider keeps its value: the
    // look key takes the key.
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_NEAR(vm.state().alt, 55, 1e-9);
    EXPECT_EQ(slider->value(), 50);

    // In the dome view, Up and Home leave the view as it was.
    vm.setProj(Proj::dome, true, 0);
    sky->setFocus();
    QTest::keyClick(sky, Qt::Key_Up);
    QTest::keyClick(sky, Qt::Key_Home);
    EXPECT_NEAR(vm.state().alt, 55, 1e-9);
    EXPECT_EQ(vm.state().az, 30);

    vm.setProj(Proj::camera, true, 0);
    // A pointerBlocked listener that returns true makes the look keys do nothing.
    sky->pointerBlocked.add(0, [] { return true; });  // the story holds the view
    QTest::keyClick(sky, Qt::Key_Minus);
    EXPECT_EQ(vm.state().fov, 100);
}
