/*
 * Tests the holds report built from the embedded catalogue's story figures. The tests check the
 * split between sign and decan figures, that every [[key:value]] figure quoted in the document at
 * CAELORA_HOLDS_DOC matches holds::figures exactly, and the command's key-value output and refusal
 * of a non-numeric --shuffles. The report is measured once, on first use, and shared by all three
 * tests.
 */
#include "cli/holds.h"

#include "data/catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace caelora;

namespace {

const holds::Report& report() {
    // A function-local static initialised by the lambda, so the catalogue is loaded and the
    // measurement runs only on the first call.
    static const holds::Report r = [] {
        const Catalogue cat = loadEmbeddedCatalogue();
        return holds::measure(cli::storyFigures(cat));
    }();
    return r;
}

} // namespace

TEST(HoldsReport, StoryFiguresCoverTwelveChapters) {
    const Catalogue cat = loadEmbeddedCatalogue();
    const auto figs = cli::storyFigures(cat);
    int signs = 0, decans = 0;
    for (const auto& f : figs) {
        (f.sign ? signs : decans) += 1;
        EXPECT_FALSE(f.stars.empty()) << f.name;
    }
    EXPECT_EQ(signs, 12);
    EXPECT_EQ(report().decans, decans);
    EXPECT_GE(decans, 30);
}

// Every figure the "What holds up?" card quotes is the command's own output, to the digit.
TEST(HoldsReport, DocumentQuotesTheCommandsFigures) {
    std::ifstream in(CAELORA_HOLDS_DOC);
    ASSERT_TRUE(in) << CAELORA_HOLDS_DOC;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();

    std::map<std::string, std::string> printed;
    for (const auto& [k, v] : holds::figures(report())) printed[k] = v;

    // Matches [[key:value]] markers, where the key is lowercase letters and underscores and the
    // value runs up to the first ']'.
    const std::regex fig(R"(\[\[([a-z_]+):([^\]]*)\]\])");
    std::map<std::string, std::string> quoted;
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), fig); it != std::sregex_iterator(); ++it) {
        const std::string key = (*it)[1], value = (*it)[2];
        ASSERT_TRUE(printed.count(key)) << "the document quotes an unknown figure " << key;
        EXPECT_EQ(value, printed[key]) << key;
        quoted[key] = value;
    }
    // Each of these keys must be quoted at least once.
    for (const char* key : {"decan_mean", "random_mean", "shuffles", "shuffles_as_good", "best_mean", "order_rho",
                            "best_order_rho", "gap_from", "gap_to", "gap"})
        EXPECT_TRUE(quoted.count(key)) << "the document leaves out " << key;
}

TEST(HoldsReport, CommandPrintsKeyValueLines) {
    std::ostringstream out;
    cli::printHolds(report(), out);
    const std::string s = out.str();
    EXPECT_EQ(s.rfind("# ", 0), 0u);
    EXPECT_NE(s.find("\ndecan_mean "), std::string::npos);
    // The count is printed with a thousands separator, so 20000 shuffles appear as "20,000".
    EXPECT_NE(s.find("\nshuffles 20,000\n"), std::string::npos);

    std::ostringstream o2, e2;
    const std::string_view bad[] = {"--shuffles", "many"};
    // A value that is not a whole number ends the run with code 2 and a message on the error
    // stream.
    EXPECT_EQ(cli::runHolds(bad, o2, e2), 2);
    EXPECT_NE(e2.str().find("needs a whole number"), std::string::npos);
}
