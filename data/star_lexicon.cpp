// The star lexicon and linkStars: whole-word star names in texts, longest name first.
#include "catalogue.h"
#include "name_match.h"

#include <algorithm>

namespace caelora {
namespace {

// Words that never link, though some are star names: in the commentary "Atlas" is a book and
// "Isis" a goddess, "Sham" and "Izar" also name a whole figure or a different star, and
// "Seat", "Ran", "Polis" and "Fang" are ordinary words. The catalogue builder keeps the same
// list (tools/catalogue/names.py).
constexpr std::string_view NEVER_LINKED[] = {"Atlas", "Sham", "Izar", "Isis", "Seat", "Ran", "Polis", "Fang"};

using name_match::followedByAl;
using name_match::isWord;

} // namespace

StarLexicon::StarLexicon(std::span<const StarName> allnames, std::span<const double> mag) {
    const auto brighter = [&](int a, int b) {
        return a >= 0 && static_cast<std::size_t>(a) < mag.size() && b >= 0
               && static_cast<std::size_t>(b) < mag.size() && mag[a] < mag[b];
    };
    std::vector<StarName> ordered(allnames.begin(), allnames.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.star < b.star; });
    for (const StarName& n : ordered) {
        if (std::find(std::begin(NEVER_LINKED), std::end(NEVER_LINKED), n.name) != std::end(NEVER_LINKED))
            continue;
        auto it = std::find_if(byLength_.begin(), byLength_.end(), [&](auto& m) { return m.name == n.name; });
        if (it == byLength_.end()) byLength_.push_back(n);
        else if (brighter(n.star, it->star)) it->star = n.star;
    }
    std::stable_sort(byLength_.begin(), byLength_.end(),
                     [](auto& a, auto& b) { return a.name.size() > b.name.size(); });
}

int StarLexicon::find(std::string_view name) const {
    for (const StarName& n : byLength_)
        if (n.name == name) return n.star;
    return -1;
}

std::vector<StarMatch> StarLexicon::matches(std::string_view text) const {
    std::vector<StarMatch> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (i > 0 && isWord(text[i - 1])) {
            ++i;
            continue;
        }
        const StarName* hit = nullptr;
        for (const StarName& n : byLength_) {
            const std::size_t end = i + n.name.size();
            if (n.name.empty() || end > text.size() || text[i] != n.name[0]) continue;
            if (text.compare(i, n.name.size(), n.name) != 0) continue;
            if (end < text.size() && isWord(text[end])) continue;
            if (followedByAl(text, end)) continue;
            hit = &n;
            break;
        }
        if (hit) {
            out.push_back({i, hit->name.size(), hit->star});
            i += hit->name.size();
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<TextPiece> linkStars(const StarLexicon& lex, std::string_view text) {
    std::vector<TextPiece> out;
    std::size_t from = 0;
    for (const StarMatch& m : lex.matches(text)) {
        if (m.pos > from) out.push_back({text.substr(from, m.pos - from), -1});
        out.push_back({text.substr(m.pos, m.len), m.star});
        from = m.pos + m.len;
    }
    if (from < text.size()) out.push_back({text.substr(from), -1});
    return out;
}

} // namespace caelora
