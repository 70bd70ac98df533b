// Catalogue: checks the parsed tables and builds the lookups, once, in the order the
// frame code relies on (the prepared stars, the float magnitudes and colours, the name
// indices and the lexicon, Orion, figures by name, the figures' stars, the figures and the
// ashlame entries of each star).
#include "catalogue.h"
#include "catalogue_build.h"
#include "table_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <set>

namespace caelora {
namespace {

// Tables the program can run without; each only empties the feature that reads it.
constexpr std::string_view OPTIONAL_TABLES[] = {
    "checks", "build", "corwent", "cycles", "seasons", "todayOpeners", "verses", "versesAll",
};

// Every key in this list is checked for presence at load; a key that also appears in
// OPTIONAL_TABLES may be missing.
constexpr std::string_view ALL_TABLES[] = {
    "stars", "names", "allnames", "figures", "others", "signs", "story", "verses",
    "versesAll", "corwent", "cycles", "twoCounts", "feastVerses", "checks", "seasons",
    "todayOpeners", "bible", "build", "cities", "ashlame",
};

// These names are looked up once figByName_ is built; a document that lacks any of them fails to
// load.
constexpr std::string_view REQUIRED_FIGURES[] = {"Orion", "Virgo", "Leo"};

// Every load error is thrown as a CatalogueError with the "catalogue: " prefix, so each message
// names its source.
[[noreturn]] void fail(const std::string& what) {
    throw CatalogueError("catalogue: " + what);
}

// Builds a location such as "stars.rad[3]" from at("stars.rad", 3).
std::string at(std::string_view table, std::size_t row) {
    return std::string(table) + "[" + std::to_string(row) + "]";
}

// Accepts only indices from 0 to n-1; with n = 5, index 5 fails with "outside 0..4".
void checkStar(int i, int n, const std::string& where) {
    if (i < 0 || i >= n)
        fail(where + ": star index " + std::to_string(i) + " outside 0.." + std::to_string(n - 1));
}

// ra fixes the star count. The other five columns must match its length, and each radial pair must
// name a star that exists.
void checkStars(const StarColumns& s) {
    const std::size_t n = s.ra.size();
    if (n == 0) fail("stars.ra: no stars");
    const std::pair<std::string_view, const std::vector<double>*> cols[] = {
        {"dec", &s.dec}, {"pmra", &s.pmra}, {"pmdec", &s.pmdec}, {"mag", &s.mag}, {"ci", &s.ci},
    };
    for (const auto& [name, col] : cols) {
        if (col->size() != n)
            fail("stars." + std::string(name) + ": " + std::to_string(col->size())
                 + " entries, but ra has " + std::to_string(n));
    }
    for (std::size_t i = 0; i < s.rad.size(); ++i)
        checkStar(s.rad[i].index, static_cast<int>(n), at("stars.rad", i));
}

// Besides checking the range of each endpoint, idx must equal the sorted distinct endpoints: segs
// {4,2},{2,7} require idx [2,4,7]. The four-iterator std::equal also rejects an idx of a different
// length.
void checkFigures(const std::vector<Figure>& figs, std::string_view table, int n) {
    for (std::size_t f = 0; f < figs.size(); ++f) {
        const std::string where = at(table, f);
        std::set<int> inSegs;
        for (const auto& seg : figs[f].segs) {
            checkStar(seg[0], n, where + ".segs");
            checkStar(seg[1], n, where + ".segs");
            inSegs.insert(seg[0]);
            inSegs.insert(seg[1]);
        }
        if (!std::equal(inSegs.begin(), inSegs.end(), figs[f].idx.begin(), figs[f].idx.end()))
            fail(where + " (" + figs[f].name + "): idx is not the ascending set of its segs' stars");
    }
}

// Duplicates are found only between neighbours, so the ascending star order of the table is what
// puts a repeated star next to its twin. Locations use the star number as key, as in names["17"].
void checkNames(const std::vector<StarName>& names, std::string_view table, int n) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        checkStar(names[i].star, n, std::string(table) + "[\"" + std::to_string(names[i].star) + "\"]");
        if (i > 0 && names[i].star == names[i - 1].star)
            fail(std::string(table) + ": star " + std::to_string(names[i].star) + " named twice");
    }
}

// country and zone must index their lists; admin may be -1 for "no division" but otherwise must
// index admins.
void checkCities(const Gazetteer& g) {
    const auto in = [](int i, std::size_t size) { return i >= 0 && static_cast<std::size_t>(i) < size; };
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        const CityRow& row = g.rows[r];
        if (!in(row.country, g.countries.size())) fail(at("cities.rows", r) + ": no such country");
        if (row.admin != -1 && !in(row.admin, g.admins.size()))
            fail(at("cities.rows", r) + ": no such division");
        if (!in(row.zone, g.zones.size())) fail(at("cities.rows", r) + ": no such time zone");
    }
}

// Maps each star to its position in names, or -1 when unnamed. The indices were checked by
// checkNames beforehand, so the store cannot go out of range.
std::vector<int> indexOf(const std::vector<StarName>& names, int n) {
    std::vector<int> at(static_cast<std::size_t>(n), -1);
    for (std::size_t i = 0; i < names.size(); ++i) at[static_cast<std::size_t>(names[i].star)] = static_cast<int>(i);
    return at;
}

} // namespace

// Wraps the plain JSON in a DocumentText and goes through the same path as a decompressed
// document.
Catalogue parseCatalogue(std::string json) {
    return parseDocument(DocumentText(json));
}

Catalogue parseDocument(DocumentText text) {
    Catalogue c;
    // The text is moved into the catalogue before parsing, so that the recorded spans refer to the
    // document the catalogue keeps.
    c.json_ = std::move(text);
    std::vector<RawSpan> raw;
    parseTables(c, c.json_.view(), c.json_.capacity(), raw);
    // Each raw span keeps its key and its offset and length into json_; rawTable later slices the
    // document with them.
    for (RawSpan& r : raw) c.raw_.push_back({std::move(r.key), r.pos, r.len});

    // has() is true only when the table's text is present and is not JSON null, so a required
    // table written as null counts as missing.
    for (std::string_view key : ALL_TABLES) {
        const bool optional = std::find(std::begin(OPTIONAL_TABLES), std::end(OPTIONAL_TABLES), key)
                              != std::end(OPTIONAL_TABLES);
        if (!optional && !c.has(key)) fail("the required table \"" + std::string(key) + "\" is missing");
    }

    // The structural checks run before the text tables are read and before any lookup is built, so
    // the code below indexes by star number without checking again.
    checkStars(c.stars);
    const int n = static_cast<int>(c.stars.ra.size());
    checkNames(c.names, "names", n);
    checkNames(c.allnames, "allnames", n);
    checkFigures(c.figures, "figures", n);
    checkFigures(c.others, "others", n);
    checkCities(c.cities);
    readTextTables(c, c.json_.view(), c.json_.capacity());

    // The prepared stars.
    c.starSet = sky::prepareStars(c.stars.ra, c.stars.dec, c.stars.pmra, c.stars.pmdec, c.stars.rad);
    c.starCount = n;

    c.mag.assign(c.stars.mag.begin(), c.stars.mag.end());
    c.ci.assign(c.stars.ci.begin(), c.stars.ci.end());

    c.nameAt_ = indexOf(c.names, n);
    c.allNameAt_ = indexOf(c.allnames, n);
    // The lexicon is built from allnames and the magnitudes; starIndex then groups the lexicon's
    // names, which are ordered longest first.
    c.starLexicon = StarLexicon(c.allnames, c.stars.mag);
    c.starIndex = StarNameIndex(c.starLexicon.names());

    // Figures by name, over figures and others alike; names are unique across both.
    for (std::size_t i = 0; i < c.figures.size(); ++i)
        c.figByName_.push_back({c.figures[i].name, static_cast<int>(i)});
    for (std::size_t i = 0; i < c.others.size(); ++i)
        c.figByName_.push_back({c.others[i].name, static_cast<int>(c.figures.size() + i)});
    // Pairs sort by name first, so two figures with the same name end up adjacent for the check
    // below.
    std::sort(c.figByName_.begin(), c.figByName_.end());
    for (std::size_t i = 1; i < c.figByName_.size(); ++i) {
        if (c.figByName_[i].first == c.figByName_[i - 1].first)
            fail("figures: the name \"" + std::string(c.figByName_[i].first) + "\" occurs twice");
    }
    for (std::string_view name : REQUIRED_FIGURES) {
        if (!c.figure(name)) fail("figures: the figure \"" + std::string(name) + "\" is missing");
    }
    // Non-null here, because the check for required figures has just passed for "Orion".
    c.orion = c.figure("Orion");

    // Only story figures are scanned; seen keeps the first appearance of each star and drops
    // repeats.
    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    for (const Figure& f : c.figures) {
        for (int i : f.idx) {
            if (!seen[static_cast<std::size_t>(i)]) {
                seen[static_cast<std::size_t>(i)] = 1;
                c.figureStars.push_back(i);
            }
        }
    }

    // The figures and the ashlame entries of each star, as compressed rows: star i's list is
    // [start[i], start[i+1]).
    c.figOfStart_.assign(static_cast<std::size_t>(n) + 1, 0);
    // Each star's count goes into slot i+1, so the prefix sum turns the counts into start offsets.
    // If star 3 lies in figures 0 and 5, slot 4 gets 2, and after the sums figOfStart_[4] -
    // figOfStart_[3] = 2.
    for (const Figure& f : c.figures)
        for (int i : f.idx) ++c.figOfStart_[static_cast<std::size_t>(i) + 1];
    for (int i = 0; i < n; ++i) c.figOfStart_[i + 1] += c.figOfStart_[i];
    c.figOf_.resize(static_cast<std::size_t>(c.figOfStart_[n]));
    {
        // fill holds the next free slot of each star. Scanning the figures in ascending order
        // leaves each star's list in figure order, as figuresOf promises.
        std::vector<int> fill(c.figOfStart_.begin(), c.figOfStart_.end() - 1);
        for (std::size_t f = 0; f < c.figures.size(); ++f)
            for (int i : c.figures[f].idx) c.figOf_[static_cast<std::size_t>(fill[i]++)] = static_cast<int>(f);
    }

    // This uses the same counting scheme for the ashlame entries. Entries with s = -1 name no star
    // and are skipped in both passes. Stars are range-checked in the counting pass, with locations
    // like "ashlame.Orion[3].s".
    c.ashlStart_.assign(static_cast<std::size_t>(n) + 1, 0);
    for (std::size_t g = 0; g < c.ashlame.size(); ++g) {
        for (std::size_t e = 0; e < c.ashlame[g].entries.size(); ++e) {
            const int s = c.ashlame[g].entries[e].s;
            if (s == -1) continue;
            checkStar(s, n, "ashlame." + c.ashlame[g].figure + "[" + std::to_string(e) + "].s");
            ++c.ashlStart_[static_cast<std::size_t>(s) + 1];
        }
    }
    for (int i = 0; i < n; ++i) c.ashlStart_[i + 1] += c.ashlStart_[i];
    c.ashl_.resize(static_cast<std::size_t>(c.ashlStart_[n]));
    {
        // Filling in group order, then entry order, lists each star's references in document
        // order.
        std::vector<int> fill(c.ashlStart_.begin(), c.ashlStart_.end() - 1);
        for (std::size_t g = 0; g < c.ashlame.size(); ++g)
            for (std::size_t e = 0; e < c.ashlame[g].entries.size(); ++e) {
                const int s = c.ashlame[g].entries[e].s;
                if (s != -1) c.ashl_[static_cast<std::size_t>(fill[s]++)] = {static_cast<int>(g), static_cast<int>(e)};
            }
    }
    return c;
}

// Binary search over the sorted pairs: lower_bound finds the first name not less than the key, and
// the equality test turns a near miss into nullptr.
const Figure* Catalogue::figure(std::string_view name) const {
    auto it = std::lower_bound(figByName_.begin(), figByName_.end(), name,
                               [](const auto& p, std::string_view k) { return p.first < k; });
    if (it == figByName_.end() || it->first != name) return nullptr;
    const auto nf = static_cast<int>(figures.size());
    return it->second < nf ? &figures[static_cast<std::size_t>(it->second)]
                           : &others[static_cast<std::size_t>(it->second - nf)];
}

// A star out of range gives an empty span; otherwise the span is the star's slice of figOf_, given
// by its two start offsets.
std::span<const int> Catalogue::figuresOf(int star) const {
    if (star < 0 || star >= starCount) return {};
    return std::span<const int>(figOf_).subspan(static_cast<std::size_t>(figOfStart_[star]),
                                                static_cast<std::size_t>(figOfStart_[star + 1] - figOfStart_[star]));
}

std::span<const AshlRef> Catalogue::ashlameOf(int star) const {
    if (star < 0 || star >= starCount) return {};
    return std::span<const AshlRef>(ashl_).subspan(static_cast<std::size_t>(ashlStart_[star]),
                                                   static_cast<std::size_t>(ashlStart_[star + 1] - ashlStart_[star]));
}

// Both steps use at(), so a reference outside the tables throws std::out_of_range instead of
// reading past the end.
const AshlameEntry& Catalogue::entry(const AshlRef& r) const {
    return ashlame.at(static_cast<std::size_t>(r.figure)).entries.at(static_cast<std::size_t>(r.entry));
}

std::string_view Catalogue::nameOf(int star) const {
    if (star < 0 || star >= starCount || nameAt_[star] < 0) return {};
    return names[static_cast<std::size_t>(nameAt_[star])].name;
}

std::string_view Catalogue::anyNameOf(int star) const {
    if (star < 0 || star >= starCount || allNameAt_[star] < 0) return {};
    return allnames[static_cast<std::size_t>(allNameAt_[star])].name;
}

// A linear scan that returns the first chapter whose sign matches.
const CorwentChapter* Catalogue::corwentOf(std::string_view sign) const {
    for (const CorwentChapter& ch : corwent)
        if (ch.sign == sign) return &ch;
    return nullptr;
}

// Returns the verses of the first row whose id matches, or an empty span.
std::span<const FeastVerse> Catalogue::feastVersesOf(std::string_view id) const {
    for (const FeastVerses& f : feastVerses)
        if (f.id == id) return f.verses;
    return {};
}

// A linear scan over the recorded spans. A table written as JSON null reads as "" just like an
// absent one, which is what has() tests.
std::string_view Catalogue::rawTable(std::string_view key) const {
    for (const RawTable& r : raw_) {
        if (r.key != key) continue;
        const std::string_view v = json_.view().substr(r.pos, r.len);
        return v == "null" ? std::string_view() : v;
    }
    return {};
}

// Missing parts are filled in: version "0.5.1" with no date and no commit gives "Caelora v0.5.1 ·
// built ?".
std::string stampLine(const BuildStamp& b) {
    std::string s = "Caelora v" + (b.version.empty() ? std::string("dev") : b.version);
    s += " \u00b7 built " + (b.date.empty() ? std::string("?") : b.date);
    if (!b.commit.empty()) s += " \u00b7 " + b.commit;
    return s;
}

} // namespace caelora
