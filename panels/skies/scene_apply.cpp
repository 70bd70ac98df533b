/*
 * Turns a prepared scene into view-model state and builds the text of its note card.
 * applyScenarioObj sets place, clock, heading, framing and moment in that order, and then may
 * re-aim at the scene's body. sceneCard reads the state that leaves and fills the note's tokens:
 * the count comes through countStarsAbove and withThousands, the equinox through equinoxPhrase.
 * sceneBodies only reads a scene's text fields.
 */
#include "panels/skies/scene_apply.h"

#include "data/catalogue.h"
#include "sky/ecliptic.h"
#include "sky/frame.h"
#include "app/view_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace caelora {

int countStarsAbove(std::span<const double> hor, std::span<const float> mag, double lim) {
    // Arrays of unequal length count only the stars present in both; a star's up value sits at
    // index 3i+2.
    const std::size_t n = std::min(hor.size() / 3, mag.size());
    // Magnitudes are floats: compare in float, so a 6.4 star counts at a limit of 6.4.
    const auto limF = static_cast<float>(lim);
    int count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (hor[3 * i + 2] > 0 && mag[i] <= limF) ++count;
    return count;
}

std::string withThousands(long long n) {
    std::string digits = std::to_string(std::llabs(n));
    // Commas go in from the right, so earlier positions stay valid: "1234567" (size 7) gets one at
    // 4, then one at 1, giving "1,234,567"; three digits or fewer get none.
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "\u2212" + digits : digits;
}

std::string fillCount(std::string note, long long count) {
    static constexpr std::string_view TOKEN = "{{count}}";
    const std::string text = withThousands(count);
    // Searching resumes past the inserted text, so the loop replaces each token once and never
    // scans the number it wrote.
    for (std::size_t at = note.find(TOKEN); at != std::string::npos; at = note.find(TOKEN, at + text.size()))
        note.replace(at, TOKEN.size(), text);
    return note;
}

std::string equinoxPhrase(double sunLonDeg) {
    // The Sun's mean motion along the ecliptic, degrees a day (Meeus ch. 25: 36000.77 per century).
    constexpr double SUN_DEG_PER_DAY = 0.985647;
    const double off = std::remainder(sunLonDeg, 360.0);  // −180 .. 180: negative before the equinox
    // Example: a longitude of 356 gives off −4, and round(4.058) = 4 gives "about 4 days before
    // the equinox"; a longitude of 0.4 rounds to 0 days.
    const long days = std::lround(std::abs(off) / SUN_DEG_PER_DAY);
    if (days == 0) return "at the equinox";
    const std::string side = off < 0 ? " before the equinox" : " after the equinox";
    return (days == 1 ? std::string("about a day") : "about " + std::to_string(days) + " days") + side;
}

std::string fillEquinox(std::string note, double sunLonDeg) {
    static constexpr std::string_view TOKEN = "{{equinox}}";
    const std::string text = equinoxPhrase(sunLonDeg);
    for (std::size_t at = note.find(TOKEN); at != std::string::npos; at = note.find(TOKEN, at + text.size()))
        note.replace(at, TOKEN.size(), text);
    return note;
}

std::vector<sky::Body> sceneBodies(const Scene& sc) {
    std::vector<sky::Body> out;
    const auto named = [](std::string_view text, sky::Body b) {
        const std::string_view name = sky::BODY_NAMES[static_cast<std::size_t>(b)];
        // Each occurrence is tried, moving on one character, so a name that first appears inside a
        // longer word can still match later as a whole word.
        for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
            // A whole word: "Sun" is not the start of "Sunday".
            const std::size_t end = at + name.size();
            const bool before = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
            const bool after = end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
            if (before && after) return true;
        }
        return false;
    };
    // Bodies come out in BODY_NAMES order, not in the order the title names them, and each appears
    // at most once.
    for (std::size_t i = 0; i < sky::BODY_NAMES.size(); ++i) {
        const auto b = static_cast<sky::Body>(i);
        if (sc.face == sky::BODY_NAMES[i] || named(sc.t, b)) out.push_back(b);
    }
    // The note is read only when neither the face nor the title gave a body.
    if (out.empty())
        for (std::size_t i = 0; i < sky::BODY_NAMES.size(); ++i)
            if (named(sc.note, static_cast<sky::Body>(i))) out.push_back(static_cast<sky::Body>(i));
    return out;
}

void applyScenarioObj(ViewModel& vm, const Scene& sc) {
    vm.placeFromScene = true;
    // A label not found in the place list leaves the current place in force.
    if (const auto i = vm.places.find(sc.place)) vm.applyPlace(*i);
    // The scenes' clock times were written for the listed fixed offset; a scene of today keeps
    // the zone, with the daylight saving of its date.
    if (!sc.zoneClock) vm.setTzKeepUT(vm.state().tz);
    vm.setTzModeKeepUT(sc.mode);
    vm.setLook(sc.az, sc.alt);

    // A view whose painter is not in this build falls back to the camera.
    const auto offered = vm.offeredViews();
    const Proj proj = std::find(offered.begin(), offered.end(), sc.proj) != offered.end() ? sc.proj : Proj::camera;
    vm.applyFraming(Framing{proj, sc.fov, sc.lim, sc.layers});

    // The moment is set after the zone and clock mode, so its local hours are read in the scene's
    // own clock.
    vm.setLocal(sc.y, sc.m, sc.d, sc.h);
    vm.setPlay(false, 1);

    if (!sc.face.empty()) {
        const SkyFrame fr = computeBodies(vm.state());
        // Bodies are computed for the state just set. The altitude is kept within 2..88, so a body
        // below the horizon is looked at from 2°.
        if (const BodyRec* b = fr.bodies.find(sc.face)) vm.setLook(b->az, std::clamp(b->alt, 2.0, 88.0));
    }
    vm.markDirty();
    vm.syncControls(true);
    vm.requestRelayout();
}

std::optional<SceneCard> sceneCard(const ViewModel& vm, const Catalogue& cat, FrameBuffers& buffers, const Scene& sc) {
    if (sc.note.empty()) return std::nullopt;
    SceneCard card{sc.ref, sc.t, sc.status, sc.note};
    if (sc.note.find("{{count}}") != std::string::npos) {
        computeFrame(vm.state(), cat.starSet, buffers);
        card.note = fillCount(sc.note, countStarsAbove(buffers.hor, cat.mag, vm.state().lim));
    }
    if (card.note.find("{{equinox}}") != std::string::npos) {
        const SkyFrame fr = computeBodies(vm.state());
        card.note = fillEquinox(card.note, lonOfVec(fr.bodies[sky::Body::Sun].v, fr));
    }
    return card;
}

} // namespace caelora
