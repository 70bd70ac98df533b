// Named seams the painting pass calls for features that land later (the date block, the sky
// map, the story, the ashlame names). Each does nothing until its feature registers a handler:
// assigning one member of seams() is the whole hookup. The Orbit, Ring and Wheel views plug in
// through view/diagram_view.h instead.
//
// Threading: the draw* hooks run inside the painting pass, which may run on a pool thread
// while the GUI thread waits for it; they may use the painter and read the state, nothing
// else. updateHud and drawMap touch widgets, so the caller runs them on the GUI thread after
// the picture is finished.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

class QPainter;

namespace caelora {

struct SkyFrame;   // view/frame.h
class Projection;  // view/projection.h

// The star-projecting test of the current picture: true and the point, or false.
using ProjIdx = std::function<bool(int star, double& x, double& y)>;

struct Seams {
    std::function<void(const SkyFrame&)> updateHud;
    // After every picture; the projection is null in the diagram views. vDate: the star
    // vectors of date the frame filled (three doubles a star).
    std::function<void(const SkyFrame&, const Projection*, std::span<const double> vDate)> drawMap;
    std::function<void(QPainter&, const SkyFrame&, const Projection&, const ProjIdx&)> drawStory;
    std::function<void(QPainter&, std::span<const std::string> figures, const ProjIdx&)> drawAshlame;
};

// The one set of seams of the program (GUI thread; registered at start-up).
Seams& seams();

inline void updateHud(const SkyFrame& fr) {
    if (seams().updateHud) seams().updateHud(fr);
}
inline void drawMap(const SkyFrame& fr, const Projection* proj, std::span<const double> vDate) {
    if (seams().drawMap) seams().drawMap(fr, proj, vDate);
}
inline void drawStory(QPainter& p, const SkyFrame& fr, const Projection& proj, const ProjIdx& projIdx) {
    if (seams().drawStory) seams().drawStory(p, fr, proj, projIdx);
}
inline void drawAshlame(QPainter& p, std::span<const std::string> figures, const ProjIdx& projIdx) {
    if (seams().drawAshlame) seams().drawAshlame(p, figures, projIdx);
}

} // namespace caelora
