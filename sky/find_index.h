// The search behind the Find field: every star name of `allnames`, the stars' Bayer and
// Flamsteed designations, the story figures and the other constellations, the Sun, the Moon
// and the planets, ranked as the user types. Names fold accents and case as the town search
// does (normName); Greek letters read as their Latin names, so "α Lyr" finds "alpha Lyr".
// Built once; read-only afterwards.
#pragma once

#include "data/designations.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

class Catalogue;

enum class FindKind { star, figure, body };

// What a hit turns the view to. id: the star index; for a figure, its index in `figures`, or
// figures.size() + its index in `others`; for a body, its sky::Body.
struct FindTarget {
    FindKind kind = FindKind::star;
    int id = 0;
    bool operator==(const FindTarget&) const = default;
};

// How a hit matched, best first: the name begins with the query, a later word of it does, or
// the query stands inside it.
enum class FindMatch { prefix, wordStart, inside };

struct FindHit {
    std::string label;   // the name that matched, as written ("Vega", "α Lyr", "Mars")
    std::string detail;  // what it is ("star · α Lyr · mag 0.03", "decan of Virgo", "planet"); empty
                         // for the Sun and the Moon
    FindTarget target;
    FindMatch match = FindMatch::inside;
    float mag = 0;       // the brightness it is ranked by
};

// A name as the search compares it: Greek letters spelt out ("α¹" -> "alpha1"), then normName.
std::string findKey(std::string_view utf8);

// "α1" -> "α¹": HYG's component digit written as a superscript.
std::string letterLabel(std::string_view letter);

class FindIndex {
public:
    FindIndex() = default;
    explicit FindIndex(const Catalogue& cat, std::span<const StarDesignation> designations = {});

    // At most `max` hits, one per target: prefix matches first, then word starts, then
    // substrings; within each, brighter first (figures by their brightest star); of one object
    // the best-ranked name shows, a proper name before a Greek letter before a number.
    // An empty query has none.
    std::vector<FindHit> search(std::string_view query, std::size_t max = 8) const;

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint32_t keyAt, keyLen;  // into keys_, after its '\n'
        std::uint32_t hit;            // into hits_: the label and detail it shows
    };
    void add(std::string_view key, std::size_t hit);
    std::size_t addHit(FindHit h);

    std::vector<FindHit> hits_;
    std::vector<Entry> entries_;
    // Every key behind a '\n', back to back: a query is one memmem scan over contiguous text.
    std::string keys_;
};

} // namespace caelora
