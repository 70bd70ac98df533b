// One unpacked Bible translation (bibleLoad's verse tree): Base64, then gzip (RFC 1952),
// then a JSON array of books > chapters > verse texts. A verse that the translation
// omits is an empty text. In the Berean text a mid-verse line break is U+0001 followed by
// the kind of the block that follows ("p", "1", "2", "s"); the King James has none.
//
// Unpacking takes some tens of milliseconds and touches no shared state, so it may run
// on a worker thread; the result is immutable.
#pragma once

#include "data/bible.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

class BibleText {
public:
    int bookCount() const { return static_cast<int>(bookStart_.empty() ? 0 : bookStart_.size() - 1); }
    int chapterCount(int book) const;
    int verseCount(int book, int chapter) const;  // 0 for a chapter the text does not have
    bool hasChapter(int book, int chapter) const { return verseCount(book, chapter) > 0; }
    // The verse's text with its line breaks; "" when omitted or out of range.
    std::string_view verse(int book, int chapter, int verse) const;
    std::size_t totalVerses() const { return verseEnd_.size(); }

private:
    friend struct BibleTextBuilder;
    std::string text_;                     // every verse, back to back
    std::vector<std::uint32_t> verseEnd_;  // per verse: end offset in text_
    std::vector<std::uint32_t> chapterStart_;  // per chapter: first verse; then the total
    std::vector<std::uint32_t> bookStart_;     // per book: first chapter; then the total
};

// Unpacks translation t of the index. The tree must have the index's books and chapters.
// Throws CatalogueError naming the text and, for a bad verse, the verse:
// "catalogue: bible.bsb: Psalms 3:2: a line break of unknown kind".
BibleText unpackBible(const BibleIndex& index, Translation t);

// The same for a packed text given apart from an index (where: "bible.kjv").
BibleText unpackBible(std::string_view packed, const BibleIndex& index, const std::string& where);

} // namespace caelora
