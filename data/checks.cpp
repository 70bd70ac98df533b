// Reader of `checks`: numbers read from their text, places checked against the preset
// list; a row that does not read is left out and reported, the rest load.
#include "checks.h"
#include "places.h"
#include "table_reader.h"

#include <algorithm>

namespace caelora::tables {
namespace {

// The bodies a scene can face: those of a BodySet.
constexpr std::string_view FACES[] = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn"};

// A row that cannot be applied as written; the message names the field.
struct BadRow {
    std::string what;
};

std::string textOf(const Node& row, std::string_view key) {
    const auto n = row.find(key);
    if (!n) throw BadRow{std::string(key) + " is missing"};
    if (!n->isText()) throw BadRow{std::string(key) + " is not text"};
    return n->text();
}

int wholeNumber(const Node& row, std::string_view key, int lo, int hi) {
    const std::string s = textOf(row, key);
    const auto v = parseInt(s);
    if (!v) throw BadRow{std::string(key) + " \"" + s + "\" is not a whole number"};
    if (*v < lo || *v > hi)
        throw BadRow{std::string(key) + " " + s + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)};
    return *v;
}

double decimal(const Node& row, std::string_view key) {
    const std::string s = textOf(row, key);
    const auto v = parseNumber(s);
    if (!v) throw BadRow{std::string(key) + " \"" + s + "\" is not a number"};
    return *v;
}

CheckScene readRow(const Node& row) {
    CheckScene c;
    c.id = textOf(row, "id");
    c.title = textOf(row, "title");
    c.ref = textOf(row, "ref");
    c.verdict = textOf(row, "verdict");
    c.year = wholeNumber(row, "y", -13000, 12800);
    c.month = wholeNumber(row, "m", 1, 12);
    c.day = wholeNumber(row, "d", 1, 31);
    c.hours = decimal(row, "h");
    if (c.hours < 0 || c.hours > 24) throw BadRow{"h " + textOf(row, "h") + " is outside 0..24"};
    c.place = textOf(row, "place");
    const bool known = std::any_of(PRESET_PLACES.begin(), PRESET_PLACES.end(),
                                   [&](const PresetPlace& p) { return p.hasCoords && p.label == c.place; });
    if (!known) throw BadRow{"place \"" + c.place + "\" is not a preset place"};
    const std::string mode = textOf(row, "mode");
    if (mode == "lmt") c.clock = CheckClock::LocalMeanTime;
    else if (mode == "clock") c.clock = CheckClock::ZoneClock;
    else throw BadRow{"mode \"" + mode + "\" is neither \"lmt\" nor \"clock\""};
    c.azDeg = decimal(row, "az");
    c.altDeg = decimal(row, "alt");
    c.fovDeg = decimal(row, "fov");
    if (c.fovDeg <= 0) throw BadRow{"fov " + textOf(row, "fov") + " is not positive"};
    c.face = textOf(row, "face");
    if (!c.face.empty() && std::find(std::begin(FACES), std::end(FACES), c.face) == std::end(FACES))
        throw BadRow{"face \"" + c.face + "\" is not a body"};
    c.note = textOf(row, "note");
    return c;
}

} // namespace

std::vector<CheckScene> readChecks(const Node& root, std::vector<std::string>& dropped) {
    std::vector<CheckScene> out;
    root.eachElement([&](const Node& row, std::size_t) {
        try {
            out.push_back(readRow(row));
        } catch (const BadRow& bad) {
            // The row is a record (its first field was looked up), so its id can be named.
            const auto id = row.find("id");
            const std::string named = id && id->isText() ? " (" + id->text() + ")" : "";
            dropped.push_back(row.path() + named + ": " + bad.what + "; row left out");
        } catch (const CatalogueError& e) {
            // A row that is not a record at all.
            dropped.push_back(std::string(e.what()).substr(std::string_view("catalogue: ").size()) + "; row left out");
        }
    });
    return out;
}

} // namespace caelora::tables
