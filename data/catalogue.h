// The catalogue document: every fixed table of the program (stars, names, figures,
// gazetteer, lexicon and the texts) and the lookups built from it once at start.
//
// Every table is parsed into plain structs at load, so no panel reads JSON. The packed
// Bible translations stay in the decompressed document that the Catalogue owns, and are
// unpacked on first use (data/bible_text.h); rawTable gives any table's JSON text.
//
// Read-only after load; nothing here is thread-aware.
#pragma once

#include "data/bible.h"
#include "data/calendar_texts.h"
#include "data/checks.h"
#include "data/cycles.h"
#include "data/document_text.h"
#include "data/star_name_index.h"
#include "data/story_texts.h"
#include "data/two_counts.h"
#include "skylib/stars.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

// A document that cannot be read, decompressed or parsed, or that lacks a required
// table or figure. The message names what failed: "catalogue: stars.mag[17]: not a number".
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The `stars` columns as stored: index = star number, brightest first.
struct StarColumns {
    std::vector<double> ra;     // degrees, J2000
    std::vector<double> dec;    // degrees, J2000
    std::vector<double> pmra;   // mas/yr, already times cos(dec)
    std::vector<double> pmdec;  // mas/yr
    std::vector<double> mag;    // visual magnitude
    std::vector<double> ci;     // B-V
    std::vector<sky::RadialPair> rad;  // ascending index; rate in 1/yr
};

struct StarName {
    int star = 0;
    std::string name;
};

enum class FigureRole { Sign, Decan, Other };

// A story figure (`figures`) or one of the other constellations (`others`).
struct Figure {
    std::string name;
    FigureRole role = FigureRole::Other;
    std::string sign;                      // the figure's sign; empty for others
    std::vector<std::string> codes;        // IAU abbreviations (others: its one `code`)
    std::vector<std::array<int, 2>> segs;  // lines, star index to star index
    std::vector<int> idx;                  // distinct stars of segs, ascending
};

struct BuildStamp {
    std::string version;  // empty when missing
    std::string date;     // empty when missing
    std::string commit;   // seven characters, "+" when the tree was dirty; may be empty
};

// "Caelora v0.5.1 · built 13 Nov 2026 · 1a2b3c4", with "dev" and "?" for what is missing.
std::string stampLine(const BuildStamp& b);

// One gazetteer row; country, admin and zone index the Gazetteer's name lists.
struct CityRow {
    std::string name;
    int country = 0;
    int admin = -1;  // -1: no first-level division
    double lat = 0;  // degrees north, two decimals
    double lon = 0;  // degrees east, two decimals
    int zone = 0;
    long long population = 0;
};

struct Gazetteer {
    std::vector<std::string> zones;      // IANA names ("Europe/Andorra")
    std::vector<std::string> countries;
    std::vector<std::string> admins;
    std::vector<CityRow> rows;           // most populous first
};

// One entry of the star-name lexicon (`ashlame`); absent text fields are empty. The fields
// keep the document's own one-letter keys.
struct AshlameEntry {
    std::string n;     // the name
    std::string k;     // what it names: "star", "constellation", "sign" or "asterism"
    std::string g;     // the lexicon's gloss, meanings separated by ";"
    std::string l;     // language; empty when unknown
    std::string m;     // the star's letter (a Greek letter, at times with a remark)
    std::string ref;   // the lexicon's verse references, in its own short form
    std::string root;  // the Hebrew root the lexicon gives
    int v = -1;        // root found in her verse: 1, 2 (looser), 0; -1 when absent
    std::string bdb;   // how the gloss fits the root in BDB: "yes", "yes_variant", "partial", "no"
    std::string c;     // a scholarly star-name dictionary's verdict: "S", "P", "C" or "O"
    int s = -1;        // star index, or -1
};

struct AshlameFigure {
    std::string figure;
    std::vector<AshlameEntry> entries;
};

struct AshlRef {
    int figure = 0;  // index into Catalogue::ashlame
    int entry = 0;   // index into that figure's entries
};

// A star name found in a text by the matcher.
struct StarMatch {
    std::size_t pos = 0;   // byte offset in the text
    std::size_t len = 0;   // byte length of the name
    int star = 0;
};

// The star-name matcher over `allnames` (the never-linked words, Atlas, Sham, Izar ..., left out).
class StarLexicon {
public:
    StarLexicon() = default;
    StarLexicon(std::span<const StarName> allnames, std::span<const double> mag);

    // Star index of a name, or -1 (exact, case-sensitive).
    int find(std::string_view name) const;
    // Whole-word matches, left to right, longest name first, never overlapping.
    std::vector<StarMatch> matches(std::string_view text) const;
    // Names in matching order (longest first).
    const std::vector<StarName>& names() const { return byLength_; }

private:
    std::vector<StarName> byLength_;
};

// Splits a text at the star names the lexicon finds; the panels turn each match into a
// star link ("Show NAME in the sky").
struct TextPiece {
    std::string_view text;
    int star = -1;  // -1: plain text
};
std::vector<TextPiece> linkStars(const StarLexicon& lex, std::string_view text);

// Move-only: the lookups point into the tables.
class Catalogue {
public:
    Catalogue() = default;
    Catalogue(Catalogue&&) = default;
    Catalogue& operator=(Catalogue&&) = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Tables.
    StarColumns stars;
    std::vector<StarName> names;      // ascending star index
    std::vector<StarName> allnames;   // ascending star index
    std::vector<Figure> figures;      // story order: each sign, then its decans
    std::vector<Figure> others;       // the other constellations
    std::vector<std::string> signs;   // "Virgo" ... "Leo"
    BuildStamp build;
    Gazetteer cities;
    std::vector<AshlameFigure> ashlame;  // in the document's key order

    // Text tables; a missing optional table reads as empty.
    StoryTable story;
    std::vector<StoryVerse> verses;        // top picks of each step
    std::vector<StoryVerse> versesAll;     // every verse of each chapter
    std::vector<CorwentChapter> corwent;   // in the document's key order
    BibleIndex bible;                      // its packed texts point into the document
    std::vector<FeastVerses> feastVerses;  // in the document's key order
    std::vector<SeasonRow> seasons;        // Nisan to Adar
    std::vector<VerseText> todayOpeners;
    std::vector<CheckScene> checks;
    TwoCountsTable twoCounts;
    CyclesTable cycles;
    // Rows left out at load because they could not be applied as written, one line each:
    // "checks[2] (hezekiah): place \"Jerusalen\" is not a preset place; row left out".
    std::vector<std::string> droppedRows;

    // Lookups, built once after parsing.
    sky::StarSet starSet;             // the stars prepared once for starsOfDate
    int starCount = 0;                // the number of stars
    std::vector<float> mag, ci;       // stars.mag and stars.ci as floats, for the painter
    StarLexicon starLexicon;          // the star-name matcher over `allnames`
    StarNameIndex starIndex;          // starLexicon's names by first letter, for linking texts
    const Figure* orion = nullptr;    // never null after a successful load
    std::vector<int> figureStars;     // stars of all figures, first appearance order

    // A figure by name, over the story figures and the other constellations; nullptr if unknown.
    const Figure* figure(std::string_view name) const;
    // Indices into `figures` whose idx holds the star, in figure order.
    std::span<const int> figuresOf(int star) const;
    std::span<const AshlRef> ashlameOf(int star) const;          // the star's ashlame entries
    const AshlameEntry& entry(const AshlRef& r) const;
    std::string_view nameOf(int star) const;                     // from `names`; "" when none
    std::string_view anyNameOf(int star) const;                  // from `allnames`; "" when none
    const CorwentChapter* corwentOf(std::string_view sign) const;  // nullptr when none
    std::span<const FeastVerse> feastVersesOf(std::string_view id) const;

    // Raw JSON text of a top-level table ("story", "bible", ...); "" when absent.
    std::string_view rawTable(std::string_view key) const;
    bool has(std::string_view key) const { return !rawTable(key).empty(); }

private:
    friend Catalogue parseDocument(DocumentText text);
    struct RawTable {
        std::string key;
        std::size_t pos = 0, len = 0;  // into json_
    };
    DocumentText json_;  // the whole document
    std::vector<RawTable> raw_;
    std::vector<std::pair<std::string_view, int>> figByName_;  // sorted by name
    // Compressed rows: star i's entries are [start[i], start[i + 1]).
    std::vector<int> figOfStart_, figOf_;     // star -> figure indices
    std::vector<int> ashlStart_;              // star -> ashl_
    std::vector<AshlRef> ashl_;
    std::vector<int> nameAt_, allNameAt_;     // star -> index into names/allnames, or -1
};

// Parses a JSON document (not compressed) and builds the lookups.
Catalogue parseCatalogue(std::string json);
// Decompresses a Brotli document, then parses it.
Catalogue loadCatalogue(std::span<const std::byte> brotli);
// Reads a file: Brotli when its name ends in ".br", plain JSON otherwise.
Catalogue loadCatalogueFile(const std::string& path);
// The document compiled into the program. Throws CatalogueError.
Catalogue loadEmbeddedCatalogue();

// The compressed document compiled into the program.
std::span<const std::byte> embeddedCatalogue();
// CREDITS.md as compiled into the program: the sources, their licences and attributions.
std::string_view creditsText();

} // namespace caelora
