/*
 * Builds the Find field's search table once and answers queries against it. The constructor turns
 * the bodies, every figure, every catalogue star name and every Bayer or Flamsteed designation
 * into FindHit records. It files one or more folded keys per hit, all joined into one
 * newline-separated string. search folds the query the same way and scans that string for it. It
 * grades each key it meets as prefix, word start or inside, ranks by grade, brightness and
 * insertion order, and keeps the first hit per target. findKey is the shared folding step: Greek
 * letters and superscript digits become ASCII before normName.
 */
#include "sky/find_index.h"

#include "data/catalogue.h"
#include "sky/city_search.h"
#include "skylib/planets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace caelora {

namespace {

// The Greek alphabet as Bayer lettered the stars, by code point from U+03B1 (α) on; the
// capitals U+0391.. take the same names. U+03C2 is the final sigma.
constexpr const char* GREEK[] = {"alpha", "beta",    "gamma", "delta", "epsilon", "zeta",  "eta",
                                 "theta", "iota",    "kappa", "lambda", "mu",     "nu",    "xi",
                                 "omicron", "pi",    "rho",   "sigma", "sigma",   "tau",   "upsilon",
                                 "phi",   "chi",     "psi",   "omega"};

// Lower case indexes GREEK directly, so U+03C2 ς and U+03C3 σ both give "sigma". Capitals index
// from U+0391 and skip U+03A2, which has no letter, so U+03A3 Σ lands on the second "sigma". The
// three variant forms are matched one by one.
const char* greekName(char32_t c) {
    if (c >= 0x03B1 && c < 0x03B1 + std::size(GREEK)) return GREEK[c - 0x03B1];
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return GREEK[c - 0x0391];
    switch (c) {
    case 0x03D1: return "theta";  // ϑ
    case 0x03D5: return "phi";    // ϕ
    case 0x03D6: return "pi";     // ϖ
    default: return nullptr;
    }
}

// ¹ ² ³ sit in Latin-1 and the rest at U+2070 and U+2074..U+2079, so for those c - 0x2070 is the
// digit (U+2075 gives 5).
int superscriptDigit(char32_t c) {
    switch (c) {
    case 0x2070: return 0;
    case 0x00B9: return 1;
    case 0x00B2: return 2;
    case 0x00B3: return 3;
    default: return c >= 0x2074 && c <= 0x2079 ? static_cast<int>(c - 0x2070) : -1;
    }
}

// One code point of UTF-8 at s[i]; advances i. Malformed bytes read as themselves.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The length comes from the lead byte: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
    // 11110xxx is 4. Any other lead byte, such as a stray continuation byte, counts as one.
    const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the string is also taken one byte at a time, so i always
    // advances and never reads past s.
    if (len == 1 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return b;
    }
    // The lead byte keeps its low 7 - len bits and each following byte adds six. For é, C3 A9,
    // that is 0x03 << 6 | 0x29 = U+00E9.
    char32_t c = b & (0x7F >> len);
    for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(len);
    return c;
}

// Magnitudes the bodies are ranked by: the Sun and the full Moon as seen, the planets at the
// painter's fixed drawing magnitudes.
struct BodyRank {
    sky::Body body;
    const char* detail;
    float mag;
};
// These are added first, so at equal grade and magnitude a body outranks everything added later.
constexpr BodyRank BODIES[] = {
    {sky::Body::Sun, "", -26.7f},          {sky::Body::Moon, "", -12.7f},
    {sky::Body::Venus, "planet", -4.0f},   {sky::Body::Jupiter, "planet", -2.3f},
    {sky::Body::Mercury, "planet", 0.0f},  {sky::Body::Mars, "planet", 0.6f},
    {sky::Body::Saturn, "planet", 0.6f},
};

// A figure with no stars ranks after every star.
constexpr float NO_STARS_MAG = 99;

std::string magText(double mag) {
    char buf[16];
    // The sign is written apart: -1.46 prints as "1.46" and then gains U+2212.
    std::snprintf(buf, sizeof buf, "%.2f", std::abs(mag));
    return std::string(mag < 0 ? "\u2212" : "") + buf;  // a true minus sign
}

std::string bayerLabel(const StarDesignation& d) { return letterLabel(d.letter) + " " + d.con; }
std::string flamsteedLabel(const StarDesignation& d) { return std::to_string(d.flamsteed) + " " + d.con; }

} // namespace

// Code points are spelt one at a time, and anything not Greek or superscript is copied as its
// original bytes, so "α¹ Cen" becomes "alpha1 Cen" before normName folds it.
std::string findKey(std::string_view utf8) {
    std::string spelt;
    spelt.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t from = i;
        const char32_t c = nextCodePoint(utf8, i);
        if (const char* g = greekName(c)) spelt += g;
        else if (const int d = superscriptDigit(c); d >= 0) spelt += static_cast<char>('0' + d);
        else spelt.append(utf8.substr(from, i - from));
    }
    return normName(spelt);
}

std::string letterLabel(std::string_view letter) {
    static constexpr const char* SUP[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string out;
    for (char ch : letter) {
        // Only ASCII digits change; other bytes, including those of a Greek letter, pass through,
        // so "α2" becomes "α²".
        if (ch >= '0' && ch <= '9') out += SUP[ch - '0'];
        else out += ch;
    }
    return out;
}

std::size_t FindIndex::addHit(FindHit h) {
    hits_.push_back(std::move(h));
    return hits_.size() - 1;
}

void FindIndex::add(std::string_view key, std::size_t hit) {
    // An empty key is dropped, so a hit whose name folds to nothing cannot be found. keyAt points
    // just past the '\n', so "\nvega\nmars" holds entries (1, 4) and (6, 4).
    if (key.empty()) return;
    keys_ += '\n';
    entries_.push_back({static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(key.size()),
                        static_cast<std::uint32_t>(hit)});
    keys_ += key;
}

FindIndex::FindIndex(const Catalogue& cat, std::span<const StarDesignation> designations) {
    auto magOf = [&cat](int star) {
        return star >= 0 && static_cast<std::size_t>(star) < cat.mag.size() ? cat.mag[static_cast<std::size_t>(star)]
                                                                              : NO_STARS_MAG;
    };
    // The designation a star's name shows beside it: its Greek letter, else its number.
    std::vector<const StarDesignation*> desigOf(static_cast<std::size_t>(std::max(cat.starCount, 0)), nullptr);
    for (const StarDesignation& d : designations) {
        if (d.star < 0 || static_cast<std::size_t>(d.star) >= desigOf.size()) continue;
        const StarDesignation*& slot = desigOf[static_cast<std::size_t>(d.star)];
        // The first designation of a star wins unless a later one brings a Greek letter the first
        // lacked.
        if (!slot || (slot->letter.empty() && !d.letter.empty())) slot = &d;
    }

    for (const BodyRank& b : BODIES) {
        const std::string_view name = sky::BODY_NAMES[static_cast<std::size_t>(b.body)];
        const std::size_t h =
            addHit({std::string(name), b.detail, {FindKind::body, static_cast<int>(b.body)}, FindMatch::inside, b.mag});
        add(findKey(name), h);
    }

    auto addFigure = [&](const Figure& f, int id, std::string detail) {
        float mag = NO_STARS_MAG;
        // A figure ranks by its brightest star; with no stars in range it keeps NO_STARS_MAG.
        for (int i : f.idx) mag = std::min(mag, magOf(i));
        const std::size_t h = addHit({f.name, std::move(detail), {FindKind::figure, id}, FindMatch::inside, mag});
        add(findKey(f.name), h);
        // The figure's codes point at the same hit, so a code match shows the figure's full name.
        for (const std::string& code : f.codes) add(findKey(code), h);
    };
    for (std::size_t k = 0; k < cat.figures.size(); ++k) {
        const Figure& f = cat.figures[k];
        // Figure ids follow FindTarget: story figures by index, others after them at
        // figures.size() + k.
        addFigure(f, static_cast<int>(k), f.role == FigureRole::Sign ? "sign" : "decan of " + f.sign);
    }
    for (std::size_t k = 0; k < cat.others.size(); ++k)
        addFigure(cat.others[k], static_cast<int>(cat.figures.size() + k), "constellation");

    for (const StarName& n : cat.allnames) {
        std::string detail = "star";
        if (n.star >= 0 && static_cast<std::size_t>(n.star) < desigOf.size())
            if (const StarDesignation* d = desigOf[static_cast<std::size_t>(n.star)])
                detail += " · " + (d->letter.empty() ? flamsteedLabel(*d) : bayerLabel(*d));
        detail += " · mag " + magText(magOf(n.star));
        const std::size_t h = addHit({n.name, std::move(detail), {FindKind::star, n.star}, FindMatch::inside, magOf(n.star)});
        add(findKey(n.name), h);
    }

    for (const StarDesignation& d : designations) {
        if (d.star < 0 || d.star >= cat.starCount) continue;
        const std::string_view name = cat.anyNameOf(d.star);
        const std::string detail = (name.empty() ? std::string("star") : std::string(name)) + " · mag " + magText(magOf(d.star));
        const FindTarget t{FindKind::star, d.star};
        if (!d.letter.empty()) {
            const std::string label = bayerLabel(d);
            const std::size_t h = addHit({label, detail, t, FindMatch::inside, magOf(d.star)});
            const std::string key = findKey(label);
            add(key, h);
            // "alpha Cen" finds both components of α¹ and α² Cen.
            std::string bare = d.letter;
            while (!bare.empty() && bare.back() >= '0' && bare.back() <= '9') bare.pop_back();
            // This applies only when the letter had trailing digits: "α1" with "Cen" also files "α
            // Cen", so "alpha Cen" reaches both components' hits.
            if (bare.size() != d.letter.size()) add(findKey(bare + " " + d.con), h);
        }
        if (d.flamsteed > 0) {
            const std::string label = flamsteedLabel(d);
            // The Flamsteed hit is added after the Bayer one, so for one star at equal grade the
            // letter ranks first.
            add(findKey(label), addHit({label, detail, t, FindMatch::inside, magOf(d.star)}));
        }
    }
}

std::vector<FindHit> FindIndex::search(std::string_view query, std::size_t max) const {
    std::vector<FindHit> out;
    const std::string q = findKey(query);
    if (q.empty() || max == 0 || entries_.empty()) return out;
    const std::string spaced = " " + q;

    struct Candidate {
        std::uint32_t hit;
        FindMatch match;
    };
    std::vector<Candidate> found;
    const char* base = keys_.data();
    std::size_t from = 0, e = 0;
    while (from < keys_.size()) {
        // Each key sits behind a '\n', so a query without '\n' cannot match across two keys.
        const void* at = memmem(base + from, keys_.size() - from, q.data(), q.size());
        if (!at) break;
        const auto pos = static_cast<std::size_t>(static_cast<const char*>(at) - base);
        // Matches come in increasing order, so the entry cursor only moves forward.
        while (e + 1 < entries_.size() && entries_[e + 1].keyAt <= pos) ++e;
        const Entry& en = entries_[e];
        const std::string_view key(base + en.keyAt, en.keyLen);
        // If the match does not start the key, it is a word start when the query follows a space
        // anywhere in the key, else inside; "ars" in "mars" is inside.
        const FindMatch m = pos == en.keyAt ? FindMatch::prefix
                            : key.find(spaced) != std::string_view::npos ? FindMatch::wordStart
                                                                         : FindMatch::inside;
        found.push_back({en.hit, m});
        if (++e >= entries_.size()) break;
        // The scan resumes at the next key, so each key gives at most one candidate, graded by its
        // first occurrence.
        from = entries_[e].keyAt;
    }

    auto better = [this](const Candidate& a, const Candidate& b) {
        if (a.match != b.match) return a.match < b.match;
        const FindHit& x = hits_[a.hit];
        const FindHit& y = hits_[b.hit];
        if (x.mag != y.mag) return x.mag < y.mag;
        return a.hit < b.hit;  // bodies, figures, names, then letters before numbers
    };
    // A target has at most four keys (a name, a letter with and without its digit, a number),
    // so the best 4 * max candidates hold the best max targets.
    const std::size_t keep = std::min(found.size(), 4 * max);
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep), found.end(), better);
    for (std::size_t k = 0; k < keep && out.size() < max; ++k) {
        const FindHit& h = hits_[found[k].hit];
        // Only the best-ranked hit of each target is kept, and it carries the grade of the key
        // that found it.
        if (std::any_of(out.begin(), out.end(), [&h](const FindHit& o) { return o.target == h.target; })) continue;
        out.push_back(h);
        out.back().match = found[k].match;
    }
    return out;
}

} // namespace caelora
