// Every request line is untrusted: each fault gets an {"error"} naming what is wrong, and the
// run goes on with the next line.
#include "cli/eval.h"

#include "json_path.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using caelora::cli::evalLine;
using caelora::cli::Json;
using clitest::at;
using clitest::parsed;

namespace {

// Returns the error text of the answer to `line`. It fails the test unless the answer is an object
// whose only member is a string "error". When there is no such string it returns an empty string,
// which a substring search with an empty pattern still matches.
std::string errorOf(const std::string& line) {
    const std::string answer = evalLine(line);
    const Json doc = parsed(answer);
    const Json* e = at(doc, "error");
    EXPECT_TRUE(e && e->kind() == Json::Kind::String) << line << " -> " << answer;
    EXPECT_EQ(doc.asObject().size(), 1u) << answer;  // an error and nothing else
    return e && e->kind() == Json::Kind::String ? e->asString() : std::string();
}

// Builds a JSON array of `n` copies of `value`: column(3, "0") gives "[0,0,0]", and column(0, "0")
// gives "[]".
std::string column(std::size_t n, const char* value) {
    std::string s = "[";
    for (std::size_t i = 0; i < n; ++i) s += (i ? "," : "") + std::string(value);
    return s + "]";
}

} // namespace

// With `part` (the default), the expected text need only occur somewhere in the error. With `part`
// false, the whole error must match.
TEST(CliEvalErrors, EachFaultIsNamed) {
    struct Case {
        std::string line;
        const char* error;  // the whole text, or a part of it when `part`
        bool part = true;
    };
    // The first input is six characters long, so column 7 is one past its end. Y = 1e9 must be
    // echoed as 1000000000 against the allowed -13001 to 12801. -2147483648 is INT_MIN. jd0 0 to
    // jd1 3000000 spans about 8200 years. The helio row's empty text accepts any error, since
    // find("") is 0.
    const Case CASES[] = {
        // The request itself
        {"{\"fn\":", "malformed JSON at column 7: unexpected end of input", false},
        {"not json", "malformed JSON at column 1"},
        {"[1,2]", "request must be a JSON object, not an array", false},
        {R"({"args":{}})", "missing \"fn\"", false},
        {R"({"fn":5})", "\"fn\" must be a string, not a number", false},
        {R"({"fn":"sunrise"})", "unknown function 'sunrise'", false},
        {R"({"fn":"norm360","args":[1]})", "\"args\" must be an object, not an array", false},
        {R"({"fn":"norm360","args":{"x":1,"y":2}})", "unknown argument 'y' for norm360", false},
        {R"({"fn":"jdFromCal","args":{"Y":2000,"M":1,"D":1,"hour":12}})", "unknown argument 'hour'"},
        // Missing and mistyped arguments
        {R"({"fn":"jdFromCal","args":{"Y":2000,"M":1}})", "missing argument 'D'", false},
        {R"({"fn":"jdFromCal","args":{"Y":"2000","M":1,"D":1}})", "argument 'Y' must be a number, not a string", false},
        {R"({"fn":"jdFromCal","args":{"Y":null,"M":1,"D":1}})", "argument 'Y' must be a number, not null", false},
        {R"({"fn":"jdFromCal","args":{"Y":2000.5,"M":1,"D":1}})", "argument 'Y' must be an integer, not 2000.5", false},
        {R"({"fn":"sunsetOnDay","args":{"N":2460390.5,"lat":0,"lon":0}})", "argument 'N' must be an integer"},
        {R"({"fn":"toHorizon","args":{"v":[1,2],"lstDeg":0,"latDeg":0}})", "argument 'v' must have 3 components", false},
        {R"({"fn":"toHorizon","args":{"v":[1,"2",3],"lstDeg":0,"latDeg":0}})", "argument 'v[1]' must be a number"},
        {R"({"fn":"apply3","args":{"m":[1,2,3,4],"v":[1,2,3]}})", "argument 'm' must be 9 numbers"},
        {R"({"fn":"setMonthRule","args":{"rule":7}})", "argument 'rule' must be a string, not a number", false},
        {R"({"fn":"norm360","args":{"x":NaN}})", "NaN and Infinity are not JSON numbers"},
        {R"({"fn":"norm360","args":{"x":1e999}})", "number out of range"},
        // Out of range, including values that would overflow an int when cast
        {R"({"fn":"jdFromCal","args":{"Y":1e9,"M":1,"D":1}})", "argument 'Y' out of range: 1000000000 (allowed -13001 to 12801)", false},
        {R"({"fn":"jdFromCal","args":{"Y":2000,"M":13,"D":1}})", "argument 'M' out of range"},
        {R"({"fn":"daysInMonth","args":{"Y":2000,"M":0}})", "argument 'M' out of range"},
        {R"({"fn":"fmtYear","args":{"y":-2147483648}})", "argument 'y' out of range"},
        {R"({"fn":"CAL_OF_DAY","args":{"N":3e10}})", "argument 'N' out of range"},
        {R"({"fn":"calFromJd","args":{"jd":1e300}})", "argument 'jd' out of range"},
        {R"({"fn":"gmstDeg","args":{"jdUT":-1e15}})", "argument 'jdUT' out of range"},
        {R"({"fn":"hebrewDate","args":{"jdUT":1e12,"lat":31.78,"lon":35.23}})", "argument 'jdUT' out of range"},
        {R"({"fn":"obliquityDeg","args":{"T":1e6}})", "argument 'T' out of range"},
        {R"({"fn":"biblicalYear","args":{"Y":2024,"lat":91,"lon":35}})", "argument 'lat' out of range"},
        {R"({"fn":"biblicalYear","args":{"Y":2024,"lat":31,"lon":1e200}})", "argument 'lon' out of range"},
        {R"({"fn":"enochStart","args":{"j":2147483647}})", "argument 'j' out of range"},
        // Arguments the engine would trust
        {R"({"fn":"conjunctions","args":{"A":"Jupiter","B":"Pluto","jd0":2451545,"jd1":2451600}})", "argument 'B': unknown body \"Pluto\""},
        {R"({"fn":"conjunctions","args":{"A":"Jupiter","B":"Saturn","jd0":0,"jd1":3000000}})", "span more than 100 years"},
        {R"({"fn":"riseSet","args":{"body":"moon","jdUT":2460390,"lat":0,"lon":0}})", "argument 'body': unknown body \"moon\" (Sun, Mercury, Venus, Mars, Jupiter, Saturn or Moon)", false},
        {R"({"fn":"riseSet","args":{"body":"Moon","jdUT":2460390,"lat":95,"lon":0}})", "argument 'lat' out of range"},
        {R"({"fn":"prepareStars","args":{"ra":[1,2],"dec":[1],"pmra":[0,0],"pmdec":[0,0]}})", "argument 'dec' has 1 values but 'ra' has 2", false},
        {R"({"fn":"prepareStars","args":{"ra":[1],"dec":[1],"pmra":[0],"pmdec":[0],"rad":[[5,0.1]]}})", "argument 'rad[0].index' out of range"},
        {R"({"fn":"prepareStars","args":{"ra":[1],"dec":[1],"pmra":[0],"pmdec":[0],"rad":[[0]]}})", "argument 'rad[0]' must be a pair"},
        {R"({"fn":"starsOfDate","args":{"ra":[1],"dec":[1],"pmra":[0],"pmdec":[0]}})", "missing argument 'jdTT'", false},
        {R"({"fn":"festivalTime","args":{"day":2460395,"lat":0,"lon":0}})", "missing argument 'kind'", false},
        {R"({"fn":"festivalTime","args":{"rec":{"kind":"eve"},"lat":0,"lon":0}})", "missing argument 'rec.day'", false},
        {R"({"fn":"festivalsFor","args":{"yr":{"Y":2024,"months":[]}}})", "argument 'yr.months' must hold 14 months", false},
        {R"({"fn":"festivalsFor","args":{"yr":{"Y":2024}}})", "missing argument 'yr.months'", false},
        // The engine's own refusals, passed on as they are
        {R"({"fn":"helio","args":{"name":"Pluto","T":0}})", ""},
        {R"({"fn":"enochYearOfDay","args":{"N":0}})", "before the creation epoch", false},
    };
    // Each row runs through errorOf, which already checks the one-member shape before the text is
    // compared.
    for (const Case& c : CASES) {
        const std::string e = errorOf(c.line);
        if (c.part) EXPECT_NE(e.find(c.error), std::string::npos) << c.line << " -> " << e;
        else EXPECT_EQ(e, c.error) << c.line;
    }
}

// Values from a fixed set are never read as the engine's default: the error names the value
// and the ones allowed.
TEST(CliEvalErrors, UnknownRulesAndKindsAreNamed) {
    // Each expected text is matched as a substring, so some rows check only the head of the
    // message and not the list of allowed values.
    struct Case {
        const char* line;
        const char* error;
    };
    static constexpr Case CASES[] = {
        {R"({"fn":"setMonthRule","args":{"rule":"lunar"}})",
         "argument 'rule': unknown month rule \"lunar\" (observed, observedLeap, fixed, enochA or enochB)"},
        {R"({"fn":"setMonthRule","args":{"rule":"Observed"}})", "argument 'rule': unknown month rule \"Observed\""},
        {R"({"fn":"setMonthRule","args":{"rule":""}})", "argument 'rule': unknown month rule \"\""},
        {R"({"fn":"festivals","args":{"Y":2024,"lat":31.78,"lon":35.23,"ffRule":"monday"}})",
         "argument 'ffRule': unknown Firstfruits rule \"monday\" (sunday or 16nisan)"},
        {R"({"fn":"festivals","args":{"Y":2024,"lat":31.78,"lon":35.23,"ffRule":7}})",
         "argument 'ffRule' must be a string, not a number"},
        {R"({"fn":"yearList","args":{"jdUT":2460463,"lat":31.78,"lon":35.23,"ffRule":"16Nisan"}})",
         "argument 'ffRule': unknown Firstfruits rule \"16Nisan\""},
        {R"({"fn":"festivalsFor","args":{"yr":{"Y":2024,"months":[]},"ffRule":"sabbath"}})",
         "argument 'ffRule': unknown Firstfruits rule \"sabbath\""},
        {R"({"fn":"festivalTime","args":{"day":2460395,"kind":"dawn","lat":0,"lon":0}})",
         "argument 'kind': unknown kind \"dawn\" (eve, afternoon or night)"},
        {R"({"fn":"festivalTime","args":{"rec":{"day":2460395,"kind":"Night"},"lat":0,"lon":0}})",
         "argument 'rec.kind': unknown kind \"Night\" (eve, afternoon or night)"},
    };
    // Case matters: "Observed", "16Nisan" and "Night" are refused, not folded to known values. The
    // empty rule "" is refused too.
    for (const Case& c : CASES) {
        const std::string e = errorOf(c.line);
        EXPECT_NE(e.find(c.error), std::string::npos) << c.line << " -> " << e;
    }
    // A year record must carry a rule the engine knows.
    const Json year = parsed(evalLine(R"({"fn":"biblicalYear","args":{"Y":2024,"lat":31.78,"lon":35.23}})"));
    // This relies on the default rule writing "rule":null, as TEXT_CASES checks. Without that,
    // find gives npos and replace throws std::out_of_range. The 11 is the length of "rule":null
    // with its quotes.
    std::string record = caelora::cli::writeJson(*at(year, "result"));
    record.replace(record.find(R"("rule":null)"), 11, R"("rule":"enochC")");
    EXPECT_NE(errorOf(R"({"fn":"festivalsFor","args":{"yr":)" + record + "}}").find(
                  "argument 'yr.rule': unknown month rule \"enochC\""),
              std::string::npos);
    // Every allowed value is taken.
    for (const char* line : {R"({"fn":"festivals","args":{"Y":2024,"lat":31.78,"lon":35.23,"ffRule":"16nisan"}})",
                             R"({"fn":"festivalTime","args":{"day":2460395,"kind":"night","lat":0,"lon":0}})",
                             R"({"fn":"festivalTime","args":{"day":2460395,"kind":"eve","lat":0,"lon":0}})",
                             R"({"fn":"setMonthRule","args":{"rule":"observed"}})"})
        EXPECT_NE(evalLine(line).find("\"result\""), std::string::npos) << line;
}

// The expected text requires MAX_STARS to be 100000. 'ra' is refused for its length even though
// 'dec' has only one value, so the length limit is checked before the columns are compared.
TEST(CliEvalErrors, HugeColumnsAreRefusedBeforeTheEngineSeesThem) {
    const std::string big = column(caelora::cli::MAX_STARS + 1, "0");
    const std::string line = R"({"fn":"starsOfDate","args":{"jdTT":2451545,"ra":)" + big + R"(,"dec":[0],"pmra":[0],"pmdec":[0]}})";
    EXPECT_NE(errorOf(line).find("argument 'ra' too long: 100001 values (at most 100000)"), std::string::npos);
}

// Eight chunks go in and seven answers come out. The blank and whitespace-only lines give no
// answer. The CRLF line must answer with no trailing carriage return, since its text is compared
// exactly. The 200,000 brackets must hit the nesting limit instead of exhausting the stack. The
// last line is answered even without a final newline.
TEST(CliEvalErrors, TheRunGoesOnAfterEveryKindOfBadLine) {
    std::string input;
    input += R"({"fn":"norm360","args":{"x":370}})" "\n";
    input += "\n   \n";                                      // blank lines: no answer
    input += "{oops\n";
    input += R"({"fn":"nope"})" "\r\n";                      // CRLF
    input += std::string(caelora::cli::MAX_LINE_BYTES + 10, ' ') + "x\n";  // too long
    input += std::string(200'000, '[') + "\n";               // deep
    input += R"({"fn":"helio","args":{"name":"Vulcan","T":0}})" "\n";
    input += R"({"fn":"norm360","args":{"x":-10}})";        // no final newline

    std::istringstream in(input);
    std::ostringstream out;
    caelora::cli::runEval(in, out);

    std::istringstream lines(out.str());
    std::vector<std::string> answers;
    for (std::string l; std::getline(lines, l);) answers.push_back(l);
    // Only the first 2000 bytes are printed on failure, because the output may echo very long
    // input.
    ASSERT_EQ(answers.size(), 7u) << out.str().substr(0, 2000);
    EXPECT_EQ(answers[0], R"({"result":10})");
    EXPECT_NE(answers[1].find("malformed JSON"), std::string::npos);
    EXPECT_EQ(answers[2], R"({"error":"unknown function 'nope'"})");
    EXPECT_NE(answers[3].find("line too long"), std::string::npos);
    EXPECT_NE(answers[4].find("nested deeper than 64 levels"), std::string::npos);
    EXPECT_NE(answers[5].find("\"error\""), std::string::npos);
    EXPECT_EQ(answers[6], R"({"result":350})");
}

TEST(CliEvalErrors, EchoedNamesAreShortenedAndMadeSafe) {
    const std::string name(500, 'f');
    const std::string e = errorOf(R"({"fn":")" + name + "\\u0001\"}");
    EXPECT_LT(e.size(), 120u);
    EXPECT_EQ(e.find('\x01'), std::string::npos);
}
