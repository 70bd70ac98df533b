#include "app/frame_loop.h"

#include "app/view_model.h"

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
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] { pass(nowMs()); });
    connect(&vm_, &ViewModel::frameClockReset, this, &FrameLoop::resetClock);
}

void FrameLoop::start() {
    last_ = nowMs();
    timer_.start();
}

void FrameLoop::stop() { timer_.stop(); }

void FrameLoop::pass(double now) {
    const double dt = std::max(0.0, (now - last_) / 1000);
    last_ = now;
    ViewState& s = vm_.state;
    ViewWide& w = vm_.vw;

    tickers_.run(dt);
    vm_.prefsTick(now);

    const bool moving = dragging || busy.run() || std::abs(w.effRate) > 21600;
    if (fadeLabels(w.LABELA, moving, w.reduceMotion, dt)) vm_.markDirty();

    const bool sky = s.proj == Proj::camera || s.proj == Proj::dome;
    if (vm_.layers.twinkle && !w.reduceMotion && sky && now - lastTw_ > 50) {
        lastTw_ = now;
        vm_.markDirty();
    }

    if (s.playing) {
        w.effRate = easeRate(w.effRate, s.dir * s.speed, dt, w.reduceMotion);
        s.jdUT += dt * w.effRate / 86400;
        vm_.markDirty();
        if (std::floor(now / 100) != std::floor((now - dt * 1000) / 100)) vm_.syncControls(false);
    }
    w.CALM = s.playing && s.speed > 43200;

    if (s.dirty) {
        s.dirty = false;
        ++pictures_;
        emit drawRequested();
    }
}

} // namespace caelora
