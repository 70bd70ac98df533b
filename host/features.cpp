/*
 * Lists the program's features in a fixed order, each as a name, an install function and, for
 * some, a connect function.
 */
#include "host/features.h"

#include "panels/days/days_install.h"
#include "panels/eclipses/eclipses_panel.h"
#include "panels/guide/welcome.h"
#include "panels/holds/holds_feature.h"
#include "panels/find/find_panel.h"
#include "panels/layout/layout_install.h"
#include "panels/map/sky_map.h"
#include "panels/places/places_panel.h"
#include "panels/reader/bible_reader.h"
#include "panels/skies/skies_panel.h"
#include "panels/story/story_install.h"
#include "panels/today/today_card.h"
#include "panels/times/times_install.h"
#include "views/views_install.h"

namespace caelora {

// Fourteen entries: six carry a connect function (skies, times, days, holds, today, guide), and
// the other eight leave that member at Feature's default.
std::vector<Feature> programFeatures() {
    return {
        {"views", installViews},
        {"reader", installReader},
        {"map", installMap},
        {"places", installPlacesPanel},
        {"skies", installTravel, connectTravel},
        {"times", installTimes, connectTimes},
        {"eclipses", installEclipses},
        {"find", installFind},
        {"layout", installLayout},
        {"days", installDays, connectDays},
        {"story", installStory},
        {"holds", installHolds, connectHolds},
        {"today", installToday, connectToday},
        {"guide", installWelcome, connectWelcome},
    };
}

} // namespace caelora
