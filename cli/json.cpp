// Strict JSON (RFC 8259) reader and writer for request lines.
#include "cli/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <unordered_set>

namespace caelora::cli {

// A linear scan in insertion order; the parser keeps keys unique, so the first match is the only
// one.
const Json* Json::find(std::string_view key) const {
    if (kind() != Kind::Object) return nullptr;
    for (const Member& m : asObject())
        if (m.first == key) return &m.second;
    return nullptr;
}

// Each name carries its article so it can be set straight into a sentence; "?" is reached only by
// a value outside the enum.
const char* kindName(Json::Kind k) {
    switch (k) {
    case Json::Kind::Null: return "null";
    case Json::Kind::Bool: return "a boolean";
    case Json::Kind::Number: return "a number";
    case Json::Kind::String: return "a string";
    case Json::Kind::Array: return "an array";
    case Json::Kind::Object: return "an object";
    }
    return "?";
}

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not well formed
// (overlong forms, surrogates and code points above U+10FFFF are rejected).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    // Reads byte i+k. s[i] must exist, and later bytes are read only after the length check below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // The lead byte fixes the length and the range allowed for the second byte. C0 and C1 would be
    // overlong, and E0 needs A0 or more. ED allows at most 9F, which keeps U+D800 to U+DFFF out.
    // F0 needs 90 or more, and F4 allows at most 8F, so nothing passes U+10FFFF. F5 or above is
    // never valid; for example, ED A0 80 is refused.
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else
        return 0;
    if (i + n > s.size()) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(k) < 0x80 || b(k) > 0xBF) return 0;
    return n;
}

// Callers pass at most U+10FFFF, the largest value a surrogate pair can make, so four bytes are
// enough; U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// pos is the zero-based byte offset where parsing stopped, which parseJson reports as a one-based
// column.
struct ParseError {
    std::size_t pos;
    std::string what;
};

// Recursive descent; the depth limit bounds the recursion, the value limit the memory.
class Parser {
public:
    // Keeps a view of the text and a reference to the limits, and both must outlive the parser;
    // parseJson uses it within one expression.
    Parser(std::string_view s, const JsonLimits& lim) : s_(s), lim_(lim) {}

    // The whole text must be one value with only whitespace around it, so "1 2" fails after
    // reading the 1.
    Json document() {
        skipSpace();
        Json v = value(0);
        skipSpace();
        if (p_ != s_.size()) fail("unexpected text after the value");
        return v;
    }

private:
    // The error carries the current position, so callers reset p_ first when the message should
    // point at the start of a token.
    [[noreturn]] void fail(std::string what) const { throw ParseError{p_, std::move(what)}; }

    void skipSpace() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r'))
            ++p_;
    }

    bool consumeWord(std::string_view w) {
        if (s_.substr(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    // Every value counts, containers and their members alike, so [1,2] counts three. The count
    // runs over the whole parse, not per level.
    void count() {
        if (++values_ > lim_.maxValues)
            fail("too many values (at most " + std::to_string(lim_.maxValues) + ")");
    }

    // depth is the number of containers around this value. With maxDepth 64, sixty-four nested
    // arrays are read and a sixty-fifth is refused.
    Json value(std::size_t depth) {
        if (p_ >= s_.size()) fail("unexpected end of input");
        count();
        const char c = s_[p_];
        if (c == '{' || c == '[') {
            if (depth >= lim_.maxDepth)
                fail("nested deeper than " + std::to_string(lim_.maxDepth) + " levels");
            return c == '{' ? object(depth + 1) : array(depth + 1);
        }
        if (c == '"') return Json(string());
        if (c == '-' || (c >= '0' && c <= '9')) return Json(number());
        if (consumeWord("true")) return Json(true);
        if (consumeWord("false")) return Json(false);
        if (consumeWord("null")) return Json(nullptr);
        // Tried after the literals only so that these common non-JSON words get their own message;
        // a leading minus before Infinity is caught in number().
        if (consumeWord("NaN") || consumeWord("Infinity"))
            fail("NaN and Infinity are not JSON numbers");
        fail(std::string("unexpected ") + describeHere());
    }

    std::string describeHere() const {
        const unsigned char c = static_cast<unsigned char>(s_[p_]);
        if (c >= 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
        return "byte " + std::to_string(c);
    }

    Json object(std::size_t depth) {
        ++p_;  // '{'
        Json::Object members;
        skipSpace();
        if (p_ < s_.size() && s_[p_] == '}') {
            ++p_;
            return Json(std::move(members));
        }
        // Duplicate keys: a scan of the few keys most objects have, a hash set past that, so
        // that an object of many keys costs linear time, not quadratic.
        std::unordered_set<std::string> seen;
        for (;;) {
            skipSpace();
            if (p_ >= s_.size() || s_[p_] != '"') fail("expected a key in quotes");
            // Kept so that a duplicate key's error points at the key's opening quote rather than
            // past it.
            const std::size_t keyPos = p_;
            std::string key = string();
            if (isDuplicate(members, seen, key)) {
                p_ = keyPos;
                fail("duplicate key \"" + excerpt(key) + "\"");
            }
            skipSpace();
            if (p_ >= s_.size() || s_[p_] != ':') fail("expected ':'");
            ++p_;
            skipSpace();
            // Members sit at the object's own depth, which value already counted when it opened
            // the brace.
            Json v = value(depth);
            members.emplace_back(std::move(key), std::move(v));
            skipSpace();
            if (p_ < s_.size() && s_[p_] == ',') {
                ++p_;
                continue;
            }
            if (p_ < s_.size() && s_[p_] == '}') {
                ++p_;
                return Json(std::move(members));
            }
            fail("expected ',' or '}'");
        }
    }

    static constexpr std::size_t kKeysScanned = 8;

    // Whether `key` is among the keys of `members`; `seen` holds them all once there are
    // more than kKeysScanned.
    static bool isDuplicate(const Json::Object& members, std::unordered_set<std::string>& seen,
                            const std::string& key) {
        // Below eight members a scan is cheap. At the eighth, seen is filled once from every
        // existing key; after that, each insert both tests and records the new key, so seen stays
        // in step with members.
        if (members.size() < kKeysScanned) {
            for (const Json::Member& m : members)
                if (m.first == key) return true;
            return false;
        }
        if (seen.empty())
            for (const Json::Member& m : members) seen.insert(m.first);
        return !seen.insert(key).second;
    }

    Json array(std::size_t depth) {
        ++p_;  // '['
        Json::Array items;
        skipSpace();
        if (p_ < s_.size() && s_[p_] == ']') {
            ++p_;
            return Json(std::move(items));
        }
        for (;;) {
            skipSpace();
            items.push_back(value(depth));
            skipSpace();
            if (p_ < s_.size() && s_[p_] == ',') {
                ++p_;
                continue;
            }
            if (p_ < s_.size() && s_[p_] == ']') {
                ++p_;
                return Json(std::move(items));
            }
            fail("expected ',' or ']'");
        }
    }

    // Reads exactly four hex digits of either case; fewer than four remaining is an error before
    // any digit is read.
    unsigned hex4() {
        if (p_ + 4 > s_.size()) fail("incomplete \\u escape");
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[p_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else fail("bad \\u escape");
        }
        return v;
    }

    // Escapes are decoded, and any other byte must form well-formed UTF-8, which is copied as it
    // stands. Raw control bytes below 0x20 must be escaped.
    std::string string() {
        ++p_;  // opening quote
        std::string out;
        for (;;) {
            if (p_ >= s_.size()) fail("unterminated string");
            const unsigned char c = static_cast<unsigned char>(s_[p_]);
            if (c == '"') {
                ++p_;
                return out;
            }
            if (c < 0x20) fail("control character in a string");
            if (c == '\\') {
                ++p_;
                if (p_ >= s_.size()) fail("unterminated string");
                const char e = s_[p_++];
                switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t cp = hex4();
                    if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone surrogate in \\u escape");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (!consumeWord("\\u")) fail("lone surrogate in \\u escape");
                        const std::uint32_t lo = hex4();
                        if (lo < 0xDC00 || lo > 0xDFFF) fail("lone surrogate in \\u escape");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    }
                    appendUtf8(out, cp);
                    break;
                }
                // Steps back so the column names the escape letter.
                default: --p_; fail("bad escape in a string");
                }
                continue;
            }
            const std::size_t n = utf8Length(s_, p_);
            if (n == 0) fail("invalid UTF-8 in a string");
            out.append(s_.substr(p_, n));
            p_ += n;
        }
    }

    // The grammar is checked by hand first: an optional minus, a lone 0 or a run of digits, then
    // an optional fraction and an optional exponent, each needing at least one digit. After a
    // leading 0 the integer part ends, so in "01" the 1 is left for the caller to refuse.
    // from_chars then converts exactly the scanned span.
    double number() {
        const std::size_t start = p_;
        const auto digits = [&] {
            const std::size_t from = p_;
            while (p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9') ++p_;
            return p_ - from;
        };
        if (s_[p_] == '-') ++p_;
        if (p_ < s_.size() && s_[p_] == '0') {
            ++p_;
        } else if (digits() == 0) {
            // Gives "-Infinity" the same message as Infinity.
            if (consumeWord("Infinity")) fail("NaN and Infinity are not JSON numbers");
            fail("bad number");
        }
        if (p_ < s_.size() && s_[p_] == '.') {
            ++p_;
            if (digits() == 0) fail("bad number");
        }
        if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
            ++p_;
            if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
            if (digits() == 0) fail("bad number");
        }
        double x = 0;
        const auto [end, ec] = std::from_chars(s_.data() + start, s_.data() + p_, x);
        if (ec == std::errc::result_out_of_range) {
            // from_chars leaves x untouched here; strtod tells underflow (harmless, a
            // tiny value) from overflow (infinite, refused).
            const std::string token(s_.substr(start, p_ - start));
            x = std::strtod(token.c_str(), nullptr);
            if (std::isfinite(x)) return x;
            // Reset so the column points at the number's first character; 1e400 is refused here,
            // while 1e-400 is read as a tiny value.
            p_ = start;
            fail("number out of range");
        }
        if (ec != std::errc() || end != s_.data() + p_) {
            p_ = start;
            fail("bad number");
        }
        return x;
    }

    std::string_view s_;
    const JsonLimits& lim_;
    std::size_t p_ = 0;
    std::size_t values_ = 0;
};

void writeString(std::string_view s, std::string& out) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// to_chars without a precision writes the shortest text that reads back to the same double, such
// as 0.1 rather than 0.1000000000000000055; 32 bytes hold any such text.
void writeNumber(double x, std::string& out) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
    out.append(buf, ec == std::errc() ? end : buf);
}

} // namespace

// Errors come back in the result and never as an exception, and on failure the value is null. For
// "[1,]" the parser stops at the ']' at offset 3 and reports column 4.
ParseResult parseJson(std::string_view text, const JsonLimits& limits) {
    ParseResult r;
    try {
        r.value = Parser(text, limits).document();
    } catch (const ParseError& e) {
        r.value = Json();
        r.error = "malformed JSON at column " + std::to_string(e.pos + 1) + ": " + e.what;
    }
    return r;
}

// Writes compact JSON with no spaces, members in stored order and array items in sequence,
// recursing for nested values.
void writeJson(const Json& v, std::string& out) {
    switch (v.kind()) {
    case Json::Kind::Null: out += "null"; break;
    case Json::Kind::Bool: out += v.asBool() ? "true" : "false"; break;
    case Json::Kind::Number: writeNumber(v.asNumber(), out); break;
    case Json::Kind::String: writeString(v.asString(), out); break;
    case Json::Kind::Array: {
        out += '[';
        bool first = true;
        for (const Json& item : v.asArray()) {
            if (!first) out += ',';
            first = false;
            writeJson(item, out);
        }
        out += ']';
        break;
    }
    case Json::Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : v.asObject()) {
            if (!first) out += ',';
            first = false;
            writeString(key, out);
            out += ':';
            writeJson(item, out);
        }
        out += '}';
        break;
    }
    }
}

std::string writeJson(const Json& v) {
    std::string out;
    writeJson(v, out);
    return out;
}

// Walks whole UTF-8 sequences, and an invalid byte or a control byte below 0x20 becomes '?'. When
// the next piece would pass maxBytes, the text ends with "...", so the result can be up to three
// bytes longer. For example, 70 ASCII letters with the default of 60 give 60 letters and "...".
std::string excerpt(std::string_view text, std::size_t maxBytes) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = utf8Length(text, i);
        if (out.size() + (n ? n : 1) > maxBytes) {
            out += "...";
            break;
        }
        if (n == 0 || static_cast<unsigned char>(text[i]) < 0x20) {
            out += '?';  // invalid byte or control character
            i += n ? n : 1;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace caelora::cli
