#include "host/features.h"

#include "panels/places/places_panel.h"

namespace caelora {

std::vector<Feature> programFeatures() {
    return {
        installPlacesPanel,
    };
}

} // namespace caelora
