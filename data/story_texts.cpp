// Readers of `story`, `verses`, `versesAll` and `corwent`.
#include "story_texts.h"
#include "table_reader.h"

#include <algorithm>

namespace caelora::tables {
namespace {

// Steps run from the introduction (0) through the twelve chapters to the closing card (13).
constexpr int LAST_STEP = 13;
// readChapter rejects any chapter whose decans list has another length.
constexpr std::size_t DECANS_PER_CHAPTER = 3;

// Node::find treats a null field as absent, so a missing, null or empty name falls back to key,
// and drawn stays true. key and n are required.
StoryDecan readDecan(const Node& n) {
    StoryDecan d;
    d.key = n.textField("key");
    d.name = n.optionalText("name");
    if (d.name.empty()) d.name = d.key;
    d.gloss = n.optionalText("gloss");
    if (auto drawn = n.find("drawn")) d.drawn = drawn->boolean();
    d.number = n.field("n").integer();
    return d;
}

StoryChapter readChapter(const Node& n) {
    StoryChapter c;
    c.sign = n.textField("sign");
    c.number = n.field("n").integer();
    c.book = n.optionalText("book");
    c.bookTitle = n.optionalText("bookTitle");
    c.bookLine = n.optionalText("bookLine");
    // inBook is optional and stays 0 when it is absent or null.
    if (auto in = n.find("inBook")) c.inBook = in->integer();
    c.title = n.optionalText("title");
    c.heading = n.optionalText("heading");
    c.gloss = n.optionalText("gloss");
    c.shortLabel = n.optionalText("short");
    const Node decans = n.field("decans");
    decans.eachElement([&](const Node& d, std::size_t) { c.decans.push_back(readDecan(d)); });
    // The count is checked only after every decan has been read, and the error names the decans
    // list rather than the chapter.
    if (c.decans.size() != DECANS_PER_CHAPTER)
        decans.fail(std::to_string(c.decans.size()) + " decans, not 3");
    return c;
}

StoryBook readBook(const Node& n) {
    StoryBook b;
    b.numeral = n.textField("num");
    b.title = n.optionalText("title");
    b.line = n.optionalText("line");
    // A book without signs keeps an empty list.
    if (auto signs = n.find("signs"))
        signs->eachElement([&](const Node& s, std::size_t) { b.signs.push_back(s.text()); });
    return b;
}

} // namespace

StoryTable readStory(const Node& root) {
    StoryTable t;
    // Both lists are required, and chapters and books keep their document order.
    root.field("chapters").eachElement([&](const Node& c, std::size_t) { t.chapters.push_back(readChapter(c)); });
    root.field("books").eachElement([&](const Node& b, std::size_t) { t.books.push_back(readBook(b)); });
    return t;
}

std::vector<StoryVerse> readStoryVerses(const Node& root) {
    std::vector<StoryVerse> out;
    // size() fails unless root is a list, so a wrong root is reported before any row is read.
    out.reserve(root.size());
    root.eachElement([&](const Node& n, std::size_t) {
        StoryVerse v;
        const Node step = n.field("step");
        v.step = step.integer();
        // fail throws, so a step outside 0..13 ends the whole read.
        if (v.step < 0 || v.step > LAST_STEP) step.fail("step " + std::to_string(v.step) + " outside 0..13");
        v.figure = n.optionalText("fig");
        v.page = n.optionalText("page");
        v.how = n.optionalText("how");
        v.verse = readVerseText(n);
        out.push_back(std::move(v));
    });
    return out;
}

std::vector<CorwentChapter> readCorwent(const Node& root) {
    std::vector<CorwentChapter> out;
    // Each member of root is one chapter keyed by its sign, in the document's member order.
    root.eachMember([&](std::string_view sign, const Node& sections) {
        CorwentChapter ch;
        ch.sign = std::string(sign);
        sections.eachElement([&](const Node& s, std::size_t) {
            CorwentSection sec;
            sec.figure = s.optionalText("fig");
            sec.head = s.optionalText("head");
            s.field("items").eachElement([&](const Node& item, std::size_t) {
                // Each item is a triple [kind, text, page].
                std::string_view kind;
                CorwentItem it;
                // The kind is checked at every part, so a wrong kind is reported while the first
                // part is read. An empty item leaves kind empty and then fails the count check
                // below.
                const std::size_t k = item.eachElement([&](const Node& part, std::size_t i) {
                    if (i == 0) kind = part.textView();
                    if (kind != "p" && kind != "v")
                        item.fail("kind \"" + std::string(kind) + "\" is neither \"p\" nor \"v\"");
                    if (i == 1) it.text = part.text();
                    if (i == 2) it.page = part.text();
                });
                if (k != 3) item.fail("expected [kind, text, page], found " + std::to_string(k) + " parts");
                // Only "p" and "v" reach here, so anything other than "v" is a paragraph.
                it.kind = kind == "v" ? CorwentItemKind::VerseLine : CorwentItemKind::Paragraph;
                sec.items.push_back(std::move(it));
            });
            if (auto notes = s.find("notes")) {
                notes->eachMember([&](std::string_view key, const Node& text) {
                    const auto number = parseInt(key);
                    // parseInt takes the whole key as a decimal int; fail throws before an empty
                    // optional could be dereferenced.
                    if (!number) notes->fail("footnote key \"" + std::string(key) + "\" is not a number");
                    sec.notes.push_back({*number, text.text()});
                });
                // Notes arrive in the object's member order; the stable sort orders them by number
                // and keeps equal numbers in that arrival order.
                std::stable_sort(sec.notes.begin(), sec.notes.end(),
                                 [](const CorwentNote& a, const CorwentNote& b) { return a.number < b.number; });
            }
            ch.sections.push_back(std::move(sec));
        });
        out.push_back(std::move(ch));
    });
    return out;
}

} // namespace caelora::tables
