// `caelora-sky eclipses` in-process: the 2014 list at Jerusalem and Orlando as JSON (its exact
// shape, the Passover eclipse on Nisan 15), the text, the iCalendar file, the eval functions, and every
// bad argument naming itself.
#include "cli/command.h"
#include "cli/eval.h"

#include "json_path.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using caelora::cli::Json;
using caelora::cli::writeJson;
using clitest::at;
using clitest::parsed;

namespace {

struct RunResult {
    int status;
    std::string out, err;
};

RunResult run(std::vector<std::string_view> args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = caelora::cli::runCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

std::string field(const Json& doc, const std::string& path) {
    const Json* v = at(doc, path);
    return v ? writeJson(*v) : "(missing " + path + ")";
}

} // namespace

// 2014: total lunar 15 April (Passover), annular 29 April, total lunar 8 October, partial
// solar 23 October. From Orlando the April eclipse was seen whole.
TEST(CliEclipses, Json2014AtOrlando) {
    const RunResult r = run({"eclipses", "2014", "--place", "Orlando", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = parsed(r.out);
    EXPECT_EQ(field(doc, "year"), "2014");
    const Json* list = at(doc, "eclipses");
    ASSERT_TRUE(list && list->kind() == Json::Kind::Array);
    ASSERT_EQ(list->asArray().size(), 4u);
    // The shape the issue fixes, key for key and in order.
    const char* keys[] = {"body", "type", "peakUT", "peakTT", "magnitude", "gamma", "here", "biblicalDate", "feast"};
    const Json::Object& first = list->asArray()[0].asObject();
    ASSERT_EQ(first.size(), std::size(keys));
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].first, keys[i]);
    const std::string bodies[] = {"\"moon\"", "\"sun\"", "\"moon\"", "\"sun\""};
    const std::string types[] = {"\"total\"", "\"annular\"", "\"total\"", "\"partial\""};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(field(doc, "eclipses[" + std::to_string(i) + "].body"), bodies[i]);
        EXPECT_EQ(field(doc, "eclipses[" + std::to_string(i) + "].type"), types[i]);
    }
    // Greatest eclipse fell in the night after the Passover's lamb, the night that begins Nisan
    // 15, the first day of Unleavened Bread (the night Jewish usage calls Passover).
    EXPECT_EQ(field(doc, "eclipses[0].feast"), "\"Unleavened Bread\"");
    EXPECT_EQ(field(doc, "eclipses[0].biblicalDate.day"), "15");
    EXPECT_EQ(field(doc, "eclipses[0].here.seen"), "true");
    EXPECT_EQ(field(doc, "eclipses[0].biblicalDate.name"), "\"Nisan\"");
    EXPECT_EQ(field(doc, "eclipses[1].here.reaches"), "false");  // Antarctica's annular eclipse
    EXPECT_EQ(field(doc, "eclipses[1].feast"), "null");
    const double peakUT = at(doc, "eclipses[0].peakUT")->asNumber();
    const double peakTT = at(doc, "eclipses[0].peakTT")->asNumber();
    EXPECT_NEAR((peakTT - peakUT) * 86400, 67.5, 1.0);
}

TEST(CliEclipses, TextAndIcs) {
    const RunResult t = run({"eclipses", "33", "--place", "31.78,35.23"});
    ASSERT_EQ(t.status, 0) << t.err;
    EXPECT_NE(t.out.find("3 April AD 33"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("Partial lunar eclipse"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("(Julian)"), std::string::npos);

    const RunResult i = run({"eclipses", "2024", "--ics", "--place", "New York"});
    ASSERT_EQ(i.status, 0) << i.err;
    EXPECT_NE(i.out.find("BEGIN:VCALENDAR\r\n"), std::string::npos);
    EXPECT_NE(i.out.find("SUMMARY:Total solar eclipse\r\n"), std::string::npos) << i.out;
    EXPECT_NE(i.out.find("DTSTART:20240408T"), std::string::npos);
    std::size_t events = 0;
    for (std::size_t p = i.out.find("BEGIN:VEVENT"); p != std::string::npos; p = i.out.find("BEGIN:VEVENT", p + 1)) ++events;
    EXPECT_EQ(events, 4u);
}

TEST(CliEclipses, EvalFunctions) {
    const Json l = parsed(caelora::cli::evalLine(R"({"fn":"lunarEclipseAfter","args":{"jdUT":2456748.5}})"));
    EXPECT_EQ(field(l, "result.kind"), "\"total\"");
    const Json s = parsed(caelora::cli::evalLine(R"({"fn":"solarEclipseAfter","args":{"jdUT":2460371.5}})"));
    EXPECT_EQ(field(s, "result.kind"), "\"total\"");
    const Json h = parsed(caelora::cli::evalLine(
        R"({"fn":"localSolarEclipseAfter","args":{"jdUT":2460371.5,"lat":40.71,"lon":-74.01}})"));
    EXPECT_EQ(field(h, "result.seen"), "true");
    const Json bad = parsed(caelora::cli::evalLine(R"({"fn":"localSolarEclipseAfter","args":{"jdUT":2460371.5,"lat":91,"lon":0}})"));
    EXPECT_NE(field(bad, "error").find("lat"), std::string::npos) << field(bad, "error");
    const Json end = parsed(caelora::cli::evalLine(R"({"fn":"lunarEclipseAfter","args":{"jdUT":6396529.4}})"));
    EXPECT_EQ(field(end, "error"), "\"none before AD 12,800\"");
}

TEST(CliEclipses, BadArgumentsNameThemselves) {
    struct Case {
        std::vector<std::string_view> args;
        const char* says;
    };
    const Case cases[] = {
        {{"eclipses"}, "missing YEAR"},
        {{"eclipses", "12801"}, "YEAR out of range: 12801"},
        {{"eclipses", "2024", "--place", "91,0"}, "latitude out of range"},
        {{"eclipses", "2024", "--month-rule", "lunar"}, "--month-rule: unknown rule 'lunar'"},
        {{"eclipses", "2024", "--json", "--ics"}, "cannot be combined"},
        {{"eclipses", "-5", "--ics"}, "YEAR must be 1 to 9998"},
        {{"eclipses", "2024", "--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Under the 364-day rule, a year before its epoch has eclipses but no biblical dates.
    const RunResult e = run({"eclipses", "-5000", "--month-rule", "enochA", "--json"});
    EXPECT_EQ(e.status, 0) << e.err;
}
