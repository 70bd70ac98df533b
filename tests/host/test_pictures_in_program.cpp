// The program's pictures: the whole window under the night setting "Red", in which no pixel
// may carry green or blue light.
#include "host/features.h"

#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace caelora;

namespace {

struct Program {
    QTemporaryDir dir;
    Catalogue cat = loadEmbeddedCatalogue();
    SkyApp app{cat, AppOptions{dir.path(), true}};
    Program() {
        installFeatures(app, programFeatures());
        app.start();
        ViewModel& vm = app.vm();
        vm.choosePlace(*vm.places.find("Jerusalem"));
        vm.setLocal(2024, 3, 25, 21);
        app.window().resize(1200, 800);
        app.window().show();
        QApplication::setActiveWindow(&app.window());
        app.sky().relayout();
        app.sky().draw();
    }
    template <class T>
    T* named(const char* id) {
        T* w = app.window().findChild<T*>(id);
        EXPECT_NE(w, nullptr) << "no widget " << id;
        return w;
    }
};

} // namespace

TEST(PicturesInProgram, UnderTheRedNightTheWholeWindowIsRed) {
    Program p;
    // Styled rows and rich text: the Skies to Visit section, open, and a scene's note card.
    p.app.panel().section("jumpsec")->setOpen(true);
    QWidget* row = p.named<QWidget>("row_2");
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    ASSERT_TRUE(p.named<QWidget>("scard")->isVisible());

    p.app.vm().setNightRed(true);
    const QImage img = renderWindow(p.app).convertToFormat(QImage::Format_RGB32);
    int bad = 0, brightest = 0;
    QString first;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            brightest = std::max(brightest, qRed(px));
            if (qGreen(px) <= qRed(px) * 0.1 + 1 && qBlue(px) <= qRed(px) * 0.1 + 1) continue;
            if (!bad++) first = QString("(%1, %2) %3").arg(x).arg(y).arg(QColor(px).name());
        }
    EXPECT_EQ(bad, 0) << "first: " << first.toStdString();
    EXPECT_GT(brightest, 150);

    // Back to "Dark blue": the widgets lose their filter.
    p.app.vm().setNight(false);
    EXPECT_EQ(p.named<QWidget>("panel")->graphicsEffect(), nullptr);
}
