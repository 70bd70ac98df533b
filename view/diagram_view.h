// The views of the band from outside (Orbit, Ring, Wheel) plug into the drawing pass through
// one interface. A view is prepared on the GUI thread into an immutable scene record, then
// painted from it on a pool thread, where nothing but the painter and the record is touched.
// The same shape serves the story's overlays.
#pragma once

#include "sky/frame.h"
#include "sky/projection.h"
#include "sky/state.h"

#include <QPointF>

#include <any>
#include <span>
#include <map>
#include <memory>
#include <optional>

class QPainter;

namespace caelora {

class Catalogue;

// Everything a diagram picture reads: copies of the view state, the frame of the moment, the
// view box and the surface size, and the view's own prepared model. Made on the GUI thread,
// read-only afterwards.
struct DiagramScene {
    ViewState state;
    LayerSet layers;
    ViewWide wide;
    SkyFrame frame;
    ViewBox vb;
    double width = 0, height = 0, dpr = 1;  // the surface: layout pixels, device pixels per one
    const Catalogue* cat = nullptr;
    double nowMs = 0;     // monotonic milliseconds since the program started
    std::any model;       // what the view's prepare step computed (its own type)
    std::span<const double> vDate;  // the stars of date the frame was computed into (prepare only)
};

// What a pointer event did to a diagram view.
enum class PointerUse { ignored, consumed };

class DiagramView {
public:
    virtual ~DiagramView() = default;

    // GUI thread: the view's own model for this picture, from the scene's state and frame
    // (already filled in). The default has none.
    virtual std::any prepare(const DiagramScene&) { return {}; }
    // Any thread: paints the whole picture from the scene alone.
    virtual void paint(QPainter& p, const DiagramScene& scene) const = 0;
    // Where a body is drawn in a prepared scene (layout pixels), for cards that must not hide
    // it; none when the view does not draw it. The default knows of none.
    virtual std::optional<QPointF> bodyPoint(const DiagramScene&, sky::Body) const { return std::nullopt; }

    // Pointer handling in layout pixels (the Ring's drag). A consumed press captures the
    // pointer until its release.
    virtual PointerUse press(QPointF) { return PointerUse::ignored; }
    virtual PointerUse move(QPointF) { return PointerUse::ignored; }
    virtual void release(QPointF) {}
};

// The diagram views of the program, one per way of looking (GUI thread; registered at start).
class DiagramViews {
public:
    void add(Proj kind, std::unique_ptr<DiagramView> view) { views_[kind] = std::move(view); }
    DiagramView* find(Proj kind) const {
        const auto it = views_.find(kind);
        return it == views_.end() ? nullptr : it->second.get();
    }
    bool has(Proj kind) const { return find(kind) != nullptr; }

private:
    std::map<Proj, std::unique_ptr<DiagramView>> views_;
};

// The program's one set of diagram views.
DiagramViews& diagramViews();

} // namespace caelora
