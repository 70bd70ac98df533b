// The Bible index: reading `bible` (books, heads, lead, the packed texts), references
// and chapter stepping.
#include "bible.h"
#include "table_reader.h"

#include <algorithm>
#include <charconv>

namespace caelora {
namespace {

// The same six characters std::isspace accepts in the C locale, tested without consulting the
// locale.
bool isBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Digits from p: their value (nothing on overflow) and the position after them.
struct Digits {
    // The index just past the last digit; it equals the start when no digit is there.
    std::size_t end = 0;
    // Empty both when there are no digits and when the digits overflow int; callers tell the two
    // apart by comparing end with the start.
    std::optional<int> value;
};

// Scans the digit run first, then converts it. For example, "12:5" from 0 gives end 2 and value
// 12, while a run of eleven nines gives end 11 and no value.
Digits digitsAt(std::string_view s, std::size_t p) {
    std::size_t e = p;
    while (e < s.size() && isDigit(s[e])) ++e;
    Digits d{e, std::nullopt};
    if (e == p) return d;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data() + p, s.data() + e, v);
    // from_chars leaves v untouched and reports an error on overflow, so value stays empty.
    if (ec == std::errc() && end == s.data() + e) d.value = v;
    return d;
}

std::size_t skipBlanks(std::string_view s, std::size_t p) {
    while (p < s.size() && isBlank(s[p])) ++p;
    // Returns s.size() when only blanks remain.
    return p;
}

// The en dash as its UTF-8 bytes; parseRef matches it byte for byte, and refText writes it.
constexpr std::string_view EN_DASH = "\u2013";

// "3.12" -> book 3, chapter 12.
std::optional<ChapterPos> chapterKey(std::string_view key) {
    // Both sides of the first dot must parse as integers. Range checks against the book list are
    // left to chapterOf.
    const auto dot = key.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto b = tables::parseInt(key.substr(0, dot));
    const auto c = tables::parseInt(key.substr(dot + 1));
    if (!b || !c) return std::nullopt;
    return ChapterPos{*b, *c};
}

} // namespace

// Any other character gives nothing, which checkBreaks and readLead treat as an error.
std::optional<BlockKind> blockKindFromCode(char code) {
    switch (code) {
    case 'p': return BlockKind::Prose;
    case '1': return BlockKind::Poetry1;
    case '2': return BlockKind::Poetry2;
    case 's': return BlockKind::Selah;
    default: return std::nullopt;
    }
}

int BibleIndex::chapterCount(int book) const {
    // chapterStart_ has books + 1 entries only after readHeads. Until then every book reports 0
    // chapters, and hasChapter is false.
    if (book < 0 || book >= bookCount() || chapterStart_.size() != books.size() + 1) return 0;
    // The difference of consecutive starts; for example, starts 0, 50, 90 give book 1 forty
    // chapters.
    return chapterStart_[static_cast<std::size_t>(book) + 1] - chapterStart_[static_cast<std::size_t>(book)];
}

int BibleIndex::bookIndex(std::string_view name) const {
    // Binary search over byName_, which readBooks sorted. The match is exact and case-sensitive.
    auto it = std::lower_bound(byName_.begin(), byName_.end(), name,
                               [](const auto& p, std::string_view k) { return p.first < k; });
    return it != byName_.end() && it->first == name ? it->second : -1;
}

std::span<const HeadingGroup> BibleIndex::headings(int book, int chapter) const {
    if (!hasChapter(book, chapter)) return {};
    // hasChapter keeps chapterStart_[book] + chapter - 1 inside chapters_.
    return chapters_[static_cast<std::size_t>(chapterStart_[static_cast<std::size_t>(book)] + chapter - 1)].heads;
}

std::span<const VerseLead> BibleIndex::leads(int book, int chapter) const {
    if (!hasChapter(book, chapter)) return {};
    return chapters_[static_cast<std::size_t>(chapterStart_[static_cast<std::size_t>(book)] + chapter - 1)].lead;
}

std::optional<BibleRef> BibleIndex::parseRef(std::string_view s) const {
    // For example, in "1 John 3:16" the blank at 1 is tried first, but "John" is not digits. At
    // the blank at 6, "3", ":" and "16" match, so the book is "1 John".
    const std::size_t start = skipBlanks(s, 0);
    // The book is the shortest run of characters (no line feed) followed by blanks,
    // digits, ":" and digits.
    for (std::size_t e = start + 1; e < s.size(); ++e) {
        // A line feed before the candidate end stops the search, so a reference never spans lines.
        if (s[e - 1] == '\n') return std::nullopt;
        if (!isBlank(s[e])) continue;
        const Digits chapter = digitsAt(s, skipBlanks(s, e));
        // Try a longer name when no chapter digits follow the blanks or no colon directly follows
        // them.
        if (chapter.end == skipBlanks(s, e) || chapter.end >= s.size() || s[chapter.end] != ':') continue;
        const Digits first = digitsAt(s, chapter.end + 1);
        if (first.end == chapter.end + 1) continue;

        BibleRef r;
        std::string_view name = s.substr(start, e - start);
        if (name == "Psalm") name = "Psalms";
        r.book = bookIndex(name);
        // Once the shape matches, the search stops: an unknown name or an overflowing chapter or
        // verse gives nothing instead of a longer name being tried.
        if (r.book < 0 || !chapter.value || !first.value) return std::nullopt;
        r.chapter = *chapter.value;
        r.firstVerse = r.lastVerse = *first.value;
        std::size_t p = skipBlanks(s, first.end);
        bool dash = false;
        if (p < s.size() && s[p] == '-') {
            dash = true;
            ++p;
        } else if (s.substr(p, EN_DASH.size()) == EN_DASH) {
            dash = true;
            p += EN_DASH.size();
        }
        if (dash) {
            const std::size_t from = skipBlanks(s, p);
            const Digits last = digitsAt(s, from);
            // A dash with no digits after it is ignored and leaves a single verse; an overflowing
            // last verse gives nothing.
            if (last.end > from) {
                if (!last.value) return std::nullopt;
                // A last verse below the first is raised to it; "John 3:16-2" reads as 3:16.
                r.lastVerse = std::max(r.firstVerse, *last.value);
            }
        }
        // Only the chapter is checked against the index. The index holds no verse counts, so the
        // verses have no upper bound here.
        if (!hasChapter(r.book, r.chapter) || r.firstVerse < 1) return std::nullopt;
        return r;
    }
    return std::nullopt;
}

std::optional<ChapterPos> BibleIndex::step(ChapterPos from, int d) const {
    // Only single steps are accepted; any other d gives nothing.
    if (!hasChapter(from.book, from.chapter) || (d != 1 && d != -1)) return std::nullopt;
    const int c = from.chapter + d;
    if (c < 1) {
        if (from.book == 0) return std::nullopt;
        // Stepping back from chapter 1 lands on the last chapter of the previous book.
        return ChapterPos{from.book - 1, chapterCount(from.book - 1)};
    }
    if (c > chapterCount(from.book)) {
        if (from.book + 1 >= bookCount()) return std::nullopt;
        return ChapterPos{from.book + 1, 1};
    }
    return ChapterPos{from.book, c};
}

std::string BibleIndex::refText(const BibleRef& r) const {
    // An out-of-range book is written as "?" rather than refused.
    std::string s = r.book >= 0 && r.book < bookCount() ? books[static_cast<std::size_t>(r.book)] : "?";
    s += " " + std::to_string(r.chapter) + ":" + std::to_string(r.firstVerse);
    // The range part is added only when the range spans more than one verse.
    if (r.lastVerse > r.firstVerse) s += std::string(EN_DASH) + std::to_string(r.lastVerse);
    return s;
}

// Fills an index from the table's parts; the reader below is its only user.
struct BibleIndexBuilder {
    // The index being filled; it must outlive the builder.
    BibleIndex& index;

    // Must run before readHeads, which sizes its per-book table from books. byName_ pairs each
    // name with its position in the list.
    void readBooks(const tables::Node& books) {
        books.eachElement([&](const tables::Node& n, std::size_t i) {
            index.books.push_back(n.text());
            index.byName_.push_back({index.books.back(), static_cast<int>(i)});
        });
        // After sorting, equal names sit next to each other, so one pass finds every duplicate.
        std::sort(index.byName_.begin(), index.byName_.end());
        for (std::size_t i = 1; i < index.byName_.size(); ++i)
            if (index.byName_[i].first == index.byName_[i - 1].first)
                books.fail("the book \"" + index.byName_[i].first + "\" is listed twice");
    }

    // Chapter counts come from the keys of `heads`, which names every chapter.
    void readHeads(const tables::Node& heads) {
        // byBook[book][chapter - 1] collects that chapter's heading groups.
        std::vector<std::vector<std::vector<HeadingGroup>>> byBook(index.books.size());
        heads.eachMember([&](std::string_view key, const tables::Node& verses) {
            const ChapterPos at = chapterOf(heads, key);
            auto& chapters = byBook[static_cast<std::size_t>(at.book)];
            // Chapters grow to the highest key seen. A gap (keys 0.1 and 0.3 only) leaves chapter
            // 2 empty instead of failing.
            if (chapters.size() < static_cast<std::size_t>(at.chapter)) chapters.resize(static_cast<std::size_t>(at.chapter));
            auto& groups = chapters[static_cast<std::size_t>(at.chapter) - 1];
            verses.eachMember([&](std::string_view verse, const tables::Node& list) {
                HeadingGroup g;
                g.verse = verseOf(verses, verse);
                list.eachElement([&](const tables::Node& pair, std::size_t) {
                    BibleHeading h;
                    // eachElement returns the element count; only exactly two elements, kind then
                    // text, are accepted.
                    const std::size_t k = pair.eachElement([&](const tables::Node& part, std::size_t i) {
                        if (i == 0) h.kind = part.text();
                        if (i == 1) h.text = part.text();
                    });
                    if (k != 2) pair.fail("expected [kind, text]");
                    g.headings.push_back(std::move(h));
                });
                groups.push_back(std::move(g));
            });
            // Stable, so groups with equal verse numbers keep their order in the table.
            std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.verse < b.verse; });
        });
        // Starts with 0 and gains one entry per book, ending with books + 1 entries as
        // chapterCount requires.
        index.chapterStart_.assign(1, 0);
        for (std::size_t b = 0; b < byBook.size(); ++b) {
            // Every book needs at least one chapter key in heads.
            if (byBook[b].empty()) heads.fail("no chapter of " + index.books[b]);
            // lead is left empty here and filled by readLead.
            for (auto& groups : byBook[b]) index.chapters_.push_back({std::move(groups), {}});
            index.chapterStart_.push_back(static_cast<int>(index.chapters_.size()));
        }
    }

    // Must follow readHeads, because it checks every key against the chapters heads defined.
    void readLead(const tables::Node& lead) {
        lead.eachMember([&](std::string_view key, const tables::Node& verses) {
            const ChapterPos at = chapterOf(lead, key);
            if (!index.hasChapter(at.book, at.chapter))
                lead.fail("\"" + std::string(key) + "\": " + index.books[static_cast<std::size_t>(at.book)]
                          + " has " + std::to_string(index.chapterCount(at.book)) + " chapters in bible.heads");
            auto& leads = index.chapters_[static_cast<std::size_t>(index.chapterStart_[static_cast<std::size_t>(at.book)]
                                                                   + at.chapter - 1)].lead;
            verses.eachMember([&](std::string_view verse, const tables::Node& kind) {
                const std::string_view code = kind.textView();
                // The code must be exactly one character. "s" is refused because only a mid-verse
                // break opens a Selah line.
                const auto k = code.size() == 1 ? blockKindFromCode(code[0]) : std::nullopt;
                if (!k || *k == BlockKind::Selah)
                    kind.fail("block kind \"" + std::string(code) + "\" is not \"p\", \"1\" or \"2\"");
                leads.push_back({verseOf(verses, verse), *k});
            });
            // Stable sort by verse, so leads and headings alike are found in ascending order.
            std::stable_sort(leads.begin(), leads.end(), [](auto& a, auto& b) { return a.verse < b.verse; });
        });
    }

    // A packed translation: the JSON string's raw text, which Base64 never escapes.
    void readPacked(Translation t, std::string_view raw) {
        const std::string where = "bible." + std::string(translationKey(t));
        // raw is the member's JSON text with its quotes still on it.
        if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"')
            tables::fail(where, "expected the packed text as a string");
        const std::string_view inner = raw.substr(1, raw.size() - 2);
        // Any backslash is refused; the view is kept unparsed, so an escape would differ from the
        // string's value.
        if (inner.find('\\') != std::string_view::npos) tables::fail(where, "escapes in a Base64 text");
        (t == Translation::Kjv ? index.packedKjv_ : index.packedBsb_) = inner;
    }

private:
    // The book must lie within the book list, and the chapter must be at least 1. There is no
    // upper bound, so heads defines the count.
    ChapterPos chapterOf(const tables::Node& table, std::string_view key) const {
        const auto at = chapterKey(key);
        if (!at || at->book < 0 || at->book >= index.bookCount() || at->chapter < 1)
            table.fail("\"" + std::string(key) + "\" is not a chapter key (book index \".\" chapter)");
        return *at;
    }

    // Keys must parse as positive integers.
    static int verseOf(const tables::Node& chapter, std::string_view key) {
        const auto v = tables::parseInt(key);
        if (!v || *v < 1) chapter.fail("\"" + std::string(key) + "\" is not a verse number");
        return *v;
    }
};

namespace tables {

// Splits `bible` into raw members without parsing. books, heads and lead are then parsed in that
// order, because each step reads what the one before it filled. The packed texts stay views into
// `text`.
BibleIndex readBible(std::string_view text, std::size_t readable, TableParser& parser) {
    BibleIndex index;
    BibleIndexBuilder build{index};
    const std::vector<RawMember> parts = rawMembers("bible", text, readable);
    const auto part = [&](std::string_view key) -> const RawMember* {
        for (const RawMember& m : parts)
            if (m.key == key) return &m;
        return nullptr;
    };
    const auto node = [&](std::string_view key) {
        const RawMember* m = part(key);
        if (!m) fail("bible", "no \"" + std::string(key) + "\"");
        // The count of readable bytes from this part's start, found from its offset within text.
        return parser.parse("bible." + std::string(key), m->text, readable - static_cast<std::size_t>(m->text.data() - text.data()));
    };
    // Each part is read completely before the parser moves on to the next.
    build.readBooks(node("books"));
    build.readHeads(node("heads"));
    build.readLead(node("lead"));
    for (Translation t : {Translation::Kjv, Translation::Bsb}) {
        const RawMember* m = part(translationKey(t));
        // A missing or null translation leaves its packed view empty.
        if (!m || m->text == "null") continue;  // unpacking reports the missing text
        build.readPacked(t, m->text);
    }
    return index;
}

} // namespace tables
} // namespace caelora
