/*
 * Turns the arguments left after Qt has taken its own into a CliOptions, or into an error text
 * that starts with the argument at fault. parseCli walks the list once: an option that takes a
 * value consumes the next word, and options that only make sense for a render set a flag that is
 * checked after the loop, so they may come before or after --screenshot. The helpers accept a
 * number only when the whole word is consumed by std::from_chars. earlyOptions looks only for the
 * few words needed before Qt starts.
 */
#include "host/cli_options.h"

#include "sky/date_inputs.h"
#include "sky/moment_range.h"
#include "sky/state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace caelora {

namespace {

// std::from_chars rejects a leading '+', so one is skipped first ("+12.5" gives 12.5, "++1" still
// fails). Empty text, trailing characters, an out-of-range value ("1e999") and "nan" or "inf" (by
// isfinite) all fail.
bool toDouble(const std::string& s, double& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    const auto r = std::from_chars(b, e, v);
    return b != e && r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

bool toInt(std::string_view s, int& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// YYYY-MM-DDTHH:MM; the year may carry a minus sign (astronomical years, 0 = 1 BC).
bool parseAt(const std::string& s, std::array<int, 5>& at) {
    // The date is split at its last two '-' so that a minus sign on the year survives:
    // "-0001-06-17T20:30" gives d2 = 8, d1 = 5 and year -1. "-06-17T20:30" fails because d1 is 0.
    // Only the year, hour and minute are range-checked here; month and day are left to dayExists
    // in parseCli.
    const std::size_t t = s.find('T');
    if (t == std::string::npos) return false;
    const std::string_view date(s.data(), t), time(s.data() + t + 1, s.size() - t - 1);
    const std::size_t d2 = date.rfind('-');
    if (d2 == std::string_view::npos || d2 == 0) return false;
    const std::size_t d1 = date.rfind('-', d2 - 1);
    if (d1 == std::string_view::npos || d1 == 0) return false;
    const std::size_t c = time.find(':');
    if (c == std::string_view::npos) return false;
    return toInt(date.substr(0, d1), at[0]) && toInt(date.substr(d1 + 1, d2 - d1 - 1), at[1]) &&
           toInt(date.substr(d2 + 1), at[2]) && toInt(time.substr(0, c), at[3]) && toInt(time.substr(c + 1), at[4]) &&
           at[0] >= -13000 && at[0] <= 12800 && at[3] >= 0 && at[3] <= 23 && at[4] >= 0 && at[4] <= 59;
}

// A number as from_chars reads it, "nan" and "inf" included: a text that is meant as a number,
// whether or not it is a usable one.
bool looksNumeric(std::string_view s) {
    // Spaces around the number are ignored and an out-of-range result still counts, so "1e999,0"
    // is taken as coordinates and then rejected by the range message, rather than looked up as a
    // place name.
    s = s.substr(std::min(s.find_first_not_of(' '), s.size()));
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ptr == s.data() + s.size() && (r.ec == std::errc() || r.ec == std::errc::result_out_of_range);
}

// Linear search of LAYERS for an entry whose key equals k exactly.
bool isLayerKey(const std::string& k) {
    for (const LayerInfo& L : LAYERS)
        if (L.key == k) return true;
    return false;
}

} // namespace

std::string usageText() {
    return "Usage: caelora [--tv] [--settings DIR]\n"
           "       caelora --screenshot FILE.png [--size WxH] [--place NAME | --place LAT,LON]\n"
           "               [--at YYYY-MM-DDTHH:MM] [--view camera|dome|orbit|ring|wheel] [--az DEG]\n"
           "               [--alt DEG] [--fov DEG] [--layer KEY=on|off ...] [--open SECTION ...] [--tv]\n"
           "               [--story N] [--month-rule RULE] [--caption] [--settings DIR]\n"
           "       caelora --story N [--tv] [--settings DIR]\n"
           "       caelora --list-ids [--settings DIR]\n"
           "\n"
           "Without --screenshot, opens the window; with --story N it opens in the story at step\n"
           "N, playing. With --screenshot, starts as usual without showing a window, applies the\n"
           "options (the time is local time at the place), paints the whole window once and\n"
           "writes it as a PNG. The PNG's text chunks name the place, the date and time (local\n"
           "and UT), the view and the program's version.\n"
           "\n"
           "  --settings DIR  keep settings in DIR instead of the user's settings folder\n"
           "  --tv            start in the large TV layout\n"
           "  --size WxH      window size in pixels, at least 900x600 (default 1440x900)\n"
           "  --layer         one or more KEY=on|off; keys: stars modern scheme names ashlame bodies\n"
           "                  twi dstars grid ecl eq ruler facing twinkle trails tape\n"
           "  --open SECTION  open a panel section by its id before painting (repeatable), e.g.\n"
           "                  timessec, jumpsec, placesec, datesec, waysec, showsec\n"
           "  --story N       story mode at step N: 0 the introduction, 1 to 12 the chapters\n"
           "                  (Virgo to Leo), 13 the closing card; the window plays on from there\n"
           "  --month-rule RULE  count the calendar's months by RULE: observed observedLeap fixed\n"
           "                  enochA enochB (default observed)\n"
           "  --caption       also write the place, date and time and view in a corner of the sky\n"
           "  --list-ids      print the id of every named widget of the window, one per line\n"
           "  --help          this text\n"
           "  --version       print the program's version and exit\n"
           "\n"
           "Qt's own options (such as -platform NAME or -style NAME) are left to Qt.\n";
}

CliParse parseCli(const std::vector<std::string>& args) {
    CliOptions o;
    bool shotOnly = false;  // an option that needs --screenshot was given
    std::string shotOnlyName;
    std::optional<std::string> stray;  // the first bare word
    // Every error goes through here, and parsing stops at the first one.
    auto bad = [](const std::string& arg, const std::string& why) { return CliParse{std::nullopt, arg + ": " + why}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not see the value again as an argument; it
        // returns false when the option is the last word.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Returns at once, so any word after --help, even a bad one, is never looked at.
        if (a == "--help" || a == "-h") {
            o.mode = CliOptions::Mode::help;
            return {o, {}};
        } else if (a == "--screenshot") {
            // --screenshot and --list-ids both set mode, so the later of the two wins.
            if (!value(v) || v.empty()) return bad(a, "expected a file name");
            o.mode = CliOptions::Mode::screenshot;
            o.shot.file = QString::fromStdString(v);
        } else if (a == "--list-ids") {
            o.mode = CliOptions::Mode::listIds;
        } else if (a == "--open") {
            // A value starting with "--" is refused so that "--open --tv" reports a missing id
            // instead of opening a section named "--tv".
            if (!value(v) || v.empty() || v.starts_with("--")) return bad(a, "expected a section id");
            o.shot.open.push_back(QString::fromStdString(v));
            shotOnly = true, shotOnlyName = a;
        } else if (a == "--story") {
            double d = 0;
            // Read as a double so that "3.0" and "1e1" pass while "3.5" fails; step is not flagged
            // as render-only, so it also works with the window.
            if (!value(v) || !toDouble(v, d) || d != std::floor(d) || d < 0 || d > 13)
                return bad(a, "expected a step from 0 to 13, got '" + v + "'");
            o.story = static_cast<int>(d);
        } else if (a == "--month-rule") {
            if (!value(v) || v.empty() || v.starts_with("--")) return bad(a, "expected a month rule");
            o.shot.monthRule = v;
            shotOnly = true, shotOnlyName = a;
        } else if (a == "--caption") {
            o.shot.caption = true;
            shotOnly = true, shotOnlyName = a;
        } else if (a == "--tv") {
            o.tv = true;
        } else if (a == "--settings") {
            if (!value(v) || v.empty()) return bad(a, "expected a folder");
            o.settingsDir = QString::fromStdString(v);
        } else if (a == "--size") {
            int w = 0, h = 0;
            // When the value is missing, x stays npos and the error shows an empty value. Only the
            // first 'x' splits the text: "1440x900" gives 1440 and 900, while "900x600x1" fails
            // because "600x1" is not wholly an int.
            const std::size_t x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !toInt(std::string_view(v).substr(0, x), w) ||
                !toInt(std::string_view(v).substr(x + 1), h) || w < 900 || h < 600 || w > 8192 || h > 8192)
                return bad(a, "expected WxH from 900x600 to 8192x8192, got '" + v + "'");
            o.shot.size = QSize(w, h);
            shotOnly = true, shotOnlyName = a;
        } else if (a == "--place") {
            if (!value(v) || v.empty()) return bad(a, "expected a place name or LAT,LON");
            const std::size_t c = v.find(',');
            double lat = 0, lon = 0;
            // Only the first comma splits the text: "Paris, France" has a second half that is not
            // numeric, so the whole value is a place name. "51.5, -0.1" is numeric on both sides
            // and is trimmed before conversion.
            if (c != std::string::npos && looksNumeric(std::string_view(v).substr(0, c)) &&
                looksNumeric(std::string_view(v).substr(c + 1))) {
                // Two numbers are coordinates, never a town's name ("nan,nan" is no Nanjing).
                const auto trimmed = [](std::string t) {
                    t.erase(0, t.find_first_not_of(' '));
                    t.erase(t.find_last_not_of(' ') + 1);
                    return t;
                };
                if (!toDouble(trimmed(v.substr(0, c)), lat) || !toDouble(trimmed(v.substr(c + 1)), lon) || lat < -90 ||
                    lat > 90 || lon < -180 || lon > 180)
                    return bad(a, "latitude must be a number in -90..90 and longitude in -180..180, got '" + v + "'");
                o.shot.latLon = std::pair{lat, lon};
            } else {
                o.shot.placeName = QString::fromStdString(v);
            }
            shotOnly = true, shotOnlyName = a;
        } else if (a == "--at") {
            std::array<int, 5> at{};
            // parseAt checks the shape and ranges; dayExists then rejects dates such as 31 April.
            if (!value(v) || !parseAt(v, at)) return bad(a, "expected YYYY-MM-DDTHH:MM, got '" + v + "'");
            if (!dayExists(at[0], at[1], at[2]))
                return bad(a, "no such day in the calendar in use (Julian before 15 October 1582), got '" + v + "'");
            o.shot.at = at;
            shotOnly = true, shotOnlyName = a;
        } else if (a == "--view") {
            if (!value(v) || !projFromName(v))
                return bad(a, "expected camera, dome, orbit, ring or wheel, got '" + v + "'");
            o.shot.view = v;
            shotOnly = true, shotOnlyName = a;
        } else if (a == "--az" || a == "--alt" || a == "--fov") {
            double d = 0;
            // --az takes any finite number, while --alt and --fov are checked against their own
            // ranges below.
            if (!value(v) || !toDouble(v, d)) return bad(a, "expected a number of degrees, got '" + v + "'");
            if (a == "--az") o.shot.az = d;
            if (a == "--alt") {
                if (d < -5 || d > 90) return bad(a, "expected -5 to 90, got '" + v + "'");
                o.shot.alt = d;
            }
            if (a == "--fov") {
                if (!(d >= FOV_MIN_DEG && d <= FOV_MAX_DEG)) return bad(a, "expected 0.5 to 170, got '" + v + "'");
                o.shot.fov = d;
            }
            shotOnly = true, shotOnlyName = a;
        } else if (a == "--layer") {
            std::size_t taken = 0;
            // Takes every following word up to the next "--" word, so a bare word after the pairs
            // is consumed and rejected for having no '='.
            while (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                const std::string& kv = args[++i];
                const std::size_t eq = kv.find('=');
                const std::string key = kv.substr(0, eq), val = eq == std::string::npos ? "" : kv.substr(eq + 1);
                if (eq == std::string::npos || !isLayerKey(key) || (val != "on" && val != "off"))
                    return bad(a, "expected KEY=on|off with a known layer key, got '" + kv + "'");
                o.shot.layers.emplace_back(key, val == "on");
                ++taken;
            }
            if (taken == 0) return bad(a, "expected KEY=on|off");
            shotOnly = true, shotOnlyName = a;
        } else if (!a.empty() && a[0] != '-') {
            // Only the first bare word is kept. An empty argument fails the test above and falls
            // through to "unknown argument".
            if (!stray) stray = a;  // a file a launcher passes: nothing for the window to open
        } else {
            return bad(a, "unknown argument");
        }
    }
    // Checked after the loop so that order does not matter. The error names the last render-only
    // option that was given.
    if (shotOnly && o.mode != CliOptions::Mode::screenshot) return bad(shotOnlyName, "only with --screenshot");
    // A bare word is an error only for a render; for the window and for --list-ids it is ignored.
    if (stray && o.mode == CliOptions::Mode::screenshot) return bad(*stray, "unknown argument");
    return {o, {}};
}

// Matches every word, including one that is the value of another option, and reads no values.
EarlyOptions earlyOptions(const std::vector<std::string>& args) {
    EarlyOptions e;
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") e.help = true;
        if (a == "--version") e.version = true;
        if (a == "--screenshot" || a == "--list-ids") e.offscreen = true;
    }
    return e;
}

} // namespace caelora
