// `caelora-sky calendar` in-process: the 2024 year at Jerusalem as text and as JSON, the
// place by name and by coordinates, the rule, and every bad argument naming itself.
#include "cli/command.h"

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

// Exit status plus everything written to the two output streams by one in-process command.
struct RunResult {
    int status;
    std::string out, err;
};

// runCommand is called directly with an empty input stream and string streams, so no program is
// started and output is compared as text.
RunResult run(std::vector<std::string_view> args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = caelora::cli::runCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Compares fields as writer output, so numbers and strings must match their JSON spelling exactly;
// a missing path returns a marker naming it, which shows in the failure message.
std::string field(const Json& doc, const char* path) {
    const Json* v = at(doc, path);
    return v ? writeJson(*v) : "(missing " + std::string(path) + ")";
}

} // namespace

TEST(CliCalendar, Text2024AtJerusalem) {
    const RunResult r = run({"calendar", "2024"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    // Each entry is a substring of the text output; "02:4" pins only the hour and the tens of
    // minutes of the equinox.
    const char* EXPECTED[] = {
        "Biblical year 2024 at Jerusalem (31.78\u00b0 N, 35.21\u00b0 E), month rule observed",
        "March equinox: 20 March 2024, 02:4",
        "Nisan",
        "Tuesday 12 March 2024",              // Nisan 1
        "evening of Monday 11 March 2024",
        "Passover: the lamb is slain (Nisan 14)",
        "Monday 25 March 2024",
        "Firstfruits (the day after the Sabbath)",
        "Sunday 31 March 2024",
        "Sunday 19 May 2024",                 // Weeks, and Pentecost
        "Thursday 5 September 2024",          // Trumpets
        "Church days",
        "Advent begins",
        "Sunday 1 December 2024",
        "Gregorian",
    };
    for (const char* e : EXPECTED) EXPECT_NE(r.out.find(e), std::string::npos) << e << "\n" << r.out;
    // Every date in 2024 is Gregorian, so the word Julian must not appear anywhere.
    EXPECT_EQ(r.out.find("Julian"), std::string::npos);
}

TEST(CliCalendar, Json2024AtJerusalem) {
    const RunResult r = run({"calendar", "2024", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = parsed(r.out);
    struct Case {
        const char* path;
        const char* json;
    };
    // months[0].eve is one day before months[0].start (2460381 against 2460382): the month begins
    // on the evening before its day.
    static constexpr Case CASES[] = {
        {"Y", "2024"},
        {"rule", R"("observed")"},
        {"place.label", R"("Jerusalem")"},
        {"place.lon", "35.21"},
        {"months[0].name", R"("Nisan")"},
        {"months[0].start", "2460382"},
        {"months[0].eve", "2460381"},
        {"months[0].weekday", R"("Tuesday")"},
        {"months[0].date", R"({"Y":2024,"M":3,"D":12})"},
        {"months[0].calendar", R"("Gregorian")"},
        {"feasts[1].id", R"("passover")"},
        {"feasts[1].date", R"({"Y":2024,"M":3,"D":25})"},
        {"feasts[4].id", R"("firstfruits")"},
        {"feasts[4].day", "2460401"},
        {"church[4].id", R"("easter")"},
        {"church[4].weekday", R"("Sunday")"},
    };
    for (const Case& c : CASES) EXPECT_EQ(field(doc, c.path), c.json) << c.path;

    // Passover's sky: 15:00 local mean time on its day, in UT.
    EXPECT_NEAR(at(doc, "feasts[1].shown")->asNumber(), 2460395 - 35.21 / 360 + 3.0 / 24, 1e-9);
    // The crescent that began Nisan was visible, so q passes Yallop's threshold.
    EXPECT_GE(at(doc, "months[0].q")->asNumber(), -0.014);
    // A year has ten feasts and ten church days; the month count is 12 or 13, depending on whether
    // the year has a leap month.
    EXPECT_EQ(at(doc, "feasts")->asArray().size(), 10u);
    EXPECT_EQ(at(doc, "church")->asArray().size(), 10u);
    const std::size_t months = at(doc, "months")->asArray().size();
    EXPECT_TRUE(months == 12 || months == 13) << months;
}

TEST(CliCalendar, PlaceByNameByCoordinatesAndRule) {
    struct Case {
        std::vector<std::string_view> args;
        const char* path;
        const char* json;
    };
    // Coordinates give a null label; the "=" form with a space after the comma is accepted; the
    // fixed rule has no crescent, so q is null; enochB names months by number and starts a day
    // later; an empty path marks a case that must fail.
    const Case CASES[] = {
        {{"calendar", "2024", "--json", "--place", "31.78,35.23"}, "months[0].start", "2460382"},
        {{"calendar", "2024", "--json", "--place", "31.78,35.23"}, "place.label", "null"},
        {{"calendar", "2024", "--json", "--place=31.78, 35.23"}, "place.lat", "31.78"},
        {{"calendar", "2024", "--json", "--place", "rome"}, "place.label", R"("Rome")"},
        {{"calendar", "2024", "--json", "--place", "Orlando, Florida"}, "place.lon", "-81.38"},
        {{"calendar", "2024", "--json", "--rule", "fixed"}, "months[0].date", R"({"Y":2024,"M":4,"D":9})"},
        {{"calendar", "2024", "--json", "--rule", "fixed"}, "months[0].q", "null"},
        {{"calendar", "2024", "--json", "--rule", "fixed"}, "feasts[1].day", "2460423"},
        {{"calendar", "2024", "--json", "--rule=enochB"}, "months[0].name", R"("Month 1")"},
        {{"calendar", "2024", "--json", "--rule=enochB"}, "months[0].start", "2460383"},
        {{"--json", "calendar", "33"}, "", ""},  // options belong after the command
        {{"calendar", "33", "--json", "--place", "31.78,35.23"}, "feasts[1].date", R"({"Y":33,"M":4,"D":3})"},
        {{"calendar", "33", "--json", "--place", "31.78,35.23"}, "feasts[1].weekday", R"("Friday")"},
        {{"calendar", "33", "--json", "--place", "31.78,35.23"}, "feasts[1].calendar", R"("Julian")"},
    };
    for (const Case& c : CASES) {
        const RunResult r = run(c.args);
        // A case with no path checks only that the run failed with status 2, since global options
        // before the command are rejected.
        if (!*c.path) {
            EXPECT_EQ(r.status, 2);
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        // The last argument names the case in the failure message, telling the rule or place
        // apart.
        EXPECT_EQ(field(parsed(r.out), c.path), c.json) << c.args.back() << " " << c.path;
    }
}

// The file itself is read back by python3-icalendar in test_calendar_ics.py.
TEST(CliCalendar, IcsGoesToStandardOutput) {
    // The iCalendar text must be the whole of standard output, with nothing on standard error.
    const RunResult r = run({"calendar", "2024", "--ics", "--rule", "fixed", "--place", "rome"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    // rfind at position 0 tests for a prefix; iCalendar lines end in CRLF, so the checks include
    // "\r\n".
    EXPECT_EQ(r.out.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u) << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("X-WR-CALNAME:Biblical year 2024 at Rome (fixed)\r\n"), std::string::npos);
    // The UID joins year, feast id, rule and the place's coordinates to two decimals, so the same
    // feast under another rule or place gets another UID.
    EXPECT_NE(r.out.find("UID:2024-passover-fixed-41.90_12.50@caelora-sky\r\n"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("END:VCALENDAR\r\n"));
}

// iCalendar dates begin on 1 January AD 1 (Gregorian): the events of a year 1 that fall
// before it (enochA's year 1 begins in May of 1 BC, 18 of its 22 days) are left out, and
// standard error says how many. No DTSTART or DTEND ever names year 0000.
TEST(CliCalendar, IcsLeavesOutDaysBeforeAd1AndSaysSo) {
    struct Case {
        const char* rule;
        const char* year;
        bool leftOut;
    };
    // Only enochA's year 1 starts before AD 1; enochA's year 2 checks that the cut applies to that
    // year alone.
    for (const Case& c : {Case{"enochA", "1", true}, Case{"enochB", "1", false}, Case{"observed", "1", false},
                          Case{"enochA", "2", false}}) {
        const RunResult r = run({"calendar", c.year, "--ics", "--rule", c.rule, "--place", "Jerusalem"});
        ASSERT_EQ(r.status, 0) << c.rule << " " << r.err;
        // A year of 0000 would follow the colon of a DTSTART or DTEND value, so ":0000" must never
        // appear.
        EXPECT_EQ(r.out.find(":0000"), std::string::npos) << c.rule << " " << c.year;
        // Even the year with days left out still writes at least one event.
        EXPECT_NE(r.out.find("BEGIN:VEVENT"), std::string::npos) << c.rule << " " << c.year;
        if (!c.leftOut) {
            EXPECT_TRUE(r.err.empty()) << c.rule << " " << c.year << ": " << r.err;
            continue;
        }
        // The count in the message is exact: 18 of enochA's 22 year-1 days.
        EXPECT_EQ(r.err, "caelora-sky calendar: 18 events fall before 1 January AD 1 (Gregorian), which a calendar "
                         "file cannot hold, and were left out.\n") << c.rule;
    }
}

TEST(CliCalendar, LeavesTheMonthRuleAsItFoundIt) {
    // The calendar command sets the month rule to fixed for its own run.
    const RunResult r = run({"calendar", "2024", "--rule", "fixed", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(R"({"fn":"getMonthRule"})");
    std::ostringstream out, err;
    // A later eval in the same process must read the default rule again, so calendar puts back the
    // rule it found.
    caelora::cli::runCommand(std::vector<std::string_view>{"eval"}, in, out, err);
    EXPECT_EQ(out.str(), "{\"result\":\"observed\"}\n");
}

TEST(CliCalendar, YearWithoutAnswerFailsWithTheEngineText) {
    const RunResult r = run({"calendar", "-3761", "--rule", "fixed"});
    // An engine refusal exits 1, unlike argument errors, which exit 2, and its text goes to
    // standard error unchanged.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "caelora-sky calendar: before the Hebrew epoch\n");
    EXPECT_TRUE(r.out.empty());
}

TEST(CliCommand, BadArgumentsNameThemselvesAndExit2) {
    struct Case {
        std::vector<std::string_view> args;
        const char* named;
    };
    // A name that fits no single preset fails ("S" as well as "Atlantis"); "nan,35" is not read as
    // coordinates and falls back to a name search; an overlong number is still reported as out of
    // range; --ics allows only years 1 to 9998.
    const Case CASES[] = {
        {{}, "Usage: caelora-sky"},
        {{"frob"}, "unknown command 'frob'"},
        {{"eval", "--fast"}, "unexpected argument '--fast'"},
        {{"calendar"}, "missing YEAR"},
        {{"calendar", "abc"}, "YEAR must be a whole number, not 'abc'"},
        {{"calendar", "2024.5"}, "'2024.5'"},
        {{"calendar", "99999"}, "YEAR out of range: 99999"},
        {{"calendar", "-13001"}, "YEAR out of range: -13001"},
        {{"calendar", "99999999999999999999999"}, "YEAR out of range"},
        {{"calendar", "2024", "2025"}, "unexpected argument '2025'"},
        {{"calendar", "2024", "--frob"}, "unknown option '--frob'"},
        {{"calendar", "2024", "--place"}, "--place needs a value"},
        {{"calendar", "2024", "--rule"}, "--rule needs a value"},
        {{"calendar", "2024", "--rule", "lunar"}, "--rule: unknown rule 'lunar'"},
        {{"calendar", "2024", "--place", "Atlantis"}, "--place: no single preset place matches 'Atlantis'"},
        {{"calendar", "2024", "--place", "S"}, "--place: no single preset place matches 'S'"},
        {{"calendar", "2024", "--place", "Custom (edit lat/lon)"}, "has no coordinates"},
        {{"calendar", "2024", "--place", "91,35"}, "--place: latitude out of range: 91"},
        {{"calendar", "2024", "--place", "31,-181"}, "--place: longitude out of range: -181"},
        {{"calendar", "2024", "--place", "nan,35"}, "--place: no single preset place matches 'nan,35'"},
        {{"calendar", "2024", "--ics", "--json"}, "--json and --ics cannot be combined"},
        {{"calendar", "0", "--ics"}, "--ics: iCalendar dates run from AD 1 to 9999, so YEAR must be 1 to 9998, not 0"},
        {{"calendar", "9999", "--ics"}, "YEAR must be 1 to 9998, not 9999"},
    };
    for (const Case& c : CASES) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // A bad argument writes nothing to standard output.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(CliCommand, HelpGoesToStandardOutput) {
    struct Case {
        std::vector<std::string_view> args;
        const char* mentions;
    };
    // --help wins even after a full set of calendar arguments, and the help always goes to
    // standard output with status 0.
    const Case CASES[] = {
        {{"--help"}, "caelora-sky calendar YEAR"},
        {{"-h"}, "caelora-sky eval"},
        {{"eval", "--help"}, "jdFromCal         Y M D hours?"},
        {{"eval", "--help"}, "festivalTime      rec? day? kind? lat lon"},
        {{"calendar", "--help"}, "--place NAME"},
        {{"calendar", "--help"}, "--ics            an iCalendar file"},
        {{"calendar", "2024", "--rule", "fixed", "--help"}, "observedLeap"},
    };
    for (const Case& c : CASES) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
        EXPECT_TRUE(r.err.empty());
    }
}
