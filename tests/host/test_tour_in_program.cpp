// The first-visit tour and the Today card in the real window at the smallest size and a common
// laptop size: the card holds its whole text and every button, stays on the stage, follows a
// change of its text, and the ring sits on the element each step points at after the panel has
// moved under it. With CAELORA_SHOTS set to a folder, each step's window is saved there.
#include "real_window.h"

#include "app/side_panel.h"
#include "panels/guide/welcome.h"
#include "panels/holds/overlay.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace caelora;
using caelora::testing::RealWindow;

namespace {

// What of `card` is cut: a child outside it, a button narrower than its text, a wrapped label
// shorter than its text at its width.
QStringList cutParts(QWidget* card, QWidget* stage) {
    QStringList out;
    if (!QRect(QPoint(0, 0), stage->size()).contains(card->geometry()))
        out << QString("the card %1,%2 %3x%4 leaves the stage %5x%6")
                   .arg(card->x()).arg(card->y()).arg(card->width()).arg(card->height())
                   .arg(stage->width()).arg(stage->height());
    for (QWidget* w : card->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(card)) continue;
        const QRect r(w->mapTo(card, QPoint(0, 0)), w->size());
        QString name = w->objectName();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            name = "\"" + b->text() + "\"";
            if (w->width() < w->sizeHint().width()) out << name + " is narrower than its text";
        }
        if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap() && !l->text().isEmpty()) {
            name = "\"" + l->text().left(30) + "\"";
            if (w->height() < l->heightForWidth(w->width())) out << name + " is shorter than its text";
        }
        if (!card->rect().contains(r)) out << name + " leaves the card";
    }
    return out;
}

void shoot(QWidget& win, const QString& name) {
    const QString dir = qEnvironmentVariable("CAELORA_SHOTS");
    if (!dir.isEmpty()) win.grab().save(dir + "/" + name + ".png");
}

::testing::AssertionResult ringOn(RealWindow& w, Welcome& tour) {
    QWidget* el = tour.highlighted();
    if (!el) return ::testing::AssertionSuccess() << "no ring";
    QWidget* ring = w.find("tourhl");
    const QRect target(el->mapTo(&w.window(), QPoint(0, 0)), el->size());
    if (!ring || !ring->isVisible()) return ::testing::AssertionFailure() << "no ring shown for " << el->objectName().toStdString();
    if (!ring->geometry().intersects(target))
        return ::testing::AssertionFailure() << "the ring at y " << ring->y() << " misses " << el->objectName().toStdString()
                                             << " at y " << target.y();
    // In the panel, the element is in view.
    if (auto* panel = w.find<QScrollArea>("panel"); panel && panel->isAncestorOf(el)) {
        const QRect port(panel->viewport()->mapTo(&w.window(), QPoint(0, 0)), panel->viewport()->size());
        if (!port.intersects(target)) return ::testing::AssertionFailure() << "the element is scrolled out of view";
    }
    return ::testing::AssertionSuccess();
}

// The panel settles after a step (sections open, the panel scrolls): a moment for the events
// that follow, however busy the machine.
void settle(RealWindow& w, Welcome& tour) {
    QTest::qWait(80);
    QTest::qWaitFor([&] { return static_cast<bool>(ringOn(w, tour)); }, 3000);
}

} // namespace

TEST(TourInProgram, TheCardFitsItsTextAndTheRingFollowsItsElementAtBothSizes) {
    for (const QSize size : {QSize(900, 600), QSize(1440, 900)}) {
        const QString at = QString("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(at.toStdString());
        RealWindow w(size);  // a first visit: the calm view, the welcome card after a moment
        auto* tour = w.app->services().find<Welcome>();
        ASSERT_TRUE(tour);
        QWidget* stage = w.window().stage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tour->cardShown(); }, 5000)) << "no welcome card";
        QTest::qWait(50);
        EXPECT_EQ(cutParts(tour->card(), stage).join("; ").toStdString(), "") << "welcome";
        shoot(w.window(), "tour-" + at + "-welcome");

        ASSERT_TRUE(w.click("tnext"));  // "Take the tour"
        for (int step = 0; tour->cardShown(); ++step) {
            ASSERT_LT(step, 12);
            settle(w, *tour);
            EXPECT_EQ(cutParts(tour->card(), stage).join("; ").toStdString(), "") << "step " << step + 1;
            EXPECT_TRUE(ringOn(w, *tour)) << "step " << step + 1;
            shoot(w.window(), QString("tour-%1-step%2").arg(at).arg(step + 1));
            auto* extra = w.find<QAbstractButton>("textra");
            if (step == 1 && extra && extra->isVisible()) {
                ASSERT_TRUE(w.click("textra"));  // "Try it: Bethlehem, 2 BC": a longer text, another button
                settle(w, *tour);
                EXPECT_EQ(extra->text(), "Back to where I was");
                EXPECT_EQ(cutParts(tour->card(), stage).join("; ").toStdString(), "") << "Bethlehem";
                EXPECT_TRUE(ringOn(w, *tour)) << "Bethlehem";
                shoot(w.window(), "tour-" + at + "-step2-bethlehem");
                ASSERT_TRUE(w.click("textra"));  // back
                settle(w, *tour);
                EXPECT_EQ(cutParts(tour->card(), stage).join("; ").toStdString(), "") << "back from Bethlehem";
                EXPECT_TRUE(ringOn(w, *tour)) << "back from Bethlehem";
            }
            ASSERT_TRUE(w.click("tnext"));
        }
    }
}

TEST(TourInProgram, TheTodayCardOpensAtTheHeightOfItsText) {
    for (const QSize size : {QSize(900, 600), QSize(1440, 900)}) {
        SCOPED_TRACE(size.width());
        // Shown once a day: it opens by itself a moment after the start.
        RealWindow w(size, {{"calm", "0"}, {"toured", "1"}, {"todayOn", "1"}});
        auto* today = w.find<Overlay>("today");
        ASSERT_TRUE(today);
        for (const char* how : {"by itself", "from its button"}) {
            SCOPED_TRACE(how);
            if (today->isOpen()) {
                today->close();
                ASSERT_TRUE(w.click("todaybtn"));
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return today->isOpen(); }, 3000));
            QTest::qWait(100);
            QWidget* card = today->card();
            QScrollArea* body = today->scroller();
            const int need = body->widget()->heightForWidth(body->viewport()->width());
            const int room = w.window().height() - 32;
            EXPECT_GE(body->viewport()->height(), std::min(need, room - 80))
                << "card " << card->height() << " px high for " << need << " px of text";
            shoot(w.window(), QString("today-%1-%2").arg(size.width()).arg(how == std::string("by itself") ? "auto" : "button"));
        }
    }
}
