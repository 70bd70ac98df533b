// The place list: the rows of the Place list. The presets, then at run time at most one
// "Searched place" (just before the last entry) and one "Here (your location)" (first).
// "Custom (edit lat/lon)" has no coordinates and always stays last.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace caelora {

struct PlaceEntry {
    std::string label;
    std::optional<double> lat, lon, tz;  // none for "Custom (edit lat/lon)"
    std::optional<std::string> zone;     // the zone it follows; none keeps the fixed `tz`
    std::string town;                    // the searched town's label ("Bethlehem, West Bank, ..."); else empty
    bool hasCoords() const { return lat && lon; }
    // The name to say in sentences and titles: the town for a searched place, else the label.
    const std::string& name() const { return town.empty() ? label : town; }
};

inline constexpr const char* SEARCHED_PLACE = "Searched place";
inline constexpr const char* HERE_PLACE = "Here (your location)";

class PlaceList {
public:
    PlaceList();  // the presets

    const std::vector<PlaceEntry>& entries() const { return places_; }
    const PlaceEntry& operator[](std::size_t i) const { return places_.at(i); }
    std::size_t size() const { return places_.size(); }
    std::size_t customIndex() const { return places_.size() - 1; }
    std::optional<std::size_t> find(const std::string& label) const;

    // Replaces any earlier "Searched place"; returns the new entry's index. `town` names it in
    // sentences (the list itself still says "Searched place").
    std::size_t putSearched(double lat, double lon, double tz, std::optional<std::string> zone = std::nullopt,
                            std::string town = {});
    // Replaces any earlier "Here (your location)" and puts the new one first; returns 0.
    std::size_t putHere(double lat, double lon, double tz);

private:
    void remove(const std::string& label);
    std::vector<PlaceEntry> places_;
};

} // namespace caelora
