// The transport keys: Space, R, the arrows with and without Shift, Page Up and Page Down.
// They act anywhere in the window except while the user types into a text field.
#pragma once

#include "app/extensions.h"

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace caelora {

enum class KeyAction { play, reverse, step };

struct KeyCommand {
    KeyAction action;
    double hours = 0;  // for step
};

// The command of a key with its modifiers, or nothing.
std::optional<KeyCommand> keyCommand(int key, Qt::KeyboardModifiers mods);

// True for a focused widget that keeps the keys to itself: one the user types into (a text
// field, a spin box, an editable combo box). Lists, sliders and buttons leave them to time.
bool blocksKeys(const QWidget* focus);
// True for a focused widget that blocks the keys and can be typed into; Escape there hands the
// keyboard back to the sky. A read-only text view blocks the keys (they scroll it) but leaves
// Escape to the window. A widget whose owner handles Escape itself (a search field closing its
// list first) carries the property OWN_ESCAPE.
bool escapeLeavesField(const QWidget* focus);
inline constexpr const char* OWN_ESCAPE = "caeloraOwnEscape";

class Controls;
class ViewModel;

// Application-wide key filter for one window.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(QWidget* window, ViewModel& vm, Controls& controls);

    // Features take a transport key first (the story); the first that returns true has it.
    HookChain<const KeyCommand&> commandTakers;
    // Escape closes the topmost thing first: overlays, cards, the story, the pinned star
    // card, in their stated order (see order::); the first that returns true ends it.
    HookChain<> escape;
    // Gives the sky the keyboard (Escape in a text field).
    std::function<void()> toSky;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QWidget* window_;
    ViewModel& vm_;
    Controls& controls_;
};

} // namespace caelora
