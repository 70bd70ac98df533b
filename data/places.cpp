// Lookup of a preset place by its label, as typed on the command line.
#include "data/places.h"

#include <algorithm>
#include <cctype>

namespace caelora {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        // Labels are ASCII; casting keeps tolower defined for bytes above 127.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

std::optional<PresetPlace> findPresetPlace(std::string_view name) {
    for (const PresetPlace& p : PRESET_PLACES)
        if (p.label == name) return p;

    std::optional<PresetPlace> found;
    for (const PresetPlace& p : PRESET_PLACES) {
        if (!startsWithNoCase(p.label, name)) continue;
        if (found) return std::nullopt;  // ambiguous
        found = p;
    }
    return found;
}

} // namespace caelora
