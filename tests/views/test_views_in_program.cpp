// The views feature installed in the program: the View list offers Orbit and Ring, a drawn
// Orbit writes the view note, and dragging the sky widget in the Ring turns it.
#include "views/views_install.h"

#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "views/view_note.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace caelora;

namespace {
// Members are built in declaration order, so dir and cat exist before app takes dir's path and the
// catalogue.
struct AppFixture {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    AppFixture() {
        installFeatures(app, {{"views", installViews}});
        app.start();
    }
    // A missing widget is recorded as a failure, but EXPECT_NE does not stop the test, so null
    // still reaches the caller.
    template <class T>
    T* named(const char* id) {
        T* w = app.window().findChild<T*>(id);
        EXPECT_NE(w, nullptr) << "no widget " << id;
        return w;
    }
};
} // namespace

// Checks the offer in two places, the view model's list and the combo box's item data, then checks
// that the label and the ViewNote service show the same note.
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
    // The render runs between setProj and reading the label, so the note read is the one for the
    // drawn Orbit.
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
    // A width over 400 keeps both the press point at width − 20 and the release point at width −
    // 220 inside the widget.
    ASSERT_GT(sky->width(), 400);
    const int y = sky->height() / 2;
    QTest::mousePress(sky, Qt::LeftButton, {}, QPoint(sky->width() - 20, y));
    QTest::mouseMove(sky, QPoint(sky->width() - 220, y));
    QTest::mouseRelease(sky, Qt::LeftButton, {}, QPoint(sky->width() - 220, y));
    // The drag is 200 px leftward, and the expected turn is 100 divided by uiScale: 100 at scale
    // 1, 50 at scale 2.
    EXPECT_DOUBLE_EQ(vm.wide().ringTurn, 100 / vm.wide().uiScale);
}
