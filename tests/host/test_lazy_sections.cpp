// Sections that build their content the first time they open, in the whole program: nothing
// of it exists before, the first opening shows it, every id is still listed, and a headless
// picture builds only the sections it shows open.
#include "host/features.h"

#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "data/catalogue.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace caelora;

namespace {

// A settings folder of a returning user: the full page, every section offered.
QString fullPage(const QTemporaryDir& dir) {
    QFile f(dir.filePath("velmora.json"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(R"({"velmora.calm":"0"})") > 0);
    return dir.path();
}

struct Program {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{fullPage(dir), true}};
    Program() {
        installFeatures(app, programFeatures());
        app.start();
        app.window().resize(1440, 900);
    }
    // The scene rows of Skies to Visit: scenes ("row_0" ...) and calendar anchors ("row_a0" ...).
    QList<QWidget*> sceneRows() {
        return app.window().findChildren<QWidget*>(QRegularExpression("^row_a?\\d+$"));
    }
};

} // namespace

TEST(LazySections, SkiesToVisitAndTheAppointedTimesBuildTheirRowsWhenFirstOpened) {
    Program p;
    p.app.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.app.window()));
    QTest::qWait(300);  // the first frames, and the appointed times' delayed update
    EXPECT_TRUE(p.sceneRows().isEmpty()) << "built before the section was opened";

    QTest::mouseClick(p.app.panel().section("jumpsec")->header(), Qt::LeftButton);
    // Scenes, the calendar's anchors and the checked scenes, in that order, each shown.
    QWidget* first = p.app.window().findChild<QWidget*>("row_0");
    QWidget* anchor = p.app.window().findChild<QWidget*>("row_a0");
    ASSERT_TRUE(first && anchor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->isVisible() && anchor->isVisible(); }));
    EXPECT_GT(p.sceneRows().size(), 20);
    EXPECT_LT(first->y(), anchor->y());
    const auto headings = p.app.window().findChildren<QWidget*>("scengroup");
    ASSERT_GE(headings.size(), 3);
    EXPECT_TRUE(std::all_of(headings.begin(), headings.end(), [](QWidget* h) { return h->isVisible(); }));

    // The appointed times build their year only once their section opens, then at once.
    EXPECT_TRUE(p.app.window().findChildren<QWidget*>("uprow").isEmpty());
    QTest::mouseClick(p.app.panel().section("timessec")->header(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto rows = p.app.window().findChildren<QWidget*>("uprow");
        return !rows.isEmpty() && rows.front()->isVisible();
    }));

    // Closing and opening again builds nothing new.
    const int rows = static_cast<int>(p.sceneRows().size());
    p.app.panel().section("jumpsec")->setOpen(false);
    p.app.panel().section("jumpsec")->setOpen(true);
    EXPECT_EQ(p.sceneRows().size(), rows);
}

TEST(LazySections, EveryIdIsListedAndAPictureBuildsOnlyWhatItShows) {
    Program listed;
    const QString ids = listIds(listed.app);
    EXPECT_TRUE(ids.contains("\nrow_0\n") && ids.contains("\nrow_a0\n")) << "rows built for the list";

    Program closed;
    renderWindow(closed.app);
    EXPECT_TRUE(closed.sceneRows().isEmpty());

    Program open;
    ShotOptions shot;
    shot.open = {"jumpsec"};
    ASSERT_FALSE(applyShotOptions(open.app, shot));
    renderWindow(open.app);
    QWidget* first = open.app.window().findChild<QWidget*>("row_0");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
}
