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

#include "view/primitives.h"

#include <QColor>
#include <QString>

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

// A name a feature hands to the picture instead of drawing it: placed with the sky's own names,
// so that none is printed over another. Lettering at its own baseline point (x, y), naming the
// point (px, py); lower rank is placed first (bodies -30, stars by magnitude, figures 100).
struct NameToPlace {
    QString text;
    QColor colour;
    int size = 12, weight = 500;
    Align align = Align::left;
    double opacity = 1;
    double x = 0, y = 0, px = 0, py = 0;
    double rank = 0;
    double leader = 0;  // a leader of this length below the point, drawn at the name's own place
};
using NameSink = std::function<void(NameToPlace)>;

struct Seams {
    std::function<void(const SkyFrame&)> updateHud;
    // After every picture; the projection is null in the diagram views. vDate: the star
    // vectors of date the frame filled (three doubles a star).
    std::function<void(const SkyFrame&, const Projection*, std::span<const double> vDate)> drawMap;
    std::function<void(QPainter&, const SkyFrame&, const Projection&, const ProjIdx&, const NameSink&)> drawStory;
    std::function<void(QPainter&, std::span<const std::string> figures, const ProjIdx&, const NameSink&)> drawAshlame;
};

// The one set of seams of the program (GUI thread; registered at start-up).
Seams& seams();

inline void updateHud(const SkyFrame& fr) {
    if (seams().updateHud) seams().updateHud(fr);
}
inline void drawMap(const SkyFrame& fr, const Projection* proj, std::span<const double> vDate) {
    if (seams().drawMap) seams().drawMap(fr, proj, vDate);
}
inline void drawStory(QPainter& p, const SkyFrame& fr, const Projection& proj, const ProjIdx& projIdx,
                      const NameSink& names) {
    if (seams().drawStory) seams().drawStory(p, fr, proj, projIdx, names);
}
inline void drawAshlame(QPainter& p, std::span<const std::string> figures, const ProjIdx& projIdx,
                        const NameSink& names) {
    if (seams().drawAshlame) seams().drawAshlame(p, figures, projIdx, names);
}

} // namespace caelora
