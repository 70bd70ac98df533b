// The features the program is made of beyond the sky view, each attaching itself to the
// window (panel slots, stage overlays, seams) before start-up. Adding a feature is one line.
#pragma once

#include "app/sky_app.h"

#include <vector>

namespace caelora {

std::vector<Feature> programFeatures();

} // namespace caelora
