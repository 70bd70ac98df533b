/*
 * Converts JSON argument values into typed values such as numbers, integers, text, vectors, 3x3
 * matrices and columns, checking their ranges. Any wrong kind, missing member, non-integer or
 * out-of-range value throws an ArgError. The free converters take a path string that nested calls
 * extend with ".x" or "[2]", so an error names the exact element. The Args methods look the name
 * up in obj_ and pass the name as that path, and the range helpers (jd, year, lat and others) fix
 * the bounds.
 */
#include "cli/args.h"

#include <charconv>
#include <cmath>

namespace caelora::cli {

namespace {

// Whole numbers in full ("1000000000", not "1e+09"), others in their shortest form.
std::string shortNumber(double x) {
    char buf[64];
    // The 1e17 bound keeps the fixed form short, since a whole double beyond it prints in its
    // shortest form, for example 1e+17.
    const bool whole = x == std::floor(x) && std::fabs(x) < 1e17;
    const auto [end, ec] = whole ? std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed)
                                 : std::to_chars(buf, buf + sizeof buf, x);
    // If to_chars fails, the result is an empty string.
    return std::string(buf, ec == std::errc() ? end : buf);
}

// Being [[noreturn]] lets callers carry on after the kind check without an else branch.
[[noreturn]] void wrongKind(const Json& v, const std::string& what, const char* wanted) {
    throw ArgError("argument '" + what + "' must be " + wanted + ", not " + kindName(v.kind()));
}

std::string str(std::string_view name) { return std::string(name); }

} // namespace

double toNumber(const Json& v, const std::string& what) {
    if (v.kind() != Json::Kind::Number) wrongKind(v, what, "a number");
    return v.asNumber();  // the reader admits finite numbers only
}

// Both ends are allowed. For example, 91 for "lat" gives "argument 'lat' out of range: 91 (allowed
// -90 to 90)".
double toNumber(const Json& v, const std::string& what, double lo, double hi) {
    const double x = toNumber(v, what);
    if (!(x >= lo && x <= hi))
        throw ArgError("argument '" + what + "' out of range: " + shortNumber(x) + " (allowed " +
                       shortNumber(lo) + " to " + shortNumber(hi) + ")");
    return x;
}

// The integer check comes before the range check, so 2.5 reports "must be an integer, not 2.5"
// even when it lies within the range.
int toInt(const Json& v, const std::string& what, int lo, int hi) {
    const double x = toNumber(v, what);
    if (x != std::floor(x))
        throw ArgError("argument '" + what + "' must be an integer, not " + shortNumber(x));
    // Compared as doubles, so that no out-of-range value is ever cast.
    if (!(x >= lo && x <= hi))
        throw ArgError("argument '" + what + "' out of range: " + shortNumber(x) + " (allowed " +
                       std::to_string(lo) + " to " + std::to_string(hi) + ")");
    return static_cast<int>(x);
}

std::string toText(const Json& v, const std::string& what) {
    if (v.kind() != Json::Kind::String) wrongKind(v, what, "a string");
    return v.asString();
}

const Json::Array& toArray(const Json& v, const std::string& what) {
    if (v.kind() != Json::Kind::Array) wrongKind(v, what, "an array");
    return v.asArray();
}

// The error path joins what and key with a dot: what "pos" with key "x" gives "missing argument
// 'pos.x'".
const Json& member(const Json& obj, std::string_view key, const std::string& what) {
    if (obj.kind() != Json::Kind::Object) wrongKind(obj, what, "an object");
    const Json* m = obj.find(key);
    if (!m) throw ArgError("missing argument '" + what + "." + std::string(key) + "'");
    return *m;
}

// Accepts either an object with x, y and z, where other members are ignored, or an array of
// exactly three numbers.
sky::Vec3 toVec3(const Json& v, const std::string& what) {
    if (v.kind() == Json::Kind::Object)
        return {toNumber(member(v, "x", what), what + ".x"),
                toNumber(member(v, "y", what), what + ".y"),
                toNumber(member(v, "z", what), what + ".z")};
    if (v.kind() != Json::Kind::Array) wrongKind(v, what, "a vector [x, y, z]");
    const Json::Array& a = v.asArray();
    if (a.size() != 3) throw ArgError("argument '" + what + "' must have 3 components");
    return {toNumber(a[0], what + "[0]"), toNumber(a[1], what + "[1]"),
            toNumber(a[2], what + "[2]")};
}

// Either form fills the matrix row-major: row r, column c goes to m[3*r+c], so row 1, column 2
// lands in m[5]. Any array length other than 9 or 3 is rejected.
sky::Mat3 toMat3(const Json& v, const std::string& what) {
    const Json::Array& a = toArray(v, what);
    sky::Mat3 m{};
    if (a.size() == 9) {  // row-major, flat
        for (std::size_t i = 0; i < 9; ++i)
            m[i] = toNumber(a[i], what + "[" + std::to_string(i) + "]");
        return m;
    }
    if (a.size() == 3) {  // three rows
        for (std::size_t r = 0; r < 3; ++r) {
            const std::string row = what + "[" + std::to_string(r) + "]";
            const Json::Array& cols = toArray(a[r], row);
            if (cols.size() != 3) throw ArgError("argument '" + row + "' must have 3 components");
            for (std::size_t c = 0; c < 3; ++c)
                m[3 * r + c] = toNumber(cols[c], row + "[" + std::to_string(c) + "]");
        }
        return m;
    }
    throw ArgError("argument '" + what + "' must be 9 numbers (row-major) or 3 rows of 3");
}

std::vector<double> toColumn(const Json& v, const std::string& what, std::size_t maxLen) {
    const Json::Array& a = toArray(v, what);
    // The length is checked before any element is converted, so an oversize array fails at once.
    // An empty array gives an empty vector.
    if (a.size() > maxLen)
        throw ArgError("argument '" + what + "' too long: " + std::to_string(a.size()) +
                       " values (at most " + std::to_string(maxLen) + ")");
    std::vector<double> out;
    out.reserve(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        out.push_back(toNumber(a[i], what + "[" + std::to_string(i) + "]"));
    return out;
}

bool Args::has(std::string_view name) const { return obj_.find(name) != nullptr; }

const Json& Args::get(std::string_view name) const {
    const Json* v = obj_.find(name);
    if (!v) throw ArgError("missing argument '" + str(name) + "'");
    return *v;
}

double Args::number(std::string_view name) const { return toNumber(get(name), str(name)); }

int Args::integer(std::string_view name, int lo, int hi) const {
    return toInt(get(name), str(name), lo, hi);
}

std::string Args::text(std::string_view name) const { return toText(get(name), str(name)); }

// The fallback is used only when the name is absent. A present value that is not a string still
// throws.
std::string Args::text(std::string_view name, std::string_view fallback) const {
    return has(name) ? text(name) : std::string(fallback);
}

sky::Vec3 Args::vec(std::string_view name) const { return toVec3(get(name), str(name)); }
sky::Mat3 Args::mat(std::string_view name) const { return toMat3(get(name), str(name)); }

std::vector<double> Args::column(std::string_view name) const {
    return toColumn(get(name), str(name), MAX_STARS);
}

double Args::jd(std::string_view name) const {
    return toNumber(get(name), str(name), MIN_JD, MAX_JD);
}

int Args::day(std::string_view name) const {
    // The bounds are cast to int, which truncates fractional bounds toward zero.
    return toInt(get(name), str(name), static_cast<int>(MIN_JD), static_cast<int>(MAX_JD));
}

int Args::year(std::string_view name) const { return integer(name, MIN_YEAR, MAX_YEAR); }

double Args::decimalYear(std::string_view name) const {
    // The upper bound MAX_YEAR + 1 lets fractions within the last year pass, for example MAX_YEAR
    // + 0.5.
    return toNumber(get(name), str(name), MIN_YEAR, MAX_YEAR + 1);
}

double Args::centuries(std::string_view name) const {
    return toNumber(get(name), str(name), MIN_CENTURIES, MAX_CENTURIES);
}

double Args::lat(std::string_view name) const { return toNumber(get(name), str(name), -90, 90); }
double Args::lon(std::string_view name) const {
    return toNumber(get(name), str(name), -180, 180);
}
// A whole number from 1 to 12; 0 or 13 is out of range, and 6.5 fails as a non-integer.
int Args::month(std::string_view name) const { return integer(name, 1, 12); }

} // namespace caelora::cli
