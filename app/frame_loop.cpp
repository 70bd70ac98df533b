#include "app/frame_loop.h"

#include "app/view_model.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

#include <cmath>

namespace caelora {

double easeToward(double cur, double target, double dtSec, double tauSec) {
    return cur + (target - cur) * (1 - std::exp(-dtSec / tauSec));
}

bool fadeLabels(double& labelA, bool busy, bool reduceMotion, double dtSec) {
    const double target = busy && !reduceMotion ? 0.0 : 1.0;
    if (std::abs(labelA - target) > 0.004) {
        labelA = easeToward(labelA, target, dtSec, target < labelA ? 0.12 : 0.3);
        return true;
    }
    labelA = target;
    return false;
}

double easeRate(double effRate, double wanted, double dtSec, bool reduceMotion) {
    return reduceMotion ? wanted : easeToward(effRate, wanted, dtSec, 0.12);
}

FrameLoop::FrameLoop(ViewModel& vm, QObject* parent) : QObject(parent), vm_(vm) {
    clock_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);  // each pass sets the next, or none
    connect(&timer_, &QTimer::timeout, this, [this] { pass(nowMs()); });
    connect(&vm_, &ViewModel::frameClockReset, this, &FrameLoop::resetClock);
    // A change made from code (a feature's timer, a finished search, a late answer) is drawn
    // now, not at the next input; within a pass the pass itself schedules what follows.
    connect(&vm_, &ViewModel::dirtied, this, [this] {
        if (!inPass_) wake();
    });
    // Control updates (a new speed) may change the stored choices without a picture.
    connect(&vm_, &ViewModel::syncRequested, this, [this] {
        if (!running_) return;
        pacer_.activity(nowMs());
        wake();
    });
    // Whatever marked the view dirty, or set a feature moving, did so while handling an
    // event; just before the event loop waits again the sleeping loop looks once.
    if (auto* d = QAbstractEventDispatcher::instance(thread()))
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!running_) return;
            if (active()) return wake();  // nothing to do when a pass is due anyway
            // Something slow began (time started, the story resumed): its pass, unless one comes sooner.
            if (const auto due = dueIn(); due && (!timer_.isActive() || timer_.remainingTime() > *due)) {
                if (!timer_.isActive()) last_ = nowMs();  // from sleep: no time jump
                next_ = *due;
                timer_.start(*due);
            }
        });
}

void FrameLoop::start() {
    running_ = true;
    last_ = nowMs();
    qApp->installEventFilter(this);
    wake();
}

void FrameLoop::stop() {
    running_ = false;
    next_.reset();
    timer_.stop();
    qApp->removeEventFilter(this);
}

void FrameLoop::wake() {
    if (!running_) return;
    if (timer_.isActive() && timer_.remainingTime() <= FramePacer::FRAME_MS) return;
    // From sleep (or the one late pass) the clock starts again: no time jump for the glide
    // or the name fades that begin now. While something slow runs (time at a low speed, the
    // story's drift) the time since the last pass is its own and is kept.
    if (!timer_.isActive() || !dueIn()) last_ = nowMs();
    next_ = 0;
    timer_.start(0);
}

bool FrameLoop::eventFilter(QObject*, QEvent* ev) {
    switch (ev->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        // A choice made with the keys or the pointer may change the stored preferences.
        pacer_.activity(nowMs());
        if (!timer_.isActive()) wake();
        break;
    default: break;
    }
    return false;
}

bool FrameLoop::active() const {
    const ViewState& s = vm_.state();
    const ViewWide& w = vm_.wide();
    if (s.dirty || dragging) return true;
    if (busy.run() || std::abs(w.effRate) > 21600) return true;  // names fading out
    if (std::abs(w.labelAlpha - 1) > 0.004) return true;        // names fading back in
    const bool sky = s.proj == Proj::camera || s.proj == Proj::dome;
    if (vm_.layers().twinkle && !w.reduceMotion && sky) return true;
    for (const auto& want : wants_)
        if (want()) return true;
    return false;
}

int FrameLoop::turnPassMs(double rate) const {
    const ViewWide& w = vm_.wide();
    return runningPassMs(rate, std::max(w.width, w.height) / std::max(vm_.state().fov, 1.0));
}

std::optional<int> FrameLoop::dueIn() const {
    std::optional<int> soonest;
    const auto take = [&](int ms) { soonest = soonest ? std::min(*soonest, ms) : ms; };
    const ViewState& s = vm_.state();
    // Running time: the wanted rate, so that the ramp from rest is drawn at the pace it reaches.
    if (s.playing) take(turnPassMs(std::max(std::abs(vm_.wide().effRate), s.speed)));
    for (const auto& due : dues_)
        if (const auto ms = due()) take(*ms <= 0 ? FramePacer::FRAME_MS : std::max(1, static_cast<int>(std::ceil(*ms))));
    return soonest;
}

void FrameLoop::schedule(double now) {
    next_ = pacer_.next(now, active());
    if (const auto due = dueIn()) next_ = next_ ? std::min(*next_, *due) : *due;
    if (next_) timer_.start(*next_);
    else timer_.stop();
}

void FrameLoop::pass(double now) {
    const double dt = std::max(0.0, (now - last_) / 1000);
    last_ = now;
    inPass_ = true;

    tickers_.run(dt);
    vm_.prefsTick(now);

    const bool moving = dragging || busy.run();
    vm_.advance(dt, now, moving);

    const ViewState& s = vm_.state();
    const bool sky = s.proj == Proj::camera || s.proj == Proj::dome;
    if (vm_.layers().twinkle && !vm_.wide().reduceMotion && sky && now - lastTw_ > 50) {
        lastTw_ = now;
        vm_.markDirty();
    }

    const bool drew = vm_.takeDirty();
    if (drew) {
        ++pictures_;
        emit drawRequested();
        pacer_.activity(now);
    }
    inPass_ = false;
    if (running_) schedule(now);
}

} // namespace caelora
