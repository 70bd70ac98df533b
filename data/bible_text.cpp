// Unpacking a translation: Base64 (RFC 4648) -> gzip (RFC 1952, zlib) -> JSON (simdjson).
#include "bible_text.h"
#include "table_reader.h"

#include <simdjson.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace caelora {
namespace {

// 0xff can never be a 6-bit value, so it marks bytes outside the alphabet.
constexpr std::uint8_t NOT_BASE64 = 0xff;

// Built at compile time: each of the 64 alphabet characters maps to its position, and every other
// byte, '=' included, maps to NOT_BASE64.
constexpr std::array<std::uint8_t, 256> base64Values() {
    std::array<std::uint8_t, 256> t{};
    for (auto& v : t) v = NOT_BASE64;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    return t;
}

constexpr auto BASE64 = base64Values();

// The text must come in groups of four. Each group yields three bytes, and the bytes for trailing
// '=' padding are cut at the end. For example, a 12-character text ending in "==" writes 9 bytes
// and keeps 7.
std::string decodeBase64(std::string_view in, const std::string& where) {
    if (in.size() % 4 != 0) tables::fail(where, "the Base64 text's length is not a multiple of 4");
    std::size_t pad = 0;
    // Padding is counted only at the very end: one for a final '=', one more if the character
    // before it is '='.
    if (!in.empty() && in.back() == '=') ++pad;
    if (in.size() >= 2 && in[in.size() - 2] == '=') ++pad;
    std::string out(in.size() / 4 * 3, '\0');
    std::size_t o = 0;
    for (std::size_t i = 0; i < in.size(); i += 4) {
        const bool last = i + 4 == in.size();
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char ch = in[i + k];
            std::uint8_t v = BASE64[static_cast<unsigned char>(ch)];
            // '=' counts as zero only in the last group and only in the padded positions (k 3 for
            // one pad, k 2 and 3 for two). Anywhere else it fails as not Base64.
            if (ch == '=' && last && k >= 4 - pad) v = 0;
            else if (v == NOT_BASE64)
                tables::fail(where, "a character that is not Base64 at position " + std::to_string(i + k));
            // Four 6-bit values fill the low 24 bits of group.
            group = group << 6 | v;
        }
        out[o++] = static_cast<char>(group >> 16);
        out[o++] = static_cast<char>(group >> 8 & 0xff);
        out[o++] = static_cast<char>(group & 0xff);
    }
    // Drops the zero bytes that the padding produced.
    out.resize(o - pad);
    return out;
}

// A buffer with simdjson's padding past its end, not zero-filled.
struct PaddedBuffer {
    // Allocated with capacity plus SIMDJSON_PADDING bytes, so the parser may read past size.
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::size_t capacity = 0;  // bytes usable for content; the padding lies beyond

    // Allocates anew and copies the first size bytes; the rest, padding included, is left
    // uninitialised.
    void grow(std::size_t want) {
        auto more = std::make_unique_for_overwrite<char[]>(want + simdjson::SIMDJSON_PADDING);
        if (size) std::copy(data.get(), data.get() + size, more.get());
        data = std::move(more);
        capacity = want;
    }
};

PaddedBuffer gunzip(std::string_view in, const std::string& where) {
    // The trailer's ISIZE is the length modulo 2^32 (or garbage in a damaged stream);
    // the buffer grows when it is short, so a guess beyond text's ratios is not trusted.
    constexpr std::size_t MIN_GUESS = std::size_t{1} << 16, MAX_RATIO = 64;
    std::size_t guess = MIN_GUESS;
    // 18 bytes is the smallest gzip stream (10-byte header, 8-byte trailer); shorter input keeps
    // the minimum guess.
    if (in.size() >= 18) {
        const auto b = [&](std::size_t k) { return static_cast<std::size_t>(static_cast<unsigned char>(in[in.size() - 4 + k])); };
        // ISIZE is the last four bytes, little-endian.
        const std::size_t isize = b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
        // For example, 100 KiB of input claiming 10 MiB is capped at 64 × 100 KiB = 6400 KiB,
        // while a tiny claim is raised to 64 KiB.
        guess = std::max(MIN_GUESS, std::min(isize, MAX_RATIO * in.size()));
    }
    PaddedBuffer out;
    out.grow(guess);

    z_stream z{};
    // 16 + MAX_WBITS makes zlib expect the gzip wrapper and check its trailer.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) tables::fail(where, "cannot start the gzip decoder");
    // inflateEnd runs on every exit, including when tables::fail throws.
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, inflateEnd);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    for (;;) {
        // Capacity starts at 64 KiB or more, so doubling always makes room.
        if (out.size == out.capacity) out.grow(out.capacity * 2);
        z.next_out = reinterpret_cast<Bytef*>(out.data.get() + out.size);
        // avail_out is a 32-bit count, so very large free space is offered in pieces.
        z.avail_out = static_cast<uInt>(std::min<std::size_t>(out.capacity - out.size, UINT32_MAX));
        const std::size_t before = z.avail_out;
        const int rc = inflate(&z, Z_NO_FLUSH);
        out.size += before - z.avail_out;
        if (rc == Z_STREAM_END) break;
        // With input used up and no stream end, more input is needed that does not exist. With
        // output full, the loop grows the buffer instead.
        if (rc == Z_BUF_ERROR && z.avail_in == 0) tables::fail(where, "the gzip stream is truncated");
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            tables::fail(where, std::string("the gzip stream is corrupt (") + (z.msg ? z.msg : "zlib error") + ")");
    }
    // Input left after the stream's end is refused rather than ignored.
    if (z.avail_in != 0) tables::fail(where, "bytes after the end of the gzip stream");
    return out;
}

} // namespace

// Fills a BibleText from the unpacked JSON, checking it against the index.
struct BibleTextBuilder {
    const BibleIndex& index;
    const std::string& where;
    BibleText text;

    // Parses in place without copying, which relies on the buffer's padding. The book, chapter and
    // verse counts are checked against the index before the text is kept.
    void read(const PaddedBuffer& json) {
        namespace dom = simdjson::dom;
        dom::parser parser;
        dom::element root;
        if (auto err = parser.parse(json.data.get(), json.size, false).get(root); err != simdjson::SUCCESS)
            tables::fail(where, std::string("the unpacked text is not JSON (") + simdjson::error_message(err) + ")");
        dom::array books;
        if (root.get(books) != simdjson::SUCCESS) tables::fail(where, "expected a list of books");
        if (books.size() != static_cast<std::size_t>(index.bookCount()))
            tables::fail(where, std::to_string(books.size()) + " books, but bible.books lists "
                                    + std::to_string(index.bookCount()));
        // Decoded strings are never longer than the JSON that encodes them, so this one
        // reservation covers all the text.
        text.text_.reserve(json.size);
        int b = 0;
        for (dom::element book : books) {
            // Each book's first entry in chapterStart_.
            text.bookStart_.push_back(static_cast<std::uint32_t>(text.chapterStart_.size()));
            dom::array chapters;
            if (book.get(chapters) != simdjson::SUCCESS) tables::fail(where, bookName(b) + ": expected a list of chapters");
            if (chapters.size() != static_cast<std::size_t>(index.chapterCount(b)))
                tables::fail(where, bookName(b) + ": " + std::to_string(chapters.size()) + " chapters, but bible.heads has "
                                        + std::to_string(index.chapterCount(b)));
            int c = 1;
            for (dom::element chapter : chapters) {
                // Each chapter's first entry in verseEnd_.
                text.chapterStart_.push_back(static_cast<std::uint32_t>(text.verseEnd_.size()));
                dom::array verses;
                if (chapter.get(verses) != simdjson::SUCCESS)
                    tables::fail(where, bookName(b) + " " + std::to_string(c) + ": expected a list of verses");
                int v = 1;
                for (dom::element verse : verses) {
                    std::string_view s;
                    if (verse.get(s) != simdjson::SUCCESS) tables::fail(where, verseName(b, c, v) + ": expected text");
                    checkBreaks(s, b, c, v);
                    text.text_.append(s);
                    // verseEnd_ holds each verse's end offset in text_; a verse starts where the
                    // previous one ends.
                    text.verseEnd_.push_back(static_cast<std::uint32_t>(text.text_.size()));
                    ++v;
                }
                ++c;
            }
            ++b;
        }
        // Closing entries let [i + 1] - [i] count the last chapter's verses and the last book's
        // chapters; with 66 books, bookStart_ ends with 67 entries.
        text.chapterStart_.push_back(static_cast<std::uint32_t>(text.verseEnd_.size()));
        text.bookStart_.push_back(static_cast<std::uint32_t>(text.chapterStart_.size() - 1));
        // Offsets are stored as 32 bits, so a longer text is refused.
        if (text.text_.size() > UINT32_MAX) tables::fail(where, "the text is too long");
    }

private:
    std::string bookName(int b) const { return index.books[static_cast<std::size_t>(b)]; }
    std::string verseName(int b, int c, int v) const {
        return bookName(b) + " " + std::to_string(c) + ":" + std::to_string(v);
    }

    void checkBreaks(std::string_view s, int b, int c, int v) const {
        // Each \x01 must be followed by a known block code, which the text keeps in place.
        for (std::size_t p = s.find('\x01'); p != std::string_view::npos; p = s.find('\x01', p + 1)) {
            if (p + 1 >= s.size() || !blockKindFromCode(s[p + 1]))
                tables::fail(where, verseName(b, c, v) + ": a line break of unknown kind");
        }
    }
};

int BibleText::chapterCount(int book) const {
    if (book < 0 || book >= bookCount()) return 0;
    return static_cast<int>(bookStart_[static_cast<std::size_t>(book) + 1] - bookStart_[static_cast<std::size_t>(book)]);
}

int BibleText::verseCount(int book, int chapter) const {
    if (chapter < 1 || chapter > chapterCount(book)) return 0;
    // The chapter's position in the flat chapter list.
    const std::size_t ch = bookStart_[static_cast<std::size_t>(book)] + static_cast<std::size_t>(chapter) - 1;
    return static_cast<int>(chapterStart_[ch + 1] - chapterStart_[ch]);
}

std::string_view BibleText::verse(int book, int chapter, int verse) const {
    if (verse < 1 || verse > verseCount(book, chapter)) return {};
    const std::size_t ch = bookStart_[static_cast<std::size_t>(book)] + static_cast<std::size_t>(chapter) - 1;
    const std::size_t i = chapterStart_[ch] + static_cast<std::size_t>(verse) - 1;
    // The first verse of all starts at offset 0.
    const std::size_t from = i == 0 ? 0 : verseEnd_[i - 1];
    return std::string_view(text_).substr(from, verseEnd_[i] - from);
}

// Base64 decoding, then gunzip, then JSON parsing into a BibleText. An empty view means the
// translation is not carried.
BibleText unpackBible(std::string_view packed, const BibleIndex& index, const std::string& where) {
    if (packed.empty()) tables::fail(where, "no packed text");
    const std::string gz = decodeBase64(packed, where);
    const PaddedBuffer json = gunzip(gz, where);
    BibleTextBuilder build{index, where, {}};
    build.read(json);
    return std::move(build.text);
}

BibleText unpackBible(const BibleIndex& index, Translation t) {
    // Names the source "bible." plus the translation key in every message.
    return unpackBible(index.packed(t), index, "bible." + std::string(translationKey(t)));
}

} // namespace caelora
