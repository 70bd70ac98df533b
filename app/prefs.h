// The preference record ("velmora.prefs"): the user's view, layers, speed, star limit, field
// and night setting, kept between runs. The place and the moment are never kept.
// Building and parsing are plain functions; ViewModel applies a parsed record.
#pragma once

#include "sky/state.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace caelora {

// The record of the present choices as compact JSON text. In the camera `fov` is the
// field rounded to a degree; in other views it is prefFov, or absent.
// `red` (the night setting "Red") is written only when on, beside `black`, so that a record
// without it reads as before, and a program that does not know it shows "True black".
std::string prefsNow(const ViewState& s, const LayerSet& layers, std::optional<double> prefFov,
                     bool ownFrame, bool trueBlack, bool red = false);

// The field a prefs text carries, if any (prefsTick copies it into prefFov).
std::optional<double> prefsFov(const std::string& json);

// What a stored record restores; each choice only when present and in its accepted range.
struct PrefsRestore {
    std::vector<std::pair<bool LayerSet::*, bool>> layers;
    std::optional<double> speed;   // one of SPEEDS
    std::optional<double> lim;     // 2.5 .. 6.5
    std::optional<double> fov;     // FOV_MIN_DEG .. FOV_MAX_DEG
    std::optional<bool> own;
    std::optional<bool> black;
    std::optional<bool> red;       // "Red"; absent in records written before it existed
    std::optional<Proj> proj;      // a view other than the camera that the View list offers
};

// Nothing when the text is empty or does not parse as a JSON object.
std::optional<PrefsRestore> parsePrefs(const std::string& json, std::span<const Proj> offered);

// At most one comparison a second; a record is written only when its text changed.
class PrefsTicker {
public:
    // True when `json` must be written now (the caller writes it).
    bool due(double nowMs) const { return nowMs - at_ >= 1000; }
    bool changed(const std::string& json, double nowMs);
    void reset() { last_.clear(); }

private:
    std::string last_;
    double at_ = -1e300;
};

} // namespace caelora
