/*
 * lookKey maps a key and its modifiers to a look action. LookKeys filters key presses
 * application-wide and, for its own window, applies that action. act changes the ViewModel's look
 * or field only in the camera projection, telling the SkyView hooks of a user aim first. A key is
 * consumed only when act did something.
 */
#include "panels/layout/look_keys.h"

#include "app/keys.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "view/pointer.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace caelora {

// Examples: Shift+Up gives nothing, Shift+Left gives turnLeft, and Control with any key gives
// nothing.
std::optional<LookKey> lookKey(int key, Qt::KeyboardModifiers mods) {
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return LookKey::zoomIn;
    case Qt::Key_Minus: return LookKey::zoomOut;
    case Qt::Key_Up: return mods & Qt::ShiftModifier ? std::nullopt : std::optional(LookKey::raise);
    case Qt::Key_Down: return mods & Qt::ShiftModifier ? std::nullopt : std::optional(LookKey::lower);
    case Qt::Key_Left: return mods & Qt::ShiftModifier ? std::optional(LookKey::turnLeft) : std::nullopt;
    case Qt::Key_Right: return mods & Qt::ShiftModifier ? std::optional(LookKey::turnRight) : std::nullopt;
    case Qt::Key_A: return LookKey::turnLeft;
    case Qt::Key_D: return LookKey::turnRight;
    case Qt::Key_Home: return LookKey::home;
    default: return std::nullopt;
    }
}

LookKeys::LookKeys(QWidget* window, ViewModel& vm, SkyView& sky, std::function<void(std::function<void()>)> glide,
                   QObject* parent)
    : QObject(parent), window_(window), vm_(vm), sky_(sky), glide_(std::move(glide)) {
    qApp->installEventFilter(this);
}

bool LookKeys::act(LookKey k) {
    // Returning false lets the key pass on to other handlers.
    if (vm_.state().proj != Proj::camera || sky_.pointerBlocked.run()) return false;
    sky_.pointerDown.run();  // as a wheel turn or a press on the sky: a glide stops
    const ViewState& s = vm_.state();
    switch (k) {
    case LookKey::zoomIn:
    case LookKey::zoomOut:
        sky_.userAims.run(UserAim::zoom);
        // One notch of the wheel; a notch away from the user zooms in.
        vm_.setFov(wheelFov(s.fov, k == LookKey::zoomIn ? -WHEEL_NOTCH_PX : WHEEL_NOTCH_PX));
        return true;
    case LookKey::raise:
    case LookKey::lower:
        sky_.userAims.run(UserAim::drag);
        // Example: altitude 40, field 100, raise gives 40 + 10 = 50, kept within -5 to 90.
        vm_.setLook(s.az, std::clamp(s.alt + (k == LookKey::raise ? 1 : -1) * RAISE_SHARE * s.fov, -5.0, 90.0));
        return true;
    case LookKey::turnLeft:
    case LookKey::turnRight: {
        // Azimuth runs from north through east: facing south, the left hand points east.
        sky_.userAims.run(UserAim::drag);
        const double turn = (k == LookKey::turnRight ? 1 : -1) * TURN_SHARE * s.fov;
        // Example: azimuth 355, field 100, turning right gives (355 + 10 + 360) mod 360 = 5, and
        // turning left from 5 gives 355. The added 360 keeps the value positive while a turn is
        // under 360.
        vm_.setLook(std::fmod(s.az + turn + 360.0, 360.0), s.alt);
        return true;
    }
    case LookKey::home: {
        sky_.userAims.run(UserAim::drag);
        auto turn = [this] {
            vm_.setLook(HOME_AZ, HOME_ALT);
            vm_.setFov(HOME_FOV);
        };
        // Only Home goes through the glide; the other keys move at once.
        if (glide_) glide_(turn);
        else turn();
        return true;
    }
    }
    return false;
}

bool LookKeys::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
    // Presses in other top-level windows are left alone.
    if (!window_ || static_cast<QWidget*>(obj)->window() != window_) return false;
    const auto* k = static_cast<QKeyEvent*>(ev);
    if (blocksKeys(QApplication::focusWidget())) return false;
    const auto key = lookKey(k->key(), k->modifiers());
    // Taken where it acts: a focused slider must not also move.
    return key && act(*key);
}

} // namespace caelora
