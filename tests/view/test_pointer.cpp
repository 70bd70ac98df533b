// Looking around, zooming and the click threshold.
#include "view/pointer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace caelora;

TEST(Pointer, DragFollowsThePointer) {
    // At fov 90 on a 1000-px view, p = 500 px per radian, about 8.73 px per degree.
    const double p = 500 * M_PI / 180;
    Look l = dragLook(10, 30, p * 20, 0, 1000, 90);
    EXPECT_NEAR(l.az, 350, 1e-9);  // dragging right turns the view left: the sky follows
    l = dragLook(10, 30, 0, p * 200, 1000, 90);
    EXPECT_EQ(l.alt, 90);
    l = dragLook(10, 30, 0, -p * 200, 1000, 90);
    EXPECT_EQ(l.alt, -5);
    EXPECT_NEAR(dragRing(40, 10), 35, 1e-12);
}

TEST(Pointer, ZoomLimits) {
    EXPECT_EQ(wheelFov(0.5, -1000), 0.5);  // no wheel turn zooms past half a degree
    EXPECT_EQ(wheelFov(2, -100000), 0.5);
    EXPECT_NEAR(wheelFov(12, -100), 12 * std::exp(-0.12), 1e-9);
    EXPECT_EQ(pinchFov(1, 100, 1000), 0.5);
    EXPECT_EQ(wheelFov(160, 5000), 170);
    EXPECT_NEAR(wheelFov(100, 100), 100 * std::exp(0.12), 1e-9);
    EXPECT_NEAR(pinchFov(100, 200, 400), 50, 1e-9);
    EXPECT_EQ(pinchFov(100, 0, 0), 100);
    EXPECT_TRUE(isClick(4, 0));
    EXPECT_FALSE(isClick(3, 3));
}

