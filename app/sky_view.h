// The sky view `c`: shows the picture the sky painter made, and owns the pointer on the sky
// (dragging, wheel zoom, pinch, hover and pinned star card). Overlays are its children, so
// presses, moves and wheel turns that land on them never reach the sky.
#pragma once

#include "sky/projection.h"
#include "view/sky_painter.h"

#include "app/body_card.h"
#include "app/extensions.h"

#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace caelora {

class Catalogue;
class FrameLoop;
class StarCard;
class ViewModel;

// How the user moved the view.
enum class UserAim { drag, zoom };

class SkyView : public QWidget {
    Q_OBJECT
public:
    SkyView(ViewModel& vm, const Catalogue& cat, FrameLoop& loop, QWidget* parent = nullptr);

    // Places an overlay over the sky; it takes its own pointer input.
    void addOverlay(QWidget* w) { w->setParent(this); w->show(); w->raise(); }

    // The drawing pass: the picture, then the star card follows the sky.
    void draw();
    // Sizes the surface anew (the view model's width, height and dpr) and marks the view dirty.
    void relayout();

    SkyPainter& painter() { return painter_; }
    const std::optional<LastPicture>& last() const { return last_; }
    // The sky of the moment shown and the per-star buffers it filled: the last picture's
    // frame while the moment and the place are unchanged; otherwise (a jump since, or a
    // diagram view) computed now into the same buffers. Hover, picking and the panels read
    // the sky through this.
    const CurrentFrame& currentFrame();
    StarCard* starCard() const { return card_; }
    // Where the bodies stand in the view as the state now is (this widget's coordinates), for
    // a card that must not hide them: projected in the camera and the dome, as the diagram
    // view draws them otherwise. Bodies below the horizon or not drawn are left out.
    std::vector<QPointF> bodyPoints(std::span<const sky::Body> bodies);
    std::optional<int> pinnedStar() const { return pinned_; }
    std::optional<int> hoverStar() const { return hover_; }
    // The Sun, the Moon or a planet under a pinned or hovered card; a body is picked before a star.
    std::optional<sky::Body> pinnedBody() const { return pinnedBody_; }
    std::optional<sky::Body> hoverBody() const { return hoverBody_; }
    void unpin();

    // Hooks of features, in their stated order.
    Broadcast<> pointerDown;           // any press or wheel turn on the sky (a glide stops)
    HookChain<> pointerBlocked;        // true: a feature holds the pointer (the story's own view,
                                       // the motion sensor aiming)
    Broadcast<UserAim> userAims;       // the user moved the view: a drag (the story stops aiming
                                       // the camera) or a zoom (it keeps aiming)
    std::function<StoryPaint()> storyPaint;            // what the story asks of the picture
    std::function<StoryCover()> storyCover;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void leaveEvent(QEvent*) override;
    bool event(QEvent*) override;

private:
    void placePinned();
    void hoverLookup();
    QPointF layoutPos(QPointF p) const;
    QString bodyHtml(sky::Body b);
    bool bodiesDrawn() const;

    ViewModel& vm_;
    const Catalogue& cat_;
    FrameLoop& loop_;
    SkyPainter painter_;
    ViewBox vb_;
    std::optional<LastPicture> last_;
    CurrentFrame current_;  // buffers sized once for the catalogue's stars
    bool hasFrame_ = false;
    StarCard* card_;

    struct Drag {
        QPointF start;
        double az, alt, ringTurn;
    };
    std::optional<Drag> drag_;
    std::optional<QPointF> press_;
    bool diagramCapture_ = false;  // a diagram view took the press
    std::optional<int> hover_, pinned_;
    std::optional<sky::Body> hoverBody_, pinnedBody_;
    RiseSetCache riseSets_;
    std::vector<std::string> designations_;  // by star, as the card shows them
    QPointF hoverAt_;
    QTimer hoverTimer_;  // one lookup per display frame

    struct Pinch {
        double startDist, startFov;
    };
    std::map<int, QPointF> touches_;
    std::optional<Pinch> pinch_;
};

} // namespace caelora
