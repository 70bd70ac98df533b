#include "host/features.h"

#include "panels/guide/welcome.h"
#include "panels/holds/holds_feature.h"
#include "panels/layout/layout_install.h"
#include "panels/places/places_panel.h"
#include "panels/skies/skies_panel.h"
#include "panels/today/today_card.h"
#include "views/views_install.h"

namespace caelora {

std::vector<Feature> programFeatures() {
    return {
        {"views", installViews},
        {"places", installPlacesPanel},
        {"skies", installTravel, connectTravel},
        {"layout", installLayout},
        {"holds", installHolds, connectHolds},
        {"today", installToday, connectToday},
        {"guide", installWelcome, connectWelcome},
    };
}

} // namespace caelora
