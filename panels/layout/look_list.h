// The "Look" list (`face`): turn to a compass direction, Orion, the Sun, the Moon or straight
// up, inside a glide; the list then reads "turn to…" again.
#pragma once

#include "sky/frame.h"
#include "sky/state.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

class QComboBox;

namespace caelora {

class Catalogue;
class SkyView;
class ViewModel;

enum class LookKind { compass, orion, sun, moon, up };

struct LookChoice {
    std::string_view label;
    LookKind kind;
    double az;  // compass choices only
};

inline constexpr const char* LOOK_REST = "turn to…";
inline constexpr std::array<LookChoice, 12> LOOK_CHOICES = {{
    {"North", LookKind::compass, 0},
    {"NE", LookKind::compass, 45},
    {"East", LookKind::compass, 90},
    {"SE", LookKind::compass, 135},
    {"South", LookKind::compass, 180},
    {"SW", LookKind::compass, 225},
    {"West", LookKind::compass, 270},
    {"NW", LookKind::compass, 315},
    {"Orion", LookKind::orion, 0},
    {"the Sun", LookKind::sun, 0},
    {"the Moon", LookKind::moon, 0},
    {"Straight up", LookKind::up, 0},
}};

struct LookTarget {
    double az, alt;
};

// Where a choice turns the view: a compass heading at altitude 40 in the camera (35 in the
// other views); Orion from faceOrion; the Sun or the Moon at their altitude clamped to 0..85;
// straight up keeps the heading at altitude 90.
LookTarget lookTarget(const LookChoice& c, const ViewState& s, const SkyFrame& fr, const Facing& orion);

class LookList : public QObject {
    Q_OBJECT
public:
    // `glide` runs a jump inside the glide; the Sun, the Moon and Orion are read from the sky
    // view's current frame.
    LookList(QComboBox* list, ViewModel& vm, const Catalogue& cat, SkyView& sky,
             std::function<void(std::function<void()>)> glide, QObject* parent = nullptr);

    void choose(std::size_t i);

private:
    QComboBox* list_;
    ViewModel& vm_;
    const Catalogue& cat_;
    SkyView& sky_;
    std::function<void(std::function<void()>)> glide_;
};

} // namespace caelora
