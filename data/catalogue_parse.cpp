// JSON document -> Catalogue tables, in one forward pass (simdjson On-Demand).
// Every failure names the table and row it was found in.
#include "catalogue.h"
#include "catalogue_build.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace caelora {
namespace {

namespace od = simdjson::ondemand;

// Where the parser is, for messages: "stars.mag[17]".
struct Where {
    std::string table;
    std::string field;
    long row = -1;

    // Builds the location by parts, leaving out an empty field and a negative row: table "stars",
    // field "mag", row 17 gives "stars.mag[17]", and table "build" alone gives "build".
    std::string text() const {
        std::string s = table;
        if (!field.empty()) s += "." + field;
        if (row >= 0) s += "[" + std::to_string(row) + "]";
        return s;
    }
};

// Every parse message has the form "catalogue: <where>: <what>".
[[noreturn]] void fail(const Where& w, const std::string& what) {
    throw CatalogueError("catalogue: " + w.text() + ": " + what);
}

double number(od::value v, Where& w) {
    // A non-number here raises simdjson_error, which parseTables turns into a message naming the
    // current location.
    double d = v.get_double();
    if (!std::isfinite(d)) fail(w, "not a finite number");
    return d;
}

int integer(od::value v, Where& w) {
    const double d = number(v, w);
    // A double is accepted only if it is whole and within the 32-bit int range: 3.0 gives 3, while
    // 3.5 or 2147483648 are rejected.
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) fail(w, "not an integer");
    return static_cast<int>(d);
}

std::string text(od::value v) {
    std::string_view s = v.get_string();
    return std::string(s);
}

std::vector<double> numberColumn(od::value v, Where& w) {
    std::vector<double> out;
    od::array a = v.get_array();
    // Counting first lets the column be allocated once; the array can still be iterated after
    // counting.
    out.reserve(a.count_elements());
    // w.row follows the element being read, so a bad value is reported as, say, "stars.ra[42]"; a
    // simdjson error leaves it at that row too, because the throw skips the reset.
    w.row = 0;
    for (od::value x : a) {
        out.push_back(number(x, w));
        ++w.row;
    }
    w.row = -1;
    return out;
}

void parseStars(od::value v, StarColumns& s, Where& w) {
    // Unknown keys are skipped, and a column that is absent keeps its default value.
    for (od::field f : v.get_object()) {
        std::string_view key = f.unescaped_key();
        w.field = std::string(key);
        if (key == "ra") s.ra = numberColumn(f.value(), w);
        else if (key == "dec") s.dec = numberColumn(f.value(), w);
        else if (key == "pmra") s.pmra = numberColumn(f.value(), w);
        else if (key == "pmdec") s.pmdec = numberColumn(f.value(), w);
        else if (key == "mag") s.mag = numberColumn(f.value(), w);
        else if (key == "ci") s.ci = numberColumn(f.value(), w);
        else if (key == "rad") {
            w.row = 0;
            for (od::value pair : f.value().get_array()) {
                sky::RadialPair p{};
                int k = 0;
                // Each pair must hold exactly two values. [5, 0.2] gives index 5 and rate 0.2,
                // while [5] or [5, 0.2, 1] fail the count check below. Extra values are counted
                // but not stored.
                for (od::value x : pair.get_array()) {
                    if (k == 0) p.index = integer(x, w);
                    else if (k == 1) p.rr = number(x, w);
                    ++k;
                }
                if (k != 2) fail(w, "not a pair [star, rate]");
                s.rad.push_back(p);
                ++w.row;
            }
            w.row = -1;
        }
    }
    w.field.clear();
}

std::vector<StarName> parseNames(od::value v, Where& w) {
    std::vector<StarName> out;
    for (od::field f : v.get_object()) {
        std::string_view key = f.unescaped_key();
        StarName n;
        // The whole key must be digits that from_chars consumes: "12" gives 12, "07" gives 7, and
        // "12a" stops early and is rejected.
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n.star);
        if (ec != std::errc() || end != key.data() + key.size() || key.empty())
            fail(w, "key \"" + std::string(key) + "\" is not a star index");
        w.field = std::string(key);
        n.name = text(f.value());
        out.push_back(std::move(n));
    }
    w.field.clear();
    // Sorting by star index makes the result independent of the object's key order.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.star < b.star; });
    return out;
}

// Like the radial pairs, each segment must have exactly two integers; only the first two are
// stored, and any more only raise the count.
std::vector<std::array<int, 2>> parseSegs(od::value v, Where& w) {
    std::vector<std::array<int, 2>> out;
    for (od::value seg : v.get_array()) {
        std::array<int, 2> s{};
        int k = 0;
        for (od::value x : seg.get_array()) {
            if (k < 2) s[k] = integer(x, w);
            ++k;
        }
        if (k != 2) fail(w, "a segment is not a pair of star indices");
        out.push_back(s);
    }
    return out;
}

// story is true for "figures", where every figure needs a sign or decan role, and false for
// "others", where a figure may keep its default role.
std::vector<Figure> parseFigures(od::value v, bool story, Where& w) {
    std::vector<Figure> out;
    w.row = 0;
    for (od::value rec : v.get_array()) {
        Figure fig;
        for (od::field f : rec.get_object()) {
            std::string_view key = f.unescaped_key();
            if (key == "name") fig.name = text(f.value());
            else if (key == "role") {
                std::string role = text(f.value());
                if (role == "sign") fig.role = FigureRole::Sign;
                else if (role == "decan") fig.role = FigureRole::Decan;
                else fail(w, "role \"" + role + "\" is neither \"sign\" nor \"decan\"");
            } else if (key == "sign") fig.sign = text(f.value());
            else if (key == "codes") {
                // "codes" (a list) and "code" (one string) both append, so a record with both
                // keeps every code in key order.
                for (od::value c : f.value().get_array()) fig.codes.push_back(text(c));
            } else if (key == "code") fig.codes.push_back(text(f.value()));
            else if (key == "segs") fig.segs = parseSegs(f.value(), w);
            else if (key == "idx") {
                for (od::value x : f.value().get_array()) fig.idx.push_back(integer(x, w));
            }
        }
        if (fig.name.empty()) fail(w, "figure without a name");
        // A story figure whose role stayed FigureRole::Other, meaning it had no "role" key, is
        // rejected.
        if (story && fig.role == FigureRole::Other) fail(w, "figure \"" + fig.name + "\" has no role");
        out.push_back(std::move(fig));
        ++w.row;
    }
    w.row = -1;
    return out;
}

// Every key is optional; unknown keys are skipped and absent ones keep the defaults.
BuildStamp parseBuild(od::value v) {
    BuildStamp b;
    for (od::field f : v.get_object()) {
        std::string_view key = f.unescaped_key();
        if (key == "version") b.version = text(f.value());
        else if (key == "date") b.date = text(f.value());
        else if (key == "commit") b.commit = text(f.value());
    }
    return b;
}

std::vector<std::string> stringList(od::value v, Where& w) {
    std::vector<std::string> out;
    w.row = 0;
    for (od::value x : v.get_array()) {
        out.push_back(text(x));
        ++w.row;
    }
    w.row = -1;
    return out;
}

Gazetteer parseCities(od::value v, Where& w) {
    Gazetteer g;
    for (od::field f : v.get_object()) {
        std::string_view key = f.unescaped_key();
        w.field = std::string(key);
        if (key == "zones") g.zones = stringList(f.value(), w);
        else if (key == "countries") g.countries = stringList(f.value(), w);
        else if (key == "admins") g.admins = stringList(f.value(), w);
        else if (key == "rows") {
            od::array rows = f.value().get_array();
            g.rows.reserve(rows.count_elements());
            w.row = 0;
            for (od::value rec : rows) {
                CityRow r;
                int k = 0;
                for (od::value x : rec.get_array()) {
                    // Fields are positional: name, country index, admin index, latitude,
                    // longitude, zone index, population. A row with more or fewer than seven
                    // fields is rejected by the count check after the loop.
                    switch (k) {
                    case 0: r.name = text(x); break;
                    case 1: r.country = integer(x, w); break;
                    case 2: r.admin = integer(x, w); break;
                    case 3: r.lat = number(x, w); break;
                    case 4: r.lon = number(x, w); break;
                    case 5: r.zone = integer(x, w); break;
                    // Population is read as a double and truncated toward zero, with no
                    // whole-number check.
                    case 6: r.population = static_cast<long long>(number(x, w)); break;
                    default: break;
                    }
                    ++k;
                }
                if (k != 7) fail(w, "a row has " + std::to_string(k) + " fields, not 7");
                g.rows.push_back(std::move(r));
                ++w.row;
            }
            w.row = -1;
        }
    }
    w.field.clear();
    return g;
}

AshlameEntry parseAshlameEntry(od::value v, Where& w) {
    AshlameEntry e;
    for (od::field f : v.get_object()) {
        std::string_view key = f.unescaped_key();
        od::value x = f.value();
        // The lexicon marks one unknown language with a non-text value: shown as none.
        if (key == "l") {
            // A non-string "l" leaves the field empty.
            if (x.type() == od::json_type::string) e.l = text(x);
            continue;
        }
        if (key == "v") { e.v = integer(x, w); continue; }
        if (key == "s") { e.s = integer(x, w); continue; }
        // Each remaining text key is mapped to its member. Unknown keys, and values that are not
        // strings, are skipped and leave the member unchanged.
        std::string* dst = key == "n" ? &e.n : key == "k" ? &e.k : key == "g" ? &e.g
                         : key == "m" ? &e.m : key == "ref" ? &e.ref : key == "root" ? &e.root
                         : key == "bdb" ? &e.bdb : key == "c" ? &e.c : nullptr;
        if (dst && x.type() == od::json_type::string) *dst = text(x);
    }
    return e;
}

// Each key names a figure and holds an array of entries; errors are located as
// "ashlame.<figure>[entry]".
std::vector<AshlameFigure> parseAshlame(od::value v, Where& w) {
    std::vector<AshlameFigure> out;
    for (od::field f : v.get_object()) {
        AshlameFigure fig;
        fig.figure = std::string(std::string_view(f.unescaped_key()));
        w.field = fig.figure;
        w.row = 0;
        for (od::value e : f.value().get_array()) {
            fig.entries.push_back(parseAshlameEntry(e, w));
            ++w.row;
        }
        w.row = -1;
        out.push_back(std::move(fig));
    }
    w.field.clear();
    return out;
}

// Objects and arrays are entered so that raw_json covers the whole value and moves the iterator
// past it, letting the top-level loop continue. Scalars are a single token.
std::string_view rawJson(od::value v) {
    switch (v.type()) {
    case od::json_type::object: {
        od::object o = v.get_object();
        return o.raw_json();
    }
    case od::json_type::array: {
        od::array a = v.get_array();
        return a.raw_json();
    }
    default: return v.raw_json_token();
    }
}

} // namespace

// Two passes over one parser. The first walks the top-level object, rejecting a repeated key and
// recording each value's offset and length. The second re-parses, in document order, only the
// tables listed below from their own spans, leaving the rest in raw for other readers.
void parseTables(Catalogue& c, std::string_view json, std::size_t capacity,
                 std::vector<RawSpan>& raw) {
    Where w;
    try {
        od::parser parser;
        // simdjson may read past json.size(), so the view is told the caller's capacity, which
        // must cover its padding.
        simdjson::padded_string_view input(json.data(), json.size(), capacity);
        od::document doc = parser.iterate(input);
        for (od::field f : doc.get_object()) {
            std::string key(std::string_view(f.unescaped_key()));
            w = Where{key, {}, -1};
            // The linear search over keys already seen is what catches a table given twice.
            for (const RawSpan& r : raw)
                if (r.key == key) fail(w, "the table appears twice");
            const std::string_view whole = rawJson(f.value());
            // The offset is taken from the start of the document: for {"a":[1]}, key "a" gets pos
            // 5 and len 3.
            raw.push_back({key, static_cast<std::size_t>(whole.data() - json.data()), whole.size()});
        }
        for (const RawSpan& r : raw) {
            const std::string_view part = json.substr(r.pos, r.len);
            // The tables the C++ side reads are parsed from their own span; the text
            // tables stay raw.
            const std::string& key = r.key;
            if (key != "stars" && key != "names" && key != "allnames" && key != "figures"
                && key != "others" && key != "signs" && key != "build" && key != "cities"
                && key != "ashlame")
                continue;
            w = Where{key, {}, -1};
            // The span lies inside the padded document, so the padding past it is readable.
            simdjson::padded_string_view sub(part.data(), part.size(),
                                             capacity - r.pos);
            // Iterating again on the same parser ends the first document; only the recorded
            // offsets, which point into json, are used from here on.
            od::document d = parser.iterate(sub);
            od::value v = d.get_value();
            if (key == "stars") parseStars(v, c.stars, w);
            else if (key == "names") c.names = parseNames(v, w);
            else if (key == "allnames") c.allnames = parseNames(v, w);
            else if (key == "figures") c.figures = parseFigures(v, true, w);
            else if (key == "others") c.others = parseFigures(v, false, w);
            else if (key == "signs") c.signs = stringList(v, w);
            else if (key == "build") c.build = parseBuild(v);
            else if (key == "cities") c.cities = parseCities(v, w);
            else if (key == "ashlame") c.ashlame = parseAshlame(v, w);
        }
    } catch (const simdjson::simdjson_error& e) {
        // w is shared by reference with every helper, so the message names the table, and where
        // set the field and row, at the moment simdjson threw.
        fail(w, e.what());
    }
}

} // namespace caelora
