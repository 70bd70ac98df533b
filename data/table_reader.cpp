// Reading one text table: typed access with messages that name table, row and field.
#include "table_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace caelora::tables {
namespace {

// Keys that read as identifiers print as .key and others as ["key"]: "chapters" gives
// story.chapters, while "12" gives notes["12"].
bool isSimpleKey(std::string_view key) {
    if (key.empty() || !((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= 'a' && key[0] <= 'z') || key[0] == '_'))
        return false;
    for (char ch : key) {
        const bool word = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
        if (!word) return false;
    }
    return true;
}

// Describes a value's kind for messages such as "expected text, found a list".
const char* kindName(dom::element_type t) {
    switch (t) {
    case dom::element_type::ARRAY: return "a list";
    case dom::element_type::OBJECT: return "a record";
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
    case dom::element_type::DOUBLE: return "a number";
    case dom::element_type::STRING: return "text";
    case dom::element_type::BOOL: return "true or false";
    case dom::element_type::NULL_VALUE: return "null";
    }
    return "something else";
}

} // namespace

// Every reading error ends here, thrown as a CatalogueError with the path in front.
void fail(const std::string& where, const std::string& what) {
    throw CatalogueError("catalogue: " + where + ": " + what);
}

// Built by walking parent_ up to the root's table name, as in story.chapters[2].decans. A child
// stores a pointer to the Node it came from, so it must not outlive that Node.
std::string Node::path() const {
    if (!parent_) return table_;
    if (member_) return memberPath(parent_->path(), key_);
    return parent_->path() + "[" + std::to_string(index_) + "]";
}

void Node::fail(const std::string& what) const {
    tables::fail(path(), what);
}

std::string Node::memberPath(const std::string& path, std::string_view key) {
    if (isSimpleKey(key)) return path + "." + std::string(key);
    return path + "[\"" + std::string(key) + "\"]";
}

std::string_view Node::textView() const {
    std::string_view s;
    if (value_.get(s) != simdjson::SUCCESS)
        fail(std::string("expected text, found ") + kindName(value_.type()));
    return s;
}

std::string Node::text() const {
    return std::string(textView());
}

// Whole and fractional numbers are both accepted, and non-finite values are rejected.
double Node::number() const {
    double d = 0;
    if (value_.get(d) != simdjson::SUCCESS)
        fail(std::string("expected a number, found ") + kindName(value_.type()));
    if (!std::isfinite(d)) fail("not a finite number");
    return d;
}

// The value is read as a double, so 3 and 3.0 give 3 and 2.5 fails; values beyond int's range fail
// before the cast.
int Node::integer() const {
    double d = 0;
    if (value_.get(d) != simdjson::SUCCESS)
        fail(std::string("expected a whole number, found ") + kindName(value_.type()));
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        fail("expected a whole number");
    return static_cast<int>(d);
}

bool Node::boolean() const {
    bool b = false;
    if (value_.get(b) != simdjson::SUCCESS)
        fail(std::string("expected true or false, found ") + kindName(value_.type()));
    return b;
}

// Fails when this Node is not a record; a missing key and a null value both give nothing.
std::optional<Node> Node::find(std::string_view key) const {
    dom::object o;
    if (value_.get(o) != simdjson::SUCCESS)
        fail(std::string("expected a record, found ") + kindName(value_.type()));
    dom::element e;
    if (o.at_key(key).get(e) != simdjson::SUCCESS || e.is_null()) return std::nullopt;
    return Node(e, this, true, key, 0);
}

Node Node::field(std::string_view key) const {
    if (auto n = find(key)) return *n;
    // fail throws, so control never falls off the end of field.
    fail("no \"" + std::string(key) + "\"");
}

std::string Node::optionalText(std::string_view key) const {
    if (auto n = find(key)) return n->text();
    return {};
}

std::size_t Node::size() const {
    dom::array a;
    if (value_.get(a) != simdjson::SUCCESS) fail("expected a list");
    return a.size();
}

// Only grows the parser; a smaller capacity keeps the current allocation.
void TableParser::reserve(std::size_t capacity) {
    if (capacity > parser_.capacity() && parser_.allocate(capacity) != simdjson::SUCCESS)
        throw CatalogueError("catalogue: out of memory for the text tables");
}

// Parses in place without copying, which needs readable to cover the padding past the text, as
// DocumentText::capacity gives. The DOM lives in parser_, so the next parse replaces what earlier
// Nodes point into.
Node TableParser::parse(std::string_view table, std::string_view text, std::size_t readable) {
    if (readable < text.size() + simdjson::SIMDJSON_PADDING)
        tables::fail(std::string(table), "the table's text is not padded for the parser");
    dom::element root;
    if (auto err = parser_.parse(text.data(), text.size(), false).get(root); err != simdjson::SUCCESS)
        tables::fail(std::string(table), simdjson::error_message(err));
    return Node(root, std::string(table));
}

// Lists each top-level member with the unparsed JSON text of its value, as views into text,
// without building a DOM. where follows the member being read, so a simdjson exception is reported
// at that member's path.
std::vector<RawMember> rawMembers(std::string_view table, std::string_view text, std::size_t readable) {
    namespace od = simdjson::ondemand;
    std::vector<RawMember> out;
    std::string where(table);
    try {
        od::parser parser;
        simdjson::padded_string_view input(text.data(), text.size(), readable);
        od::document doc = parser.iterate(input);
        for (od::field f : doc.get_object()) {
            std::string key(std::string_view(f.unescaped_key()));
            where = Node::memberPath(std::string(table), key);
            od::value v = f.value();
            std::string_view raw;
            switch (v.type()) {
            case od::json_type::object: {
                od::object o = v.get_object();
                raw = o.raw_json();
                break;
            }
            case od::json_type::array: {
                od::array a = v.get_array();
                raw = a.raw_json();
                break;
            }
            default: raw = v.raw_json_token(); break;
            }
            // A scalar's token runs up to the next structural character; trim what follows.
            while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\t' || raw.back() == '\r'))
                raw.remove_suffix(1);
            out.push_back({std::move(key), raw});
        }
    } catch (const simdjson::simdjson_error& e) {
        fail(where, e.what());
    }
    return out;
}

// Accepts only a whole string of an optional minus sign and digits: "12" gives 12, while "12a" and
// "" give nothing.
std::optional<int> parseInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Fixed notation only, so "1e3" stops at the e and gives nothing, as do "", trailing text and
// non-finite results.
std::optional<double> parseNumber(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace caelora::tables
