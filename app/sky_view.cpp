#include "app/sky_view.h"

#include "data/catalogue.h"
#include "app/frame_loop.h"
#include "view/diagram_view.h"
#include "view/pointer.h"
#include "app/star_card.h"
#include "app/view_model.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace caelora {

SkyView::SkyView(ViewModel& vm, Catalogue& cat, FrameLoop& loop, QWidget* parent)
    : QWidget(parent), vm_(vm), cat_(cat), loop_(loop) {
    setObjectName("c");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    setMinimumSize(200, 150);
    card_ = new StarCard(this);
    connect(card_, &StarCard::closeClicked, this, &SkyView::unpin);
    hoverTimer_.setSingleShot(true);
    hoverTimer_.setInterval(16);
    connect(&hoverTimer_, &QTimer::timeout, this, &SkyView::hoverLookup);
    connect(&loop_, &FrameLoop::drawRequested, this, &SkyView::draw);
    connect(&vm_, &ViewModel::relayoutRequested, this, &SkyView::relayout);
    connect(&vm_, &ViewModel::crossfadeRequested, this, [this](int ms) {
        if (painter_.startCrossfade(loop_.nowMs(), ms)) vm_.markDirty();
    });
}

void SkyView::relayout() {
    ViewWide& w = vm_.vw;
    w.W = width() / w.K;
    w.H = height() / w.K;
    w.dpr = devicePixelRatioF() * w.K;
    vm_.markDirty();
}

void SkyView::resizeEvent(QResizeEvent*) { relayout(); }

void SkyView::draw() {
    if (vm_.vw.W <= 0 || vm_.vw.H <= 0) relayout();
    const StoryCover cover = storyCover ? storyCover() : StoryCover{};
    const StoryPaint story = storyPaint ? storyPaint() : StoryPaint{};
    DrawOutcome out = drawPass(painter_, vm_.state, vm_.layers, vm_.vw, cat_, vb_, cover, story, loop_.nowMs());
    last_ = out.last;
    if (out.frame) frame_ = out.frame;
    if (out.again) vm_.markDirty();
    placePinned();
    update();
}

void SkyView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& img = painter_.surface();
    if (img.isNull()) {
        p.fillRect(rect(), QColor(5, 7, 13));
        return;
    }
    p.drawImage(QRectF(0, 0, width(), height()), img);
}

QPointF SkyView::layoutPos(QPointF p) const { return p / vm_.vw.K; }

// ---- the star card -------------------------------------------------------------------------

void SkyView::unpin() {
    pinned_.reset();
    hover_.reset();
    card_->hide();
}

void SkyView::placePinned() {
    const LastPicture* last = last_ ? &*last_ : nullptr;
    if (!last) {  // a diagram view: nothing to explore
        unpin();
        return;
    }
    if (!pinned_) {
        if (hover_ && !starShown(last, cat_, *hover_)) {
            hover_.reset();
            card_->hide();
        }
        return;
    }
    if (!starShown(last, cat_, *pinned_)) {
        unpin();
        return;
    }
    double x = 0, y = 0;
    if (projIdx(last->proj, cat_.HOR, *pinned_, x, y))
        card_->showAt(starCardHtml(cat_, *pinned_, true), true, x * vm_.vw.K, y * vm_.vw.K, width(), height());
    else
        card_->hide();  // out of the field: the pin stays and the card returns with the star
}

void SkyView::hoverLookup() {
    if (drag_ || pinned_) return;
    const LastPicture* last = last_ ? &*last_ : nullptr;
    const QPointF p = layoutPos(hoverAt_);
    hover_ = starAt(last, cat_, p.x(), p.y());
    if (!hover_) {
        card_->hide();
        return;
    }
    card_->showAt(starCardHtml(cat_, *hover_, false), false, hoverAt_.x(), hoverAt_.y(), width(), height());
}

// ---- pointer -------------------------------------------------------------------------------

void SkyView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pointerDown.run();
    press_ = e->position();
    if (pointerBlocked.run()) return;
    if (DiagramView* view = diagramViews().find(vm_.state.proj)) {
        // A diagram view handles its own pointer (the Ring's drag).
        if (view->press(layoutPos(e->position())) == PointerUse::consumed) {
            diagramCapture_ = true;
            loop_.dragging = true;
        }
        return;
    }
    drag_ = Drag{e->position(), vm_.state.az, vm_.state.alt, vm_.vw.ringTurn};
    loop_.dragging = true;
}

void SkyView::mouseMoveEvent(QMouseEvent* e) {
    if (diagramCapture_) {
        if (DiagramView* view = diagramViews().find(vm_.state.proj)) {
            userAims.run(UserAim::drag);
            if (view->move(layoutPos(e->position())) == PointerUse::consumed) vm_.markDirty();
        }
        return;
    }
    if (drag_ && (e->buttons() & Qt::LeftButton)) {
        const QPointF d = layoutPos(e->position() - drag_->start);
        userAims.run(UserAim::drag);
        switch (vm_.state.proj) {
        case Proj::camera: {
            const Look l = dragLook(drag_->az, drag_->alt, d.x(), d.y(), vm_.vw.W, vm_.state.fov);
            vm_.state.az = l.az;
            vm_.state.alt = l.alt;
            vm_.markDirty();
            break;
        }
        default: break;  // the dome, Orbit and Wheel do not move
        }
        return;
    }
    if (pinned_) return;
    hoverAt_ = e->position();
    if (!hoverTimer_.isActive()) hoverTimer_.start();
}

void SkyView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (diagramCapture_) {
        diagramCapture_ = false;
        loop_.dragging = false;
        if (DiagramView* view = diagramViews().find(vm_.state.proj)) view->release(layoutPos(e->position()));
        press_.reset();
        return;
    }
    drag_.reset();
    loop_.dragging = false;
    if (!press_) return;
    const QPointF d = layoutPos(e->position() - *press_);
    press_.reset();
    if (!isClick(d.x(), d.y())) return;
    const QPointF p = layoutPos(e->position());
    const auto star = starAt(last_ ? &*last_ : nullptr, cat_, p.x(), p.y());
    if (!star) {
        unpin();
        return;
    }
    pinned_ = star;
    hover_ = star;
    vm_.markDirty();
}

void SkyView::wheelEvent(QWheelEvent* e) {
    e->accept();  // the interface does not scroll
    pointerDown.run();
    if (pointerBlocked.run()) return;
    userAims.run(UserAim::zoom);
    if (vm_.state.proj != Proj::camera) return;
    // Pixel travel where the device reports it, else 120ths of a notch as about 100 px.
    const double dy = !e->pixelDelta().isNull() ? e->pixelDelta().y() : e->angleDelta().y() * WHEEL_NOTCH_PX / 120.0;
    // Qt's positive delta is a turn away from the user (up): that zooms in.
    vm_.state.fov = wheelFov(vm_.state.fov, -dy);
    vm_.markDirty();
    vm_.syncControls(false);
    relayout();
}

void SkyView::leaveEvent(QEvent*) {
    hoverTimer_.stop();
    if (!pinned_) {
        hover_.reset();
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
            if (pt.state() == QEventPoint::Released || ev->type() == QEvent::TouchCancel)
                touches_.erase(pt.id());
            else
                touches_[pt.id()] = pt.position();
        }
        if (touches_.size() < 2) {
            pinch_.reset();
        } else if (touches_.size() == 2) {
            const QPointF a = touches_.begin()->second, b = std::next(touches_.begin())->second;
            const double dist = std::hypot(a.x() - b.x(), a.y() - b.y());
            if (!pinch_) {
                drag_.reset();
                loop_.dragging = false;
                pinch_ = Pinch{dist > 0 ? dist : 1, vm_.state.fov};
            } else if (vm_.state.proj == Proj::camera && !pointerBlocked.run()) {
                userAims.run(UserAim::zoom);
                vm_.state.fov = pinchFov(pinch_->startFov, pinch_->startDist, dist);
                vm_.markDirty();
                vm_.syncControls(false);
                relayout();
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
