// The whole interface, every feature installed: once settled, a still sky draws nothing.
#include "data/catalogue.h"
#include "host/features.h"
#include "app/frame_loop.h"
#include "app/sky_app.h"
#include "app/view_model.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace caelora;

TEST(IdleWindow, StillSkyDrawsNothingAndRunningTimeDrawsEveryPass) {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app(cat, AppOptions{dir.path(), true});
    installFeatures(app, programFeatures());
    app.start();
    FrameLoop& loop = app.loop();
    double t = 0;
    for (int i = 0; i < 60; ++i) loop.pass(t += 16);  // settle: the first picture, name fades
    const int settled = loop.picturesDrawn();
    for (int i = 0; i < 300; ++i) loop.pass(t += 16);  // five seconds of nothing
    EXPECT_EQ(loop.picturesDrawn(), settled);

    app.vm().setPlay(true, 1);
    const int before = loop.picturesDrawn();
    for (int i = 0; i < 10; ++i) loop.pass(t += 16);
    EXPECT_EQ(loop.picturesDrawn(), before + 10);
}
