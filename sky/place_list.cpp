/*
 * Builds the place list from PRESET_PLACES in order and then keeps the run-time entries at fixed
 * positions. putSearched and putHere first remove any entry with their label, so each appears at
 * most once. The searched place is inserted before the last entry, which must be the Custom row.
 */
#include "sky/place_list.h"

#include "data/places.h"

#include <algorithm>

namespace caelora {

// Presets without coordinates keep lat, lon and tz empty, and an empty zone string leaves zone
// empty.
PlaceList::PlaceList() {
    for (const PresetPlace& p : PRESET_PLACES) {
        PlaceEntry e{std::string(p.label), {}, {}, {}, {}};
        if (p.hasCoords) {
            e.lat = p.lat;
            e.lon = p.lon;
            e.tz = p.tz;
            if (!p.zone.empty()) e.zone = std::string(p.zone);
        }
        places_.push_back(std::move(e));
    }
}

// Returns the first entry with that exact label.
std::optional<std::size_t> PlaceList::find(const std::string& label) const {
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (places_[i].label == label) return i;
    return std::nullopt;
}

void PlaceList::remove(const std::string& label) {
    std::erase_if(places_, [&](const PlaceEntry& e) { return e.label == label; });
}

std::size_t PlaceList::putSearched(double lat, double lon, double tz, std::optional<std::string> zone,
                                   std::string town) {
    remove(SEARCHED_PLACE);
    // With ten entries and no earlier searched place, the new one goes in at index 9, the list
    // grows to 11, and size() - 2 returns 9.
    places_.insert(places_.end() - 1, PlaceEntry{SEARCHED_PLACE, lat, lon, tz, std::move(zone), std::move(town)});
    return places_.size() - 2;
}

std::size_t PlaceList::putHere(double lat, double lon, double tz) {
    remove(HERE_PLACE);
    // Inserting at the front moves every other entry's index up by one.
    places_.insert(places_.begin(), PlaceEntry{HERE_PLACE, lat, lon, tz, {}});
    return 0;
}

} // namespace caelora
