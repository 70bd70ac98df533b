/*
 * Parses the caelora-sky command line and dispatches to the eval, calendar and eclipses
 * subcommands. runCommand looks only at the first argument and hands the rest to a runner. The
 * calendar and eclipses runners read their options in one pass, raising BadArgument for anything
 * malformed. After the pass they check the combination: a YEAR is given, --json and --ics are not
 * both set, and YEAR fits the iCalendar span when --ics is used. Argument problems are caught
 * before the engine is called and give exit status 2 with a hint; a sky::SkyError from the engine
 * gives 1.
 */
#include "cli/command.h"

#include "cli/calendar.h"
#include "cli/eclipses.h"
#include "cli/eval.h"
#include "cli/ics.h"
#include "data/places.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace caelora::cli {

namespace {

// Printed to err when no command or an unknown one is given, and to out after the one-line
// introduction for --help.
constexpr std::string_view USAGE =
    "Usage: caelora-sky eval                 answer JSON request lines from standard input\n"
    "       caelora-sky calendar YEAR [--place LAT,LON | --place NAME] [--rule RULE] [--json | --ics]\n"
    "       caelora-sky eclipses YEAR [--place LAT,LON | --place NAME] [--month-rule RULE] [--json | --ics]\n"
    "       caelora-sky holds [--seed N] [--shuffles N]   the story's geometry against chance\n"
    "       caelora-sky --help | caelora-sky eval --help | caelora-sky calendar --help\n"
    "       caelora-sky eclipses --help\n"
    "       caelora-sky --version        print the program's version\n";

constexpr std::string_view CALENDAR_HELP =
    "Usage: caelora-sky calendar YEAR [--place LAT,LON | --place NAME] [--rule RULE] [--json | --ics]\n"
    "\n"
    "The biblical year that begins in the spring of calendar year YEAR: each month with its\n"
    "first day (weekday and civil date, Julian before 15 October 1582, Gregorian from then),\n"
    "the evening whose sunset began it and the crescent's q; each feast with its civil date\n"
    "and the moment (UT) its sky is shown; the Church days of YEAR.\n"
    "\n"
    "  YEAR             astronomical year, -13000 to 12800 (0 = 1 BC, -1 = 2 BC)\n"
    "  --place LAT,LON  degrees north and east, e.g. --place 31.78,35.23 or --place=-33.9,18.4\n"
    "  --place NAME     a preset place, by its label or a unique beginning of it\n"
    "                   (case-insensitive): e.g. Jerusalem, rome, \"cape\"\n"
    "  --rule RULE      observed (default), observedLeap, fixed, enochA or enochB\n"
    "  --json           one JSON object instead of text\n"
    "  --ics            an iCalendar file instead of text: one all-day event for the first\n"
    "                   day of each month, each feast and each Church day, with the sunset\n"
    "                   that begins it; YEAR 1 to 9998. Importing it again updates the same\n"
    "                   events (per year, place and rule). E.g. --ics > 2024.ics\n"
    "\n"
    "The place defaults to Jerusalem. Firstfruits falls on the day after the Sabbath (on\n"
    "day 26 of month 1 under the 364-day rules enochA and enochB).\n"
    "Exit status: 0 done, 1 no year under that rule (before its epoch), 2 a bad argument.\n";

constexpr std::string_view ECLIPSES_HELP =
    "Usage: caelora-sky eclipses YEAR [--place LAT,LON | --place NAME] [--month-rule RULE] [--json | --ics]\n"
    "\n"
    "Every eclipse of the Sun and of the Moon whose greatest eclipse falls in calendar year YEAR\n"
    "(UT; Julian calendar before 15 October 1582, Gregorian from then), in time order: its kind,\n"
    "greatest eclipse, magnitude and gamma; how it looks from the place (for the Moon, the\n"
    "contacts P1, U1, U2, greatest eclipse, U3, U4, P4; for the Sun, the contacts C1, C2,\n"
    "greatest eclipse there, C3, C4 and the share of the Sun's disc covered), in local mean time\n"
    "with the body's altitude; and the biblical day it falls on, with its feast.\n"
    "\n"
    "  YEAR               astronomical year, -13000 to 12800 (0 = 1 BC, -1 = 2 BC)\n"
    "  --place LAT,LON    degrees north and east, e.g. --place 31.78,35.23 or --place=-33.9,18.4\n"
    "  --place NAME       a preset place, by its label or a unique beginning of it\n"
    "  --month-rule RULE  observed (default), observedLeap, fixed, enochA or enochB\n"
    "  --json             one JSON object: {\"year\", \"eclipses\": [{\"body\": \"moon\"|\"sun\", \"type\",\n"
    "                     \"peakUT\", \"peakTT\" (Julian days), \"magnitude\", \"gamma\", \"here\",\n"
    "                     \"biblicalDate\", \"feast\"}]}; a lunar eclipse's magnitude is the umbral\n"
    "                     one, a penumbral eclipse's the penumbral one\n"
    "  --ics              an iCalendar file: one event per eclipse from first to last contact;\n"
    "                     YEAR 1 to 9998\n"
    "\n"
    "The place defaults to Jerusalem. Times before about 700 BC are uncertain by Delta T: minutes\n"
    "at first, hours in the far past.\n"
    "Exit status: 0 done, 1 the engine could not answer, 2 a bad argument.\n";

// Thrown by the parsers below and caught only in each runner's first try block, which turns it
// into exit status 2; it derives from no standard exception, so a catch of std::exception does not
// see it.
class BadArgument {
public:
    explicit BadArgument(std::string m) : message(std::move(m)) {}
    std::string message;
};

// Lists only presets that have coordinates, because applyPlace refuses a preset without them.
std::string placeList() {
    std::string s;
    for (const PresetPlace& p : PRESET_PLACES) {
        if (!p.hasCoords) continue;
        s += "  ";
        s += p.label;
        s += '\n';
    }
    return s;
}

// Blanks at either end and a leading '+' are dropped because std::from_chars accepts neither; the
// remaining text must then be consumed whole, so "31.7x" fails.
std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double x = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    // Empty text, trailing characters or a non-finite result such as "inf" or "nan" gives nullopt,
    // which applyPlace reads as "not coordinates".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(x))
        return std::nullopt;
    return x;
}

// A whole number; one too large for any integer type reads as LLONG_MAX (out of range).
std::optional<long long> parseInt(std::string_view text) {
    // Unlike parseNumber, blanks are not trimmed, so " 2024" is not a year; a leading '-' is left
    // for from_chars, which reads negative years.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long x = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    // Mapping overflow to LLONG_MAX keeps the argument recognised as a number, so the caller
    // reports "YEAR out of range" rather than "not a whole number"; an overflowing negative number
    // also becomes LLONG_MAX.
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<long long>::max();
    if (ec != std::errc()) return std::nullopt;
    return x;
}

// Makes user text fit for a message: at most 60 bytes, control characters below 0x20 shown as '?',
// and "..." added when the text was cut.
std::string shown(std::string_view s) {
    std::string out;
    for (const char c : s.substr(0, 60)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    return s.size() > 60 ? out + "..." : out;
}

// "LAT,LON" when it is two numbers, otherwise the label of a preset place. Labels may hold
// commas ("Orlando, Florida"), so a comma alone does not make coordinates.
void applyPlace(std::string_view value, CalendarRequest& req) {
    // Coordinates need exactly one comma and a number on each side; "31.78,35.23" qualifies, while
    // "Orlando, Florida" fails to parse and falls through to the preset lookup.
    const std::size_t comma = value.find(',');
    if (comma != std::string_view::npos && value.find(',', comma + 1) == std::string_view::npos) {
        const auto lat = parseNumber(value.substr(0, comma));
        const auto lon = parseNumber(value.substr(comma + 1));
        if (lat && lon) {
            // Once both halves parse, an out-of-range value is an error, not a reason to try the
            // text as a preset name.
            if (*lat < -90 || *lat > 90)
                throw BadArgument("--place: latitude out of range: " + shown(value.substr(0, comma)) +
                                  " (allowed -90 to 90)");
            if (*lon < -180 || *lon > 180)
                throw BadArgument("--place: longitude out of range: " + shown(value.substr(comma + 1)) +
                                  " (allowed -180 to 180)");
            req.lat = *lat;
            req.lon = *lon;
            // An empty label marks the place as given by coordinates, which the reports then print
            // without a name.
            req.placeLabel.clear();
            return;
        }
    }
    // When the lookup gives no place, the error lists every preset that has coordinates.
    const std::optional<PresetPlace> p = findPresetPlace(value);
    if (!p)
        throw BadArgument("--place: no single preset place matches '" + shown(value) +
                          "'; give LAT,LON or one of:\n" + placeList());
    if (!p->hasCoords)
        throw BadArgument("--place: '" + std::string(p->label) + "' has no coordinates; give LAT,LON");
    req.lat = p->lat;
    req.lon = p->lon;
    req.placeLabel = std::string(p->label);
}

// Every request starts at the Jerusalem preset, so --place is optional and a later --place
// replaces it.
CalendarRequest defaultRequest() {
    CalendarRequest req;
    applyPlace("Jerusalem", req);
    return req;
}

// Arguments are read left to right, so a later --place or --rule replaces an earlier one; --help
// returns at once, but only when no argument before it has already failed.
int runCalendar(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    CalendarRequest req = defaultRequest();
    bool json = false, ics = false;
    std::optional<int> year;  // set once
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string_view a = args[i];
            // An option's value comes after '=' or as the next argument.
            const auto optionValue = [&](std::string_view name) -> std::optional<std::string_view> {
                // Bare form: the next argument is taken as the value whatever it looks like, and i
                // is advanced so the loop does not read it again.
                if (a == name) {
                    if (i + 1 >= args.size()) throw BadArgument(std::string(name) + " needs a value");
                    return args[++i];
                }
                // Joined form such as "--place=31.78,35.23": the '=' must follow the name
                // directly, so "--placement" is not taken for --place.
                if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=')
                    return a.substr(name.size() + 1);
                return std::nullopt;
            };
            if (a == "--help" || a == "-h") {
                out << CALENDAR_HELP;
                return EXIT_OK;
            }
            if (a == "--json") {
                json = true;
            } else if (a == "--ics") {
                ics = true;
            } else if (const auto place = optionValue("--place")) {
                applyPlace(*place, req);
            } else if (const auto rule = optionValue("--rule")) {
                const std::optional<sky::MonthRule> r = sky::monthRuleNamed(*rule);
                if (!r)
                    throw BadArgument("--rule: unknown rule '" + shown(*rule) +
                                      "' (observed, observedLeap, fixed, enochA or enochB)");
                req.rule = *r;
            } else if (const auto y = parseInt(a)) {
                if (year) throw BadArgument("unexpected argument '" + shown(a) + "' (YEAR already given)");
                // The range is checked on the long long before narrowing, so the cast to int below
                // cannot overflow.
                if (*y < CALENDAR_MIN_YEAR || *y > CALENDAR_MAX_YEAR)
                    throw BadArgument("YEAR out of range: " + shown(a) + " (allowed -13000 to 12800)");
                year = static_cast<int>(*y);
            } else if (a.starts_with("-")) {
                throw BadArgument("unknown option '" + shown(a) + "'");
            } else {
                throw BadArgument("YEAR must be a whole number, not '" + shown(a) + "'");
            }
        }
        // These checks come after the loop, so they see the final flags whatever their order on
        // the line.
        if (!year) throw BadArgument("missing YEAR");
        if (json && ics) throw BadArgument("--json and --ics cannot be combined");
        // Only --ics narrows the year; text and JSON take the full range checked above.
        if (ics && (*year < ICS_MIN_YEAR || *year > ICS_MAX_YEAR))
            throw BadArgument("--ics: iCalendar dates run from AD 1 to 9999, so YEAR must be 1 to 9998, not " +
                              std::to_string(*year));
    } catch (const BadArgument& e) {
        err << "caelora-sky calendar: " << e.message << "\nTry 'caelora-sky calendar --help'.\n";
        return EXIT_BAD_ARGUMENT;
    }

    // YEAR is stored only after every argument check has passed; buildCalendar can still throw
    // SkyError for a year before the rule's epoch.
    req.Y = *year;
    try {
        const CalendarReport r = buildCalendar(req);
        if (ics) {
            // Creation time for the export, truncated to whole seconds.
            const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
            std::size_t leftOut = 0;
            out << yearIcs(r.year, r.req.placeLabel, now, &leftOut);
            // Events that yearIcs left out are reported on err, but the run still exits 0.
            if (leftOut > 0) err << "caelora-sky calendar: " << icsLeftOutNote(leftOut) << "\n";
        } else {
            // JSON is written as one line with a trailing newline; every text line from
            // calendarText already ends in one.
            out << (json ? writeJson(calendarJson(r)) + "\n" : calendarText(r));
        }
    } catch (const sky::SkyError& e) {
        err << "caelora-sky calendar: " << e.what() << "\n";
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

int runEclipses(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // This CalendarRequest only holds the place that applyPlace fills; its Y and rule go unused,
    // and the place is copied into req after parsing.
    CalendarRequest place = defaultRequest();
    EclipseRequest req;
    bool json = false, ics = false;
    std::optional<int> year;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string_view a = args[i];
            const auto optionValue = [&](std::string_view name) -> std::optional<std::string_view> {
                if (a == name) {
                    if (i + 1 >= args.size()) throw BadArgument(std::string(name) + " needs a value");
                    return args[++i];
                }
                if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=')
                    return a.substr(name.size() + 1);
                return std::nullopt;
            };
            if (a == "--help" || a == "-h") {
                out << ECLIPSES_HELP;
                return EXIT_OK;
            }
            if (a == "--json") {
                json = true;
            } else if (a == "--ics") {
                ics = true;
            } else if (const auto p = optionValue("--place")) {
                applyPlace(*p, place);
            } else if (const auto rule = optionValue("--month-rule")) {
                const std::optional<sky::MonthRule> r = sky::monthRuleNamed(*rule);
                if (!r)
                    throw BadArgument("--month-rule: unknown rule '" + shown(*rule) +
                                      "' (observed, observedLeap, fixed, enochA or enochB)");
                req.rule = *r;
            } else if (const auto y = parseInt(a)) {
                if (year) throw BadArgument("unexpected argument '" + shown(a) + "' (YEAR already given)");
                if (*y < CALENDAR_MIN_YEAR || *y > CALENDAR_MAX_YEAR)
                    throw BadArgument("YEAR out of range: " + shown(a) + " (allowed -13000 to 12800)");
                year = static_cast<int>(*y);
            } else if (a.starts_with("-")) {
                throw BadArgument("unknown option '" + shown(a) + "'");
            } else {
                throw BadArgument("YEAR must be a whole number, not '" + shown(a) + "'");
            }
        }
        if (!year) throw BadArgument("missing YEAR");
        if (json && ics) throw BadArgument("--json and --ics cannot be combined");
        if (ics && (*year < ICS_MIN_YEAR || *year > ICS_MAX_YEAR))
            throw BadArgument("--ics: iCalendar dates run from AD 1 to 9999, so YEAR must be 1 to 9998, not " +
                              std::to_string(*year));
    } catch (const BadArgument& e) {
        err << "caelora-sky eclipses: " << e.message << "\nTry 'caelora-sky eclipses --help'.\n";
        return EXIT_BAD_ARGUMENT;
    }
    req.Y = *year;
    req.lat = place.lat;
    req.lon = place.lon;
    req.placeLabel = place.placeLabel;
    try {
        const EclipseReport r = buildEclipses(req);
        if (ics) {
            const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
            // No count of left-out events is taken for the eclipse export.
            out << eclipsesIcs(r, now);
        } else {
            out << (json ? writeJson(eclipsesJson(r)) + "\n" : eclipsesText(r));
        }
    } catch (const sky::SkyError& e) {
        err << "caelora-sky eclipses: " << e.what() << "\n";
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

int runEvalCommand(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    // --help anywhere among the arguments wins; otherwise eval takes no arguments, and only the
    // first extra one is named in the error.
    for (const std::string_view a : args) {
        if (a == "--help" || a == "-h") {
            out << evalHelp();
            return EXIT_OK;
        }
    }
    if (!args.empty()) {
        err << "caelora-sky eval: unexpected argument '" << shown(args[0])
            << "'\nTry 'caelora-sky eval --help'.\n";
        return EXIT_BAD_ARGUMENT;
    }
    // Whenever runEval returns, the command's status is 0.
    runEval(in, out);
    return EXIT_OK;
}

} // namespace

int runCommand(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    // No arguments at all is a usage error: the usage text goes to err with status 2.
    if (args.empty()) {
        err << USAGE;
        return EXIT_BAD_ARGUMENT;
    }
    const std::string_view cmd = args[0];
    // The top-level --help and --version are recognised only as the first argument.
    if (cmd == "--help" || cmd == "-h") {
        out << "caelora-sky: the Caelora sky and calendar engine on the command line.\n\n" << USAGE;
        return EXIT_OK;
    }
    if (cmd == "--version") {
        out << "caelora-sky " << CAELORA_VERSION << "\n";
        return EXIT_OK;
    }
    // subspan(1) drops the subcommand name, so each runner sees only its own options.
    if (cmd == "eval") return runEvalCommand(args.subspan(1), in, out, err);
    if (cmd == "calendar") return runCalendar(args.subspan(1), out, err);
    if (cmd == "eclipses") return runEclipses(args.subspan(1), out, err);
    err << "caelora-sky: unknown command '" << shown(cmd) << "'\n" << USAGE;
    return EXIT_BAD_ARGUMENT;
}

} // namespace caelora::cli
