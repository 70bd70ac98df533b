// Star names in texts, by first byte: a word start tries only its letter's names.
#include "star_name_index.h"

#include "name_match.h"

namespace caelora {

using name_match::followedByAl;
using name_match::isWord;

StarNameIndex::StarNameIndex(std::span<const StarName> names) {
    names_.reserve(names.size());
    for (const StarName& n : names) {
        // Empty names are dropped, since they have no first byte to bucket by.
        if (n.name.empty()) continue;
        // Indices follow the order of names, so each bucket keeps the matching order and its first
        // hit is the longest name; bytes above 127 index by their unsigned value.
        byFirst_[static_cast<unsigned char>(n.name[0])].push_back(static_cast<std::uint32_t>(names_.size()));
        names_.push_back({n.name, n.star});
    }
}

void StarNameIndex::find(std::string_view text, std::vector<StarMatch>& out) const {
    std::size_t i = 0;
    while (i < text.size()) {
        // Only a position that is not preceded by a word character can start a name.
        if (i > 0 && isWord(text[i - 1])) {
            ++i;
            continue;
        }
        const Entry* hit = nullptr;
        for (std::uint32_t k : byFirst_[static_cast<unsigned char>(text[i])]) {
            const Entry& e = names_[k];
            const std::size_t end = i + e.name.size();
            if (end > text.size() || text.compare(i, e.name.size(), e.name) != 0) continue;
            if (end < text.size() && isWord(text[end])) continue;
            if (followedByAl(text, end)) continue;
            hit = &e;
            break;
        }
        if (hit) {
            out.push_back({i, hit->name.size(), hit->star});
            // Scanning resumes after the match, so matches never overlap.
            i += hit->name.size();
        } else {
            ++i;
        }
    }
}

std::vector<StarMatch> StarNameIndex::find(std::string_view text) const {
    std::vector<StarMatch> out;
    find(text, out);
    return out;
}

// Stretches without a name become pieces with star -1: "Vega and Deneb" gives Vega, " and ",
// Deneb. An empty text gives no pieces.
std::vector<TextPiece> linkStars(const StarNameIndex& index, std::string_view text) {
    std::vector<TextPiece> out;
    std::size_t from = 0;
    for (const StarMatch& m : index.find(text)) {
        if (m.pos > from) out.push_back({text.substr(from, m.pos - from), -1});
        out.push_back({text.substr(m.pos, m.len), m.star});
        from = m.pos + m.len;
    }
    if (from < text.size()) out.push_back({text.substr(from), -1});
    return out;
}

} // namespace caelora
