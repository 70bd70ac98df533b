// The first-letter index of star names: whole words, exact case, longest name first, the
// "Al" rule, and a name that begins with a non-ASCII letter.
#include "data/catalogue.h"

#include <gtest/gtest.h>

using caelora::StarLexicon;
using caelora::StarName;
using caelora::StarNameIndex;

namespace {

const std::vector<StarName> NAMES = {
    {0, "Sirius"}, {3, "Deneb"}, {7, "Deneb Algedi"}, {9, "Atlas"}, {10, "Sham"}, {11, "Izar"},
    {12, "Al Nair"}, {13, "Vega"}, {14, "\u00c9ltanin"}, {15, "Alnair"}, {16, "Cital\u00e1"},
};
const std::vector<double> MAG = {-1.4, 0, 0, 1.25, 0, 0, 0, 2.85, 0, 3.6, 4.4, 2.4, 2.0, 0.03, 2.2, 1.7, 4.0};

// The text with each match shown as [name#star].
std::string linked(const StarNameIndex& index, std::string_view text) {
    std::string out;
    for (const auto& p : caelora::linkStars(index, text)) {
        if (p.star < 0) out += p.text;
        else out += "[" + std::string(p.text) + "#" + std::to_string(p.star) + "]";
    }
    return out;
}

} // namespace

TEST(StarNameIndex, FindsWholeNamesLongestFirst) {
    const StarLexicon lex(NAMES, MAG);
    const StarNameIndex index(lex.names());
    const std::pair<const char*, const char*> cases[] = {
        {"Deneb Algedi in the goat", "[Deneb Algedi#7] in the goat"},
        {"Deneb Al Gedi, the kid", "Deneb Al Gedi, the kid"},
        {"Deneb\nAl", "Deneb\nAl"},
        {"Deneb Alnair", "[Deneb#3] [Alnair#15]"},  // "Al" must be a whole word
        {"Al Nair and Alnair", "[Al Nair#12] and [Alnair#15]"},
        {"Deneb, then Vega.", "[Deneb#3], then [Vega#13]."},
        {"Atlas, Sham and Izar", "Atlas, Sham and Izar"},  // never linked
        {"Siriusly Sirius_ xSirius Sirius2 2Sirius", "Siriusly Sirius_ xSirius Sirius2 2Sirius"},
        {"sirius SIRIUS", "sirius SIRIUS"},  // letter case is exact
        {"(Sirius)", "([Sirius#0])"},
        {"\u00c9ltanin, the dragon's head", "[\u00c9ltanin#14], the dragon's head"},
        {"Cital\u00e1 is the name", "[Cital\u00e1#16] is the name"},
        {"\u00e9Sirius", "\u00e9[Sirius#0]"},  // a non-ASCII letter is not a word character
        {"Vega", "[Vega#13]"},
        {"Veg", "Veg"},
        {"", ""},
    };
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(linked(index, text), want) << text;
        // The same matches as the lexicon's own scan.
        const auto a = index.find(text);
        const auto b = lex.matches(text);
        ASSERT_EQ(a.size(), b.size()) << text;
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].pos, b[i].pos) << text;
    }
}

TEST(StarNameIndex, AppendsToTheCallersList) {
    const StarLexicon lex(NAMES, MAG);
    const StarNameIndex index(lex.names());
    EXPECT_EQ(index.size(), lex.names().size());
    std::vector<caelora::StarMatch> out;
    index.find("Vega", out);
    index.find("Sirius", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].star, 0);
    EXPECT_TRUE(StarNameIndex().find("Sirius").empty());
}
