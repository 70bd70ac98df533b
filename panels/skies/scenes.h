// The prepared scenes of "Skies to Visit": a place, a local date and time, a direction of view
// and a note card. builtinSceneGroups gives the built-in groups; later groups (the checked scenes) are
// appended at run time. The notes are our own texts in content/scenes/notes.json, looked up by
// each scene's `noteKey`.
#pragma once

#include "sky/framing.h"
#include "sky/state.h"

#include <QDate>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caelora {

struct Scene {
    std::string t;                     // title
    int y = 2000, m = 1;               // astronomical year, month
    int d = 1;                         // day of the month
    double h = 0;                      // local clock hours; 24.0 is the midnight that ends the day
    std::string place;                 // the exact label of an entry of the place list
    TzMode mode = TzMode::lmt;
    Proj proj = Proj::camera;
    double az = 180, alt = 45, fov = 100;
    std::optional<double> lim;         // faintest star magnitude of the scene's own framing
    std::vector<LayerChange> layers;   // laid over DEFAULT_LAYERS by the scene's own framing
    std::string face;                  // a body to aim at ("Sun", "Jupiter"); empty for none
    std::string note;                  // "{{count}}" stands for the count of stars above the horizon
    std::string ref;                   // scripture reference; may be empty
    std::string status;                // how firm the date is; may be empty
    bool zoneClock = false;            // the clock follows the place's zone (a scene of today), not the listed offset
};

struct SceneGroup {
    std::string label;
    std::vector<Scene> items;
    bool showStatus = false;  // each row names its status (the checked scenes' verdicts)
};

// Note texts by key, as read from content/scenes/notes.json; a missing key has no note.
using SceneNotes = std::map<std::string, std::string, std::less<>>;

// Parses the notes document (a JSON object of key to text). Anything that is not such an
// object gives no notes: the scenes still work, their cards stay hidden.
SceneNotes parseSceneNotes(std::string_view json);

// The notes compiled into the program (the resource ":/travel/scenes/notes.json").
const SceneNotes& builtinSceneNotes();

// The three built-in groups: "Sky tours", the memorable moments in the Bible and the rabbinic
// count, with each scene's note filled from `notes`. The first tour is "today" in Orlando:
// `today` (by default the present date there), its title naming the clock in force at 4:30
// that morning ("EDT" in summer, "EST" in winter).
std::vector<SceneGroup> builtinSceneGroups(const SceneNotes& notes, QDate today = {});

// The scene of "✝ The Cross", outside the list.
Scene crossScene(const SceneNotes& notes);

// Every scene of every group in order; a scene's list key is its index here.
std::vector<const Scene*> flatScenes(const std::vector<SceneGroup>& groups);

// The scene of "✶ The Nativity": the first whose title begins with "The Nativity".
const Scene* nativityScene(const std::vector<SceneGroup>& groups);

} // namespace caelora
