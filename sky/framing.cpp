/*
 * Points the view, either with a default look toward the celestial equator or with a scene's
 * projection, field, magnitude limit and layer switches when the user allows the scene's own
 * framing.
 */
#include "sky/framing.h"

namespace caelora {

void lookTowardEquator(ViewState& state, const ViewWide& wide) {
    state.az = state.lat >= 0 ? 180.0 : 0.0;
    state.alt = 45;
    state.fov = wide.prefFov.value_or(100.0);
    state.dirty = true;
}

bool applyFraming(bool ownFraming, const Framing& fr, ViewState& state, LayerSet& layers) {
    if (!ownFraming) return false;
    state.proj = fr.proj;
    state.fov = fr.fov;
    state.lim = fr.lim.value_or(4.5);
    // Layers the scene does not name fall back to DEFAULT_LAYERS.
    LayerSet next = DEFAULT_LAYERS;
    for (const auto& [key, on] : fr.layers)
        for (const LayerInfo& info : LAYERS)
            if (info.key == key) next.*(info.flag) = on;
    layers = next;
    state.dirty = true;
    return true;
}

} // namespace caelora
