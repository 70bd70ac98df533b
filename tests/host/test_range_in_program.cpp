// Running time at "1000 years / s" through the real frame loop, forward, in reverse and in the
// Wheel: it stops at the end of the range, the transport says so, and a view saved there can
// be read back.
#include "data/catalogue.h"
#include "host/features.h"
#include "panels/saved/saved_moments.h"
#include "app/calm_store.h"
#include "app/frame_loop.h"
#include "app/main_window.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "sky/moment_range.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace caelora;

TEST(RangeInProgram, RunningTimeStopsAtTheEndsAndSaysSo) {
    QTemporaryDir dir;
    {
        CalmStore store(dir.path());
        store.set("calm", "0");
        store.set("toured", "1");
    }
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    installFeatures(app, programFeatures());
    app.start();
    app.loop().start();  // as the program starts it; a headless start leaves the timer off
    app.window().resize(1440, 900);
    app.window().show();
    QApplication::setActiveWindow(&app.window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));
    ViewModel& vm = app.vm();

    auto* play = app.window().findChild<QPushButton*>("play");
    auto* reverse = app.window().findChild<QPushButton*>("rplay");
    auto* speed = app.window().findChild<QComboBox*>("speed");
    auto* note = app.window().findChild<QLabel*>("rangenote");
    auto* save = app.window().findChild<QPushButton*>("savebtn");
    ASSERT_TRUE(play && reverse && speed && note && save);
    const int fastest = speed->findText("1000 years / s");
    ASSERT_GE(fastest, 0);
    speed->setCurrentIndex(fastest);
    emit speed->activated(fastest);  // as a pick from the list does

    struct Case {
        const char* what;
        QPushButton* button;
        double from;
        double end;
        const char* note;
        bool wheel;
    };
    const double fiftyYears = 50 * 365.25;
    for (const Case& c : {
             Case{"forward", play, JD_LAST - fiftyYears, JD_LAST,
                  "Time stopped: the sky is shown up to the end of AD 12,800.", false},
             Case{"reverse", reverse, JD_FIRST + fiftyYears, JD_FIRST,
                  "Time stopped: the sky is shown from 13,001 BC on.", false},
             Case{"forward in the Wheel", play, JD_LAST - fiftyYears, JD_LAST,
                  "Time stopped: the sky is shown up to the end of AD 12,800.", true},
         }) {
        if (c.wheel) vm.setProj(Proj::wheel);
        vm.setJd(c.from);
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_TRUE(vm.state().playing) << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vm.state().playing; }, 5000)) << c.what;
        EXPECT_EQ(vm.state().jdUT, c.end) << c.what;
        QTest::qWait(50);
        EXPECT_EQ(vm.state().jdUT, c.end) << c.what << ": still at the end";
        EXPECT_FALSE(note->isHidden()) << c.what;
        EXPECT_EQ(note->text().toStdString(), c.note) << c.what;

        QTest::mouseClick(save, Qt::LeftButton);
        const SavedList stored = SavedList::fromJson(app.store().get("saved"));
        ASSERT_GE(stored.size(), 1u) << c.what;
        EXPECT_EQ(stored.unreadable(), 0u) << c.what;
        EXPECT_EQ(stored[0].jd, c.end) << c.what;
    }
    QTest::mouseClick(reverse, Qt::LeftButton);  // running again, away from the end
    EXPECT_TRUE(note->isHidden());
}
