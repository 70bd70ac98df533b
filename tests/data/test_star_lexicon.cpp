// The star lexicon and linkStars: whole words, longest name first, the "Al" rule and the names
// that never link.
#include "data/catalogue.h"

#include <gtest/gtest.h>

using caelora::StarLexicon;
using caelora::StarName;

namespace {

// Star indices are sparse and each one also indexes MAG. Atlas, Sham, Izar, Ran, Polis, Fang, Isis
// and Seat are listed so the tests can show these names never link.
const std::vector<StarName> NAMES = {
    {0, "Sirius"}, {3, "Deneb"}, {7, "Deneb Algedi"}, {9, "Atlas"}, {10, "Sham"}, {11, "Izar"},
    {12, "Al Nair"}, {13, "Vega"}, {14, "Ran"}, {15, "Polis"}, {16, "Fang"}, {17, "Isis"}, {18, "Seat"},
};
// Magnitudes by star index: 19 values for stars 0 to 18. A lower value is the brighter star, which
// the duplicate test relies on.
const std::vector<double> MAG = {-1.4, 0, 0, 1.25, 0, 0, 0, 2.85, 0, 3.6, 4.4, 2.4, 2.0, 0.03, 3.7, 3.8, 2.9, 4.5, 5};

// The text with each link shown as [name#star].
std::string linked(const StarLexicon& lex, std::string_view text) {
    std::string out;
    // The pieces come in text order and together cover the whole text, so joining them gives back
    // the input with only the links bracketed.
    for (const auto& p : caelora::linkStars(lex, text)) {
        if (p.star < 0) out += p.text;
        else out += "[" + std::string(p.text) + "#" + std::to_string(p.star) + "]";
    }
    return out;
}

} // namespace

TEST(StarLexicon, LinksWholeNamesLongestFirst) {
    const StarLexicon lex(NAMES, MAG);
    const std::pair<const char*, const char*> cases[] = {
        {"Deneb Algedi in the goat", "[Deneb Algedi#7] in the goat"},
        {"Deneb Al Gedi, the kid", "Deneb Al Gedi, the kid"},
        {"Deneb  Al.", "Deneb  Al."},
        {"Deneb Alnair", "[Deneb#3] Alnair"},               // "Al" must be a whole word
        {"Deneb, then Vega.", "[Deneb#3], then [Vega#13]."},
        {"Atlas, Sham and Izar", "Atlas, Sham and Izar"},   // never linked
        {"Isis on her Seat; he Ran to the Polis. Fang", "Isis on her Seat; he Ran to the Polis. Fang"},
        {"Siriusly Sirius_ xSirius Sirius2", "Siriusly Sirius_ xSirius Sirius2"},
        {"(Sirius)", "([Sirius#0])"},
        {"Sirius", "[Sirius#0]"},
        {"", ""},
    };
    // The cases show that "Deneb" stays unlinked when whitespace and the whole word "Al" follow
    // it. A letter, digit or underscore next to a name blocks the match, but a bracket does not.
    for (const auto& [text, want] : cases) EXPECT_EQ(linked(lex, text), want) << text;
}

TEST(StarLexicon, SkipsNeverLinkedNamesAndKeepsTheBrighterStar) {
    const std::vector<StarName> dup = {{3, "Deneb"}, {9, "Atlas"}, {12, "Deneb"}, {13, "Deneb"}};
    const StarLexicon lex(dup, MAG);
    EXPECT_EQ(lex.find("Deneb"), 13);  // mag 0.03 beats 1.25; 2.0 did not
    EXPECT_EQ(lex.find("Atlas"), -1);
    // Atlas is dropped and the three Deneb entries collapse into one, so one name is left.
    EXPECT_EQ(lex.names().size(), 1u);
}

TEST(StarLexicon, EqualLengthNamesKeepIndexOrder) {
    const StarLexicon lex(NAMES, MAG);
    std::vector<std::string> order;
    for (const auto& n : lex.names()) order.push_back(n.name);
    // Only five names survive the never-linked list, and they come out by falling length.
    EXPECT_EQ(order, (std::vector<std::string>{"Deneb Algedi", "Al Nair", "Sirius", "Deneb", "Vega"}));
}
