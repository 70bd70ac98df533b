// The name rules on their own: cleaning by code point (reachable from other callers than the
// header, which admits ASCII only), the header test and the numbered names.
#include "host/save_download.h"

#include <gtest/gtest.h>

#include <climits>

using caelora::cleanFileName;
using caelora::isHeaderText;
using caelora::numberedName;

TEST(CleanFileName, OneUnderscorePerCodePoint)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"caf\xC3\xA9.txt", "caf_.txt"},                    // é: 2 bytes
        {"\xC3\x89t\xC3\xA9 \xC3\xA0 Z\xC3\xBCrich", "_t____Z_rich"},  // Été à Zürich
        {"\xE6\x97\xA5\xE6\x9C\xAC.pdf", "__.pdf"},         // 日本: 3 bytes each
        {"\xF0\x9F\x8C\x9F.png", "_.png"},                  // 🌟: 4 bytes
        {"e\xCC\x81", "e_"},                                // e + combining acute: two code points
        {"\xEF\xBC\x8E\xEF\xBC\x8E\xEF\xBC\x8F" "x", "___x"},  // fullwidth "../" is not a dot or slash
        // Ill-formed UTF-8: one "_" per maximal ill-formed part.
        {"a\xFF" "b", "a_b"},
        {"a\xE6\x97" "b", "a_b"},           // truncated 3-byte sequence
        {"a\xC0\xAF" "b", "a__b"},          // overlong "/" is two bad bytes, never a slash
        {"a\xED\xA0\x80" "b", "a___b"},     // a UTF-16 surrogate
        {"\xE6", "_"},                       // truncated at the very end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(cleanFileName(c.in), c.out);
    }
}

TEST(CleanFileName, LeadingDotsOnly)
{
    EXPECT_EQ(cleanFileName("...."), "");
    EXPECT_EQ(cleanFileName(""), "");
    EXPECT_EQ(cleanFileName(".a.b."), "a.b.");
    EXPECT_EQ(cleanFileName("..."
                            "\xC3\xA9"),
              "_");
}

TEST(IsHeaderText, VisibleAsciiAndTab)
{
    EXPECT_TRUE(isHeaderText(""));
    EXPECT_TRUE(isHeaderText(" ~\tA"));
    EXPECT_FALSE(isHeaderText("\x1F"));
    EXPECT_FALSE(isHeaderText("\x7F"));
    EXPECT_FALSE(isHeaderText("\x80"));
    EXPECT_FALSE(isHeaderText("a\r\nb"));
}

TEST(NumberedName, SplitAtTheLastDot)
{
    const struct {
        const char* name;
        long long n;
        const char* out;
    } cases[] = {
        {"notes.txt", 1, "notes.txt"},
        {"notes.txt", 2, "notes-2.txt"},
        {"archive.tar.gz", 2, "archive.tar-2.gz"},
        {"README", 3, "README-3"},
        {"notes.", 2, "notes-2."},
        {"a", INT_MAX, "a-2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numberedName(c.name, c.n), c.out);
    }
}

// A numbered name that would pass the file system's limit gives up the end of its stem.
TEST(NumberedName, ShortensTheStemToFitTheLimit)
{
    const std::string a251(251, 'a'), x253(253, 'x');
    const struct {
        const char* what;
        std::string name;
        long long n;
        std::string out;
    } cases[] = {
        {"255 bytes with an extension", a251 + ".png", 2, std::string(249, 'a') + "-2.png"},
        {"a longer number takes more", a251 + ".png", 10, std::string(248, 'a') + "-10.png"},
        {"255 bytes, no extension", a251 + "bcde", 2, a251 + "bc-2"},
        {"an extension too long to keep", "a." + x253, 2, ("a." + x253).substr(0, 253) + "-2"},
        {"short names are untouched", "notes.txt", 2, "notes-2.txt"},
        {"the name itself is never cut", a251 + "bcdefgh", 1, a251 + "bcdefgh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = numberedName(c.name, c.n, 255);
        EXPECT_EQ(out, c.out);
        if (c.n >= 2) {
            EXPECT_LE(out.size(), 255u);
        }
    }
}
