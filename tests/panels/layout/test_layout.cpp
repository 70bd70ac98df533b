// Layouts: the panel's width limits and its handle, the TV scale, the idle look and the Look
// list's targets.
#include "panels/layout/immersive.h"
#include "panels/layout/look_list.h"
#include "panels/layout/panel_width.h"
#include "panels/layout/tv_layout.h"

#include "app/calm_store.h"

#include <QComboBox>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace caelora;

// The applied width is the request clamped between 260 and the smaller of 560 and half the window,
// then rounded. When half the window is under 260, as with 480 → 240, the floor wins.
TEST(PanelWidthLimits, HalfTheWindowAtMostAnd260AtLeast) {
    struct Case {
        double w, window;
        int applied;
    };
    for (const Case c : {
             Case{1000, 1440, 560},  // the cap
             Case{1000, 900, 450},   // half of a 900-pixel window
             Case{100, 1440, 260},   // the floor
             Case{100, 900, 260},
             Case{340.4, 1440, 340},
             Case{340.6, 1440, 341},
             Case{400, 480, 260},    // a window too narrow for both: the floor wins
         }) {
        EXPECT_EQ(applyPanelWidth(c.w, c.window), c.applied) << c.w << " in " << c.window;
    }
}

// Only the height's ratio is spelled out here: 1200 / 720 ≈ 1.67 is below the width's ratio, so it
// decides. 1280×720 is lifted to 1.4, and 4000×2250 is held at 3.0.
TEST(TvScale, FloorCapAndFullHd) {
    EXPECT_DOUBLE_EQ(tvScale(1920, 1080), 1.5);
    EXPECT_DOUBLE_EQ(tvScale(1280, 720), 1.4);
    EXPECT_DOUBLE_EQ(tvScale(4000, 2250), 3.0);
    EXPECT_DOUBLE_EQ(tvScale(3840, 1200), 1200.0 / 720);  // the lower of the two ratios
}

namespace {
// A splitter as the window: the panel first, the stage second.
struct HandleFixture {
    // A fresh temporary directory per fixture, so stored widths never leak between tests. dir is
    // declared before store, so it exists when store is built.
    QTemporaryDir dir;
    CalmStore store{dir.path()};
    QSplitter split{Qt::Horizontal};
    // Owned by the splitter once added. setChildrenCollapsible(false) below keeps a drag to 40 px
    // from collapsing the panel.
    QWidget* panel = new QWidget;
    QWidget* stage = new QWidget;
    PanelWidth* width;

    explicit HandleFixture(int windowW) {
        split.addWidget(panel);
        split.addWidget(stage);
        split.setChildrenCollapsible(false);
        split.resize(windowW, 900);
        split.setSizes({340, windowW - 340});
        // Watches the splitter and writes to store. Parented to the splitter, which deletes it.
        width = new PanelWidth(&split, &store, &split);
        split.show();
        // Waits for the window to be exposed so geometry and mouse events are real.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&split));
        // Every case starts from PANEL_DEFAULT. The double-click test shows this is 340.
        width->apply(PANEL_DEFAULT);
    }
    // Handle 1 is the one between the panel and the stage.
    QSplitterHandle* handle() { return split.handle(1); }
    int panelPx() { return split.sizes()[0]; }
    // Presses on the handle, then sends a move by hand with the left button held. toX is in the
    // splitter's coordinates. No release is sent, so the caller decides when the drag ends.
    void drag(int toX) {
        QTest::mousePress(handle(), Qt::LeftButton, {}, QPoint(2, 10));
        QMouseEvent move(QEvent::MouseMove, handle()->mapFromParent(QPointF(toX, 10)),
                         split.mapToGlobal(QPointF(toX, 10)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle(), &move);
    }
};
} // namespace

TEST(PanelHandle, DragIsBoundedByTheWindowAndStoredOnRelease) {
    // Dragging to x = 900 asks for more than either window allows. The result is the 560 cap in a
    // 1440 window and half of 900 in the other.
    for (const auto& [windowW, most] : {std::pair{1440, 560}, std::pair{900, 450}}) {
        HandleFixture f(windowW);
        f.drag(900);
        EXPECT_EQ(f.width->width(), most) << windowW;
        EXPECT_EQ(f.panelPx(), most) << windowW;
        // The width is written to the store only on release, not while dragging.
        EXPECT_FALSE(f.store.get("panelw")) << "not stored while dragging";
        QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, QPoint(2, 10));
        EXPECT_EQ(f.store.get("panelw"), std::to_string(most));
        // A drag to 40 px stops at PANEL_MIN rather than collapsing.
        f.drag(40);
        EXPECT_EQ(f.width->width(), PANEL_MIN) << windowW;
        QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, QPoint(2, 10));
    }
}

TEST(PanelHandle, ArrowsStepHomeAndDoubleClickReset) {
    HandleFixture f(1440);
    f.handle()->setFocus();
    // Each arrow press moves the width 16 px and stores it at once: 340 → 356, then two Left
    // presses give 324.
    QTest::keyClick(f.handle(), Qt::Key_Right);
    EXPECT_EQ(f.width->width(), 356);
    EXPECT_EQ(f.store.get("panelw"), "356");
    QTest::keyClick(f.handle(), Qt::Key_Left);
    QTest::keyClick(f.handle(), Qt::Key_Left);
    EXPECT_EQ(f.width->width(), 324);
    QTest::keyClick(f.handle(), Qt::Key_Home);
    EXPECT_EQ(f.width->width(), PANEL_DEFAULT);
    f.width->setPanelWidth(500, true);
    // A double-click resets the width to the default and stores "340".
    QTest::mouseDClick(f.handle(), Qt::LeftButton, {}, QPoint(2, 10));
    EXPECT_EQ(f.width->width(), PANEL_DEFAULT);
    EXPECT_EQ(f.store.get("panelw"), "340");
    EXPECT_EQ(f.handle()->toolTip(), PANEL_HANDLE_LABEL);
}

// The chosen width is kept apart from the applied one. Narrowing to 900 clamps the width to 450,
// and widening back restores 520.
TEST(PanelHandle, AWindowNarrowedAndWidenedGivesTheChosenWidthBack) {
    HandleFixture f(1440);
    f.width->setPanelWidth(520, true);
    f.split.resize(900, 900);
    EXPECT_EQ(f.width->width(), 450);
    f.split.resize(1440, 900);
    EXPECT_EQ(f.width->width(), 520);
}

// Unset, unparsable text and a null store all fall back to the default.
TEST(PanelWidthStore, StoredTextOrTheDefault) {
    QTemporaryDir dir;
    CalmStore store(dir.path());
    EXPECT_EQ(storedPanelWidth(&store), PANEL_DEFAULT);
    store.set("panelw", "412");
    EXPECT_EQ(storedPanelWidth(&store), 412);
    store.set("panelw", "wide");
    EXPECT_EQ(storedPanelWidth(&store), PANEL_DEFAULT);
    EXPECT_EQ(storedPanelWidth(nullptr), PANEL_DEFAULT);
}

// Covers start, toggle, resize and set: which of them turn the layout on, what scale each gives,
// and which of them write "tv" to the store.
TEST(TvLayoutSwitch, ListKeyStateAndStoredValue) {
    QTemporaryDir dir;
    CalmStore store(dir.path());
    QWidget window;
    window.resize(1920, 1080);
    window.show();  // resize events reach a shown window at once
    auto* list = new QComboBox(&window);
    TvLayout tv(&window, list, &store);
    std::vector<std::pair<double, bool>> scales;
    tv.onScale = [&](double scale, bool first) { scales.emplace_back(scale, first); };

    // With nothing stored and no option given, start stays off at scale 1.
    tv.start(false);
    EXPECT_FALSE(tv.on());
    EXPECT_DOUBLE_EQ(tv.scale(), 1);
    EXPECT_FALSE(store.get("tv"));  // the start does not store

    tv.toggle();
    EXPECT_TRUE(tv.on());
    EXPECT_DOUBLE_EQ(tv.scale(), 1.5);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(store.get("tv"), "1");

    // Writing "marker" after the resize proves the recomputed scale is not stored again.
    // sendPostedEvents delivers any resize still queued.
    window.resize(4000, 2250);  // recomputed, not stored again
    store.set("tv", "marker");
    QApplication::sendPostedEvents();
    EXPECT_DOUBLE_EQ(tv.scale(), 3);
    EXPECT_EQ(store.get("tv"), "marker");

    // With the second argument true, setTV writes "0".
    tv.setTV(false, true);
    EXPECT_DOUBLE_EQ(tv.scale(), 1);
    EXPECT_EQ(store.get("tv"), "0");
    ASSERT_FALSE(scales.empty());
    // The first callback, from start, has its flag true; the last, from setTV, has it false.
    EXPECT_TRUE(scales.front().second);  // the start's scale comes without a re-layout
    EXPECT_FALSE(scales.back().second);

    store.set("tv", "1");
    TvLayout stored(&window, nullptr, &store);
    stored.start(false);
    EXPECT_TRUE(stored.on());
    store.set("tv", "0");
    TvLayout option(&window, nullptr, &store);
    // The option argument turns the layout on despite the stored "0".
    option.start(true);  // --tv wins over the stored "0"
    EXPECT_TRUE(option.on());
}

// Idle begins strictly after 3500 ms without a move: 1000 + 3500 = 4500 is not yet idle, 4501 is.
// A shown panel, or true as the third argument, keeps it from going idle at all.
TEST(IdleLook, FadesOnlyWithThePanelHiddenAfterThreeAndAHalfSeconds) {
    IdleClock c;
    c.moved(1000);
    EXPECT_FALSE(c.idleAt(4500, true));   // exactly 3.5 s: not yet
    EXPECT_TRUE(c.idleAt(4501, true));
    EXPECT_FALSE(c.idleAt(60000, false));  // the panel is shown
    EXPECT_FALSE(c.idleAt(60000, true, true));  // never on a phone
    c.moved(5000);                         // a move brings the overlays back
    EXPECT_FALSE(c.idleAt(5001, true));
}

TEST(IdleLook, OverlaysFadeAndTakeNoClicksThenComeBack) {
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* stage = new QWidget(&window);
    auto* transport = new QWidget(stage);
    transport->setObjectName("transport");
    double now = 0;
    // The clock is injected through now, so tick() can be driven to exact moments.
    Immersive imm(&window, panel, stage, [&] { return now; });
    int fades = 0;
    // Each panel toggle must crossfade for PANEL_FADE_MS. The count shows that exactly one
    // crossfade ran.
    imm.crossfade = [&](int ms) {
        EXPECT_EQ(ms, PANEL_FADE_MS);
        ++fades;
    };
    imm.reduceMotion = [] { return true; };
    window.show();

    imm.togglePanel();
    EXPECT_TRUE(imm.panelHidden());
    EXPECT_EQ(fades, 1);
    // 3000 ms is short of the 3500 ms limit. 3600 passes it.
    now = 3000;
    imm.tick();
    EXPECT_FALSE(imm.idle());
    now = 3600;
    imm.tick();
    ASSERT_TRUE(imm.idle());
    // While idle, the overlays let clicks through to what lies beneath.
    EXPECT_TRUE(transport->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(imm.button()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A Shift press with no text still ends the idle state and gives the overlays their clicks
    // back.
    QTest::keyClick(&window, Qt::Key_Shift);  // any key press counts as a move
    EXPECT_FALSE(imm.idle());
    EXPECT_FALSE(transport->testAttribute(Qt::WA_TransparentForMouseEvents));

    imm.togglePanel();
    EXPECT_FALSE(imm.panelHidden());
    now = 100000;
    imm.tick();
    EXPECT_FALSE(imm.idle());  // with the panel shown nothing fades
}

TEST(LookTargets, CompassOrionBodiesAndStraightUp) {
    ViewState s;
    s.az = 123;
    s.alt = 20;
    SkyFrame fr;
    fr.bodies[sky::Body::Sun].az = 250;
    fr.bodies[sky::Body::Sun].alt = -12;
    fr.bodies[sky::Body::Moon].az = 80;
    fr.bodies[sky::Body::Moon].alt = 88;
    const Facing orion{170, 47};
    // Finds a choice by its label in LOOK_CHOICES and fails the test if none matches.
    auto at = [&](std::string_view label) {
        for (const LookChoice& c : LOOK_CHOICES)
            if (c.label == label) return lookTarget(c, s, fr, orion);
        ADD_FAILURE() << "no choice " << label;
        return LookTarget{};
    };
    s.proj = Proj::camera;
    // In the camera view "SW" aims at 225° and altitude 40. In the dome view "North" sits at
    // altitude 35.
    EXPECT_DOUBLE_EQ(at("SW").az, 225);
    EXPECT_DOUBLE_EQ(at("SW").alt, 40);
    s.proj = Proj::dome;
    EXPECT_DOUBLE_EQ(at("North").alt, 35);
    EXPECT_DOUBLE_EQ(at("Orion").az, 170);
    EXPECT_DOUBLE_EQ(at("Orion").alt, 47);
    EXPECT_DOUBLE_EQ(at("the Sun").az, 250);
    EXPECT_DOUBLE_EQ(at("the Sun").alt, 0);   // below the horizon: clamped up to 0
    EXPECT_DOUBLE_EQ(at("the Moon").alt, 85);  // near the zenith: clamped down to 85
    // "Straight up" keeps the current azimuth and sets the altitude to 90.
    EXPECT_DOUBLE_EQ(at("Straight up").az, 123);
    EXPECT_DOUBLE_EQ(at("Straight up").alt, 90);
}
