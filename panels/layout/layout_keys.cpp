/*
 * Turns plain T and H presses anywhere in the application into the onT and onH callbacks, and
 * consumes a key only when its callback is set.
 */
#include "panels/layout/layout_keys.h"

#include "app/keys.h"

#include <QApplication>
#include <QKeyEvent>

namespace caelora {

LayoutKeys::LayoutKeys(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

bool LayoutKeys::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
    const auto* k = static_cast<QKeyEvent*>(ev);
    // Auto-repeat is ignored, so holding T or H toggles once.
    if (k->isAutoRepeat() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // The key is left to the focused widget whenever blocksKeys says so.
    if (blocksKeys(QApplication::focusWidget())) return false;
    if (k->key() == Qt::Key_T && onT) {
        onT();
        return true;
    }
    if (k->key() == Qt::Key_H && onH) {
        onH();
        return true;
    }
    return false;
}

} // namespace caelora
