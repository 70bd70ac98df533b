/*
 * Recovers what it can from damaged JSON: toUtf8Text brings the bytes to UTF-8, then salvageObject
 * or salvageArray walk the top level with a Reader, keeping each member or element read before the
 * first fault. The Reader moves a raw pointer through the bytes, decoding strings through
 * appendLenient and skipping other values by their shape, and flags anything strict JSON would
 * reject that it read through.
 */
#include "app/json_salvage.h"

#include "app/utf8.h"

#include <QStringDecoder>

#include <cstring>
#include <optional>
#include <string_view>

namespace caelora {

namespace {

// Appends bytes as text: ASCII runs in one step, a well-formed UTF-8 sequence as its code point,
// and any byte that starts no such sequence as the Latin-1 character of its value, setting
// fellBack.
void appendLenient(QString& out, const char* data, qsizetype size, bool& fellBack) {
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size;) {
        if (s[i] < 0x80) {
            const qsizetype start = i;
            while (i < size && s[i] < 0x80) ++i;
            out += QLatin1String(data + start, i - start);
            continue;
        }
        const Utf8Step step =
            utf8Step(std::string_view(data, static_cast<std::size_t>(size)), static_cast<std::size_t>(i));
        if (!step.wellFormed) {
            out += QChar(s[i++]);  // Latin-1
            fellBack = true;
            continue;
        }
        const auto len = static_cast<qsizetype>(step.bytes);
        // The lead byte keeps 5, 4 or 3 bits for 2-, 3- and 4-byte sequences and each continuation
        // adds 6; e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = s[i] & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (qsizetype k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out += QString::fromUcs4(&cp, 1);
        i += len;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A cursor over the text that reads strings and skips values; `lenient` records any
// departure from strict JSON that it read through.
class Reader {
public:
    explicit Reader(const QByteArray& b) : p(b.constData()), end(b.constData() + b.size()) {}

    const char* p;
    const char* end;
    bool lenient = false;

    bool atEnd() const { return p >= end; }
    bool at(char c) const { return p < end && *p == c; }
    void ws() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    }

    enum class Str { ok, cut, bad };

    // At a '"': reads the string into `out` (when given) and moves past it. On `cut` the end
    // of the text came first and `out` holds what was read.
    Str string(QString* out) {
        ++p;
        for (;;) {
            const char* run = p;
            while (p < end && *p != '"' && *p != '\\') {
                // Raw control characters are kept but mark the reading as lenient.
                if (static_cast<unsigned char>(*p) < 0x20) lenient = true;
                ++p;
            }
            // Quote and backslash are ASCII and never occur inside a UTF-8 sequence, so decoding
            // each run between them separately splits no character.
            if (out) appendLenient(*out, run, p - run, lenient);
            if (p >= end) return Str::cut;
            if (*p == '"') {
                ++p;
                return Str::ok;
            }
            if (++p >= end) return Str::cut;  // the backslash was the last byte
            const char e = *p++;
            QChar c;
            switch (e) {
            case '"': c = '"'; break;
            case '\\': c = '\\'; break;
            case '/': c = '/'; break;
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'u': {
                // Too few bytes left for four hex digits means the text ended inside the escape: a
                // cut, not a fault.
                if (end - p < 4) return Str::cut;
                int v = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = hexValue(p[k]);
                    if (h < 0) return Str::bad;
                    v = v * 16 + h;
                }
                p += 4;
                c = QChar(static_cast<char16_t>(v));  // a surrogate pair arrives as two escapes
                break;
            }
            default: return Str::bad;
            }
            if (out) *out += c;
        }
    }

    // Moves past one value of any type; false on a fault or a cut.
    bool value() {
        if (p >= end) return false;
        if (*p == '"') return string(nullptr) == Str::ok;
        if (*p == '[' || *p == '{') {
            // Brackets of either kind are counted alike, and strings are skipped whole so brackets
            // inside them do not count; a bad or cut string, or a text that ends before the depth
            // returns to zero, fails.
            int depth = 0;
            while (p < end) {
                const char c = *p;
                if (c == '"') {
                    if (string(nullptr) != Str::ok) return false;
                    continue;
                }
                if (c == '[' || c == '{') ++depth;
                else if (c == ']' || c == '}') {
                    if (--depth == 0) {
                        ++p;
                        return true;
                    }
                }
                ++p;
            }
            return false;
        }
        // A scalar runs to a separator or whitespace; it passes as true, false, null, or a token
        // that starts with a sign or digit and holds only number characters, so the check is of
        // characters, not of number grammar.
        const char* start = p;
        while (p < end && !std::strchr(",}] \t\r\n", *p)) ++p;
        const QByteArray token(start, p - start);
        if (token == "true" || token == "false" || token == "null") return true;
        if (token.isEmpty() || !(token[0] == '-' || (token[0] >= '0' && token[0] <= '9'))) return false;
        for (char c : token)
            if (!std::strchr("0123456789+-.eE", c)) return false;
        return true;
    }
};

// Whether the text begins, after spaces, with [ or {; an empty or all-space text does not.
bool looksLikeJsonContainer(const QString& s) {
    for (QChar c : s) {
        if (c.isSpace()) continue;
        return c == '[' || c == '{';
    }
    return false;
}

} // namespace

QByteArray toUtf8Text(const QByteArray& bytes) {
    const auto b = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.startsWith("\xEF\xBB\xBF")) return bytes.mid(3);
    std::optional<QStringConverter::Encoding> utf16;
    qsizetype skip = 0;
    // A text under two bytes has neither a mark nor a zero pair to judge by and is returned
    // unchanged.
    if (bytes.size() >= 2) {
        if (b(0) == 0xFF && b(1) == 0xFE) utf16 = QStringConverter::Utf16LE, skip = 2;
        else if (b(0) == 0xFE && b(1) == 0xFF) utf16 = QStringConverter::Utf16BE, skip = 2;
        // No mark: a JSON text starts with ASCII, which UTF-16 pairs with a zero byte.
        else if (b(0) != 0 && b(1) == 0) utf16 = QStringConverter::Utf16LE;
        else if (b(0) == 0 && b(1) != 0) utf16 = QStringConverter::Utf16BE;
    }
    if (!utf16) return bytes;
    QStringDecoder decode(*utf16, QStringConverter::Flag::Stateless);
    const QString text = decode(QByteArrayView(bytes).sliced(skip));
    // The decoded text goes back to UTF-8 so both readers see one encoding; a mark is passed over
    // through skip rather than decoded.
    return text.toUtf8();
}

QString decodeLenient(const char* data, qsizetype size) {
    QString out;
    out.reserve(size);
    bool fellBack = false;
    appendLenient(out, data, size, fellBack);
    return out;
}

SalvagedObject salvageObject(const QByteArray& utf8) {
    SalvagedObject out;
    Reader r(utf8);
    r.ws();
    if (!r.at('{')) return out;
    ++r.p;
    bool closed = false, onlyStrings = true;
    // Each round reads one member; every member after the first must follow a comma, and any
    // departure breaks out with the members read so far.
    for (bool first = true;; first = false) {
        r.ws();
        if (r.atEnd()) break;
        if (r.at('}')) {
            ++r.p;
            closed = true;
            break;
        }
        if (!first) {
            if (!r.at(',')) break;
            ++r.p;
            r.ws();
        }
        if (!r.at('"')) break;
        QString key;
        if (r.string(&key) != Reader::Str::ok) break;
        r.ws();
        if (!r.at(':')) break;
        ++r.p;
        r.ws();
        if (r.at('"')) {
            QString v;
            const auto s = r.string(&v);
            if (s == Reader::Str::bad) break;
            // A shortened number or word could read as a different valid one; a cut list or
            // record is kept for its reader to take what is whole.
            if (s == Reader::Str::ok || looksLikeJsonContainer(v)) out.members.emplace_back(key, v);
            if (s == Reader::Str::cut) break;
        } else {
            const char* start = r.p;
            if (!r.value()) break;
            // Any non-string member, null included, keeps clean false even in a well-formed
            // object.
            onlyStrings = false;
            const QByteArray raw(start, r.p - start);
            if (raw != "null") out.members.emplace_back(key, decodeLenient(raw.constData(), raw.size()));
        }
    }
    r.ws();
    // E.g. {"a":"b"} is clean; {"a":1}, {"a":"b"} followed by more text, or a string holding a raw
    // tab is not.
    out.clean = closed && r.atEnd() && onlyStrings && !r.lenient;
    return out;
}

SalvagedArray salvageArray(const QByteArray& utf8) {
    SalvagedArray out;
    Reader r(utf8);
    r.ws();
    if (!r.at('[')) return out;
    ++r.p;
    bool closed = false;
    for (bool first = true;; first = false) {
        r.ws();
        if (r.atEnd()) break;
        if (r.at(']')) {
            ++r.p;
            closed = true;
            break;
        }
        if (!first) {
            if (!r.at(',')) break;
            ++r.p;
            r.ws();
        }
        const char* start = r.p;
        if (!r.value()) break;
        out.elements.emplace_back(start, r.p - start);
        // readTo moves only after a whole element, so after a fault it marks the end of the last
        // good one, or stays 0 if none was read.
        out.readTo = r.p - utf8.constData();
    }
    r.ws();
    out.clean = closed && r.atEnd() && !r.lenient;
    return out;
}

} // namespace caelora
