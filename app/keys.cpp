/*
 * Maps keys to time commands and delivers them from one application-wide event filter. keyCommand
 * translates a key and its modifiers, blocksKeys and escapeLeavesField decide whether a focused
 * text widget keeps the keys, and KeyFilter::eventFilter combines them: Escape first leaves a
 * field or goes to the escape hooks, then the registered command takers get the first chance
 * before play, reverse or a step runs.
 */
#include "app/keys.h"

#include "app/controls.h"
#include "app/view_model.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace caelora {

std::optional<KeyCommand> keyCommand(int key, Qt::KeyboardModifiers mods) {
    const bool shift = mods & Qt::ShiftModifier;
    // Ctrl, Alt or Meta make any of these keys a chord left to others; Shift only lengthens the
    // arrow step.
    const bool chord = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Space: return chord ? std::nullopt : std::optional(KeyCommand{KeyAction::play});
    case Qt::Key_R: return chord ? std::nullopt : std::optional(KeyCommand{KeyAction::reverse});
    // Steps are in hours: a sixth (10 minutes) per arrow, a whole hour with Shift, a day per Page
    // key.
    case Qt::Key_Right: return chord ? std::nullopt : std::optional(KeyCommand{KeyAction::step, shift ? 1.0 : 1.0 / 6});
    case Qt::Key_Left: return chord ? std::nullopt : std::optional(KeyCommand{KeyAction::step, shift ? -1.0 : -1.0 / 6});
    case Qt::Key_PageUp: return chord ? std::nullopt : std::optional(KeyCommand{KeyAction::step, 24});
    case Qt::Key_PageDown: return chord ? std::nullopt : std::optional(KeyCommand{KeyAction::step, -24});
    default: return std::nullopt;
    }
}

bool blocksKeys(const QWidget* focus) {
    if (!focus) return false;
    // An editable combo box takes typing; a plain one lets the keys through.
    if (auto* box = qobject_cast<const QComboBox*>(focus)) return box->isEditable();
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
           qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus);
}

bool escapeLeavesField(const QWidget* focus) {
    // A widget flagged OWN_ESCAPE handles Escape itself, and a read-only text view is not a field
    // to leave.
    if (!blocksKeys(focus) || focus->property(OWN_ESCAPE).toBool()) return false;
    if (auto* t = qobject_cast<const QTextEdit*>(focus)) return !t->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(focus)) return !t->isReadOnly();
    return true;
}

KeyFilter::KeyFilter(QWidget* window, ViewModel& vm, Controls& controls)
    : QObject(window), window_(window), vm_(vm), controls_(controls) {
    qApp->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(obj);
    if (w->window() != window_) return false;
    // The event travels up from the focus widget; act once, where it starts.
    QWidget* focus = QApplication::focusWidget();
    // With focus the event is handled only at the focus widget, without focus only at the window,
    // so ancestors that see the same event pass it on.
    if (focus ? w != focus : w != window_) return false;
    auto* ke = static_cast<QKeyEvent*>(ev);
    if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier) {
        // Out of a text field first: Space and the arrows then drive time again.
        if (escapeLeavesField(focus)) {
            if (toSky) toSky();
            else focus->clearFocus();
            return true;
        }
        if (focus && focus->property(OWN_ESCAPE).toBool()) return false;
        return escape.run();
    }
    if (blocksKeys(focus)) return false;
    const auto cmd = keyCommand(ke->key(), ke->modifiers());
    if (!cmd) return false;
    // A taker that handles the command stops it before the default action.
    if (commandTakers.run(*cmd)) return true;
    if (auto* b = qobject_cast<QAbstractButton*>(focus)) b->clearFocus();
    switch (cmd->action) {
    case KeyAction::play: controls_.playPressed(); break;
    case KeyAction::reverse: controls_.reversePressed(); break;
    case KeyAction::step: vm_.step(cmd->hours); break;
    }
    return true;  // a focused slider or check box must not also move
}

} // namespace caelora
