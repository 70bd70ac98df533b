// The request reader must refuse anything that is not strict JSON, with a message, and
// never recurse or allocate without bound; the writer must give back the same doubles.
#include "cli/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using caelora::cli::Json;
using caelora::cli::JsonLimits;
using caelora::cli::parseJson;
using caelora::cli::writeJson;

TEST(CliJson, ValidDocumentsAreReadAndWrittenCanonically) {
    struct Case {
        const char* in;
        const char* out;
    };
    static constexpr Case CASES[] = {
        {R"({"fn":"jdFromCal","args":{"Y":2000,"M":1,"D":1,"hours":12}})",
         R"({"fn":"jdFromCal","args":{"Y":2000,"M":1,"D":1,"hours":12}})"},
        {" [ 1 , 2.5 , -0.0 , 1e3 , 1E-2 , true , false , null ] ", "[1,2.5,-0,1000,0.01,true,false,null]"},
        {R"("a\"b\\c\/d\b\f\n\r\t")", R"("a\"b\\c/d\b\f\n\r\t")"},
        {R"("\u00e9\u05d0\ud83d\ude00")", "\"\u00e9\u05d0\U0001F600\""},  // surrogate pair joined
        {"\"\u00e9 already UTF-8\"", "\"\u00e9 already UTF-8\""},
        {R"("\u0001\u001f\u007f")", R"("\u0001\u001f\u007f")"},  // control characters stay escaped
        {"{}", "{}"},
        {"[]", "[]"},
        {"1e-400", "0"},  // underflow is harmless
        {"-123456789012345678901234567890", "-1.2345678901234568e+29"},
    };
    for (const Case& c : CASES) {
        const auto r = parseJson(c.in);
        ASSERT_TRUE(r.ok()) << c.in << ": " << r.error;
        EXPECT_EQ(writeJson(r.value), c.out) << c.in;
    }
}

TEST(CliJson, MalformedInputIsRefusedWithItsReason) {
    struct Case {
        std::string in;
        const char* why;
    };
    const Case CASES[] = {
        {"", "unexpected end of input"},
        {"{", "expected a key"},
        {"{\"a\" 1}", "expected ':'"},
        {"{\"a\":1,}", "expected a key"},
        {"[1,]", "unexpected ']'"},
        {"[1 2]", "expected ',' or ']'"},
        {"{\"a\":1 \"b\":2}", "expected ',' or '}'"},
        {"[1] x", "unexpected text after the value"},
        {"01", "unexpected text after the value"},
        {"tru", "unexpected 't'"},
        {"NaN", "NaN and Infinity are not JSON numbers"},
        {"[Infinity]", "NaN and Infinity are not JSON numbers"},
        {"-Infinity", "NaN and Infinity are not JSON numbers"},
        {"1e400", "number out of range"},
        {"-1e99999", "number out of range"},
        {"1.", "bad number"},
        {"-", "bad number"},
        {"1e+", "bad number"},
        {".5", "unexpected '.'"},
        {"\"abc", "unterminated string"},
        {"\"a\tb\"", "control character in a string"},
        {"\"\\x\"", "bad escape"},
        {"\"\\u12\"", "\\u escape"},
        {"\"\\u12G4\"", "bad \\u escape"},
        {"\"\\ud800\"", "lone surrogate"},
        {"\"\\udc00\"", "lone surrogate"},
        {"\"\xff\"", "invalid UTF-8"},
        {"\"\xc0\xaf\"", "invalid UTF-8"},          // overlong '/'
        {"\"\xed\xa0\x80\"", "invalid UTF-8"},      // encoded surrogate
        {"\"\xe2\x82\"", "invalid UTF-8"},          // truncated sequence
        {"{\"a\":1,\"a\":2}", "duplicate key \"a\""},
        {std::string("[1,\0]", 5), "byte 0"},
    };
    for (const Case& c : CASES) {
        const auto r = parseJson(c.in);
        ASSERT_FALSE(r.ok()) << c.in;
        EXPECT_NE(r.error.find("malformed JSON at column"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << c.in << " -> " << r.error;
    }
}

TEST(CliJson, ErrorColumnPointsAtTheFault) {
    EXPECT_EQ(parseJson(R"({"fn": nope})").error, "malformed JSON at column 8: unexpected 'n'");
}

TEST(CliJson, NestingAndSizeAreBounded) {
    const JsonLimits lim;  // 64 levels
    const std::string ok = std::string(lim.maxDepth, '[') + std::string(lim.maxDepth, ']');
    EXPECT_TRUE(parseJson(ok).ok());
    const std::string deep = std::string(lim.maxDepth + 1, '[') + std::string(lim.maxDepth + 1, ']');
    EXPECT_NE(parseJson(deep).error.find("nested deeper than 64 levels"), std::string::npos);
    // A million unclosed brackets fail at the limit, long before the stack could run out.
    EXPECT_FALSE(parseJson(std::string(1'000'000, '[')).ok());
    std::string objects;
    for (int i = 0; i < 100'000; ++i) objects += "{\"a\":";
    EXPECT_NE(parseJson(objects).error.find("nested deeper"), std::string::npos);

    const JsonLimits small{64, 10};
    EXPECT_TRUE(parseJson("[1,2,3,4,5,6,7,8,9]", small).ok());  // ten values with the array
    EXPECT_NE(parseJson("[1,2,3,4,5,6,7,8,9,10]", small).error.find("too many values (at most 10)"),
              std::string::npos);
}

namespace {

// "{"k0":0,"k1":1,... with n keys, left open.
std::string objectOfKeys(int n) {
    std::string text = "{";
    for (int i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text;
}

} // namespace

// A line of 100,000 keys (1.3 MB) is read in one pass, and a repeated key is still found.
TEST(CliJson, ManyKeysAreReadInOnePass) {
    const std::string text = objectOfKeys(100'000);
    const auto ok = parseJson(text + "}");
    ASSERT_TRUE(ok.ok()) << ok.error;
    ASSERT_EQ(ok.value.asObject().size(), 100'000u);
    EXPECT_EQ(ok.value.asObject().back().first, "k99999");
    EXPECT_EQ(parseJson(text + ",\"k0\":0}").error,
              "malformed JSON at column " + std::to_string(text.size() + 2) + ": duplicate key \"k0\"");
}

// Small objects compare keys one by one, larger ones through a set: a repeat is found on
// both sides of that change, and the error points at the repeated key.
TEST(CliJson, DuplicateKeysAreFoundWhereverTheyStand) {
    for (const int size : {1, 3, 7, 8, 9, 30}) {
        const std::string text = objectOfKeys(size);
        for (const int repeated : {0, size / 2, size - 1}) {
            const std::string key = "k" + std::to_string(repeated);
            EXPECT_EQ(parseJson(text + ",\"" + key + "\":0}").error,
                      "malformed JSON at column " + std::to_string(text.size() + 2) + ": duplicate key \"" + key + "\"")
                << size << " keys";
        }
        EXPECT_TRUE(parseJson(text + ",\"k" + std::to_string(size) + "\":0}").ok()) << size << " keys";
    }
    // Keys that differ only by an escaped character are different keys.
    EXPECT_TRUE(parseJson(R"({"a\u0000":1,"a":2})").ok());
}

TEST(CliJson, NumbersRoundTripExactlyAndNonFiniteBecomesNull) {
    const double CASES[] = {0.1, 1.0 / 3, 2451545.0, 2460389.6166666667, -0.0, 1e-300,
                            std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                            -273.15, 6.02214076e23};
    for (const double x : CASES) {
        const std::string text = writeJson(Json(x));
        const auto back = parseJson(text);
        ASSERT_TRUE(back.ok()) << text;
        EXPECT_EQ(back.value.asNumber(), x) << text;
        EXPECT_EQ(std::signbit(back.value.asNumber()), std::signbit(x)) << text;
    }
    const Json nonFinite(Json::Array{std::nan(""), std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity()});
    EXPECT_EQ(writeJson(nonFinite), "[null,null,null]");
}

TEST(CliJson, ExcerptKeepsUtf8WholeAndHidesControls) {
    using caelora::cli::excerpt;
    EXPECT_EQ(excerpt("short"), "short");
    EXPECT_EQ(excerpt(std::string(100, 'a'), 10), "aaaaaaaaaa...");
    EXPECT_EQ(excerpt("ab\u00e9\u00e9", 4), "ab\u00e9...");  // never cuts a character in two
    EXPECT_EQ(excerpt("a\nb\xff"), "a?b?");
}
