/*
 * Sky widget that shows the painter's surface and turns pointer input into view changes and star
 * or body cards. The frame loop's draw signal runs draw, which paints through drawPass, keeps the
 * last picture and frame, then moves any card; paintEvent only copies that surface to the screen.
 * A press either goes to a diagram view or starts a camera drag. A release that barely moved picks
 * a body before a star and pins it. Mouse moves feed a timer-throttled hover lookup, and two
 * touches become a pinch zoom. Hover, picking and cards all read the cached frame current_.
 */
#include "app/sky_view.h"

#include "data/catalogue.h"
#include "app/frame_loop.h"
#include "view/diagram_view.h"
#include "view/pointer.h"
#include "app/star_card.h"
#include "app/view_model.h"
#include "data/designations.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace caelora {

SkyView::SkyView(ViewModel& vm, const Catalogue& cat, FrameLoop& loop, QWidget* parent)
    : QWidget(parent), vm_(vm), cat_(cat), loop_(loop) {
    // A negative star count is clamped to zero buffers.
    current_.buffers = FrameBuffers(static_cast<std::size_t>(std::max(0, cat.starCount)));
    setObjectName("c");
    // Both branches of paintEvent cover the whole rect, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);  // the transport keys act while the sky has the keyboard
    setMinimumSize(200, 150);
    // Computed once, indexed by star, and read by designationOf for every card.
    designations_ = designationTexts(embeddedDesignations(cat.starCount), cat.starCount);
    card_ = new StarCard(this);
    connect(card_, &StarCard::closeClicked, this, &SkyView::unpin);
    // Single-shot and not restarted by further moves (see mouseMoveEvent), so a burst of moves
    // yields one lookup at the latest position 16 ms after the first.
    hoverTimer_.setSingleShot(true);
    hoverTimer_.setInterval(16);
    connect(&hoverTimer_, &QTimer::timeout, this, &SkyView::hoverLookup);
    connect(&loop_, &FrameLoop::drawRequested, this, &SkyView::draw);
    connect(&vm_, &ViewModel::relayoutRequested, this, &SkyView::relayout);
    connect(&vm_, &ViewModel::crossfadeRequested, this, [this](int ms) {
        // Marks the view dirty only when the painter accepts the crossfade, so the loop draws the
        // frames it needs.
        if (painter_.startCrossfade(loop_.nowMs(), ms)) vm_.markDirty();
    });
}

void SkyView::relayout() { vm_.setViewSize(width(), height(), devicePixelRatioF()); }

void SkyView::resizeEvent(QResizeEvent*) { relayout(); }

void SkyView::draw() {
    // A draw can arrive before any resize has given the view model a size; size it first so
    // drawPass gets a positive surface.
    if (vm_.wide().width <= 0 || vm_.wide().height <= 0) relayout();
    // A missing hook draws with a default-constructed cover and story paint.
    const StoryCover cover = storyCover ? storyCover() : StoryCover{};
    const StoryPaint story = storyPaint ? storyPaint() : StoryPaint{};
    DrawOutcome out = drawPass(painter_, vm_.state(), vm_.layers(), vm_.wide(), cat_, current_.buffers, vb_, cover,
                               story, loop_.nowMs());
    // Taken as the pass returned it, so an empty result clears last_ and placePinned then unpins.
    last_ = out.last;
    // Only a pass that computed a frame replaces the cache; otherwise currentFrame recomputes when
    // the moment or place has moved on.
    if (out.frame) {
        current_.frame = *out.frame;
        hasFrame_ = true;
    }
    if (out.again) vm_.markDirty();
    // The card is repositioned before the repaint is queued, so it moves with the new picture.
    placePinned();
    update();
}

void SkyView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& img = painter_.surface();
    // No surface before the first draw: fill with the dark sky colour instead.
    if (img.isNull()) {
        p.fillRect(rect(), QColor(5, 7, 13));
        return;
    }
    // Drawn into the logical widget size, so a surface made at the device pixel ratio is scaled to
    // fit.
    p.drawImage(QRectF(0, 0, width(), height()), img);
}

std::vector<QPointF> SkyView::bodyPoints(std::span<const sky::Body> bodies) {
    std::vector<QPointF> out;
    const ViewState& s = vm_.state();
    const StoryCover cover = storyCover ? storyCover() : StoryCover{};
    // A copy, so computing points here does not alter the view box of the last picture.
    ViewBox vb = vb_;
    updateViewBox(vb, width(), height(), cover);
    const CurrentFrame& cur = currentFrame();
    if (isDiagram(s.proj)) {
        DiagramView* view = diagramViews().find(s.proj);
        if (!view) return out;
        DiagramScene scene{s, vm_.layers(), vm_.wide(), cur.frame, vb, double(width()), double(height()),
                           devicePixelRatioF(), &cat_, loop_.nowMs(), {}, cur.buffers.vDate};
        // prepare must run before bodyPoint, which reads scene.model.
        scene.model = view->prepare(scene);
        for (const sky::Body b : bodies)
            if (const auto p = view->bodyPoint(scene, b)) out.push_back(*p);
        return out;
    }
    const Projection proj = makeProjection(s, vb);
    for (const sky::Body b : bodies) {
        const BodyRec& r = cur.frame.bodies[b];
        double x = 0, y = 0;
        // Bodies at or below one degree under the horizon, and any the projection rejects, are
        // left out.
        if (r.alt > -1 && proj.project(r.h, x, y)) out.emplace_back(x, y);
    }
    return out;
}

const CurrentFrame& SkyView::currentFrame() {
    const ViewState& s = vm_.state();
    const SkyFrame& f = current_.frame;
    // Doubles are compared exactly: a jump in time or place since the last draw (jdUT differs)
    // recomputes into the same buffers, so earlier spans stay pointing at valid memory.
    if (!hasFrame_ || f.jdUT != s.jdUT || f.lat != s.lat || f.lon != s.lon) {
        current_.frame = computeFrame(s, cat_.starSet, current_.buffers);
        hasFrame_ = true;
    }
    return current_;
}

namespace {
// An index outside the table gives an empty view, and the card then shows no designation line.
std::string_view designationOf(const std::vector<std::string>& table, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < table.size() ? std::string_view(table[static_cast<std::size_t>(i)])
                                                                 : std::string_view();
}
} // namespace

// Widget pixels to layout units. With uiScale 2, widget point (400, 300) becomes (200, 150);
// picking works in these units, and card positions are multiplied back by uiScale.
QPointF SkyView::layoutPos(QPointF p) const { return p / vm_.wide().uiScale; }

// ---- the star card -------------------------------------------------------------------------

void SkyView::unpin() {
    // Clears pin and hover for stars and bodies together, so no stale selection survives the
    // hidden card.
    pinned_.reset();
    hover_.reset();
    pinnedBody_.reset();
    hoverBody_.reset();
    card_->hide();
}

bool SkyView::bodiesDrawn() const {
    // Needs a last picture and a layer set that draws bodies, given whether a story is running.
    return last_ && drawingLayers(vm_.layers(), storyPaint && storyPaint().runs).bodies;
}

QString SkyView::bodyHtml(sky::Body b) {
    const CurrentFrame& cur = currentFrame();
    const SkyFrame& f = cur.frame;
    // A pinned card is made again every picture: the rise and set are searched only when they change.
    const sky::RiseSet rs = riseSets_.get(b, f.jdUT, f.lat, f.lon);
    // The card HTML is built from the cached frame, its date directions and the state's month
    // rule.
    return bodyCardHtml(bodyFacts(b, f, cat_, cur.buffers.vDate, vm_.state().monthRule, rs), vm_.state());
}

void SkyView::placePinned() {
    const LastPicture* last = last_ ? &*last_ : nullptr;
    if (!last) {  // a diagram view: nothing to explore
        unpin();
        return;
    }
    const bool bodies = bodiesDrawn();
    // A pinned body is unpinned when bodies are not drawn or it has sunk below one degree under
    // the horizon; otherwise the card follows it or hides.
    if (pinnedBody_) {
        const BodyMap& map = currentFrame().frame.bodies;
        double x = 0, y = 0;
        if (!bodies || map[*pinnedBody_].alt < -1) {
            unpin();
        } else if (bodyShown(last, map, *pinnedBody_, x, y, true)) {
            card_->showAt(bodyHtml(*pinnedBody_), true, x * vm_.wide().uiScale, y * vm_.wide().uiScale, width(),
                          height());
        } else {
            card_->hide();  // out of the field: the pin stays
        }
        return;
    }
    // No pin: just drop a hover star or body that is no longer shown, so the card does not linger.
    if (!pinned_) {
        if (hover_ && !starShown(last, cat_, currentFrame().buffers.hor, *hover_)) {
            hover_.reset();
            card_->hide();
        }
        double x = 0, y = 0;
        if (hoverBody_ && !bodyShown(last, currentFrame().frame.bodies, *hoverBody_, x, y, bodies)) {
            hoverBody_.reset();
            card_->hide();
        }
        return;
    }
    const std::span<const double> hor = currentFrame().buffers.hor;
    // A pinned star no longer shown is unpinned outright, unlike one that only left the field.
    if (!starShown(last, cat_, hor, *pinned_)) {
        unpin();
        return;
    }
    double x = 0, y = 0;
    // projIdx yields layout coordinates; the card is placed in widget coordinates, hence the
    // uiScale factor.
    if (projIdx(last->proj, hor, *pinned_, x, y))
        card_->showStar(cat_, hor, currentFrame().buffers.vDate, designationOf(designations_, *pinned_), *pinned_, true,
                        x * vm_.wide().uiScale, y * vm_.wide().uiScale, width(), height());
    else
        card_->hide();  // out of the field: the pin stays and the card returns with the star
}

void SkyView::hoverLookup() {
    // No hover lookup while dragging or while a card is pinned.
    if (drag_ || pinned_ || pinnedBody_) return;
    const LastPicture* last = last_ ? &*last_ : nullptr;
    const QPointF p = layoutPos(hoverAt_);
    // A body is looked for first; only when none is found is a star looked for. The card sits at
    // the raw widget position.
    hoverBody_ = last ? bodyAt(last, currentFrame().frame.bodies, p.x(), p.y(), bodiesDrawn()) : std::nullopt;
    if (hoverBody_) {
        hover_.reset();
        card_->showAt(bodyHtml(*hoverBody_), false, hoverAt_.x(), hoverAt_.y(), width(), height());
        return;
    }
    // Without a last picture the spans are empty and starAt gets a null picture.
    const std::span<const double> hor = last ? currentFrame().buffers.hor : std::span<const double>();
    hover_ = starAt(last, cat_, hor, p.x(), p.y());
    if (!hover_) {
        card_->hide();
        return;
    }
    card_->showStar(cat_, hor, last ? currentFrame().buffers.vDate : std::span<const double>(),
                    designationOf(designations_, *hover_), *hover_, false, hoverAt_.x(), hoverAt_.y(), width(), height());
}

// ---- pointer -------------------------------------------------------------------------------

void SkyView::mousePressEvent(QMouseEvent* e) {
    // Only the left button presses, drags and picks.
    if (e->button() != Qt::LeftButton) return;
    // Fired before the blocked check, so a glide stops even when a feature holds the pointer.
    pointerDown.run();
    press_ = e->position();
    if (pointerBlocked.run()) return;
    if (DiagramView* view = diagramViews().find(vm_.state().proj)) {
        // A diagram view handles its own pointer (the Ring's drag).
        if (view->press(layoutPos(e->position())) == PointerUse::consumed) {
            diagramCapture_ = true;
            loop_.dragging = true;
        }
        return;
    }
    // Keeps the look at press time, so each move computes from the press, not from accumulated
    // steps.
    drag_ = Drag{e->position(), vm_.state().az, vm_.state().alt, vm_.wide().ringTurn};
    loop_.dragging = true;
}

void SkyView::mouseMoveEvent(QMouseEvent* e) {
    // While captured, every move goes to the diagram view, whatever buttons are held.
    if (diagramCapture_) {
        if (DiagramView* view = diagramViews().find(vm_.state().proj)) {
            userAims.run(UserAim::drag);
            if (view->move(layoutPos(e->position())) == PointerUse::consumed) vm_.markDirty();
        }
        return;
    }
    if (drag_ && (e->buttons() & Qt::LeftButton)) {
        const QPointF d = layoutPos(e->position() - drag_->start);
        userAims.run(UserAim::drag);
        switch (vm_.state().proj) {
        case Proj::camera: {
            // The offset since the press, in layout units, is turned into a look from the
            // press-time look, the view width and the field of view.
            const Look l = dragLook(drag_->az, drag_->alt, d.x(), d.y(), vm_.wide().width, vm_.state().fov);
            vm_.setLook(l.az, l.alt);
            break;
        }
        default: break;  // the dome, Orbit and Wheel do not move
        }
        return;
    }
    // A pinned card freezes hover.
    if (pinned_ || pinnedBody_) return;
    hoverAt_ = e->position();
    if (!hoverTimer_.isActive()) hoverTimer_.start();
}

void SkyView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Ends a diagram capture; the press is dropped, so this release never picks.
    if (diagramCapture_) {
        diagramCapture_ = false;
        loop_.dragging = false;
        if (DiagramView* view = diagramViews().find(vm_.state().proj)) view->release(layoutPos(e->position()));
        press_.reset();
        return;
    }
    drag_.reset();
    loop_.dragging = false;
    if (!press_) return;
    // The total travel since the press, in layout units, decides whether this was a click rather
    // than a drag.
    const QPointF d = layoutPos(e->position() - *press_);
    press_.reset();
    if (!isClick(d.x(), d.y())) return;
    const QPointF p = layoutPos(e->position());
    const auto body = last_ ? bodyAt(&*last_, currentFrame().frame.bodies, p.x(), p.y(), bodiesDrawn()) : std::nullopt;
    const auto star =
        body || !last_ ? std::nullopt : starAt(&*last_, cat_, currentFrame().buffers.hor, p.x(), p.y());
    // Unpinning first means a click on empty sky clears a pin, and a click on something replaces
    // it.
    unpin();
    if (!body && !star) return;
    // star is empty when a body was hit, so only one of the two is ever pinned.
    pinned_ = star;
    hover_ = star;
    pinnedBody_ = body;
    hoverBody_ = body;
    // The next draw then shows the card through placePinned.
    vm_.markDirty();
}

void SkyView::wheelEvent(QWheelEvent* e) {
    e->accept();  // the interface does not scroll
    pointerDown.run();
    // A feature holding the pointer keeps the wheel from zooming.
    if (pointerBlocked.run()) return;
    userAims.run(UserAim::zoom);
    // Only the camera projection zooms.
    if (vm_.state().proj != Proj::camera) return;
    // Pixel travel where the device reports it, else 120ths of a notch as about 100 px.
    const double dy = !e->pixelDelta().isNull() ? e->pixelDelta().y() : e->angleDelta().y() * WHEEL_NOTCH_PX / 120.0;
    // Qt's positive delta is a turn away from the user (up): that zooms in.
    vm_.setFov(wheelFov(vm_.state().fov, -dy));
}

void SkyView::leaveEvent(QEvent*) {
    hoverTimer_.stop();
    // Leaving the view keeps a pinned card; only hover is cleared.
    if (!pinned_ && !pinnedBody_) {
        hover_.reset();
        hoverBody_.reset();
        card_->hide();
    }
}

bool SkyView::event(QEvent* ev) {
    switch (ev->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* te = static_cast<QTouchEvent*>(ev);
        for (const QEventPoint& pt : te->points()) {
            // Released points, and every point of a cancelled sequence, are forgotten; the rest
            // are stored by id.
            if (pt.state() == QEventPoint::Released || ev->type() == QEvent::TouchCancel)
                touches_.erase(pt.id());
            else
                touches_[pt.id()] = pt.position();
        }
        // Fewer than two touches ends a pinch. With three or more, the pinch is neither updated
        // nor reset.
        if (touches_.size() < 2) {
            pinch_.reset();
        } else if (touches_.size() == 2) {
            const QPointF a = touches_.begin()->second, b = std::next(touches_.begin())->second;
            const double dist = std::hypot(a.x() - b.x(), a.y() - b.y());
            if (!pinch_) {
                drag_.reset();
                loop_.dragging = false;
                // The first two-finger event records the start distance (1 when the fingers
                // coincide) and the field of view, and stops any mouse drag the first finger
                // began.
                pinch_ = Pinch{dist > 0 ? dist : 1, vm_.state().fov};
            } else if (vm_.state().proj == Proj::camera && !pointerBlocked.run()) {
                userAims.run(UserAim::zoom);
                // Later updates scale the field of view from its start value by the change in
                // finger distance, in the camera only.
                vm_.setFov(pinchFov(pinch_->startFov, pinch_->startDist, dist));
            }
        }
        ev->accept();
        // A single touch still drags through the synthesised mouse events.
        return touches_.size() >= 2 || QWidget::event(ev);
    }
    default: return QWidget::event(ev);
    }
}

} // namespace caelora
