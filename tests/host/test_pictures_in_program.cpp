// The program's pictures: "Save picture" into a folder of the user's choice, with its text
// chunks, the remembered folder and the caption switch; and the whole window under the night
// setting "Red", in which no pixel may carry green or blue light.
#include "host/features.h"

#include "app/calm_store.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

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
    // Clicks "Save picture" and accepts its dialog for `path`; returns the folder it offered.
    QString saveAs(const QString& path, bool replace = false) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last dialog
        named<QPushButton>("savepic")->click();
        auto* dlg = named<QFileDialog>("savedlg");
        if (!dlg) return {};
        const QString offered = QFileInfo(dlg->selectedFiles().value(0)).absolutePath();
        if (replace) dlg->setOption(QFileDialog::DontConfirmOverwrite);  // as if "Replace" were answered
        dlg->selectFile(path);
        static_cast<QDialog*>(dlg)->accept();  // as the Save button does
        return offered;
    }
};

// Pixels with green or blue above a tenth of their red (and rounding), and the brightest red.
struct RedCheck {
    int bad = 0, brightest = 0;
    QString first;
};
RedCheck checkRed(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    RedCheck c;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            c.brightest = std::max(c.brightest, qRed(px));
            if (qGreen(px) <= qRed(px) * 0.1 + 1 && qBlue(px) <= qRed(px) * 0.1 + 1) continue;
            if (!c.bad++) c.first = QString("(%1, %2) %3").arg(x).arg(y).arg(QColor(px).name());
        }
    return c;
}

} // namespace

TEST(PicturesInProgram, SavedWhereChosenWithTheirTextsTheFolderRemembered) {
    Program p;
    QTemporaryDir out;
    const QString one = QDir(out.path()).filePath("one.png"), two = QDir(out.path()).filePath("two.png");
    p.saveAs(one);
    EXPECT_EQ(p.named<QLabel>("savenote")->text(), "Saved the picture to " + QDir::toNativeSeparators(one));
    const QImage a(one);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.text("Place"), "Jerusalem");
    EXPECT_EQ(a.text("Date"), "25 March 2024 AD (Gregorian calendar)");
    EXPECT_EQ(a.text("Local time"), "21:00 (Asia/Jerusalem, UTC+2)");  // summer time begins on 29 March
    EXPECT_EQ(a.text("UT"), "25 March 2024 AD, 19:00 UT");
    EXPECT_TRUE(a.text("View").startsWith("camera, heading ")) << a.text("View").toStdString();
    EXPECT_EQ(p.app.store().get("picdir"), out.path().toStdString());

    // Without the caption, and offered the folder used last.
    auto* caption = p.named<QCheckBox>("savecaption");
    EXPECT_TRUE(caption->isChecked());
    caption->click();
    EXPECT_EQ(p.app.store().get("piccaption"), "0");
    EXPECT_EQ(QFileInfo(p.saveAs(two)).absoluteFilePath(), QFileInfo(out.path()).absoluteFilePath());
    const QImage b(two);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_EQ(b.text("Place"), "Jerusalem");
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty()) << "the caption is drawn on the first picture only";
    EXPECT_GT(changed.left(), a.width() / 2);
    EXPECT_GT(changed.top(), a.height() / 2);
}

// A write that fails half-way (here over the file-size limit, as a full disk would) keeps the
// picture that was there, leaves no temporary file and says why beside the button.
TEST(PicturesInProgram, AFailedSaveKeepsTheOldPictureAndSaysWhyBesideTheButton) {
    Program p;
    QTemporaryDir out;
    const QString path = QDir(out.path()).filePath("sky.png");
    const QByteArray old = "the picture saved before";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = 16384;  // far below the picture, above the settings file
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    p.saveAs(path, true);
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);

    auto* note = p.named<QLabel>("savenote");
    EXPECT_EQ(note->text(), "Could not save the picture: write: File too large");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sky.png"});

    // Beside the button, in sight with it.
    auto* button = p.named<QPushButton>("savepic");
    EXPECT_TRUE(note->isVisible());
    const QRect b(button->mapTo(&p.app.window(), QPoint()), button->size());
    const QRect n(note->mapTo(&p.app.window(), QPoint()), note->size());
    EXPECT_LT(n.top() - b.bottom(), 60) << "the note is far below the button";
}

TEST(PicturesInProgram, UnderTheRedNightTheWholeWindowIsRed) {
    Program p;
    // Styled rows and rich text: the Skies to Visit section, open, and a scene's note card.
    p.app.panel().section("jumpsec")->setOpen(true);
    QWidget* row = p.named<QWidget>("row_2");
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    ASSERT_TRUE(p.named<QWidget>("scard")->isVisible());

    p.app.vm().setNightRed(true);
    const RedCheck window = checkRed(renderWindow(p.app));
    EXPECT_EQ(window.bad, 0) << "first: " << window.first.toStdString();
    EXPECT_GT(window.brightest, 150);

    // A dialog of the window: the Save As dialog with its icons.
    p.named<QPushButton>("savepic")->click();
    auto* dlg = p.named<QFileDialog>("savedlg");
    ASSERT_NE(dlg, nullptr);
    const RedCheck dialog = checkRed(dlg->grab().toImage());
    EXPECT_EQ(dialog.bad, 0) << "first: " << dialog.first.toStdString();
    EXPECT_GT(dialog.brightest, 150);
    dlg->reject();

    // Back to "Dark blue": the widgets lose their filter.
    p.app.vm().setNight(false);
    EXPECT_EQ(p.named<QWidget>("panel")->graphicsEffect(), nullptr);
}
