// What runs while the user waits, through the real window's frame loop and timers: the story
// moves on by itself and holds a chapter without drawing, time opens running at real speed and
// is drawn about once a second, and whatever stops leaves a loop that sleeps and draws nothing.
#include "real_window.h"

#include "app/frame_loop.h"
#include "app/view_model.h"
#include "panels/guide/welcome.h"
#include "panels/story/story_mode.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace caelora;
using caelora::testing::RealWindow;

namespace {

// Waits `ms` and says whether the loop drew nothing and went to sleep meanwhile.
::testing::AssertionResult staysStill(FrameLoop& loop, int ms) {
    QTest::qWait(1300);  // the one late pass after the last change
    const int before = loop.picturesDrawn();
    QTest::qWait(ms);
    if (loop.picturesDrawn() != before)
        return ::testing::AssertionFailure() << loop.picturesDrawn() - before << " pictures drawn";
    if (loop.nextPassIn()) return ::testing::AssertionFailure() << "a pass is due in " << *loop.nextPassIn() << " ms";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(RunningInProgram, TheStoryMovesOnByItselfAndHoldsAChapterWithoutDrawing) {
    RealWindow w({1440, 900}, {{"calm", "0"}, {"toured", "1"}, {"storytoured", "1"}});
    FrameLoop& loop = w.app->loop();
    auto* story = w.app->services().find<StoryMode>();
    ASSERT_TRUE(story);
    ASSERT_TRUE(w.click("play"));  // time opened running: stop it first
    ASSERT_FALSE(w.app->vm().state().playing);

    ASSERT_TRUE(w.click("storybtn"));
    ASSERT_TRUE(story->active());
    auto* hold = w.find<QComboBox>("shold");
    ASSERT_TRUE(hold);
    hold->setCurrentIndex(hold->findData(8));  // "8 s", as chosen in the bar
    ASSERT_TRUE(story->story().autoAdvance) << "a story starts playing";
    ASSERT_TRUE(story->gentle()) << "the default: Gentle transitions";
    QElapsedTimer held;
    held.start();
    EXPECT_EQ(story->story().step, 0);

    // While it holds the introduction the loop draws nothing and waits for the hold's end.
    QTest::qWait(2000);
    const int drawn = loop.picturesDrawn();
    QTest::qWait(2000);
    EXPECT_EQ(loop.picturesDrawn(), drawn) << "a holding story draws nothing";
    ASSERT_TRUE(loop.nextPassIn());
    EXPECT_GT(*loop.nextPassIn(), 1000) << "one pass at the hold's end, none each frame";

    EXPECT_TRUE(QTest::qWaitFor([&] { return story->story().step == 1; }, 10000)) << "the story stood still";
    EXPECT_GE(held.elapsed(), 7900) << "it moved on before its hold ended";
    EXPECT_TRUE(QTest::qWaitFor([&] { return story->story().step == 2; }, 12000)) << "the first chapter stood still";

    // Paused, it stays where it is and the loop sleeps.
    ASSERT_TRUE(w.click("sauto"));
    EXPECT_FALSE(story->story().autoAdvance);
    EXPECT_TRUE(staysStill(loop, 9000));
    EXPECT_EQ(story->story().step, 2);

    // Resumed, it moves on again; at its end it rests.
    ASSERT_TRUE(w.click("sauto"));
    story->storyGo(12);
    EXPECT_TRUE(QTest::qWaitFor([&] { return story->story().step == 13; }, 12000));
    EXPECT_TRUE(staysStill(loop, 2000)) << "the closing card";
    ASSERT_TRUE(w.click("sexit"));
    EXPECT_FALSE(story->active());
    EXPECT_TRUE(staysStill(loop, 2000)) << "after the story";
}

TEST(RunningInProgram, TheStoryGuidePausesTheStoryAndPlaysOnAfterIt) {
    for (const QSize size : {QSize(900, 600), QSize(1440, 900)}) {
        SCOPED_TRACE(size.width());
        RealWindow w(size, {{"calm", "0"}, {"toured", "1"}});
        auto* story = w.app->services().find<StoryMode>();
        auto* guide = w.app->services().find<Welcome>();
        ASSERT_TRUE(story && guide);
        story->guideTimer().setInterval(500);  // the first-time guide's wait, shortened
        ASSERT_TRUE(w.click("storybtn"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return guide->cardShown(); }, 5000));
        EXPECT_EQ(guide->kind(), Welcome::Kind::story);
        EXPECT_FALSE(story->story().autoAdvance) << "the story waits while its guide is read";

        // Every step points at an element that is there: the story bar among them.
        auto* dots = w.find<QLabel>("tdots");
        ASSERT_TRUE(dots);
        EXPECT_EQ(dots->text().size(), 5) << dots->text().toStdString();
        bool sawBar = false;
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(80);
            if (QWidget* hl = guide->highlighted()) {
                sawBar = sawBar || hl->objectName() == "storybarbox";
                const QRect target(hl->mapTo(&w.window(), QPoint(0, 0)), hl->size());
                auto* ring = w.find("tourhl");
                ASSERT_TRUE(ring);
                EXPECT_TRUE(ring->isVisible() && ring->geometry().intersects(target)) << "step " << i;
            }
            if (const QString dir = qEnvironmentVariable("CAELORA_SHOTS"); !dir.isEmpty())
                w.window().grab().save(QString("%1/storyguide-%2-step%3.png").arg(dir).arg(size.width()).arg(i + 1));
            ASSERT_TRUE(w.click("tnext"));
        }
        EXPECT_TRUE(sawBar);
        EXPECT_FALSE(guide->cardShown());
        EXPECT_TRUE(story->story().autoAdvance) << "the story plays on after its guide";
    }
}

TEST(RunningInProgram, TimeOpensRunningAtRealSpeedAndStopsPlainly) {
    RealWindow w({1440, 900}, {{"calm", "0"}});  // the full page, with the transport
    ViewModel& vm = w.app->vm();
    FrameLoop& loop = w.app->loop();
    ASSERT_TRUE(QTest::qWaitFor([&] {  // the location answer (none here) comes first
        auto* note = w.find<QLabel>("locnote");
        return note && !note->text().startsWith("Finding");
    }, 15000));
    EXPECT_TRUE(vm.runsRealTime()) << "the window opens on now, with time running";
    auto* stopped = w.find<QLabel>("tstopped");
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->isHidden());

    // At real speed the sky is drawn about once a second, not each frame, and keeps real time.
    const double jd0 = vm.state().jdUT;
    QTest::qWait(1500);
    const int before = loop.picturesDrawn();
    QElapsedTimer t;
    t.start();
    QTest::qWait(4000);
    const int drawn = loop.picturesDrawn() - before;
    EXPECT_GE(drawn, 2);
    EXPECT_LE(drawn, 8) << "real time is drawn about once a second";
    EXPECT_NEAR((vm.state().jdUT - jd0) * 86400, 1.5 + t.elapsed() / 1000.0, 1.5);

    // Stopped, it says so, and a still sky draws nothing.
    ASSERT_TRUE(w.click("play"));
    EXPECT_FALSE(vm.state().playing);
    EXPECT_FALSE(stopped->isHidden());
    EXPECT_EQ(stopped->text(), "Time stopped");
    EXPECT_TRUE(staysStill(loop, 3000));
}

// `caelora --story N`: the window opens in the story at step N, playing.
TEST(RunningInProgram, TheWindowOpensStraightIntoTheStory) {
    RealWindow w({900, 600}, {{"storytoured", "1"}});
    auto* story = w.app->services().find<StoryMode>();
    ASSERT_TRUE(story);
    story->startAt(3);
    EXPECT_TRUE(story->active());
    EXPECT_EQ(story->story().step, 3);
    EXPECT_TRUE(story->story().autoAdvance);
    EXPECT_FALSE(w.app->vm().state().playing) << "the story holds the clock";
    ASSERT_TRUE(w.app->loop().nextPassIn());
}

// A moment set from code (a feature's timer, not an input) wakes the sleeping loop: it is
// drawn and the date fields show it without any key, click or wheel turn.
TEST(RunningInProgram, AMomentSetFromCodeIsDrawnAndShownAtOnce) {
    RealWindow w({1440, 900}, {{"calm", "0"}, {"toured", "1"}});
    ViewModel& vm = w.app->vm();
    FrameLoop& loop = w.app->loop();
    ASSERT_TRUE(QTest::qWaitFor([&] {  // the location answer (none here) comes first
        auto* note = w.find<QLabel>("locnote");
        return note && !note->text().startsWith("Finding");
    }, 15000));
    ASSERT_TRUE(w.click("play"));  // time opened running: stop it
    auto* year = w.find<QLineEdit>("year");
    auto* day = w.find<QLineEdit>("day");
    auto* month = w.find<QComboBox>("month");
    ASSERT_TRUE(year && day && month);

    struct Case {
        const char* what;
        std::function<void()> set;
        QString year, day;
        int month;
    };
    const Case cases[] = {
        {"setLocal", [&] { vm.setLocal(1054, 7, 4, 21); }, "1054", "4", 6},
        {"setJd", [&] { vm.setJd(vm.state().jdUT + 40); }, {}, {}, -1},  // forty days on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(staysStill(loop, 300)) << "the loop sleeps before the change";
        const int before = loop.picturesDrawn();
        const double jd0 = vm.state().jdUT;
        QTimer::singleShot(0, w.app.get(), c.set);
        EXPECT_TRUE(QTest::qWaitFor([&] { return loop.picturesDrawn() > before; }, 1000)) << "not drawn";
        ASSERT_NE(vm.state().jdUT, jd0);
        const sky::CivilDate shown = vm.getLocal();
        QTest::qWait(50);
        EXPECT_EQ(year->text(), c.year.isEmpty() ? QString::number(shown.Y) : c.year);
        EXPECT_EQ(day->text(), c.day.isEmpty() ? QString::number(static_cast<int>(shown.D)) : c.day);
        EXPECT_EQ(month->currentIndex(), c.month < 0 ? shown.M - 1 : c.month);
    }
}
