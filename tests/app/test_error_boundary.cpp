// The window's error boundary: an engine error in a user action leaves the view as it was.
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
    QTest::mouseClick(&button, Qt::LeftButton);
    app->setBoundary(nullptr);
    EXPECT_EQ(vm.state().jdUT, 2460000.5);
    EXPECT_EQ(failed.count(), 1);
}
