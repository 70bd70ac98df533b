// The Eclipses section in the program: opened, it lists the year's eclipses from the place;
// a click on a row glides the view to greatest eclipse as seen here, with the camera on the
// body and the card open, through the real frame loop; the sky then shows what the card says;
// "Next eclipse seen from here" finds the following one in another year.
#include "host/features.h"
#include "panels/eclipses/eclipses_panel.h"

#include "app/main_window.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/frame.h"
#include "skylib/biblical.h"
#include "skylib/calendar.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace caelora;

namespace {

QWidget* rowAt(QWidget& window, int i) {
    for (QWidget* w : window.findChildren<QWidget*>("eclrow"))
        if (w->property("rowindex").toInt() == i && !w->property("deleted").toBool()) return w;
    return nullptr;
}

} // namespace

TEST(EclipsesInProgram, ARowGlidesToTheMaximumAndOpensTheCard) {
    QTemporaryDir dir;
    {
        // The full page rather than the calm first visit.
        QFile prefs(dir.filePath("velmora.json"));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(R"({"velmora.calm":"0"})");
    }
    const Catalogue cat = loadEmbeddedCatalogue();
    // Not headless: the frame loop runs on its own timer and drives the glide.
    SkyApp app{cat, AppOptions{dir.path(), false}};
    installFeatures(app, programFeatures());
    app.start();
    app.window().resize(1440, 900);
    app.window().show();
    ViewModel& vm = app.vm();
    vm.setReduceMotion(false);
    vm.setLatLon(40.71, -74.01);  // New York
    vm.setJd(sky::jdFromCal(2024, 3, 1, 17));
    vm.syncControls(true);

    Section* sec = app.panel().section("eclipsesec");
    ASSERT_TRUE(sec) << "eclipsesec missing";
    QTest::mouseClick(sec->header(), Qt::LeftButton);
    ASSERT_TRUE(sec->isOpen());
    auto* panel = app.window().findChild<EclipsesPanel*>("eclpanel");
    ASSERT_TRUE(panel) << "eclpanel missing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->rows().size() == 4 && rowAt(app.window(), 1); }, 3000));
    const EclipseRow want = panel->rows()[1];
    ASSERT_TRUE(want.entry.solar && want.sun && want.seen);
    EXPECT_EQ(want.kind, "Total solar eclipse");
    EXPECT_EQ(want.here, "seen here: " + QString::number(std::lround(want.sun->obscuration * 100)) + "% of the Sun covered");

    QWidget* row = rowAt(app.window(), 1);
    app.panel().ensureWidgetVisible(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    // The glide runs in the frame loop; when it has let go the view stands at the maximum.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(vm.state().jdUT - want.moment) < 1e-9; }, 5000));
    QWidget* card = app.window().findChild<QWidget*>("eclcard");
    ASSERT_TRUE(card) << "eclcard missing";
    EXPECT_TRUE(card->isVisible());
    const QString text = app.window().findChild<QLabel*>("ecltext")->text();
    EXPECT_TRUE(text.contains("Total solar eclipse")) << text.toStdString();
    EXPECT_TRUE(text.contains("Greatest here")) << text.toStdString();
    QTest::qWait(1500);  // the turn of the view finishes
    EXPECT_EQ(vm.state().proj, Proj::camera);
    const SkyFrame fr = computeBodies(vm.state());
    const BodyRec& sun = fr.bodies[sky::Body::Sun];
    EXPECT_NEAR(vm.state().az, sun.az, 0.01);
    EXPECT_NEAR(vm.state().alt, sun.alt, 0.01);
    // The sky at this moment shows what the card says.
    ASSERT_TRUE(fr.eclipse.solar);
    EXPECT_NEAR(fr.eclipse.solar->obsc, want.sun->obscuration, 1e-6);

    // The next eclipse seen from New York after this one: the partial lunar eclipse of
    // 18 September 2024.
    auto* next = app.window().findChild<QPushButton*>("eclnext");
    ASSERT_TRUE(next) << "eclnext missing";
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->searching(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sky::calFromJd(vm.state().jdUT).M == 9; }, 5000));
    const sky::CivilDate d = sky::calFromJd(vm.state().jdUT);
    EXPECT_EQ(d.Y, 2024);
    EXPECT_EQ(d.D, 18);
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(app.window().findChild<QLabel*>("ecltext")->text().contains("Partial lunar eclipse"));
}

// The appointed-times list marks the feast an eclipse falls on: in 2014 at Jerusalem the total
// lunar eclipse of 15 April fell on Nisan 15, the first day of Unleavened Bread; the other
// eclipses of the year fell on no feast.
TEST(EclipsesInProgram, TheAppointedTimesMarkAFeastWithAnEclipse) {
    QTemporaryDir dir;
    {
        QFile prefs(dir.filePath("velmora.json"));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(R"({"velmora.calm":"0"})");
    }
    const Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), false}};
    installFeatures(app, programFeatures());
    app.start();
    app.window().resize(1440, 900);
    app.window().show();
    ViewModel& vm = app.vm();
    vm.setLatLon(31.78, 35.23);
    vm.setJd(sky::jdFromCal(2014, 3, 20, 10));
    vm.syncControls(true);
    QTest::mouseClick(app.panel().section("timessec")->header(), Qt::LeftButton);
    QStringList marked;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        marked.clear();
        for (QLabel* l : app.window().findChildren<QLabel*>("upeclipse"))
            for (QWidget* p = l->parentWidget(); p; p = p->parentWidget())
                if (p->objectName() == "uprow") {
                    marked << p->property("rowid").toString();
                    break;
                }
        return !marked.isEmpty();
    }, 3000));
    EXPECT_EQ(marked, QStringList{"unleavened"});
    const QLabel* mark = app.window().findChild<QLabel*>("upeclipse");
    EXPECT_EQ(mark->toolTip(), "A total lunar eclipse falls on this day");
}
