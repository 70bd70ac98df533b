// Gazetteer search: name normalisation, town labels and the two-pass ranked search.
// Rows are sorted by population, largest first; the ranking relies on that order.
#pragma once

#include "data/catalogue.h"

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

// Diacritics dropped, lower case, runs of anything but a-z, 0-9 and the blank become one
// blank, white space collapsed, trimmed.
std::string normName(std::string_view utf8);

// "Name, Division, Country" (the division only when the row has one).
std::string cityLabel(const Gazetteer& t, const CityRow& r);

// The search over one table, with the normalised keys built once (CITY_KEY).
class CitySearch {
public:
    explicit CitySearch(const Gazetteer& table);

    // At most 8 hits: names beginning with the first word, most populous first; then, when
    // fewer than 8 and the first word has more than 2 characters, names with a later word
    // beginning with it. Every further word must occur in the name, division and country.
    std::vector<CityHit> search(std::string_view query) const;

    const Gazetteer& table() const { return table_; }

private:
    struct Key {
        std::string key;        // normName(name)
        std::string withTail;   // key + " " + normalised division and country
        std::string withLabel;  // key + " " + normName(label)
        std::string spaced;     // " " + key
    };
    CityHit hit(std::size_t i) const;

    const Gazetteer& table_;
    std::vector<Key> keys_;
};

// The population as the results list shows it: "24.9M" from a million up, else "512k".
std::string popLabel(long long pop);

} // namespace caelora
