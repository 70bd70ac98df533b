// Where the view looks: toward the equator at start, and a scene's own framing.
#pragma once

#include "sky/state.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace caelora {

// Heading south (north in the southern hemisphere), 45° up, the user's field or 100°.
// Sets state.dirty.
void lookTowardEquator(ViewState& state, const ViewWide& wide);

// One layer change of a scene: a key of LAYERS and its value.
using LayerChange = std::pair<std::string_view, bool>;

struct Framing {
    Proj proj = Proj::camera;
    double fov = 100;
    std::optional<double> lim;            // 4.5 when the scene names none
    std::span<const LayerChange> layers;  // laid over DEFAULT_LAYERS; unknown keys are ignored
};

// A scene's own framing: only while `ownFraming` ("Use the scene's own framing") is on.
// Returns whether anything was applied, so the caller shows the new view and layers in the
// View list and the chips. Heading and altitude are the caller's.
bool applyFraming(bool ownFraming, const Framing& fr, ViewState& state, LayerSet& layers);

} // namespace caelora
