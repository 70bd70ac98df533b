// A small JSON value with a strict reader and a writer, for the command line's request
// lines. Input is untrusted: the reader bounds nesting depth and the number of values,
// rejects NaN/Infinity and invalid UTF-8, and reports errors by value with a column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace caelora::cli {

class Json {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Object = std::vector<Member>;  // insertion order, keys unique

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : v_(b) {}
    Json(double x) : v_(x) {}
    Json(int x) : v_(static_cast<double>(x)) {}
    Json(std::string s) : v_(std::move(s)) {}
    Json(std::string_view s) : v_(std::string(s)) {}
    Json(const char* s) : v_(std::string(s)) {}
    Json(Array a) : v_(std::move(a)) {}
    Json(Object o) : v_(std::move(o)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    bool asBool() const { return std::get<bool>(v_); }
    double asNumber() const { return std::get<double>(v_); }
    const std::string& asString() const { return std::get<std::string>(v_); }
    const Array& asArray() const { return std::get<Array>(v_); }
    const Object& asObject() const { return std::get<Object>(v_); }
    Array& asArray() { return std::get<Array>(v_); }
    Object& asObject() { return std::get<Object>(v_); }

    // Member of an object, or nullptr when absent or when this is not an object.
    const Json* find(std::string_view key) const;

private:
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> v_;
};

const char* kindName(Json::Kind k);  // "null", "a number", "an object", ...

struct JsonLimits {
    std::size_t maxDepth = 64;
    std::size_t maxValues = 1'000'000;
};

struct ParseResult {
    Json value;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

ParseResult parseJson(std::string_view text, const JsonLimits& limits = {});

// One line of JSON, no newline. Non-finite numbers are written as null; numbers use the
// shortest text that reads back to the same double.
std::string writeJson(const Json& value);
void writeJson(const Json& value, std::string& out);

// A short, printable excerpt of untrusted text for an error message (valid UTF-8 kept whole).
std::string excerpt(std::string_view text, std::size_t maxBytes = 60);

} // namespace caelora::cli
