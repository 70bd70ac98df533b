#include "view/compass.h"

#include <gtest/gtest.h>

using namespace caelora;

TEST(Tape, HeadingScale) {
    // Facing 350 with a 100° field: north lies 10° right of the middle.
    EXPECT_NEAR(tapeX(0, 350, 100, 1000), 500 + 10 * 1000.0 / 100, 1e-9);
    EXPECT_NEAR(tapeX(340, 350, 100, 1000), 400, 1e-9);
    EXPECT_NEAR(tapeX(170, 350, 100, 1000), 500 - 180 * 10, 1e-9);
}
