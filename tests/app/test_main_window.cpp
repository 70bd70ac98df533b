// The one window: its title, sizes, and the stage colour before the first picture.
#include "app/main_window.h"
#include "app/side_panel.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace caelora;

// Resizing below the minimum is clamped, so asking for 500 by 300 leaves the window at 900 by 600.
TEST(MainWindow, OpensAt1440By900AndStopsAt900By600) {
    MainWindow w;
    EXPECT_EQ(w.windowTitle(), "Caelora");
    EXPECT_EQ(w.size(), QSize(1440, 900));
    EXPECT_EQ(w.minimumSize(), QSize(900, 600));
    w.resize(500, 300);
    EXPECT_EQ(w.size(), QSize(900, 600));
}

TEST(MainWindow, StageShowsTheSkyColourBeforeAnyPicture) {
    MainWindow w;
    // Lets show() lay out and paint the window without putting it on a screen, so grab() returns
    // real pixels.
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    const QImage img = w.stage()->grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(QColor(img.pixel(img.width() / 2, img.height() / 2)), QColor(0x05, 0x07, 0x0d));
}
