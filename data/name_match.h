// The rules by which a star name stands in a text, shared by the star lexicon and the name
// index so that both find the same names: a name is a whole word (word characters are the
// ASCII letters, digits and "_"), and one followed by white space and the word "Al" is the
// start of a longer name ("Deneb Al Gedi").
#pragma once

#include <cstddef>
#include <string_view>

namespace caelora::name_match {

inline bool isWord(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
}

inline bool isSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

inline bool followedByAl(std::string_view text, std::size_t end) {
    std::size_t p = end;
    while (p < text.size() && isSpace(text[p])) ++p;
    if (p == end || text.substr(p, 2) != "Al") return false;
    return p + 2 == text.size() || !isWord(text[p + 2]);
}

} // namespace caelora::name_match
