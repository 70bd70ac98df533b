// Internal to the loader: reading one text table of the catalogue (simdjson DOM) into
// plain structs, with every failure naming the table, the row and the field:
// "catalogue: story.chapters[3].decans[1].key: expected text".
#pragma once

#include "catalogue.h"

#include <simdjson.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caelora::tables {

namespace dom = simdjson::dom;

// One JSON value and where it is, for messages. The path is spelled out only when a
// message needs it: a Node refers to its parent, which outlives it during the walk.
class Node {
public:
    Node(dom::element value, std::string table) : value_(value), table_(std::move(table)) {}

    std::string path() const;  // "story.chapters[3].decans[1]"
    [[noreturn]] void fail(const std::string& what) const;

    bool isNull() const { return value_.is_null(); }
    bool isText() const { return value_.is_string(); }

    std::string text() const;
    // A view into the parser's buffer: valid until the parser reads the next table.
    std::string_view textView() const;
    double number() const;   // finite
    int integer() const;     // a whole number within int's range
    bool boolean() const;

    // Members of a record. Absent and null members count as missing.
    std::optional<Node> find(std::string_view key) const;
    Node field(std::string_view key) const;  // fails when missing
    std::string textField(std::string_view key) const { return field(key).text(); }
    std::string optionalText(std::string_view key) const;  // "" when missing

    // A list: f(Node element, std::size_t index).
    template <class F> std::size_t eachElement(F&& f) const {
        dom::array a;
        if (value_.get(a) != simdjson::SUCCESS) fail("expected a list");
        std::size_t i = 0;
        for (dom::element e : a) {
            f(Node(e, this, false, {}, i), i);
            ++i;
        }
        return i;
    }
    std::size_t size() const;  // of a list

    // A record read as a map, in document order: f(std::string_view key, Node value).
    template <class F> void eachMember(F&& f) const {
        dom::object o;
        if (value_.get(o) != simdjson::SUCCESS) fail("expected a record");
        for (dom::key_value_pair kv : o) f(kv.key, Node(kv.value, this, true, kv.key, 0));
    }

    // "story.chapters" for a simple key, "bible.heads[\"0.1\"]" otherwise.
    static std::string memberPath(const std::string& path, std::string_view key);

private:
    // A member (key) or an element (index) of parent.
    Node(dom::element value, const Node* parent, bool member, std::string_view key, std::size_t index)
        : value_(value), parent_(parent), member_(member), key_(key), index_(index) {}

    dom::element value_;
    const Node* parent_ = nullptr;  // nullptr for a table's root
    bool member_ = false;
    std::string_view key_;          // the parser's or the caller's text, alive during the walk
    std::size_t index_ = 0;
    std::string table_;             // the root's name
};

// Parses one table's JSON text. text must stay readable for simdjson's padding past its
// end (it lies inside the padded document). The root Node is named by table.
class TableParser {
public:
    // Room for tables up to capacity bytes, so that reading them does not grow it.
    void reserve(std::size_t capacity);
    Node parse(std::string_view table, std::string_view text, std::size_t readable);

private:
    dom::parser parser_;
};

[[noreturn]] void fail(const std::string& where, const std::string& what);

// The members of a record as raw JSON spans into text, in document order, without
// parsing their values (the packed Bibles are read in place).
struct RawMember {
    std::string key;
    std::string_view text;
};
std::vector<RawMember> rawMembers(std::string_view table, std::string_view text, std::size_t readable);

// Whole-number text as an int ("-688"), or nothing.
std::optional<int> parseInt(std::string_view s);
// Decimal text as a finite double ("17.9"), or nothing.
std::optional<double> parseNumber(std::string_view s);

// The readers, one per table (in the file of their table family).
VerseText readVerseText(const Node& n);  // {ref, text, bsb}
StoryTable readStory(const Node& root);
std::vector<StoryVerse> readStoryVerses(const Node& root);  // verses, versesAll
std::vector<CorwentChapter> readCorwent(const Node& root);
BibleIndex readBible(std::string_view text, std::size_t readable, TableParser& parser);
std::vector<FeastVerses> readFeastVerses(const Node& root);
std::vector<SeasonRow> readSeasons(const Node& root);
std::vector<VerseText> readTodayOpeners(const Node& root);
// Rows that do not read are left out, one line each in dropped.
std::vector<CheckScene> readChecks(const Node& root, std::vector<std::string>& dropped);
TwoCountsTable readTwoCounts(const Node& root);
CyclesTable readCycles(const Node& root);

} // namespace caelora::tables

namespace caelora {
// Reads the text tables (story, verses, versesAll, corwent, bible, feastVerses, seasons,
// todayOpeners, checks, twoCounts, cycles) from the document's raw spans into c.
void readTextTables(Catalogue& c, std::string_view document, std::size_t capacity);
} // namespace caelora
