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

    if (vm_.takeDirty()) {
        ++pictures_;
        emit drawRequested();
    }
}

} // namespace caelora
