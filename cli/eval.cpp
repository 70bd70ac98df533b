/*
 * Runs the `eval` command, which answers a stream of JSON requests with one JSON line each by
 * calling a named engine function from a fixed table. runEval reads bounded lines with readLine
 * and skips blank ones. evalLine hands each line to answer, which parses it, looks up "fn" in
 * FUNCTIONS, checks "args" against that entry's argument list and then runs the entry's lambda.
 * Every exception derived from std::exception is turned into an {"error": text} object, so one bad
 * request does not end the stream. The EvalSession passed along each line holds the month rule, so
 * a setMonthRule request changes how later lines in the same runEval are answered. evalHelp
 * renders the same table as usage text.
 */
#include "cli/eval.h"

#include "cli/records.h"
#include "skylib/skylib.h"

#include <algorithm>
#include <array>
#include <istream>
#include <new>
#include <ostream>
#include <vector>

namespace caelora::cli {

namespace {

using sky::SkyError;

// Bounds for the free-running arguments of jdFromCal: a day or an hour may run past its
// month or day, but not so far that the date leaves the engine's span.
constexpr double MAX_DAY_OF_MONTH = 100'000;
// 24 hours times 100,000 days gives 2,400,000 hours, the same span as the day bound, so hours
// cannot carry the date further than D can.
constexpr double MAX_HOURS = 24 * MAX_DAY_OF_MONTH;

// The bound is symmetric, so negative values down to -bound are accepted. toNumber raises an error
// that names the argument for anything outside that range.
double boundedNumber(const Args& a, std::string_view name, double bound) {
    return toNumber(a.get(name), std::string(name), -bound, bound);
}

// The comparison is exact and case-sensitive, so "sun" is refused. The text is returned unchanged,
// and riseSet finds its position in BODY_NAMES from it again.
std::string bodyName(const Args& a, std::string_view name) {
    std::string s = a.text(name);
    if (std::find(sky::BODY_NAMES.begin(), sky::BODY_NAMES.end(), s) == sky::BODY_NAMES.end())
        throw ArgError("argument '" + std::string(name) + "': unknown body \"" + excerpt(s) +
                       "\" (Sun, Mercury, Venus, Mars, Jupiter, Saturn or Moon)");
    return s;
}

// Text from a fixed set of values: an unknown one is named in the error instead of being
// read as the engine's default.
template <std::size_t N>
std::string oneOf(const Json& v, const std::string& what, const char* kind,
                  const std::array<std::string_view, N>& values) {
    std::string s = toText(v, what);
    if (std::find(values.begin(), values.end(), s) != values.end()) return s;
    // The list of allowed values uses ", " between entries and " or " before the last one. For
    // three values the loop gives "a, b or c", and for two it gives "a or b".
    std::string allowed;
    for (std::size_t i = 0; i < N; ++i) {
        if (i) allowed += i + 1 == N ? " or " : ", ";
        allowed += values[i];
    }
    throw ArgError("argument '" + what + "': unknown " + kind + " \"" + excerpt(s) + "\" (" + allowed + ")");
}

// When ffRule is absent, the first entry of FIRSTFRUITS_RULES is used. When present, it must match
// one of the listed rules exactly.
std::string ffRuleArg(const Args& a) {
    if (!a.has("ffRule")) return std::string(sky::FIRSTFRUITS_RULES[0]);
    return oneOf(a.get("ffRule"), "ffRule", "Firstfruits rule", sky::FIRSTFRUITS_RULES);
}

// The catalogue columns of prepareStars and starsOfDate, checked for equal lengths and
// valid radial-pair indices before the engine sees them.
sky::StarSet starsFromArgs(const Args& a) {
    // Every catalogue column must have as many values as ra. The first column that differs is
    // named in the error, with both counts.
    const std::vector<double> ra = a.column("ra"), dec = a.column("dec"),
                              pmra = a.column("pmra"), pmdec = a.column("pmdec");
    const std::size_t n = ra.size();
    for (const auto& [name, col] : {std::pair{"dec", &dec}, {"pmra", &pmra}, {"pmdec", &pmdec}})
        if (col->size() != n)
            throw ArgError("argument '" + std::string(name) + "' has " + std::to_string(col->size()) +
                           " values but 'ra' has " + std::to_string(n));

    std::vector<sky::RadialPair> rad;
    // A null rad means the same as no rad: no radial pairs are passed to the engine.
    if (a.has("rad") && !a.get("rad").isNull()) {
        const Json::Array& pairs = toArray(a.get("rad"), "rad");
        // There can be no more pairs than stars. When there are no stars, any non-empty list is
        // therefore refused here, before an index range of 0..-1 is ever built.
        if (pairs.size() > n)
            throw ArgError("argument 'rad' has more pairs than there are stars");
        rad.reserve(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::string what = "rad[" + std::to_string(i) + "]";
            const Json* index = nullptr;
            const Json* rr = nullptr;
            // Each pair may be an object with "index" and "rr" or a two-element array. Errors name
            // the position, as in "rad[2].index".
            if (pairs[i].kind() == Json::Kind::Object) {
                index = &member(pairs[i], "index", what);
                rr = &member(pairs[i], "rr", what);
            } else {
                const Json::Array& p = toArray(pairs[i], what);
                if (p.size() != 2) throw ArgError("argument '" + what + "' must be a pair [index, rr]");
                index = &p[0];
                rr = &p[1];
            }
            // The index is bounded to 0..n-1. With 3 stars only 0, 1 or 2 pass. Repeated indices
            // are not checked here.
            rad.push_back({toInt(*index, what + ".index", 0, static_cast<int>(n) - 1),
                           toNumber(*rr, what + ".rr")});
        }
    }
    return sky::prepareStars(ra, dec, pmra, pmdec, rad);
}

// The engine fills out with one flat x, y, z triplet per star. The loop turns each triplet into a
// vector, so the answer lists stars in catalogue order.
Json starsOfDateJson(const Args& a, EvalSession&) {
    const double jdTT = a.jd("jdTT");
    const sky::StarSet s = starsFromArgs(a);
    std::vector<double> out(3 * static_cast<std::size_t>(s.n));
    sky::starsOfDate(s, jdTT, out);
    Json::Array vs;
    vs.reserve(static_cast<std::size_t>(s.n));
    for (std::size_t i = 0; i < out.size(); i += 3)
        vs.push_back(toJson(sky::Vec3{out[i], out[i + 1], out[i + 2]}));
    return Json(std::move(vs));
}

// Both names are checked before either date is read. Only jd1 - jd0 is compared with
// MAX_CONJUNCTION_SPAN_DAYS.
Json conjunctionsJson(const Args& a, EvalSession&) {
    const std::string A = bodyName(a, "A"), B = bodyName(a, "B");
    const double jd0 = a.jd("jd0"), jd1 = a.jd("jd1");
    if (jd1 - jd0 > MAX_CONJUNCTION_SPAN_DAYS)
        throw ArgError("arguments 'jd0'..'jd1' span more than 100 years");
    return toJsonList(std::span<const sky::Conjunction>(sky::conjunctions(A, B, jd0, jd1)));
}

// When rec is present, its day and kind are used and any top-level day and kind are ignored.
// checkArgNames lets all of them through, since all are listed as optional.
Json festivalTimeJson(const Args& a, EvalSession&) {
    const int dayLo = static_cast<int>(MIN_JD), dayHi = static_cast<int>(MAX_JD);
    int day = 0;
    std::string kind;
    if (a.has("rec")) {
        const Json& rec = a.get("rec");
        // Here the record's day is limited to MIN_JD..MAX_JD truncated to int, since it does not
        // go through Args::day.
        day = toInt(member(rec, "day", "rec"), "rec.day", dayLo, dayHi);
        kind = oneOf(member(rec, "kind", "rec"), "rec.kind", "kind", sky::FESTIVAL_KINDS);
    } else {
        day = a.day("day");
        kind = oneOf(a.get("kind"), "kind", "kind", sky::FESTIVAL_KINDS);
    }
    return sky::festivalTime(day, kind, a.lat(), a.lon());
}

// Wraps a vector as a span so the span-based toJsonList can render it.
template <class T>
Json listJson(const std::vector<T>& v) {
    return toJsonList(std::span<const T>(v));
}

// Turns a list of name constants into a JSON array of strings, in list order.
Json names(std::span<const std::string_view> xs) {
    Json::Array out;
    for (const std::string_view s : xs) out.emplace_back(s);
    return Json(std::move(out));
}

// The engine's public members, by name, with their argument names.
constexpr EvalFunction FUNCTIONS[] = {
    // Calendar and Julian dates
    {"jdFromCal", "Y M D hours?", [](const Args& a, EvalSession&) {
         // Y and M are range-checked by Args. D and hours are only bounded, so a day past the
         // month's end is passed to the engine as is.
         const int Y = a.year("Y"), M = a.month("M");
         const double D = boundedNumber(a, "D", MAX_DAY_OF_MONTH);
         const double hours = a.has("hours") ? boundedNumber(a, "hours", MAX_HOURS) : 0.0;
         return Json(sky::jdFromCal(Y, M, D, hours));
     }},
    {"calFromJd", "jd", [](const Args& a, EvalSession&) { return toJson(sky::calFromJd(a.jd("jd"))); }},
    {"CAL_OF_DAY", "N", [](const Args& a, EvalSession&) { return toJson(sky::calOfDay(a.day("N"))); }},
    {"daysInMonth", "Y M", [](const Args& a, EvalSession&) {
         return Json(sky::daysInMonth(a.year("Y"), a.month("M")));
     }},
    {"fmtYear", "y", [](const Args& a, EvalSession&) { return Json(sky::fmtYear(a.year("y"))); }},
    {"norm360", "x", [](const Args& a, EvalSession&) { return Json(sky::norm360(a.number("x"))); }},
    {"D2R", "", [](const Args&, EvalSession&) { return Json(sky::D2R); }},
    {"R2D", "", [](const Args&, EvalSession&) { return Json(sky::R2D); }},
    {"WEEKDAYS", "", [](const Args&, EvalSession&) { return names(sky::WEEKDAYS); }},
    // Delta T
    {"deltaT", "year", [](const Args& a, EvalSession&) { return Json(sky::deltaT(a.decimalYear("year"))); }},
    {"yearOfJd", "jd", [](const Args& a, EvalSession&) { return Json(sky::yearOfJd(a.jd("jd"))); }},
    // Precession, obliquity, sidereal time
    {"gmstDeg", "jdUT", [](const Args& a, EvalSession&) { return Json(sky::gmstDeg(a.jd("jdUT"))); }},
    {"obliquityDeg", "T", [](const Args& a, EvalSession&) { return Json(sky::obliquityDeg(a.centuries("T"))); }},
    {"precessionMatrix", "T", [](const Args& a, EvalSession&) {
         return toJson(sky::precessionMatrix(a.centuries("T")));
     }},
    // Sun and planets, Moon
    {"helio", "name T", [](const Args& a, EvalSession&) {
         return toJson(sky::helio(a.text("name"), a.centuries("T")));
     }},
    {"bodies", "jdTT", [](const Args& a, EvalSession&) { return toJson(sky::bodies(a.jd("jdTT"))); }},
    {"ELEMENTS", "", [](const Args&, EvalSession&) {
         return toJsonList(std::span<const sky::OrbitalElements>(sky::ELEMENTS));
     }},
    {"moonEcliptic", "T", [](const Args& a, EvalSession&) {
         return toJson(sky::moonEcliptic(a.centuries("T")));
     }},
    // Stars of date and horizon coordinates
    {"prepareStars", "ra dec pmra pmdec rad?", [](const Args& a, EvalSession&) {
         return toJson(starsFromArgs(a));
     }},
    {"starsOfDate", "ra dec pmra pmdec rad? jdTT", starsOfDateJson},
    {"toHorizon", "v lstDeg latDeg", [](const Args& a, EvalSession&) {
         return toJson(sky::toHorizon(a.vec("v"), a.number("lstDeg"), a.number("latDeg")));
     }},
    {"altAzDeg", "h", [](const Args& a, EvalSession&) { return toJson(sky::altAzDeg(a.vec("h"))); }},
    {"raDecDeg", "v", [](const Args& a, EvalSession&) { return toJson(sky::raDecDeg(a.vec("v"))); }},
    {"apply3", "m v", [](const Args& a, EvalSession&) { return toJson(sky::apply3(a.mat("m"), a.vec("v"))); }},
    {"eclToEq", "v epsDeg", [](const Args& a, EvalSession&) {
         return toJson(sky::eclToEq(a.vec("v"), a.number("epsDeg")));
     }},
    {"eclLonOfVec", "v epsDeg", [](const Args& a, EvalSession&) {
         return Json(sky::eclLonOfVec(a.vec("v"), a.number("epsDeg")));
     }},
    // Sky events
    {"sunMoonLon", "jdUT", [](const Args& a, EvalSession&) { return toJson(sky::sunMoonLon(a.jd("jdUT"))); }},
    {"newMoonAfter", "jdUT", [](const Args& a, EvalSession&) { return Json(sky::newMoonAfter(a.jd("jdUT"))); }},
    {"fullMoonAfter", "jdUT", [](const Args& a, EvalSession&) { return Json(sky::fullMoonAfter(a.jd("jdUT"))); }},
    {"marchEquinox", "Y", [](const Args& a, EvalSession&) { return Json(sky::marchEquinox(a.year("Y"))); }},
    {"sunsetOnDay", "N lat lon", [](const Args& a, EvalSession&) {
         return Json(sky::sunsetOnDay(a.day("N"), a.lat(), a.lon()));
     }},
    {"conjunctions", "A B jd0 jd1", conjunctionsJson},
    {"riseSet", "body jdUT lat lon", [](const Args& a, EvalSession&) {
         const std::string name = bodyName(a, "body");
         // The offset of the name in BODY_NAMES is cast to sky::Body. This picks the named body
         // only while the enum follows BODY_NAMES in the same order.
         const auto i = std::find(sky::BODY_NAMES.begin(), sky::BODY_NAMES.end(), name) - sky::BODY_NAMES.begin();
         return toJson(sky::riseSet(static_cast<sky::Body>(i), a.jd("jdUT"), a.lat(), a.lon()));
     }},
    // Eclipses
    {"lunarEclipseAfter", "jdUT", [](const Args& a, EvalSession&) { return toJson(sky::lunarEclipseAfter(a.jd("jdUT"))); }},
    {"solarEclipseAfter", "jdUT", [](const Args& a, EvalSession&) { return toJson(sky::solarEclipseAfter(a.jd("jdUT"))); }},
    {"localSolarEclipseAfter", "jdUT lat lon", [](const Args& a, EvalSession&) {
         return toJson(sky::localSolarEclipseAfter(a.jd("jdUT"), a.lat(), a.lon()));
     }},
    {"localSolarCircumstances", "jdUT lat lon", [](const Args& a, EvalSession&) {
         // The next solar eclipse after jdUT, as the place sees it; null when it misses the place.
         const auto l = sky::localSolarCircumstances(sky::solarEclipseAfter(a.jd("jdUT")), a.lat(), a.lon());
         // An empty optional becomes JSON null, which is how "misses the place" reaches the
         // caller.
         return l ? toJson(*l) : Json();
     }},
    // Crescent visibility
    {"crescentQ", "N lat lon", [](const Args& a, EvalSession&) {
         return toJson(sky::crescentQ(a.day("N"), a.lat(), a.lon()));
     }},
    {"firstCrescent", "jdConj lat lon", [](const Args& a, EvalSession&) {
         return toJson(sky::firstCrescent(a.jd("jdConj"), a.lat(), a.lon()));
     }},
    // Biblical years and dates
    {"biblicalYear", "Y lat lon", [](const Args& a, EvalSession& ses) {
         // The month rule comes from the session, so a setMonthRule on an earlier line in the same
         // stream changes this answer.
         return toJson(sky::biblicalYear(ses.monthRule, a.year("Y"), a.lat(), a.lon()));
     }},
    {"hebrewDate", "jdUT lat lon", [](const Args& a, EvalSession& ses) {
         const auto d = sky::hebrewDate(ses.monthRule, a.jd("jdUT"), a.lat(), a.lon());
         return d ? toJson(*d) : Json();
     }},
    {"setMonthRule", "rule", [](const Args& a, EvalSession& ses) {
         const std::string rule = oneOf(a.get("rule"), "rule", "month rule", sky::MONTH_RULE_NAMES);
         // oneOf has already limited rule to MONTH_RULE_NAMES. The fallback to Observed applies
         // only if monthRuleNamed finds no rule for a listed name. The reply is null on success.
         ses.monthRule = sky::monthRuleNamed(rule).value_or(sky::MonthRule::Observed);
         return Json();
     }},
    {"getMonthRule", "", [](const Args&, EvalSession& ses) { return Json(sky::monthRuleName(ses.monthRule)); }},
    {"enochEpoch", "", [](const Args&, EvalSession&) { return toJson(sky::enochEpoch()); }},
    {"enochStart", "j", [](const Args& a, EvalSession& ses) {
         // The Enoch year j is bounded to MIN_ENOCH_YEAR..MAX_ENOCH_YEAR, unlike civil years,
         // which go through Args::year.
         return Json(sky::enochStart(ses.monthRule, a.integer("j", MIN_ENOCH_YEAR, MAX_ENOCH_YEAR)));
     }},
    {"enochYearOfDay", "N", [](const Args& a, EvalSession& ses) {
         return Json(sky::enochYearOfDay(ses.monthRule, a.day("N")));
     }},
    {"HEB_MONTHS", "", [](const Args&, EvalSession&) { return names(sky::HEB_MONTHS); }},
    // Festivals
    {"festivalsFor", "yr ffRule?", [](const Args& a, EvalSession&) {
         const std::string ffRule = ffRuleArg(a);  // named before any fault of the record
         return toJson(sky::festivalsFor(yearRecordFromJson(a.get("yr"), "yr"), ffRule));
     }},
    {"festivals", "Y lat lon ffRule?", [](const Args& a, EvalSession& ses) {
         // These arguments are function-call arguments, whose evaluation order C++ leaves
         // unspecified. With several bad arguments, which one the error names is not fixed.
         return toJson(sky::festivals(ses.monthRule, a.year("Y"), a.lat(), a.lon(), ffRuleArg(a)));
     }},
    {"yearList", "jdUT lat lon ffRule?", [](const Args& a, EvalSession& ses) {
         return listJson(sky::yearList(ses.monthRule, a.jd("jdUT"), a.lat(), a.lon(), ffRuleArg(a)));
     }},
    {"festivalTime", "rec? day? kind? lat lon", festivalTimeJson},
    // Church year
    {"easterInfo", "Y", [](const Args& a, EvalSession&) {
         // A year without Easter data answers null instead of an error.
         const auto e = sky::easterInfo(a.year("Y"));
         return e ? toJson(*e) : Json();
     }},
    {"churchYear", "Y", [](const Args& a, EvalSession&) { return listJson(sky::churchYear(a.year("Y"))); }},
};

// A linear search for an exact match, case included. Names are unique in the table, so the first
// match is the only one.
const EvalFunction* findFunction(std::string_view name) {
    for (const EvalFunction& f : FUNCTIONS)
        if (f.name == name) return &f;
    return nullptr;
}

// The words of an argument list ("Y M D hours?"), each with whether it is optional.
template <class F>
void forEachArg(std::string_view list, F&& f) {
    // Splits on single spaces. "Y M D hours?" yields Y, M and D as required and hours as optional.
    // An empty list yields nothing.
    while (!list.empty()) {
        const std::size_t blank = list.find(' ');
        std::string_view word = list.substr(0, blank);
        list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
        const bool optional = word.ends_with('?');
        if (optional) word.remove_suffix(1);
        f(word, optional);
    }
}

// Required arguments are looked for in their listed order, so that a request missing
// several always names the same one; unknown names are refused, since a misspelt optional
// argument would otherwise be silently ignored.
void checkArgNames(const EvalFunction& f, const Json& args) {
    // Missing required names are checked first. So a request that is both missing an argument and
    // carrying an unknown one is reported as missing.
    forEachArg(f.args, [&](std::string_view name, bool optional) {
        if (!optional && !args.find(name)) throw ArgError("missing argument '" + std::string(name) + "'");
    });
    // Each key is matched against the whole argument list by re-splitting it. The lists are short,
    // so this stays cheap.
    for (const auto& [key, value] : args.asObject()) {
        bool known = false;
        forEachArg(f.args, [&](std::string_view name, bool) { known = known || name == key; });
        if (!known)
            throw ArgError("unknown argument '" + excerpt(key) + "' for " + std::string(f.name));
    }
}

// The checks run in a fixed order: valid JSON, an object, "fn" present, "fn" a string, "fn" a
// known function, then "args". The first one that fails is the one reported.
Json answer(EvalSession& session, std::string_view line) {
    const ParseResult parsed = parseJson(line);
    if (!parsed.ok()) throw ArgError(parsed.error);
    const Json& req = parsed.value;
    if (req.kind() != Json::Kind::Object)
        throw ArgError(std::string("request must be a JSON object, not ") + kindName(req.kind()));
    const Json* fn = req.find("fn");
    if (!fn) throw ArgError("missing \"fn\"");
    if (fn->kind() != Json::Kind::String)
        throw ArgError(std::string("\"fn\" must be a string, not ") + kindName(fn->kind()));
    const EvalFunction* f = findFunction(fn->asString());
    if (!f) throw ArgError("unknown function '" + excerpt(fn->asString()) + "'");

    // Absent and null "args" both become this shared empty object. So functions with no required
    // arguments can be called as {"fn": NAME} alone.
    static const Json noArgs{Json::Object{}};
    const Json* args = req.find("args");
    if (!args || args->isNull()) args = &noArgs;
    if (args->kind() != Json::Kind::Object)
        throw ArgError(std::string("\"args\" must be an object, not ") + kindName(args->kind()));
    checkArgNames(*f, *args);
    return f->run(Args(*args), session);
}

// Builds the {"error": text} object that all failure paths share.
Json errorObject(std::string text) { return Json(Json::Object{{"error", Json(std::move(text))}}); }

enum class LineStatus { Ok, TooLong, End };

// Reads up to '\n' without ever holding more than MAX_LINE_BYTES; the rest of a longer
// line is skipped.
LineStatus readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* sb = in.rdbuf();
    bool any = false, tooLong = false;
    for (;;) {
        const int c = sb->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // End is returned only when no byte at all was read. A last line without a newline is
            // still returned as Ok.
            if (!any) return LineStatus::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        // Bytes past MAX_LINE_BYTES are consumed up to the newline but not kept. This way the next
        // read starts on the following line.
        if (line.size() < MAX_LINE_BYTES) line += static_cast<char>(c);
        else tooLong = true;
    }
    if (tooLong) return LineStatus::TooLong;
    // One trailing carriage return is dropped, so lines ending in CRLF parse like lines ending in
    // LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return LineStatus::Ok;
}

} // namespace

// Exposes the same table that answer and evalHelp use.
std::span<const EvalFunction> evalFunctions() { return FUNCTIONS; }

// SkyError and ArgError are caught before std::exception, so their messages are passed on without
// the "internal error" prefix. Exceptions not derived from std::exception are not caught here.
std::string evalLine(EvalSession& session, std::string_view line) {
    Json out;
    try {
        out = Json(Json::Object{{"result", answer(session, line)}});
    } catch (const SkyError& e) {
        out = errorObject(e.what());
    } catch (const ArgError& e) {
        out = errorObject(e.what());
    } catch (const std::bad_alloc&) {
        out = errorObject("out of memory");
    } catch (const std::exception& e) {
        out = errorObject(std::string("internal error: ") + e.what());
    }
    return writeJson(out);
}

// Each call gets a new session, so a setMonthRule sent through this overload has no effect on
// later calls.
std::string evalLine(std::string_view line) {
    EvalSession fresh;
    return evalLine(fresh, line);
}

// One session lives for the whole stream. Each answer is flushed at once, so a reader on a pipe
// gets it before sending its next request.
void runEval(std::istream& in, std::ostream& out) {
    EvalSession session;
    std::string line;
    for (;;) {
        const LineStatus status = readLine(in, line);
        if (status == LineStatus::End) break;
        // An over-long line still yields one error line, so the answer count keeps matching the
        // number of non-blank input lines.
        if (status == LineStatus::TooLong) {
            out << writeJson(errorObject("line too long (more than " +
                                         std::to_string(MAX_LINE_BYTES) + " bytes)"))
                << '\n'
                << std::flush;
            continue;
        }
        // Lines made only of spaces and tabs get no answer line at all.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        out << evalLine(session, line) << '\n' << std::flush;
    }
}

std::string evalHelp() {
    std::string s =
        "Usage: caelora-sky eval < requests.jsonl\n"
        "\n"
        "Reads one JSON request a line, {\"fn\": NAME, \"args\": {...}}, and writes one JSON\n"
        "line per request: {\"result\": ...} or {\"error\": TEXT}. Blank lines are skipped.\n"
        "setMonthRule applies to the lines after it.\n"
        "\n"
        "Conventions: vectors are [x, y, z] (or {\"x\",\"y\",\"z\"}); a matrix is nine numbers\n"
        "row-major (or three rows); records come back as objects with the engine's field\n"
        "names; empty optional fields and \"nothing\" results are null. bodies gives an object\n"
        "keyed by body name, each with v and dist, the Moon also km. starsOfDate answers\n"
        "one [x, y, z] per star. rad is a list of [index, rr] pairs (or {\"index\",\"rr\"}).\n"
        "festivalTime takes {\"rec\": {\"day\", \"kind\"}} or day and kind directly.\n"
        "riseSet answers {\"rise\", \"set\"}: the next of each within two days (UT Julian days),\n"
        "null for none. Bodies are named Sun, Mercury, Venus, Mars, Jupiter, Saturn, Moon.\n"
        "ffRule is \"sunday\" (the default) or \"16nisan\"; kind is \"eve\", \"afternoon\" or\n"
        "\"night\"; setMonthRule takes observed, observedLeap, fixed, enochA or enochB.\n"
        "hours defaults to 0. The eclipse searches answer the next eclipse after jdUT;\n"
        "localSolarEclipseAfter the next with the Sun up at the place, localSolarCircumstances\n"
        "the next solar eclipse as the place sees it (null when its shadow misses the place).\n"
        "A search that runs off the range answers \"none before AD 12,800\".\n"
        "\n"
        "Ranges: years -13001 to 12801, Julian days and civil day numbers -3028000 to\n"
        "6397000, T within the same span in centuries, lat -90..90, lon -180..180, M 1..12,\n"
        "at most 100000 stars, conjunctions over at most 100 years. Lines longer than 8 MiB,\n"
        "nesting deeper than 64 levels or more than 1000000 values are refused.\n"
        "\n"
        "Functions (arguments; ? = optional):\n";
    for (const EvalFunction& f : FUNCTIONS) {
        s += "  ";
        s += f.name;
        if (!f.args.empty()) {
            // Names shorter than 18 characters are padded to column 18. "jdFromCal", with 9
            // characters, gets 9 spaces, and longer names get one. Entries without arguments print
            // the name alone.
            s.append(f.name.size() < 18 ? 18 - f.name.size() : 1, ' ');
            s += f.args;
        }
        s += '\n';
    }
    return s;
}

} // namespace caelora::cli
