// The one view state of the sky view: what is shown (place, moment, clock, way of looking,
// running time) and which layers are drawn. Plain records; the owner (ViewModel) changes
// them through named operations that also set `dirty` and refresh the controls.
#pragma once

#include "skylib/month_rule.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace caelora {

// The ways of looking; the texts are the persisted and command-line names.
enum class Proj { camera, dome, orbit, ring, wheel };
inline constexpr std::array<std::string_view, 5> PROJ_NAMES = {"camera", "dome", "orbit", "ring",
                                                               "wheel"};
constexpr std::string_view projName(Proj p) { return PROJ_NAMES[static_cast<int>(p)]; }
constexpr std::optional<Proj> projFromName(std::string_view s) {
    for (std::size_t i = 0; i < PROJ_NAMES.size(); ++i)
        if (PROJ_NAMES[i] == s) return static_cast<Proj>(i);
    return std::nullopt;
}
constexpr bool isDiagram(Proj p) { return p == Proj::orbit || p == Proj::ring || p == Proj::wheel; }

// "clock": the zone's or the typed offset; "lmt": the place's own Sun time (lon / 15 h).
enum class TzMode { clock, lmt };

struct ViewState {
    double lat = 28.54;               // degrees, north positive
    double lon = -81.38;              // degrees, east positive
    double tz = -4;                   // preset, located or typed offset, hours east of Greenwich
    std::optional<std::string> zone;  // tz database name of a searched or preset place ("America/New_York")
    TzMode tzmode = TzMode::clock;
    double jdUT = 0;                  // the moment shown, Julian day of UT
    bool playing = false;
    int dir = 1;                      // +1 or -1
    double speed = 600;               // seconds of sky time per second of real time
    Proj proj = Proj::camera;
    double az = 156;                  // heading of the view's centre, degrees from north through east
    double alt = 55;                  // altitude of the view's centre, degrees
    double fov = 100;                 // camera field across the view's width, degrees
    double lim = 4.5;                 // faintest magnitude drawn in a dark sky
    sky::MonthRule monthRule = sky::MonthRule::Observed;  // how the biblical dates and feasts count months
    bool dirty = true;                // set by every change of what is seen; cleared by the frame loop
};

// The sixteen on/off layers. Defaults are DEFAULT_LAYERS.
struct LayerSet {
    bool stars = true;
    bool modern = true;
    bool scheme = false;
    bool names = true;
    bool bodies = true;
    bool twi = true;
    bool dstars = false;
    bool grid = false;
    bool ecl = false;
    bool eq = false;
    bool ruler = false;
    bool ashlame = false;
    bool tape = true;
    bool facing = true;
    bool twinkle = false;
    bool trails = true;

    bool operator==(const LayerSet&) const = default;
};

inline constexpr LayerSet DEFAULT_LAYERS{};

struct LayerInfo {
    std::string_view key;    // the chip's id is "L_" + key; the persisted key in the prefs record
    std::string_view label;  // the chip's text
    bool LayerSet::*flag;
};

// In the order the chips stand in "What to Show".
inline constexpr std::array<LayerInfo, 16> LAYERS = {{
    {"stars", "Stars", &LayerSet::stars},
    {"modern", "Constellation lines", &LayerSet::modern},
    {"scheme", "Signs & decans", &LayerSet::scheme},
    {"names", "Names", &LayerSet::names},
    {"ashlame", "Ashlame", &LayerSet::ashlame},
    {"bodies", "Sun, Moon, planets", &LayerSet::bodies},
    {"twi", "Twilight sky", &LayerSet::twi},
    {"dstars", "Stars by day", &LayerSet::dstars},
    {"grid", "Compass grid", &LayerSet::grid},
    {"ecl", "Sun's path", &LayerSet::ecl},
    {"eq", "Sky equator and poles", &LayerSet::eq},
    {"ruler", "10° ruler", &LayerSet::ruler},
    {"facing", "Facing wedge", &LayerSet::facing},
    {"twinkle", "Twinkle", &LayerSet::twinkle},
    {"trails", "Motion trails", &LayerSet::trails},
    {"tape", "Compass tape", &LayerSet::tape},
}};

struct Speed {
    std::string_view label;
    double secPerSec;
};

// A month is 30.4375 days and a year 365.25 days here.
inline constexpr std::array<Speed, 12> SPEEDS = {{
    {"real time", 1},
    {"1 min / s", 60},
    {"10 min / s", 600},
    {"1 hour / s", 3600},
    {"6 hours / s", 21600},
    {"1 day / s", 86400},
    {"10 days / s", 864000},
    {"1 month / s", 2629800},
    {"1 year / s", 31557600},
    {"10 years / s", 315576000},
    {"100 years / s", 3155760000},
    {"1000 years / s", 31557600000},
}};
inline constexpr double DEFAULT_SPEED = 600;

// Time runs faster than half a day per second: the sky is then painted as at night and no
// trails are drawn.
inline bool isCalm(const ViewState& state) { return state.playing && state.speed > 43200; }

// Single values shared by the sky view besides `state`.
struct ViewWide {
    bool trueBlack = false;            // night setting "True black" (also set under "Red")
    bool redNight = false;             // night setting "Red": everything deep red on black
    double effRate = 0;                // running rate in use, eased toward dir * speed (s/s)
    double labelAlpha = 1;             // opacity of figure and star names, 0..1
    std::optional<double> prefFov;     // the camera field last chosen, kept across runs
    double width = 0, height = 0;      // sky view size, layout pixels
    double dpr = 1;                    // device pixels per layout pixel
    double uiScale = 1;                // interface scale of the TV layout
    bool reduceMotion = false;         // the system's reduce-motion setting
    double startMs = 0;                // monotonic ms at program start (twinkle clock origin)
    double ringTurn = 0;               // the Ring view's turn, degrees; changed only by dragging
};

} // namespace caelora
