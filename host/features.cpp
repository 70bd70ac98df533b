#include "host/features.h"

#include "panels/layout/layout_install.h"
#include "panels/places/places_panel.h"
#include "panels/skies/skies_panel.h"
#include "panels/times/times_install.h"
#include "views/views_install.h"

namespace caelora {

std::vector<Feature> programFeatures() {
    return {
        {"views", installViews},
        {"places", installPlacesPanel},
        {"skies", installTravel, connectTravel},
        {"times", installTimes, connectTimes},
        {"layout", installLayout},
    };
}

} // namespace caelora
