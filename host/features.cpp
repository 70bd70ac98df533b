#include "host/features.h"

#include "panels/layout/layout_install.h"
#include "panels/places/places_panel.h"
#include "panels/skies/skies_panel.h"

namespace caelora {

std::vector<Feature> programFeatures() {
    return {
        installPlacesPanel,
        installTravel,  // before installLayout: the Look list turns inside its glide
        installLayout,
    };
}

} // namespace caelora
