// Requests through the evaluator, one line in, one answer out, checked against the worked
// values of Meeus and the engine's own documented cases. Tolerances are in the quantity's
// unit: days for instants (0.0007 d = 1 minute), degrees for angles, AU or km for distances.
#include "cli/eval.h"

#include "json_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

using caelora::cli::evalLine;
using caelora::cli::Json;
using caelora::cli::writeJson;
using clitest::at;
using clitest::parsed;

namespace {

// Tolerances for instants are written as multiples of this, so 4 * MINUTE is about 0.00278 d and
// 60 * MINUTE is 1/24 d.
constexpr double MINUTE = 1.0 / 1440;  // days

// Jerusalem as the engine's worked cases place it.
#define JERUSALEM "\"lat\":31.78,\"lon\":35.23"

// One request whose answer must hold a number at `path` within `tol` of `want`. A `tol` of 0 asks
// for exact equality through EXPECT_NEAR. `source` only labels failure messages, so several rows
// may share it, as the three Meeus ex. 47.a rows do.
struct NumberCase {
    const char* source;
    const char* line;
    // A dotted path with [index] steps, as clitest::at takes it, for example "result.list[4].day"
    // or "result[5].a".
    const char* path;
    double want;
    double tol;
};

// Each row goes through evalLine with no session, so every row sees the default month rule.
// JERUSALEM is spliced in by string-literal concatenation: the raw string ends just before it, and
// an ordinary "}}" literal closes the request. The ex. 47.a T equals (2448724.5 − 2451545) /
// 36525. For the Moon, AU is km / 149597870.7, and 2e-8 AU is about 3 km. festivalTime expects the
// day minus the longitude as a fraction of a turn plus three hours: 35.23 / 360 ≈ 0.0979 d. The
// flat row gives the same value at lat -60.
const NumberCase NUMBER_CASES[] = {
    {"J2000", R"({"fn":"jdFromCal","args":{"Y":2000,"M":1,"D":1,"hours":12}})", "result", 2451545.0, 1e-9},
    {"JD 0", R"({"fn":"jdFromCal","args":{"Y":-4712,"M":1,"D":1,"hours":12}})", "result", 0.0, 1e-9},
    {"hours default 0", R"({"fn":"jdFromCal","args":{"Y":1582,"M":10,"D":4}})", "result", 2299159.5, 1e-9},
    {"integral double as int", R"({"fn":"jdFromCal","args":{"Y":1582.0,"M":10,"D":15}})", "result", 2299160.5, 1e-9},
    {"daysInMonth 1700", R"({"fn":"daysInMonth","args":{"Y":1700,"M":2}})", "result", 28, 0},
    {"daysInMonth 0", R"({"fn":"daysInMonth","args":{"Y":0,"M":2}})", "result", 29, 0},
    {"norm360", R"({"fn":"norm360","args":{"x":-30}})", "result", 330, 1e-12},
    {"D2R", R"({"fn":"D2R"})", "result", std::numbers::pi / 180, 1e-18},
    {"R2D", R"({"fn":"R2D","args":{}})", "result", 180 / std::numbers::pi, 1e-13},
    {"Saturn elements", R"({"fn":"ELEMENTS"})", "result[5].a", 9.54149883, 1e-12},
    {"yearOfJd", R"({"fn":"yearOfJd","args":{"jd":2451545}})", "result", 2000, 1e-12},
    {"deltaT 2000 spline", R"({"fn":"deltaT","args":{"year":2000}})", "result", 63.81, 0.01},
    {"Meeus ex. 12.a", R"({"fn":"gmstDeg","args":{"jdUT":2446895.5}})", "result", 197.6932, 0.001},
    {"GMST J2000", R"({"fn":"gmstDeg","args":{"jdUT":2451545.0}})", "result", 280.4606, 0.001},
    {"obliquity J2000", R"({"fn":"obliquityDeg","args":{"T":0}})", "result", 23.4392794, 1e-6},
    {"precession T=0", R"({"fn":"precessionMatrix","args":{"T":0}})", "result[0]", 1, 1e-11},
    {"precession T=0 off-diagonal", R"({"fn":"precessionMatrix","args":{"T":0}})", "result[1]", 0, 1e-11},
    {"Sun J2000 distance", R"({"fn":"bodies","args":{"jdTT":2451545}})", "result.Sun.dist", 0.98328, 1e-4},
    {"Moon km J2000", R"({"fn":"bodies","args":{"jdTT":2451545}})", "result.Moon.km", 402438.9, 2},
    {"Moon AU J2000", R"({"fn":"bodies","args":{"jdTT":2451545}})", "result.Moon.dist", 402438.9 / 149597870.7, 2e-8},
    {"Moon J2000", R"({"fn":"moonEcliptic","args":{"T":0}})", "result.lon", 223.3195, 0.001},
    {"Meeus ex. 47.a", R"({"fn":"moonEcliptic","args":{"T":-0.07722108145106092}})", "result.lon", 133.1618, 0.001},
    {"Meeus ex. 47.a", R"({"fn":"moonEcliptic","args":{"T":-0.07722108145106092}})", "result.lat", -3.2286, 0.001},
    {"Meeus ex. 47.a", R"({"fn":"moonEcliptic","args":{"T":-0.07722108145106092}})", "result.dist", 368417, 10},
    {"Earth helio J2000", R"({"fn":"helio","args":{"name":"Earth","T":0}})", "result[2]", 0, 1e-4},
    {"prepareStars v0", R"({"fn":"prepareStars","args":{"ra":[90],"dec":[0],"pmra":[0],"pmdec":[0]}})", "result.v0[1]", 1, 1e-15},
    {"prepareStars rr", R"({"fn":"prepareStars","args":{"ra":[0,1],"dec":[0,1],"pmra":[0,0],"pmdec":[0,0],"rad":[[1,2.5e-5]]}})", "result.rr[1]", 2.5e-5, 0},
    {"prepareStars rad objects", R"({"fn":"prepareStars","args":{"ra":[0,1],"dec":[0,1],"pmra":[0,0],"pmdec":[0,0],"rad":[{"index":0,"rr":3e-6}]}})", "result.rr[0]", 3e-6, 0},
    {"starsOfDate at J2000", R"({"fn":"starsOfDate","args":{"ra":[0,90],"dec":[0,0],"pmra":[0,0],"pmdec":[0,0],"jdTT":2451545}})", "result[1][1]", 1, 1e-11},
    {"pole altitude = latitude", R"({"fn":"toHorizon","args":{"v":[0,0,1],"lstDeg":123,"latDeg":40}})", "result[2]", std::sin(40 * std::numbers::pi / 180), 1e-12},
    {"vector as object", R"({"fn":"toHorizon","args":{"v":{"x":0,"y":0,"z":1},"lstDeg":0,"latDeg":90}})", "result[2]", 1, 1e-12},
    {"east point", R"({"fn":"altAzDeg","args":{"h":[1,0,0]}})", "result.az", 90, 1e-12},
    {"zenith", R"({"fn":"altAzDeg","args":{"h":[0,0,1]}})", "result.alt", 90, 1e-12},
    {"raDecDeg", R"({"fn":"raDecDeg","args":{"v":[0,1,0]}})", "result.ra", 90, 1e-12},
    {"apply3 flat", R"({"fn":"apply3","args":{"m":[0,1,0,0,0,1,1,0,0],"v":[1,2,3]}})", "result[0]", 2, 0},
    {"apply3 rows", R"({"fn":"apply3","args":{"m":[[0,1,0],[0,0,1],[1,0,0]],"v":[1,2,3]}})", "result[2]", 1, 0},
    {"eclToEq", R"({"fn":"eclToEq","args":{"v":[0,1,0],"epsDeg":90}})", "result[2]", 1, 1e-15},
    {"eclLonOfVec", R"({"fn":"eclLonOfVec","args":{"v":[0,1,0],"epsDeg":0}})", "result", 90, 1e-12},
    {"new Moon Jan 2024", R"({"fn":"newMoonAfter","args":{"jdUT":2460310.5}})", "result", 2460321.0, 60 * MINUTE},
    {"full Moon Jan 2024", R"({"fn":"fullMoonAfter","args":{"jdUT":2460310.5}})", "result", 2460335.2465, 20 * MINUTE},
    {"equinox 2024", R"({"fn":"marchEquinox","args":{"Y":2024}})", "result", 2460389.6167, 10 * MINUTE},
    {"sunset Jerusalem 20 Mar 2024", R"({"fn":"sunsetOnDay","args":{"N":2460390,)" JERUSALEM "}}", "result", 2460390.1604, 4 * MINUTE},
    {"sunMoonLon range", R"({"fn":"sunMoonLon","args":{"jdUT":2451545}})", "result.sun", 280.38, 0.02},
    {"sunset Jerusalem 20 Mar 2024 by riseSet", R"({"fn":"riseSet","args":{"body":"Sun","jdUT":2460389.9,)" JERUSALEM "}}", "result.set", 2460390.1604, 4 * MINUTE},
    {"conjunctions 7 BC", R"({"fn":"conjunctions","args":{"A":"Jupiter","B":"Saturn","jd0":1718866.5,"jd1":1719231.5}})", "result[0].sep", 1, 1},
    {"Moon down 11 Jan 2024", R"({"fn":"crescentQ","args":{"N":2460321,)" JERUSALEM "}}", "result.q", -9, 0},
    {"crescent 12 Jan 2024", R"({"fn":"crescentQ","args":{"N":2460322,)" JERUSALEM "}}", "result.q", 0.38, 0.03},
    {"crescent lag 65 min", R"({"fn":"crescentQ","args":{"N":2460322,)" JERUSALEM "}}", "result.lag", 65 * MINUTE, 1e-7},
    {"first crescent 12 Jan 2024", R"({"fn":"firstCrescent","args":{"jdConj":2460321.0,)" JERUSALEM "}}", "result.day", 2460322, 0},
    {"observed Nisan 2024", R"({"fn":"biblicalYear","args":{"Y":2024,)" JERUSALEM "}}", "result.months[0].start", 2460382, 0},
    {"observed Nisan AD 33", R"({"fn":"biblicalYear","args":{"Y":33,)" JERUSALEM "}}", "result.months[0].start", 1733191, 0},
    {"Passover 2024", R"({"fn":"hebrewDate","args":{"jdUT":2460394.9,)" JERUSALEM "}}", "result.day", 14, 0},
    {"creation epoch", R"({"fn":"enochEpoch"})", "result.shift", -3, 0},
    {"creation epoch", R"({"fn":"enochEpoch"})", "result.delta0", 3.96, 0.01},
    {"Firstfruits 2024", R"({"fn":"festivals","args":{"Y":2024,)" JERUSALEM ",\"ffRule\":\"sunday\"}}", "result.list[4].day", 2460401, 0},
    {"ffRule defaults to sunday", R"({"fn":"festivals","args":{"Y":2024,)" JERUSALEM "}}", "result.list[4].d", 20, 0},
    {"Weeks 2024", R"({"fn":"festivals","args":{"Y":2024,)" JERUSALEM "}}", "result.list[5].day", 2460450, 0},
    {"16nisan", R"({"fn":"festivals","args":{"Y":2024,)" JERUSALEM ",\"ffRule\":\"16nisan\"}}", "result.list[4].day", 2460397, 0},
    {"festivalTime afternoon", R"({"fn":"festivalTime","args":{"rec":{"day":2460395,"kind":"afternoon"},)" JERUSALEM "}}", "result", 2460395 - 35.23 / 360 + 3.0 / 24, 1e-9},
    {"festivalTime flat", R"({"fn":"festivalTime","args":{"day":2460395,"kind":"afternoon","lat":-60,"lon":35.23}})", "result", 2460395 - 35.23 / 360 + 3.0 / 24, 1e-9},
    {"Easter 2024", R"({"fn":"easterInfo","args":{"Y":2024}})", "result.easter", 2460401, 0},
    {"Easter 2024 in the list", R"({"fn":"churchYear","args":{"Y":2024}})", "result[4].day", 2460401, 0},
};

// Unlike NumberCase, the value is compared as serialised text. Key order, number spelling (hours
// 0, not 0.0) and null versus missing all count.
struct TextCase {
    const char* line;
    const char* path;
    // "null" means the key is present with a null value; a missing key fails the ASSERT instead.
    const char* json;  // the value at path, as written
};

// Covers records, strings, arrays, explicit nulls, empty lists, a failed search and one top-level
// "error" answer. An answer carrying "error" has no "result", so that row reads the error path.
const TextCase TEXT_CASES[] = {
    {R"({"fn":"calFromJd","args":{"jd":2299165.5}})", "result", R"({"Y":1582,"M":10,"D":20,"hours":0})"},
    {R"({"fn":"CAL_OF_DAY","args":{"N":2451545}})", "result", R"({"Y":2000,"M":1,"D":1,"hours":0})"},
    {R"({"fn":"fmtYear","args":{"y":0}})", "result", R"("1 BC")"},
    {R"({"fn":"fmtYear","args":{"y":33}})", "result", R"("AD 33")"},
    {R"({"fn":"WEEKDAYS"})", "result[5]", R"("Saturday")"},
    {R"({"fn":"HEB_MONTHS"})", "result[12]", R"("Adar II")"},
    {R"({"fn":"ELEMENTS"})", "result[2].name", R"("Earth")"},
    {R"({"fn":"biblicalYear","args":{"Y":2024,"lat":31.78,"lon":35.23}})", "result.rule", "null"},
    {R"({"fn":"biblicalYear","args":{"Y":2024,"lat":31.78,"lon":35.23}})", "result.j", "null"},
    {R"({"fn":"hebrewDate","args":{"jdUT":2460394.9,"lat":31.78,"lon":35.23}})", "result.name", R"("Nisan")"},
    {R"({"fn":"hebrewDate","args":{"jdUT":2460394.9,"lat":31.78,"lon":35.23}})", "result.festival", R"(["Passover"])"},
    {R"({"fn":"festivals","args":{"Y":2024,"lat":31.78,"lon":35.23}})", "result.list[1].id", R"("passover")"},
    {R"({"fn":"festivals","args":{"Y":2024,"lat":31.78,"lon":35.23}})", "result.list[1].kind", R"("afternoon")"},
    {R"({"fn":"conjunctions","args":{"A":"Jupiter","B":"Moon","jd0":2451545,"jd1":2451600}})", "result", "[]"},
    {R"({"fn":"easterInfo","args":{"Y":325}})", "result", "null"},
    {R"({"fn":"churchYear","args":{"Y":325}})", "result", "[]"},
    {R"({"fn":"churchYear","args":{"Y":2024}})", "result[9].id", R"("christmas")"},
    {R"({"fn":"enochYearOfDay","args":{"N":0}})", "error", R"("before the creation epoch")"},
    {R"({"fn":"getMonthRule"})", "result", R"("observed")"},
    {R"({"fn":"riseSet","args":{"body":"Sun","jdUT":2460483,"lat":78.22,"lon":15.65}})", "result", R"({"rise":null,"set":null})"},
};

} // namespace

// ASSERT_TRUE inside the loop ends the whole test at the first row that gives no number, so later
// rows go unchecked until it is fixed.
TEST(CliEval, NumbersMatchTheWorkedCases) {
    for (const NumberCase& c : NUMBER_CASES) {
        const std::string answer = evalLine(c.line);
        const Json doc = parsed(answer);
        // at gives nullptr when the path is absent or has the wrong shape, which is why `v` is
        // tested before it is used.
        const Json* v = at(doc, c.path);
        ASSERT_TRUE(v && v->kind() == Json::Kind::Number) << c.source << ": " << c.path << " in " << answer;
        EXPECT_NEAR(v->asNumber(), c.want, c.tol) << c.source << ": " << c.line;
    }
}

// Each value is rewritten with writeJson and compared as a string. A change in how the writer
// formats numbers or orders keys breaks these rows even when the value is equal.
TEST(CliEval, RecordsTextsAndNothingComeBackAsJson) {
    for (const TextCase& c : TEXT_CASES) {
        const std::string answer = evalLine(c.line);
        const Json doc = parsed(answer);
        const Json* v = at(doc, c.path);
        ASSERT_TRUE(v) << c.path << " missing in " << answer;
        EXPECT_EQ(writeJson(*v), c.json) << c.line;
    }
}

// Json::Object is indexed by position here and yields (name, value) pairs, so the test pins the
// order of the bodies, not just which names are present.
TEST(CliEval, BodiesAreKeyedByNameInTheEngineOrder) {
    const Json doc = parsed(evalLine(R"({"fn":"bodies","args":{"jdTT":2451545}})"));
    const Json::Object& bodies = at(doc, "result")->asObject();
    const char* ORDER[] = {"Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Moon"};
    // Exactly seven entries: no body may be missing or doubled.
    ASSERT_EQ(bodies.size(), std::size(ORDER));
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(bodies[i].first, ORDER[i]);
        EXPECT_EQ(at(bodies[i].second, "v")->asArray().size(), 3u);
        // find gives a pointer or nullptr, so only index 6 may carry "km".
        EXPECT_EQ(bodies[i].second.find("km") != nullptr, i == 6) << ORDER[i];  // the Moon only
    }
}

// jd1 − jd0 is 365 days. The answer must hold three entries; NUMBER_CASES checks only the first
// entry's "sep".
TEST(CliEval, ThreeConjunctionsOfJupiterAndSaturnIn7BC) {
    const Json doc = parsed(evalLine(
        R"({"fn":"conjunctions","args":{"A":"Jupiter","B":"Saturn","jd0":1718866.5,"jd1":1719231.5}})"));
    ASSERT_TRUE(at(doc, "result")) << writeJson(doc);
    EXPECT_EQ(at(doc, "result")->asArray().size(), 3u);
}

// The record from biblicalYear is written back to text and passed as "yr". festivalsFor with
// "sunday" must print exactly what festivals prints with its default rule, which is also sunday.
// So the record must round-trip through JSON without losing anything festivals needs.
TEST(CliEval, FestivalsForTakesTheYearRecordThatBiblicalYearGives) {
    const Json year = parsed(evalLine(R"({"fn":"biblicalYear","args":{"Y":2024,"lat":31.78,"lon":35.23}})"));
    const std::string request =
        R"({"fn":"festivalsFor","args":{"ffRule":"sunday","yr":)" + writeJson(*at(year, "result")) + "}}";
    const Json viaRecord = parsed(evalLine(request));
    const Json direct = parsed(evalLine(R"({"fn":"festivals","args":{"Y":2024,"lat":31.78,"lon":35.23}})"));
    ASSERT_TRUE(at(viaRecord, "result")) << writeJson(viaRecord);
    EXPECT_EQ(writeJson(*at(viaRecord, "result")), writeJson(*at(direct, "result")));
}

TEST(CliEval, YearListHoldsTodaysSabbathAndOrdersTies) {
    // 12:00 UT on Saturday 1 June 2024 at Jerusalem.
    const Json doc = parsed(evalLine(R"({"fn":"yearList","args":{"jdUT":2460463.0,"lat":31.78,"lon":35.23}})"));
    // A null here means the call answered with an error, which is printed for diagnosis.
    const Json* rows = at(doc, "result");
    ASSERT_TRUE(rows) << writeJson(doc);
    std::vector<std::string> ids;
    for (const Json& row : rows->asArray()) {
        const std::string id = at(row, "id")->asString();
        ids.push_back(id);
        if (id == "sabbath") {
            // The instant asked about is itself a Sabbath, so its row counts 0 days away.
            EXPECT_EQ(at(row, "days")->asNumber(), 0);
        }
        // Every church row carries an explicit null "ref"; at would give nullptr if the key were
        // absent.
        if (at(row, "kind")->asString() == "church") {
            EXPECT_TRUE(at(row, "ref")->isNull()) << id;
        }
        EXPECT_TRUE(at(row, "yr")->isNull()) << id;  // lunar rule
    }
    // Returns the index of the first row with that id, or ids.size() when there is none. Each
    // ordering check therefore also fails when both ids are missing.
    const auto pos = [&](const char* id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    EXPECT_LT(pos("firstfruits"), pos("easter"));
    EXPECT_LT(pos("weeks"), pos("pentecost"));
    // With the lambda's not-found value, this only asserts that a "sabbath" row exists.
    EXPECT_LT(pos("sabbath"), static_cast<long>(ids.size()));
}

// The month rule belongs to the session: it holds for every later line of it, and for no
// other session.
TEST(CliEval, SetMonthRuleAppliesToTheLinesAfterIt) {
    // Same shape as TextCase, but the steps run in order on one session, and each depends on the
    // rule left by the steps before it.
    struct Step {
        const char* line;
        const char* path;
        const char* json;
    };
    // Under "fixed", Nisan starts on 2460410 instead of the observed 2460382, 28 days later, and
    // Passover falls on 2460423. Y -3761 is refused under that rule. The enochB and enochA steps
    // check "ny" 2460383 and a 364-day year. "lunar" is refused and leaves enochA in place.
    // Returning to "observed" gives 2460382 again, the same start that NUMBER_CASES gets with no
    // session.
    static constexpr Step STEPS[] = {
        {R"({"fn":"setMonthRule","args":{"rule":"fixed"}})", "result", "null"},
        {R"({"fn":"getMonthRule"})", "result", R"("fixed")"},
        {R"({"fn":"biblicalYear","args":{"Y":2024,"lat":31.78,"lon":35.23}})", "result.months[0].start", "2460410"},
        {R"({"fn":"biblicalYear","args":{"Y":2024,"lat":31.78,"lon":35.23}})", "result.rule", R"("fixed")"},
        {R"({"fn":"festivals","args":{"Y":2024,"lat":31.78,"lon":35.23}})", "result.list[1].day", "2460423"},
        {R"({"fn":"biblicalYear","args":{"Y":-3761,"lat":31.78,"lon":35.23}})", "error", R"("before the Hebrew epoch")"},
        {R"({"fn":"setMonthRule","args":{"rule":"enochB"}})", "result", "null"},
        {R"({"fn":"biblicalYear","args":{"Y":2024,"lat":31.78,"lon":35.23}})", "result.ny", "2460383"},
        {R"({"fn":"setMonthRule","args":{"rule":"enochA"}})", "result", "null"},
        {R"({"fn":"biblicalYear","args":{"Y":2024,"lat":31.78,"lon":35.23}})", "result.len", "364"},
        {R"({"fn":"setMonthRule","args":{"rule":"lunar"}})", "error",
         R"x("argument 'rule': unknown month rule \"lunar\" (observed, observedLeap, fixed, enochA or enochB)")x"},
        {R"({"fn":"getMonthRule"})", "result", R"("enochA")"},  // a refused rule changes nothing
        {R"({"fn":"setMonthRule","args":{"rule":"observed"}})", "result", "null"},
        {R"({"fn":"getMonthRule"})", "result", R"("observed")"},
        {R"({"fn":"biblicalYear","args":{"Y":2024,"lat":31.78,"lon":35.23}})", "result.months[0].start", "2460382"},
    };
    caelora::cli::EvalSession session;
    // Set to enochB before the loop and read after it. A change made in `session` must not show up
    // here.
    caelora::cli::EvalSession other;
    // A successful setMonthRule answers with exactly this text: a null result and nothing else.
    ASSERT_EQ(evalLine(other, R"({"fn":"setMonthRule","args":{"rule":"enochB"}})"), R"({"result":null})");
    for (const Step& s : STEPS) {
        const std::string answer = evalLine(session, s.line);
        const Json doc = parsed(answer);
        const Json* v = at(doc, s.path);
        ASSERT_TRUE(v) << s.path << " missing in " << answer;
        EXPECT_EQ(writeJson(*v), s.json) << s.line;
    }
    EXPECT_EQ(evalLine(other, R"({"fn":"getMonthRule"})"), R"({"result":"enochB"})");
    // Without a session argument, evalLine starts from the default rule, whatever earlier sessions
    // set.
    EXPECT_EQ(evalLine(R"({"fn":"getMonthRule"})"), R"({"result":"observed"})");  // a fresh session
}

// Checks the epoch day at its boundary. enochStart of year 0 is N0W, day N0W is in year 0, and the
// day before it is refused. The cast assumes N0W is a whole number.
TEST(CliEval, EnochStartAndYearOfDayAgree) {
    const Json epoch = parsed(evalLine(R"({"fn":"enochEpoch"})"));
    const int n0w = static_cast<int>(at(epoch, "result.N0W")->asNumber());
    const auto ask = [](const std::string& line) { return parsed(evalLine(line)); };
    EXPECT_EQ(writeJson(*at(ask(R"({"fn":"enochStart","args":{"j":0}})"), "result")), std::to_string(n0w));
    EXPECT_EQ(writeJson(*at(ask(R"({"fn":"enochYearOfDay","args":{"N":)" + std::to_string(n0w) + "}}"), "result")), "0");
    EXPECT_EQ(writeJson(*at(ask(R"({"fn":"enochYearOfDay","args":{"N":)" + std::to_string(n0w - 1) + "}}"), "error")),
              R"("before the creation epoch")");
}

// Each name is called with no "args". Errors such as a missing argument are expected and allowed;
// only "unknown function" fails, so this tests dispatch by name, not results.
TEST(CliEval, EveryPublicMemberIsCallableByName) {
    static constexpr const char* MEMBERS[] = {
        "D2R", "R2D", "norm360", "jdFromCal", "calFromJd", "daysInMonth", "fmtYear", "CAL_OF_DAY",
        "WEEKDAYS", "deltaT", "yearOfJd", "gmstDeg", "obliquityDeg", "precessionMatrix", "helio",
        "bodies", "ELEMENTS", "moonEcliptic", "prepareStars", "starsOfDate", "toHorizon",
        "altAzDeg", "raDecDeg", "apply3", "eclToEq", "eclLonOfVec", "sunMoonLon", "newMoonAfter",
        "fullMoonAfter", "marchEquinox", "sunsetOnDay", "conjunctions", "crescentQ",
        "firstCrescent", "biblicalYear", "hebrewDate", "setMonthRule", "getMonthRule",
        "enochEpoch", "enochYearOfDay", "enochStart", "HEB_MONTHS", "festivals", "festivalsFor",
        "festivalTime", "yearList", "easterInfo", "churchYear", "riseSet"};
    for (const char* name : MEMBERS) {
        // Builds {"fn":"<name>"}; the closing quote and brace come from the "\"}" literal.
        const std::string answer = evalLine(std::string(R"({"fn":")") + name + "\"}");
        EXPECT_EQ(answer.find("unknown function"), std::string::npos) << answer;
    }
}
