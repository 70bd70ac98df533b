// The views feature installed in the program: the View list offers Orbit, Ring and Wheel, a drawn
// Orbit writes the view note, and dragging the sky widget in the Ring turns it.
#include "views/views_install.h"

#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "views/view_note.h"

#include "app/calm_store.h"
#include "app/side_panel.h"
#include "views/wheel_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace caelora;

namespace {
struct AppFixture {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    AppFixture() {
        installFeatures(app, {{"views", installViews}});
        app.start();
    }
    template <class T>
    T* named(const char* id) {
        T* w = app.window().findChild<T*>(id);
        EXPECT_NE(w, nullptr) << "no widget " << id;
        return w;
    }
};
} // namespace

TEST(ViewsInProgram, ListedDrawnAndNoted) {
    AppFixture f;
    ViewModel& vm = f.app.vm();
    const auto offered = vm.offeredViews();
    EXPECT_NE(std::find(offered.begin(), offered.end(), Proj::orbit), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), Proj::ring), offered.end());
    auto* proj = f.named<QComboBox>("proj");
    EXPECT_GE(proj->findData(QStringLiteral("orbit")), 0);
    EXPECT_GE(proj->findData(QStringLiteral("ring")), 0);

    vm.setProj(Proj::orbit);
    renderWindow(f.app);
    auto* note = f.named<QLabel>("viewnote");
    EXPECT_TRUE(note->text().startsWith("Seen from above the ecliptic's north pole.")) << note->text().toStdString();
    EXPECT_FALSE(note->isHidden());
    ASSERT_NE(f.app.services().find<ViewNote>(), nullptr);
    EXPECT_EQ(f.app.services().find<ViewNote>()->text(), note->text());

    vm.setProj(Proj::ring);
    renderWindow(f.app);
    EXPECT_TRUE(note->text().startsWith("The twelve signs as a ring")) << note->text().toStdString();
}

TEST(ViewsInProgram, DraggingTheSkyTurnsTheRing) {
    AppFixture f;
    ViewModel& vm = f.app.vm();
    vm.setProj(Proj::ring);
    renderWindow(f.app);
    QWidget* sky = f.named<QWidget>("c");
    ASSERT_GT(sky->width(), 400);
    const int y = sky->height() / 2;
    QTest::mousePress(sky, Qt::LeftButton, {}, QPoint(sky->width() - 20, y));
    QTest::mouseMove(sky, QPoint(sky->width() - 220, y));
    QTest::mouseRelease(sky, Qt::LeftButton, {}, QPoint(sky->width() - 220, y));
    EXPECT_DOUBLE_EQ(vm.wide().ringTurn, 100 / vm.wide().uiScale);
}

// The Wheel is offered and drawn with its rows; the tick boxes are kept under "velmora." + id,
// and a stored cycle is used only when it names an entry of the menu.
TEST(ViewsInProgram, WheelRowsAndTheirStoredKeys) {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    {
        CalmStore seed(dir.path());
        seed.set("wheelstory", "1");
        seed.set("wheelghostc", "not an entry");
    }
    SkyApp app{cat, AppOptions{dir.path(), true}};
    installFeatures(app, {{"views", installViews}});
    app.start();
    ViewModel& vm = app.vm();
    const auto offered = vm.offeredViews();
    EXPECT_NE(std::find(offered.begin(), offered.end(), Proj::wheel), offered.end());
    auto* story = app.window().findChild<QCheckBox*>("wheelstory");
    auto* dec = app.window().findChild<QCheckBox*>("wheeldec");
    auto* ghost = app.window().findChild<QCheckBox*>("wheelghost");
    auto* cycle = app.window().findChild<QComboBox*>("wheelghostc");
    ASSERT_TRUE(story && dec && ghost && cycle);
    EXPECT_TRUE(story->isChecked());
    EXPECT_FALSE(dec->isChecked());
    EXPECT_TRUE(cycle->currentText().contains("Sun & Venus · 8 yr")) << cycle->currentText().toStdString();

    vm.setProj(Proj::wheel);
    vm.syncControls(true);
    EXPECT_TRUE(app.window().findChild<QWidget*>("row_wheelghostc")->isHidden());
    ghost->setChecked(true);
    EXPECT_FALSE(app.window().findChild<QWidget*>("row_wheelghostc")->isHidden());
    dec->setChecked(true);
    EXPECT_EQ(app.store().get("wheeldec").value_or(""), "1");
    EXPECT_EQ(app.store().get("wheelghost").value_or(""), "1");
    cycle->setCurrentIndex(cycle->findData(QStringLiteral("3")));
    EXPECT_EQ(app.store().get("wheelghostc").value_or(""), "3");

    renderWindow(app);
    auto* note = app.window().findChild<QLabel*>("viewnote");
    EXPECT_TRUE(note->text().startsWith("From above the ecliptic's north pole, as a graduated wheel.")) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(" Ghost: ")) << note->text().toStdString();
}

// Without a cycle catalogue there is no ghost menu and the ghost's tick box is hidden.
TEST(ViewsInProgram, NoCyclesTableHidesTheGhostRow) {
    QTemporaryDir dir;
    CalmStore store(dir.path());
    store.set("wheelghost", "1");
    ViewModel vm(&store);
    SidePanel panel;
    const CyclesTable none;
    GhostMenu menu(none);
    WheelControls rows(panel, store, vm, menu);
    vm.setProj(Proj::wheel);
    EXPECT_TRUE(panel.findChild<QWidget*>("row_wheelghost")->isHidden());
    EXPECT_TRUE(panel.findChild<QWidget*>("row_wheelghostc")->isHidden());
    EXPECT_FALSE(rows.settings().ghost);
    EXPECT_FALSE(panel.findChild<QWidget*>("row_wheeldec")->isHidden());
}
