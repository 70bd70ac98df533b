#include "host/features.h"

#include "panels/find/find_panel.h"
#include "panels/layout/layout_install.h"
#include "panels/places/places_panel.h"
#include "panels/skies/skies_panel.h"
#include "views/views_install.h"

namespace caelora {

std::vector<Feature> programFeatures() {
    return {
        {"views", installViews},
        {"places", installPlacesPanel},
        {"skies", installTravel, connectTravel},
        {"find", installFind},
        {"layout", installLayout},
    };
}

} // namespace caelora
