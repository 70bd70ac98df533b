// Gazetteer search: name normalisation, town labels and the two-pass ranked search.
// Rows are sorted by population, largest first; the ranking relies on that order.
#pragma once

#include "data/catalogue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

struct CityHit {
    std::string label;
    double lat = 0, lon = 0;
    std::string zone;
    long long pop = 0;
};

// Letters without a decomposition folded to their Latin spelling (ø o, æ ae, ß ss, ł l, đ d,
// þ th, œ oe, ı i ...), diacritics dropped, lower case, runs of anything but a-z, 0-9 and the
// blank become one blank, white space collapsed, trimmed.
std::string normName(std::string_view utf8);

// "Name, Division, Country" (the division only when the row has one).
std::string cityLabel(const Gazetteer& t, const CityRow& r);

// The search over one table, with each row's normalised name (its key) built once.
class CitySearch {
public:
    explicit CitySearch(const Gazetteer& table);

    // At most 8 hits: names beginning with the first word, the towns of the preset places (the
    // scenes' biblical sites among them) first, then the most populous; then, when fewer than 8
    // and the first word has more than 2 characters, names with a later word beginning with
    // it. Every further word must occur in the name, division and country.
    std::vector<CityHit> search(std::string_view query) const;

    const Gazetteer& table() const { return table_; }

private:
    // Per row, into texts_: key + " " + normalised division and country (pass 1), and
    // key + " " + normName(label) (pass 2).
    struct Key {
        std::uint32_t tailAt, tailLen, labelAt, labelLen;
    };
    CityHit hit(std::size_t i) const;
    std::string_view withTail(std::size_t row) const { return {texts_.data() + keys_[row].tailAt, keys_[row].tailLen}; }
    std::string_view withLabel(std::size_t row) const { return {texts_.data() + keys_[row].labelAt, keys_[row].labelLen}; }

    const Gazetteer& table_;
    std::vector<Key> keys_;
    std::string texts_;
    // Every row's key behind a '\n', back to back: a scan is one memmem over contiguous
    // text, which keeps the worst query (both passes over every row) well inside a millisecond.
    std::string allKeys_;
    std::vector<std::size_t> starts_;  // offset of each row's '\n' in allKeys_
    // Rows standing at a preset place (within PRESET_NEAR_KM), in row order: a few dozen.
    std::vector<std::size_t> presetRows_;
};

// How near a town must stand to a preset place to count as that place.
inline constexpr double PRESET_NEAR_KM = 5;

// The population as the results list shows it: "24.9M" from a million up, else "512k".
std::string popLabel(long long pop);

// The note after a town is picked: where it is and which clock it keeps, which depends on
// whether the Clock is set to Sun time, and else on whether the local year shown is before 1900
// (the place's Sun time) or not (the zone, with its daylight saving).
std::string pickNote(const CityHit& hit, int localYear, bool sunTime = false);

} // namespace caelora
