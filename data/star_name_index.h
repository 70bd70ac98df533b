// Finding star names in texts quickly: the star lexicon's names (those of `allnames` that may be
// linked, longest first) bucketed by their first byte, so that each word start of a text
// tries only the names that begin with its letter. Same results as StarLexicon::matches:
// whole words (word characters are the ASCII letters, digits and "_"), exact letter case,
// the longest name first, never a name followed by white space and the word "Al", no
// overlaps.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

// From data/catalogue.h, which holds an index and is included at the end of this file.
struct StarName;
struct StarMatch;
struct TextPiece;

class StarNameIndex {
public:
    StarNameIndex() = default;
    // names: in matching order (StarLexicon::names()).
    explicit StarNameIndex(std::span<const StarName> names);

    // Matches left to right, appended to out.
    void find(std::string_view text, std::vector<StarMatch>& out) const;
    std::vector<StarMatch> find(std::string_view text) const;

    std::size_t size() const { return names_.size(); }

private:
    struct Entry {
        std::string name;
        int star = 0;
    };
    std::vector<Entry> names_;  // matching order
    // Per first byte: indices into names_, in matching order.
    std::array<std::vector<std::uint32_t>, 256> byFirst_;
};

// linkStars over the index: the text split at the names it finds.
std::vector<TextPiece> linkStars(const StarNameIndex& index, std::string_view text);

} // namespace caelora

#include "data/catalogue.h"
