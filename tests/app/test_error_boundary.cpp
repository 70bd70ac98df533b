// The window's error boundary: an engine error in a user action leaves the view as it was.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include "app/error_boundary.h"
#include "app/guarded_application.h"
#include "app/view_model.h"
#include "skylib/types.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace caelora;

TEST(ErrorBoundary, AFailedActionLeavesTheStateAsItWas) {
    ViewModel vm;
    vm.setJd(2460000.5);
    vm.setFov(60);
    ErrorBoundary boundary(vm);
    QSignalSpy failed(&boundary, &ErrorBoundary::failed);
    const bool ok = boundary.run([&] {
        vm.setJd(2470000.5);
        vm.setFov(30);
        throw sky::SkyError("date out of range");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(vm.state().jdUT, 2460000.5);
    EXPECT_EQ(vm.state().fov, 60);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "date out of range");
    // A good action stands.
    EXPECT_TRUE(boundary.run([&] { vm.setFov(40); }));
    EXPECT_EQ(vm.state().fov, 40);
}

// A calendar jump inside a user action: a refused jump undoes only its own changes and the
// action goes on; a jump that finds nothing to do is no error.
TEST(ErrorBoundary, AnAttemptInsideARunAnswersForItselfAlone) {
    ViewModel vm;
    vm.setJd(2460000.5);
    vm.setFov(60);
    ErrorBoundary boundary(vm);
    QSignalSpy failed(&boundary, &ErrorBoundary::failed);
    bool refused = true, nothing = true;
    EXPECT_TRUE(boundary.run([&] {
        vm.setFov(50);
        refused = boundary.attempt([&] {
            vm.setJd(2470000.5);
            throw sky::SkyError("before the creation epoch");
            return true;
        });
        nothing = boundary.attempt([] { return false; });
        vm.setFov(45);
    }));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(nothing);
    EXPECT_EQ(vm.state().jdUT, 2460000.5);
    EXPECT_EQ(vm.state().fov, 45);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "before the creation epoch");
    EXPECT_TRUE(boundary.attempt([&] {
        vm.setFov(40);
        return true;
    }));
    EXPECT_EQ(vm.state().fov, 40);
}

TEST(ErrorBoundary, ASlotThatThrowsDoesNotEndTheProgram) {
    auto* app = GuardedApplication::instance();
    ASSERT_NE(app, nullptr);
    ViewModel vm;
    vm.setJd(2460000.5);
    ErrorBoundary boundary(vm);
    app->setBoundary(&boundary);
    QSignalSpy failed(&boundary, &ErrorBoundary::failed);
    QPushButton button("go");
    button.resize(80, 30);
    QObject::connect(&button, &QPushButton::clicked, [&] {
        vm.setJd(1e12);
        throw sky::SkyError("date out of range");
    });
    {
#if defined(__SANITIZE_ADDRESS__)
        // Qt's event frames are not exception-safe: the few bytes the unwinding strands inside
        // Qt belong to Qt, and the leak checker would report them against this test.
        __lsan::ScopedDisabler qtFrames;
#endif
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    app->setBoundary(nullptr);
    EXPECT_EQ(vm.state().jdUT, 2460000.5);
    EXPECT_EQ(failed.count(), 1);
}
