// The whole window at its smallest size and at the TV scales: every control keeps the room its
// text needs, and no two controls of one box overlap. Geometry, not pixels: each visible button,
// list and label is at least its own minimum size (a wrapped label at least its height for its
// width), and layout-managed siblings neither overlap nor leave their parent.
#include "host/features.h"
#include "data/catalogue.h"
#include "app/main_window.h"
#include "app/section.h"
#include "app/side_panel.h"
#include "app/sky_app.h"
#include "app/view_model.h"
#include "panels/layout/layout_install.h"
#include "panels/layout/panel_width.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace caelora;

namespace {

QString nameOf(const QWidget* w) {
    QString path;
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith("qt_")) {
            path = p->objectName();
            break;
        }
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return cls + " \"" + b->text() + "\" in " + path;
    if (auto* l = qobject_cast<const QLabel*>(w)) return cls + " \"" + l->text().left(40) + "\" in " + path;
    if (auto* c = qobject_cast<const QComboBox*>(w)) return cls + " \"" + c->currentText() + "\" in " + path;
    return cls + " " + w->objectName() + " in " + path;
}

bool inLayout(const QLayout* lay, const QWidget* w) {
    if (!lay) return false;
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem* it = lay->itemAt(i);
        if (it->widget() == w) return true;
        if (it->layout() && inLayout(it->layout(), w)) return true;
    }
    return false;
}

bool managed(const QWidget* w) { return w->parentWidget() && inLayout(w->parentWidget()->layout(), w); }

// Qt's own parts of a compound widget (a scroll area's viewport and bars, a line edit's clear
// button, a combo box's list).
bool qtInternal(const QWidget* w) {
    if (w->objectName().startsWith("qt_")) return true;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QScrollBar*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return qobject_cast<const QScrollBar*>(w) != nullptr;
}

QStringList layoutProblems(QWidget* root) {
    QStringList out;
    const auto all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisibleTo(root) || w->isWindow() || qtInternal(w)) continue;
        const QSize have = w->size();
        auto* label = qobject_cast<QLabel*>(w);
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || label;
        if (control && !(label && label->text().isEmpty())) {
            QSize need = w->minimumSizeHint().expandedTo(w->minimumSize());
            if (qobject_cast<QAbstractButton*>(w)) need = need.expandedTo(w->sizeHint());
            if (label && label->wordWrap()) {
                // A wrapped label may be narrow, but then it must be as tall as its text needs.
                need = QSize(0, label->heightForWidth(have.width()));
            }
            if (have.width() < need.width() || have.height() < need.height())
                out << QString("%1 is %2x%3, needs %4x%5")
                           .arg(nameOf(w))
                           .arg(have.width())
                           .arg(have.height())
                           .arg(need.width())
                           .arg(need.height());
        }
        if (auto* area = qobject_cast<QScrollArea*>(w);
            area && area->widget() && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
            area->widget()->width() > area->viewport()->width())
            out << nameOf(w) + QString(" holds a column %1 wide in a view %2 wide: its right side is cut")
                                   .arg(area->widget()->width())
                                   .arg(area->viewport()->width());
        if (!managed(w)) continue;
        if (!w->parentWidget()->rect().contains(w->geometry()))
            out << nameOf(w) + " leaves its parent";
        for (QObject* o : w->parentWidget()->children()) {
            auto* s = qobject_cast<QWidget*>(o);
            if (!s || s <= w || !s->isVisibleTo(root) || !managed(s) || qtInternal(s)) continue;
            if (w->geometry().intersects(s->geometry())) out << nameOf(w) + " overlaps " + nameOf(s);
        }
    }
    return out;
}

struct Case {
    const char* name;
    QSize size;
    bool tv;
    bool open;    // every section of the panel open
    bool narrow;  // the panel dragged to its narrowest
};

} // namespace

TEST(SmallWindow, EveryControlKeepsItsRoomAtTheSmallestSizeAndTheTvScales) {
    const Case cases[] = {
        {"900x600", {900, 600}, false, false, false},
        {"900x600, sections open", {900, 600}, false, true, false},
        {"900x600, sections open, narrowest panel", {900, 600}, false, true, true},
        {"900x600 TV", {900, 600}, true, false, false},
        {"900x600 TV, sections open", {900, 600}, true, true, false},
        {"900x600 TV, sections open, narrowest panel", {900, 600}, true, true, true},
        {"1280x720 TV, sections open", {1280, 720}, true, true, false},
        {"1920x1080 TV, sections open", {1920, 1080}, true, true, false},
        {"1440x900, sections open", {1440, 900}, false, true, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        Catalogue cat = loadEmbeddedCatalogue();
        setTvOption(c.tv);
        SkyApp app(cat, AppOptions{dir.path(), true});
        installFeatures(app, programFeatures());
        app.start();
        setTvOption(false);
        MainWindow& win = app.window();
        if (c.open)
            for (Section* s : app.panel().sections()) s->setOpen(true);
        app.vm().setPlay(true, 1);  // the longest transport label ("⏸ Pause")
        win.setAttribute(Qt::WA_DontShowOnScreen);
        win.resize(c.size);
        win.show();
        QApplication::processEvents();
        if (c.narrow) {
            PanelWidth* width = win.findChild<PanelWidth*>();
            ASSERT_TRUE(width);
            width->setPanelWidth(0, false);  // as far as dragging goes: 260 layout pixels
            QApplication::processEvents();
        }
        EXPECT_EQ(win.size(), c.size) << c.name;
        const QStringList problems = layoutProblems(&win);
        EXPECT_TRUE(problems.isEmpty()) << c.name << ":\n  " << problems.join("\n  ").toStdString();
        win.close();
    }
}
