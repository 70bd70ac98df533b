// The side panel as a user meets it in the real window, with the frame loop and its timers
// running: a wheel turn over a list scrolls the panel and changes nothing, the date stays on
// the sky while the date block is out of sight, a typed time sets the hour, and the panel's
// parts keep their text whole and in view at the smallest window and a large one.
#include "host/features.h"
#include "panels/story/story_mode.h"

#include "app/frame_loop.h"
#include "app/main_window.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/local_time.h"
#include "skylib/calendar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace caelora;

namespace {

const Catalogue& catalogue() {
    static const Catalogue cat = loadEmbeddedCatalogue();
    return cat;
}

// The program on a returning user's full page, its window shown at `size` with the loop running.
struct Program {
    QTemporaryDir dir;
    std::unique_ptr<SkyApp> app;

    explicit Program(QSize size) {
        QFile store(QDir(dir.path()).filePath("velmora.json"));
        store.open(QIODevice::WriteOnly);
        store.write(R"({"velmora.calm":"0"})");
        store.close();
        app = std::make_unique<SkyApp>(catalogue(), AppOptions{dir.path(), true});
        installFeatures(*app, programFeatures());
        app->start();
        app->vm().setReduceMotion(true);
        app->loop().start();
        window().resize(size);
        window().show();
        QApplication::setActiveWindow(&window());
        QTest::qWait(100);
    }

    MainWindow& window() { return app->window(); }
    SidePanel& panel() { return app->panel(); }
    QScrollBar& scroll() { return *panel().verticalScrollBar(); }
    QWidget* sky() { return window().findChild<QWidget*>("c"); }

    template <class W>
    W* find(const char* id) {
        W* w = window().findChild<W*>(id);
        if (!w) ADD_FAILURE() << "no widget named " << id;
        return w;
    }

    void open(const char* section) {
        Section* s = panel().section(section);
        ASSERT_TRUE(s) << section;
        s->setOpen(true);
        QTest::qWait(30);
    }

    // Lets the layouts settle and the frame loop draw.
    void settle() { QTest::qWait(60); }

    // A moment set from outside, as a jump sets it: the fields shown anew and the loop woken.
    void goTo(int Y, int M, int D, double hours) {
        app->vm().setLocal(Y, M, D, hours);
        app->vm().syncControls(true);
        app->loop().wake();
        settle();
    }

    // Whether `w` lies wholly inside the panel's visible part.
    bool inView(QWidget* w) {
        QWidget* view = panel().viewport();
        return w->isVisible() && view->rect().contains(QRect(w->mapTo(view, QPoint(0, 0)), w->size()));
    }
};

// A wheel turn of the mouse over `w`, delivered as the window system delivers one (spontaneous,
// so Qt's own focus rules for a wheel apply).
void wheelOver(QWidget* w, int notches) {
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent turn(at, w->mapToGlobal(at), {}, {0, -120 * notches}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QSpontaneKeyEvent::setSpontaneous(&turn);
    qApp->notify(w, &turn);
}

// The text a line edit shows fits inside it.
bool fits(QLineEdit* e) {
    const int room = e->contentsRect().width() - e->textMargins().left() - e->textMargins().right() - 4;
    return e->fontMetrics().horizontalAdvance(e->text()) <= room;
}

// The current choice of a list is shown whole in its box.
bool fits(QComboBox* c) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    const QRect text = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    return c->fontMetrics().horizontalAdvance(c->currentText()) <= text.width();
}

const QSize SIZES[] = {{900, 600}, {1440, 900}};

} // namespace

TEST(PanelInProgram, AWheelTurnOverAListScrollsThePanelAndChangesNothing) {
    Program p({900, 600});
    p.open("placesec");
    p.open("waysec");
    p.open("showsec");
    auto* place = p.find<QComboBox>("place");
    auto* clock = p.find<QComboBox>("tzmode");
    ASSERT_TRUE(place && clock);
    p.panel().ensureWidgetVisible(place);
    p.settle();
    const QString placeWas = place->currentText(), clockWas = clock->currentText();
    const std::size_t placeIndex = p.app->vm().placeIndex;
    const TzMode mode = p.app->vm().state().tzmode;

    for (QComboBox* list : {place, clock}) {
        const int before = p.scroll().value();
        ASSERT_LT(before, p.scroll().maximum()) << "the panel must have room to scroll";
        wheelOver(list, 1);
        p.settle();
        EXPECT_GT(p.scroll().value(), before) << list->objectName().toStdString();
        EXPECT_FALSE(list->hasFocus()) << list->objectName().toStdString();
        if (list == place) {  // back up, so the Clock list is under the pointer for its turn
            wheelOver(list, -1);
            p.panel().ensureWidgetVisible(clock);
            p.settle();
        }
    }
    EXPECT_EQ(place->currentText(), placeWas);
    EXPECT_EQ(clock->currentText(), clockWas);
    EXPECT_EQ(p.app->vm().placeIndex, placeIndex);
    EXPECT_EQ(p.app->vm().state().tzmode, mode);

    // A list the user clicked into still answers the wheel.
    clock->setFocus(Qt::MouseFocusReason);
    wheelOver(clock, 1);
    p.settle();
    EXPECT_NE(clock->currentText(), clockWas);
}

// "Sky at a Glance" follows the panel's wheel rule: a turn over the map while the user scrolls
// the panel scrolls it on and leaves the view alone.
TEST(PanelInProgram, AWheelTurnOverTheMapScrollsThePanelAndChangesNothing) {
    for (const QSize size : SIZES) {
        SCOPED_TRACE(size.width());
        Program p(size);
        p.open("mapsec");
        auto* map = p.find<QWidget>("mapc");
        ASSERT_TRUE(map);
        p.panel().ensureWidgetVisible(map);
        p.settle();
        const ViewState was = p.app->vm().state();
        const int before = p.scroll().value();
        ASSERT_LT(before, p.scroll().maximum()) << "the panel must have room to scroll";
        wheelOver(map, 1);
        p.settle();
        EXPECT_GT(p.scroll().value(), before) << "the panel did not scroll";
        const ViewState& now = p.app->vm().state();
        EXPECT_EQ(now.az, was.az);
        EXPECT_EQ(now.alt, was.alt);
        EXPECT_EQ(now.fov, was.fov);
        EXPECT_EQ(now.proj, was.proj);
        EXPECT_FALSE(map->hasFocus());
    }
}

TEST(PanelInProgram, TheDateStaysOnTheSkyWhileTheDateBlockIsOutOfSight) {
    Program p({900, 600});
    ViewModel& vm = p.app->vm();
    auto* over = p.find<QLabel>("dateover");
    ASSERT_TRUE(over);
    p.scroll().setValue(0);
    p.settle();
    EXPECT_FALSE(over->isVisible()) << "the date block is in sight";

    struct Moment {
        int Y, M, D;
        const char* date;
        const char* calendar;
    };
    const Moment moments[] = {
        {2026, 3, 14, "14 Mar AD 2026", "Gregorian calendar"},
        {-1, 6, 17, "17 Jun 2 BC", "Julian calendar"},
    };
    for (const Moment& m : moments) {
        p.goTo(m.Y, m.M, m.D, 21);
        // Hidden by its key, then scrolled out of sight.
        p.sky()->setFocus();
        QTest::keyClick(p.sky(), Qt::Key_H);
        ASSERT_TRUE(QTest::qWaitFor([&] { return over->isVisible(); }, 2000)) << m.date;
        for (int shown = 0; shown < 2; ++shown) {
            const QString text = over->text();
            EXPECT_TRUE(text.contains(m.date)) << text.toStdString();
            EXPECT_TRUE(text.contains(m.calendar)) << text.toStdString();
            EXPECT_TRUE(text.contains("Hebrew date: ")) << text.toStdString();
            EXPECT_TRUE(p.sky()->rect().contains(over->geometry()));
            if (shown == 1) break;
            QTest::keyClick(p.sky(), Qt::Key_H);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !p.panel().isHidden() && !over->isVisible(); }, 2000)) << m.date;
            p.open("timessec");
            p.scroll().setValue(p.scroll().maximum());
            ASSERT_TRUE(QTest::qWaitFor([&] { return over->isVisible(); }, 2000)) << m.date;
        }
        p.scroll().setValue(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !over->isVisible(); }, 2000)) << m.date;
    }
}

TEST(PanelInProgram, ATypedTimeSetsThatHourOnTheSameDay) {
    Program p({1440, 900});
    ViewModel& vm = p.app->vm();
    p.open("datesec");
    auto* time = p.find<QLineEdit>("time");
    ASSERT_TRUE(time);
    for (const int Y : {2026, -1}) {
        p.goTo(Y, 6, 17, 9.25);
        EXPECT_EQ(time->text(), "09:15");
        QTest::mouseClick(time, Qt::LeftButton);
        time->selectAll();
        QTest::keyClicks(time, "21:30");
        QTest::keyClick(time, Qt::Key_Return);
        p.settle();
        const sky::CivilDate c = vm.getLocal();
        EXPECT_EQ(c.Y, Y);
        EXPECT_EQ(c.M, 6);
        EXPECT_EQ(c.D, 17);
        EXPECT_NEAR(c.hours, 21.5, 1e-6);
        EXPECT_EQ(p.find<QLabel>("tlabel")->text(), "21:30");
    }
    // Not a time: nothing changes and the note says why.
    QTest::mouseClick(time, Qt::LeftButton);
    time->selectAll();
    QTest::keyClicks(time, "25:00");
    QTest::keyClick(time, Qt::Key_Return);
    p.settle();
    EXPECT_NEAR(vm.getLocal().hours, 21.5, 1e-6);
    EXPECT_EQ(time->text(), "21:30");
    auto* note = p.find<QLabel>("datenote");
    EXPECT_TRUE(note->isVisible() && note->text().contains("21:30")) << note->text().toStdString();
}

TEST(PanelInProgram, PanelsKeepTheirTextWholeAndInViewAtBothSizes) {
    for (const QSize size : SIZES) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        Program p(size);
        ViewModel& vm = p.app->vm();

        // Ways of Looking in the Wheel: the panel keeps its width.
        p.open("waysec");
        vm.setProj(Proj::wheel);
        p.app->loop().wake();
        p.settle();
        EXPECT_EQ(p.panel().horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(p.panel().widget()->width(), p.panel().viewport()->width());
        for (const char* id : {"wheelzero", "wheelcenter"}) EXPECT_TRUE(fits(p.find<QComboBox>(id))) << id;

        // The year and the time show every digit.
        p.open("datesec");
        p.goTo(-13000, 1, 1, 23.5);
        EXPECT_EQ(p.find<QLineEdit>("year")->text(), "13001");
        EXPECT_TRUE(fits(p.find<QLineEdit>("year")));
        EXPECT_TRUE(fits(p.find<QLineEdit>("time")));
        p.goTo(2026, 3, 14, 12);

        // The appointed times: the counting list shows its choice whole, the list grows with the window.
        p.open("timessec");
        auto* rule = p.find<QComboBox>("mrule");
        rule->setCurrentIndex(rule->findData("fixed", Qt::UserRole));
        p.settle();
        EXPECT_TRUE(rule->currentText().contains("Today's Hebrew calendar"));
        EXPECT_TRUE(fits(rule));
        const int listH = p.find<QWidget>("uplist")->height();
        EXPECT_GE(listH, p.panel().viewport()->height() / 2 - 1);

        // Ctrl+F from the sky with the panel scrolled to its foot: the field and its answer in view.
        p.scroll().setValue(p.scroll().maximum());
        p.settle();
        auto* field = p.find<QLineEdit>("find");
        p.sky()->setFocus();
        QTest::keyClick(p.sky(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.inView(field); }, 1000));
        QTest::keyClicks(field, "Acrux");  // it never rises at Orlando: the answer is a note
        p.scroll().setValue(p.scroll().maximum());
        QTest::keyClick(field, Qt::Key_Return);
        auto* note = p.find<QLabel>("findnote");
        EXPECT_TRUE(QTest::qWaitFor([&] { return note->isVisible() && p.inView(note) && p.inView(field); }, 1000))
            << note->text().toStdString();

        // The story from a panel scrolled to its foot: Prev and Next in view, every chapter on the strip.
        p.scroll().setValue(p.scroll().maximum());
        p.settle();
        QTest::mouseClick(p.find<QPushButton>("storybtn"), Qt::LeftButton);
        auto* prev = p.find<QPushButton>("sprev");
        auto* next = p.find<QPushButton>("snext");
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.inView(prev) && p.inView(next); }, 1000));
        QWidget* ribbon = p.find<QWidget>("ribbon");
        ASSERT_TRUE(QTest::qWaitFor([&] { return ribbon->isVisible(); }, 1000));
        EXPECT_TRUE(p.sky()->rect().contains(ribbon->geometry()));
        for (int step = 0; step <= 13; ++step) {
            auto* chip = p.find<QPushButton>(("chip" + std::to_string(step)).c_str());
            if (!chip) continue;
            EXPECT_TRUE(ribbon->rect().contains(chip->geometry())) << chip->text().toStdString();
            EXPECT_LE(chip->fontMetrics().horizontalAdvance(chip->text()), chip->width()) << chip->text().toStdString();
        }
        p.app->services().need<StoryMode>("the test").storyExit();
    }
}
