#include "app/panel_wheel.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QWidget>

namespace caelora {

namespace {

bool changesOnWheel(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || w->property(PANEL_WHEEL_PROPERTY).toBool();
}

// The control a wheel turn landed on: the widget itself, or the control it is a part of (a
// spin box's line edit).
QWidget* controlOf(QWidget* w) {
    if (changesOnWheel(w)) return w;
    QWidget* p = w->parentWidget();
    return p && changesOnWheel(p) ? p : nullptr;
}

} // namespace

PanelWheel::PanelWheel(QWidget* panel) : QObject(panel), panel_(panel) { qApp->installEventFilter(this); }

bool PanelWheel::inPanel(const QWidget* w) const {
    if (!panel_) return false;
    for (const QObject* p = w; p; p = p->parent())
        if (p == panel_) return true;
    return false;
}

bool PanelWheel::eventFilter(QObject* obj, QEvent* ev) {
    const QEvent::Type type = ev->type();
    if ((type != QEvent::Wheel && type != QEvent::Polish) || forwarding_ || !obj->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(obj);
    QWidget* control = controlOf(w);
    if (!control || !inPanel(control)) return false;

    // Qt gives the keyboard to a wheel-focus widget before any filter sees the turn.
    if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
    if (type == QEvent::Polish || control->hasFocus()) return false;

    // Passed on to the parents one by one, as Qt passes a turn nobody took: a scroll area
    // takes it while it can still move, and one at its end leaves it to the area around it.
    const auto* turn = static_cast<QWheelEvent*>(ev);
    const QPointF global = turn->globalPosition();
    forwarding_ = true;
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        QWheelEvent passed(up->mapFromGlobal(global), global, turn->pixelDelta(), turn->angleDelta(),
                           turn->buttons(), turn->modifiers(), turn->phase(), turn->inverted(), turn->source());
        passed.ignore();
        QCoreApplication::sendEvent(up, &passed);
        if (passed.isAccepted() || up->isWindow()) break;
    }
    forwarding_ = false;
    return true;
}

} // namespace caelora
