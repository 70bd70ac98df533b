// The look keys of the camera: + and − zoom by one step of the wheel, Up and Down raise and
// lower the view by a tenth of the field, Shift+Left and Shift+Right (or A and D) turn it left
// and right by a tenth of the field, Home faces south at the default field (inside the glide). Outside a text field or a list, like the transport keys; nothing in the other views
// or while a feature holds the pointer (the story's own view).
#pragma once

#include <QObject>

#include <functional>
#include <optional>

namespace caelora {

class SkyView;
class ViewModel;

enum class LookKey { zoomIn, zoomOut, raise, lower, turnLeft, turnRight, home };

// The look key of a key with its modifiers, or nothing. + comes as Key_Plus or Key_Equal (the
// key it shares), with or without Shift; Control, Alt and Meta leave the key to others. Left
// and Right without Shift stay the time keys.
std::optional<LookKey> lookKey(int key, Qt::KeyboardModifiers mods);

inline constexpr double HOME_AZ = 180;   // south
inline constexpr double HOME_ALT = 45;   // as at start (lookTowardEquator)
inline constexpr double HOME_FOV = 100;  // the default field
inline constexpr double RAISE_SHARE = 0.1;  // of the field, per press of Up or Down
inline constexpr double TURN_SHARE = 0.1;   // of the field, per press of Shift+Left, Shift+Right, A or D

class LookKeys : public QObject {
    Q_OBJECT
public:
    // `glide` runs the turn of Home inside the glide (or at once).
    LookKeys(QWidget* window, ViewModel& vm, SkyView& sky, std::function<void(std::function<void()>)> glide,
             QObject* parent = nullptr);

    // Acts as the key does; false when it does nothing here (another view, the story).
    bool act(LookKey k);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QWidget* window_;
    ViewModel& vm_;
    SkyView& sky_;
    std::function<void(std::function<void()>)> glide_;
};

} // namespace caelora
