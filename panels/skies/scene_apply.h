// Applying a prepared scene to the view (applyScenarioObj) and the text of its note card.
#pragma once

#include "app/note_card.h"
#include "panels/skies/scenes.h"
#include "sky/frame.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace caelora {

class Catalogue;
class ViewModel;

// Stars above the horizon (height above 0) no fainter than `lim`. `hor` holds 3 doubles per
// star (east, north, up).
int countStarsAbove(std::span<const double> hor, std::span<const float> mag, double lim);

// "8,872": comma thousands separators, a true minus sign.
std::string withThousands(long long n);

// The note with every "{{count}}" replaced by the count.
std::string fillCount(std::string note, long long count);

// Where the Sun stands against the March equinox, from its ecliptic longitude of date:
// "about 4 days before the equinox", "about a day after the equinox", "at the equinox".
std::string equinoxPhrase(double sunLonDeg);

// The note with every "{{equinox}}" replaced by the phrase.
std::string fillEquinox(std::string note, double sunLonDeg);

// The bodies a scene is about, which its card must not hide: the body it faces and those its
// title names ("Jupiter and Venus together", "the woman and the Moon"); with none of these, the
// bodies its note names.
std::vector<sky::Body> sceneBodies(const Scene& sc);

// Applies a scene: its place (marked as chosen by a scene), clock mode, heading and altitude;
// its own view, field, star limit and layers only while "Use the scene's own framing" is on;
// its local moment with time stopped; then, with `face`, aims at that body. Asks the controls
// to show the state and the stage to be laid out again. The caller shows the note card.
void applyScenarioObj(ViewModel& vm, const Scene& sc);

// The note card of a scene as the view now stands; none when the scene has no note. A
// "{{count}}" note computes the frame of the state into the caller's `buffers` and counts
// to the state's star limit; an "{{equinox}}" note takes the Sun of the moment shown.
std::optional<SceneCard> sceneCard(const ViewModel& vm, const Catalogue& cat, FrameBuffers& buffers, const Scene& sc);

} // namespace caelora
