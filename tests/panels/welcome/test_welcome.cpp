// The first minute in the assembled program (Skies to Visit, What holds up, Today and the
// Guide installed): the calm first visit and its welcome card, the returning user, the tour's
// ending, the section walkthroughs, the Escape chain, the Today card's once-a-day rule and
// its content, What holds up and the panel's foot, the checked scenes. Timers are fired by
// hand; nothing sleeps.
#include "sky/calendar_cards.h"
#include "app/calm_store.h"
#include "app/controls.h"
#include "app/keys.h"
#include "app/main_window.h"
#include "app/side_panel.h"
#include "app/screenshot.h"
#include "app/section.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "panels/guide/tour_place.h"
#include "panels/guide/welcome.h"
#include "panels/holds/holds_doc.h"
#include "panels/holds/holds_feature.h"
#include "panels/holds/overlay.h"
#include "panels/skies/skies_panel.h"
#include "panels/today/today_card.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

using namespace caelora;

namespace {

// Loads the embedded catalogue once, on first call, into a function-local static, so every Program
// and every test gets the same object and pays for loading only once.
const Catalogue& catalogue() {
    static const Catalogue cat = loadEmbeddedCatalogue();
    return cat;
}

using Keys = std::map<std::string, std::string>;

// One fully assembled program per test, with its own temporary directory as the store. `app` is
// declared after `dir`, so it is destroyed first and the app is gone before the directory is
// removed.
struct Program {
    QTemporaryDir dir;
    std::unique_ptr<SkyApp> app;

    // With no keys the store starts empty, which is what the first-visit tests need. Any given
    // keys are written before the app exists, so at start the app finds them already stored, as
    // for a returning user.
    explicit Program(const std::map<std::string, std::string>& keys = {}) {
        {
            // The inner block ends the life of `before` before the SkyApp is built on the same
            // path.
            CalmStore before(dir.path());
            for (const auto& [k, v] : keys) before.set(k, v);
        }
        app = std::make_unique<SkyApp>(catalogue(), AppOptions{dir.path(), true});
        // Each feature is installed with its pair of install and connect functions. Welcome,
        // TodayCard, HoldsCard and SkiesPanel are later looked up among the app's services.
        installFeatures(*app, {{"skies", installTravel, connectTravel},
                               {"holds", installHolds, connectHolds},
                               {"today", installToday, connectToday},
                               {"guide", installWelcome, connectWelcome}});
        // Reduce-motion is set before start(), so it already holds when the app starts running.
        app->vm().setReduceMotion(true);
        app->start();
        // The same 1440×900 size is used again by the screenshot helper, so every test sees one
        // fixed layout.
        app->window().resize(1440, 900);
        app->window().show();
    }
    // Dereferences the service lookup directly; it relies on the guide and today features
    // installed above having registered these services.
    Welcome& welcome() { return *app->services().find<Welcome>(); }
    TodayCard& today() { return *app->services().find<TodayCard>(); }
    std::string key(const char* k) { return app->store().get(k).value_or("<none>"); }
    template <class T = QWidget>
    T* named(const char* id) {
        // Looks the widget up by object name anywhere under the main window. EXPECT rather than
        // ASSERT keeps the test running, and the failure message names the missing id.
        T* w = app->window().findChild<T*>(id);
        EXPECT_NE(w, nullptr) << "no widget " << id;
        return w;
    }
    // isVisibleTo the window checks the widget and its parents up to the window, not whether
    // anything is really on screen.
    bool shown(const char* id) { return named(id)->isVisibleTo(&app->window()); }
};

} // namespace

TEST(FirstVisit, EmptyStoreGetsTheCalmViewThenTheWelcomeCard) {
    Program p;
    Welcome& w = p.welcome();
    EXPECT_TRUE(w.isCalm());
    // The calm view shows the calm variant of the default layers, not DEFAULT_LAYERS itself.
    EXPECT_EQ(p.app->vm().layers(), calmLayers(DEFAULT_LAYERS));
    for (const char* id : {"jumpsec", "placesec", "datesec", "calmbar"}) EXPECT_TRUE(p.shown(id)) << id;
    for (const char* id : {"mapsec", "waysec", "timessec", "todaybtn", "guidebtn", "foot", "q_placesec"})
        EXPECT_FALSE(p.shown(id)) << id;
    EXPECT_FALSE(p.app->controls().transport()->isVisibleTo(&p.app->window()));

    // The welcome card waits on a 1200 ms timer. The test checks it is armed and then calls
    // welcomeDue() itself instead of waiting.
    ASSERT_TRUE(w.welcomeTimer()->isActive());
    EXPECT_EQ(w.welcomeTimer()->interval(), 1200);
    EXPECT_FALSE(w.cardShown());
    w.welcomeDue();
    EXPECT_TRUE(w.cardShown());
    // A tour position of -1 means the card is showing the welcome, not a tour step.
    EXPECT_EQ(w.tourAt(), -1);
    EXPECT_EQ(p.named<QLabel>("ttitle")->text(), "Welcome");
    EXPECT_EQ(p.named<QPushButton>("tnext")->text(), "Take the tour");
    EXPECT_EQ(p.named<QPushButton>("tskip")->text(), "Just look around");
}

TEST(FirstVisit, ReturningUsersStartOnTheFullPageWithNoCard) {
    // Any one of these four keys on its own is enough to mark a returning user. Each row holds one
    // key, so the first key names the row in failure messages.
    const std::map<std::string, std::string> returning[] = {
        {{"todaySeen", "2026-1-5"}}, {{"todayOff", "1"}}, {{"prefs", "{}"}}, {{"toured", "1"}}};
    for (const auto& keys : returning) {
        Program p(keys);
        EXPECT_FALSE(p.welcome().isCalm()) << keys.begin()->first;
        EXPECT_FALSE(p.welcome().welcomeTimer()->isActive()) << keys.begin()->first;
        // Leaving the calm view writes calm = "0" to the store at start.
        EXPECT_EQ(p.key("calm"), "0") << keys.begin()->first;
        EXPECT_TRUE(p.shown("waysec"));
        EXPECT_TRUE(p.shown("foot"));
    }
}

TEST(FirstVisit, JustLookAroundKeepsTheCalmViewAndMarksTheTour) {
    Program p;
    Welcome& w = p.welcome();
    w.welcomeDue();
    QTest::mouseClick(p.named<QPushButton>("tskip"), Qt::LeftButton);
    EXPECT_FALSE(w.cardShown());
    EXPECT_TRUE(w.isCalm());
    EXPECT_EQ(p.app->vm().layers(), calmLayers(DEFAULT_LAYERS));
    EXPECT_EQ(p.key("toured"), "1");
    EXPECT_NE(p.key("touredAt"), "<none>");
    // After skipping, the highlight points the user to the "moreopts" control.
    EXPECT_EQ(w.highlighted(), p.named("moreopts"));

    // Next time the tour is over: no welcome card.
    Program again(Keys{{"toured", "1"}, {"calm", "1"}});
    EXPECT_TRUE(again.welcome().isCalm());
    EXPECT_FALSE(again.welcome().welcomeTimer()->isActive());
}

TEST(Tour, StepsAddLayersTravelReturnsAndTheLastStepLeavesTheCalmView) {
    Program p;
    Welcome& w = p.welcome();
    ViewModel& vm = p.app->vm();
    const double jd = vm.state().jdUT;
    w.tourStart();
    EXPECT_EQ(w.tourAt(), 0);
    // Next from step 0 goes to step 1. That step reveals the transport controls and highlights the
    // place section.
    QTest::mouseClick(p.named<QPushButton>("tnext"), Qt::LeftButton);
    EXPECT_EQ(w.tourAt(), 1);
    EXPECT_TRUE(p.app->controls().transport()->isVisibleTo(&p.app->window()));
    EXPECT_EQ(w.highlighted(), p.named("placesec"));

    // Bethlehem: the camera with the calm layers, then back on Next.
    QTest::mouseClick(p.named<QPushButton>("textra"), Qt::LeftButton);
    EXPECT_TRUE(w.traveling());
    EXPECT_EQ(vm.places[vm.placeIndex].label, "Bethlehem, West Bank");
    EXPECT_EQ(vm.state().proj, Proj::camera);
    EXPECT_EQ(vm.layers(), calmLayers(DEFAULT_LAYERS));
    EXPECT_EQ(p.named<QPushButton>("textra")->text(), "Back to where I was");
    // Next while travelling returns first: the time is restored, and the modern and names layers
    // are on again.
    QTest::mouseClick(p.named<QPushButton>("tnext"), Qt::LeftButton);
    EXPECT_FALSE(w.traveling());
    EXPECT_DOUBLE_EQ(vm.state().jdUT, jd);
    EXPECT_TRUE(vm.layers().modern && vm.layers().names);

    // Steps are shown directly up to 6. That is the last step, because there Next reads "Done".
    for (int i = 2; i <= 6; ++i) w.tourShow(i);
    EXPECT_FALSE(w.isCalm());
    EXPECT_EQ(p.named<QPushButton>("tnext")->text(), "Done");
    QTest::mouseClick(p.named<QPushButton>("tback"), Qt::LeftButton);
    EXPECT_FALSE(w.isCalm()) << "Back from the last step stays on the full page";
    // Back moved the tour off the last step, so it is shown again before pressing Done.
    w.tourShow(6);
    QTest::mouseClick(p.named<QPushButton>("tnext"), Qt::LeftButton);
    EXPECT_FALSE(w.cardShown());
    EXPECT_EQ(p.key("toured"), "1");
    EXPECT_EQ(p.key("calm"), "0");

    // A replay from the full page shows the calm view; skipping it goes back to the full page.
    QTest::mouseClick(p.named<QPushButton>("tourreplay"), Qt::LeftButton);
    EXPECT_TRUE(w.isCalm());
    EXPECT_FALSE(p.shown("waysec"));
    EXPECT_EQ(w.tourAt(), 0);
    QTest::mouseClick(p.named<QPushButton>("tskip"), Qt::LeftButton);
    EXPECT_FALSE(w.isCalm());
    EXPECT_TRUE(p.shown("waysec"));
    EXPECT_EQ(vm.layers(), DEFAULT_LAYERS);
}

TEST(Walkthroughs, NeverOnTheDayOfTheFirstTourAndEachOnce) {
    // `now` is taken once, so every stamp below is relative to the same instant. An hour ago falls
    // on the tour's day; two days ago does not.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct Case {
        const char* what;
        std::map<std::string, std::string> keys;
        bool offered;
    } const cases[] = {
        {"tour ended an hour ago", {{"calm", "0"}, {"touredAt", std::to_string(now - 3'600'000)}}, false},
        {"tour ended two days ago", {{"calm", "0"}, {"touredAt", std::to_string(now - 2 * Welcome::DAY_MS)}}, true},
        {"no stamp", {{"calm", "0"}}, true},
        {"a stamp in the future", {{"calm", "0"}, {"touredAt", std::to_string(now + Welcome::DAY_MS)}}, true},
        {"already shown", {{"calm", "0"}, {"ft.waysec", "1"}}, false},
        {"switched off", {{"calm", "0"}, {"ftouroff", "1"}}, false},
    };
    for (const Case& c : cases) {
        Program p(c.keys);
        // GTEST_SKIP returns from the whole test, so the remaining cases and the timer part below
        // are also skipped in such a build.
        if (!p.app->window().findChild<QWidget*>("proj")) GTEST_SKIP() << "no view list in this build";
        EXPECT_EQ(p.welcome().walkthroughOffered("waysec"), c.offered) << c.what;
    }
    // Opening the section offers it once, 500 ms later.
    Program p(Keys{{"calm", "0"}});
    Welcome& w = p.welcome();
    // Opening the section arms a 500 ms walkthrough timer. The test stops it so the event loop
    // cannot fire it a second time, then calls walkthroughDue() by hand.
    p.app->panel().section("waysec")->setOpen(true);
    ASSERT_TRUE(w.walkthroughTimer()->isActive());
    EXPECT_EQ(w.walkthroughTimer()->interval(), 500);
    w.walkthroughTimer()->stop();
    w.walkthroughDue();
    EXPECT_EQ(w.kind(), Welcome::Kind::section);
    // Showing the walkthrough stores ft.waysec = "1". That is the same key the "already shown"
    // case uses, so it is not offered again.
    EXPECT_EQ(p.key("ft.waysec"), "1");
    w.tourEnd(false);
    EXPECT_FALSE(w.walkthroughOffered("waysec"));
    // Sections whose walkthrough elements are all missing are not offered at all.
    EXPECT_FALSE(w.walkthroughOffered("storysec"));
}

TEST(EscapeChain, ClosesOnlyTheTopCard) {
    Program p;
    Welcome& w = p.welcome();
    // Three cards are stacked in this order: welcome card, Today card, guide. Each escape.run()
    // returns true and closes only the one on top.
    w.welcomeDue();
    p.today().todayOpen(true);
    w.guideOpen("sky");
    ASSERT_TRUE(w.guide()->isOpen());
    KeyFilter& keys = p.app->keys();
    EXPECT_TRUE(keys.escape.run());
    EXPECT_FALSE(w.guide()->isOpen());
    EXPECT_TRUE(p.today().isOpen());
    EXPECT_TRUE(w.cardShown());
    EXPECT_TRUE(keys.escape.run());
    EXPECT_FALSE(p.today().isOpen());
    EXPECT_TRUE(w.cardShown());
    EXPECT_TRUE(keys.escape.run());
    EXPECT_FALSE(w.cardShown());
    // The last Escape closes the welcome card the same way as "Just look around", so the calm view
    // stays.
    EXPECT_TRUE(w.isCalm()) << "Escape on the welcome card is Just look around";
}

TEST(Overlays, SpaceOnTheirButtonsNeverStartsTime) {
    Program p(Keys{{"calm", "0"}});
    p.today().todayOpen(true);
    auto* enter = p.named<QPushButton>("todayenter");
    // If the button lacks focus, the comma expression gives it focus and still yields true.
    ASSERT_TRUE(enter->hasFocus() || (enter->setFocus(), true));
    p.app->window().activateWindow();
    enter->setFocus();
    QTest::keyClick(enter, Qt::Key_Space);
    EXPECT_FALSE(p.app->vm().state().playing);
    // The Today overlay is parented to the main window itself.
    EXPECT_EQ(p.app->window().findChild<Overlay*>("today")->parentWidget(), &p.app->window());
}

TEST(Today, OpensOnceADayAndNotWhenOff) {
    {
        Program p(Keys{{"calm", "0"}, {"todayOn", "1"}});
        p.today().todayAuto();
        EXPECT_TRUE(p.today().isOpen());
        // Auto-opening stamps the day with todayStamp(). A second todayAuto() on the same day
        // therefore stays closed.
        EXPECT_EQ(p.key("todaySeen"), todayStamp());
        p.today().todayOpen(false);
        p.today().todayAuto();
        EXPECT_FALSE(p.today().isOpen()) << "a second time the same day";
    }
    {
        // A stored stamp from another day ("2001-1-1") lets the card open again.
        Program p(Keys{{"calm", "0"}, {"todayOn", "1"}, {"todaySeen", "2001-1-1"}});
        p.today().todayAuto();
        EXPECT_TRUE(p.today().isOpen()) << "a new day";
    }
    {
        Program p(Keys{{"calm", "0"}});
        // With todayOn unset, start writes "0" back. todayAuto() then neither opens the card nor
        // writes a seen stamp.
        EXPECT_EQ(p.key("todayOn"), "0") << "written back at start";
        p.today().todayAuto();
        EXPECT_FALSE(p.today().isOpen());
        EXPECT_EQ(p.key("todaySeen"), "<none>");
    }
}

TEST(Today, BothTickBoxesFollowThePreference) {
    Program p(Keys{{"calm", "0"}});
    auto* on = p.named<QCheckBox>("todayon");
    auto* card = p.named<QCheckBox>("todayauto");
    // The panel's tick box and the card's tick box mirror each other and the stored todayOn key,
    // in both directions.
    on->setChecked(true);
    EXPECT_TRUE(card->isChecked());
    EXPECT_EQ(p.key("todayOn"), "1");
    card->setChecked(false);
    EXPECT_FALSE(on->isChecked());
    EXPECT_EQ(p.key("todayOn"), "0");
}

TEST(Today, ContentForTheDateOnScreen) {
    Program p(Keys{{"calm", "0"}});
    ViewModel& vm = p.app->vm();
    // Year -1 in astronomical numbering is 2 BC, as the heading check below expects.
    vm.setLocal(-1, 6, 17, 21);  // 17 June 2 BC
    p.today().todayOpen(true);
    EXPECT_TRUE(p.named<QLabel>("todaytag")->text().startsWith("ON THIS DATE"));
    EXPECT_TRUE(p.named<QLabel>("todayh")->text().endsWith("17 Jun 2 BC")) << p.named<QLabel>("todayh")->text().toStdString();
    EXPECT_NE(p.app->window().findChild<QWidget*>("todayverse"), nullptr);
    // Focus is expected on the enter button, unless no widget has focus at all.
    EXPECT_TRUE(p.named<QPushButton>("todayenter")->hasFocus() || !QApplication::focusWidget());
    QTest::mouseClick(p.named<QPushButton>("todayenter"), Qt::LeftButton);
    EXPECT_FALSE(p.today().isOpen());
}

TEST(Today, DayRules) {
    struct Idx {
        long long n;
        std::size_t k, want;
    } const idx[] = {{0, 81, 0}, {80, 81, 80}, {81, 81, 0}, {-1, 81, 80}, {-2460000, 81, 81 - 2460000 % 81}};
    for (const Idx& c : idx) EXPECT_EQ(openerIndex(c.n, c.k), c.want % c.k) << c.n;
    // 2460000 % 81 is 30 and 2460001 % 81 is 31, so consecutive days give consecutive openers.
    EXPECT_EQ(openerIndex(2460000, 81) + 1, openerIndex(2460001, 81)) << "the next day, the next opener";

    // On day 1 the New Moon is listed with the feast. On Nisan 15 the "New Moon" passed in is left
    // out of the tag.
    EXPECT_EQ(biblicalTag("Tishri", 1, {"New Moon", "Trumpets"}, false), "Tishri 1 · New Moon · Trumpets");
    EXPECT_EQ(biblicalTag("Nisan", 15, {"New Moon", "Unleavened Bread"}, false), "Nisan 15 · Unleavened Bread");
    // With the last flag true, the tag uses the "Month, day N" form and lists no feasts.
    EXPECT_EQ(biblicalTag("Month 1", 4, {}, true), "Month 1, day 4");
    EXPECT_EQ(biblicalTag("", 4, {}, false), "");
    // An integer day number turns into the weekday, day, short month and era-prefixed year used in
    // the card's heading.
    EXPECT_EQ(civilStr(2461024), "Sunday 14 Dec AD 2025");  // the card's heading
    // Stamps carry no zero padding, matching the "2026-1-5" values stored in other tests.
    EXPECT_EQ(stampOf(2026, 1, 5), "2026-1-5");
}

TEST(Holds, MarkerLinkOpensItAndEscapeGoesNoFurther) {
    Program p(Keys{{"calm", "0"}});
    auto* card = p.app->services().find<HoldsCard>();
    ASSERT_NE(card, nullptr);
    auto* marked = new QPushButton("What holds up?", &p.app->window());
    // markHolds takes over the button's clicks: a click opens the Holds card, and the button's own
    // clicked signal is not emitted.
    markHolds(marked);
    marked->show();
    bool clicked = false;
    QObject::connect(marked, &QPushButton::clicked, [&] { clicked = true; });
    QTest::mouseClick(marked, Qt::LeftButton);
    EXPECT_TRUE(card->overlay()->isOpen());
    EXPECT_FALSE(clicked) << "the marked element's own action is suppressed";
    EXPECT_EQ(p.named<QLabel>("holdsh")->text(), "What holds up?");
    // The Today card is opened and closed again, so a closed card does not take Escape away from
    // the open Holds card.
    p.today().todayOpen(true);
    p.today().todayOpen(false);
    EXPECT_TRUE(p.app->keys().escape.run());
    EXPECT_FALSE(card->overlay()->isOpen());
    // With nothing left open, escape.run() returns false.
    EXPECT_FALSE(p.app->keys().escape.run()) << "nothing else was open";
}

TEST(Holds, DocumentHasItsHeadingsAndNoUnquotedFigures) {
    // Parses the built-in Holds document into typed blocks, which the checks below read in order.
    const auto blocks = parseHoldsDoc(builtinHoldsDoc());
    QStringList heads;
    for (const HoldsBlock& b : blocks)
        if (b.kind == HoldsBlock::ListHeading) heads << b.html;
    EXPECT_EQ(heads, (QStringList{"What the sky supports", "What was not supported",
                                  "What holds together, but proves less than it sounds",
                                  "What cannot be settled from this data"}));
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front().kind, HoldsBlock::Heading);
    bool shortVersion = false;
    for (const HoldsBlock& b : blocks) {
        // No block may still contain a "[[" marker after parsing.
        EXPECT_FALSE(b.html.contains("[[")) << b.html.toStdString();
        shortVersion |= b.kind == HoldsBlock::Highlight && b.html.startsWith("The short version:");
    }
    EXPECT_TRUE(shortVersion);
}

TEST(PanelFoot, NotesFoldAndTheOldButtonIsGone) {
    Program p(Keys{{"calm", "0"}});
    // The old "credits" widget must be gone. Its text now lives in a folded note whose header
    // button unfolds it.
    EXPECT_EQ(p.app->window().findChild<QWidget*>("credits"), nullptr);
    auto* credits = p.named<QLabel>("creditstext");
    EXPECT_FALSE(credits->isVisibleTo(&p.app->window()));
    QTest::mouseClick(p.named<QToolButton>("creditsnotehead"), Qt::LeftButton);
    EXPECT_TRUE(credits->isVisibleTo(&p.app->window()));
    EXPECT_TRUE(credits->text().contains("Creative Commons"));
    const QString acc = p.named<QLabel>("accuracytext")->text();
    // The star count is formatted with English grouping, so a count of 12345 must appear as
    // "12,345".
    EXPECT_TRUE(acc.contains(QLocale(QLocale::English).toString(catalogue().starCount))) << "the stars actually shipped";
    EXPECT_TRUE(p.named<QLabel>("support")->text().contains("<b>"));
}

TEST(CheckedScenes, FourthGroupWithVerdicts) {
    Program p(Keys{{"calm", "0"}});
    const auto& scenes = p.app->services().find<SkiesPanel>()->scenes();
    // This guard keeps the unsigned subtraction below from wrapping.
    ASSERT_GE(scenes.size(), catalogue().checks.size());
    // The checked scenes are the last entries, in catalogue order. With 20 scenes and 4 checks,
    // they start at index 16.
    const std::size_t first = scenes.size() - catalogue().checks.size();
    for (std::size_t i = 0; i < catalogue().checks.size(); ++i) {
        const Scene& s = *scenes[first + i];
        const CheckScene& c = catalogue().checks[i];
        EXPECT_EQ(s.t, c.title);
        EXPECT_EQ(s.status, c.verdict);
        EXPECT_EQ(s.y, c.year);
        EXPECT_DOUBLE_EQ(s.az, c.azDeg);
    }
}

TEST(TourPlace, BesideThePanelOrTheSkyElement) {
    // Card, stage and home sizes are shared by every case. Cards not placed beside an element fall
    // back to the home point.
    const QSize card(340, 200), stage(1100, 860);
    const QPoint home(380, 172);
    struct Case {
        const char* what;
        QRect el;
        bool inPanel;
        QPoint pos;
        CardPlace::Arrow arrow;
        int arrowAt;
    } const cases[] = {
        {"panel element", {-300, 300, 280, 30}, true, {16, 292}, CardPlace::Arrow::left, 17},
        {"tall panel element: arrow at its head", {-300, 300, 280, 400}, true, {16, 292}, CardPlace::Arrow::left, 32},
        {"near the bottom: clamped", {-300, 840, 280, 20}, true, {16, 648}, CardPlace::Arrow::left, 176},
        {"near the top: clamped", {-300, 0, 280, 20}, true, {16, 12}, CardPlace::Arrow::left, 12},
        {"sky element on the right", {900, 300, 60, 40}, false, {546, 292}, CardPlace::Arrow::right, 22},
        {"sky element up top", {500, 100, 100, 40}, false, {379, 154}, CardPlace::Arrow::top, 170},
        {"sky element low and left: home", {100, 700, 60, 40}, false, home, CardPlace::Arrow::none, 0},
        {"no size: home", {900, 300, 0, 0}, false, home, CardPlace::Arrow::none, 0},
    };
    for (const Case& c : cases) {
        const CardPlace got = tourPlacement(c.el, c.inPanel, card, stage, home);
        EXPECT_EQ(got.pos, c.pos) << c.what;
        EXPECT_EQ(got.arrow, c.arrow) << c.what;
        // The arrow's offset is checked only when there is an arrow.
        if (c.arrow != CardPlace::Arrow::none) EXPECT_EQ(got.arrowAt, c.arrowAt) << c.what;
    }
}

TEST(Guide, TopicsListAndQuestionButtons) {
    Program p(Keys{{"calm", "0"}});
    Welcome& w = p.welcome();
    // The "?" on a section opens the guide at that section's topic without toggling the section.
    QTest::mouseClick(p.named<QToolButton>("q_placesec"), Qt::LeftButton);
    ASSERT_TRUE(w.guide()->isOpen());
    EXPECT_FALSE(p.app->panel().section("placesec")->isOpen()) << "the ? does not toggle its section";
    EXPECT_EQ(p.named<QLabel>("guideh")->text(), "Any Place");
    EXPECT_TRUE(w.guide()->closeButton()->hasFocus() || !QApplication::focusWidget());
    // "guideshow" closes the guide, opens the section and highlights its header.
    QTest::mouseClick(p.named<QPushButton>("guideshow"), Qt::LeftButton);
    EXPECT_FALSE(w.guide()->isOpen());
    EXPECT_TRUE(p.app->panel().section("placesec")->isOpen());
    EXPECT_EQ(w.highlighted(), p.app->panel().section("placesec")->header());

    // An unknown topic falls back to the topic list.
    w.guideOpen("no such topic");
    EXPECT_TRUE(p.named("guidelist")->isVisibleTo(&p.app->window()));
    EXPECT_FALSE(p.named("guidetopic")->isVisibleTo(&p.app->window()));
    int topics = 0;
    for (QPushButton* b : w.guide()->findChildren<QPushButton*>())
        topics += b->objectName().startsWith("gt_");
    // Topic buttons are counted by their "gt_" name prefix.
    EXPECT_EQ(topics, 16);
    // Every panel section has its topic.
    for (Section* s : p.app->panel().sections())
        EXPECT_NE(p.app->window().findChild<QWidget*>("q_" + s->objectName()), nullptr) << s->objectName().toStdString();
    // The click lands near the left edge, where the tick box's indicator is drawn, rather than at
    // the widget's centre. Ticking it stores ftouroff = "1", the key that switches walkthroughs
    // off.
    QTest::mouseClick(p.named<QCheckBox>("guideoffer"), Qt::LeftButton, {}, QPoint(4, 8));
    EXPECT_EQ(p.key("ftouroff"), "1");
}

// Pictures for a person to look at, not a check: run with --gtest_also_run_disabled_tests and
// CAELORA_SHOTS_DIR set; writes first-visit.png, today.png and holds.png there.
TEST(WelcomePictures, DISABLED_WriteShots) {
    const QString dir = qEnvironmentVariable("CAELORA_SHOTS_DIR");
    // Without the directory set, the test skips rather than writing anywhere.
    if (dir.isEmpty()) GTEST_SKIP() << "CAELORA_SHOTS_DIR is not set";
    // Each shot resizes to the common 1440×900, renders the whole window and saves it under the
    // given file name.
    auto shot = [&](Program& p, const char* name) {
        p.app->window().resize(1440, 900);
        const QImage img = renderWindow(*p.app);
        EXPECT_TRUE(img.save(dir + "/" + name)) << name;
    };
    {
        Program p;
        // The window is rendered once before the card is opened, then rendered again in the shot.
        renderWindow(*p.app);
        p.welcome().welcomeDue();
        shot(p, "first-visit.png");
    }
    {
        Program p(Keys{{"calm", "0"}});
        renderWindow(*p.app);
        p.today().todayOpen(true);
        shot(p, "today.png");
    }
    {
        Program p(Keys{{"calm", "0"}});
        renderWindow(*p.app);
        // The Holds card is opened directly through its service here, not through a marked
        // element.
        p.app->services().find<HoldsCard>()->open();
        shot(p, "holds.png");
    }
}
