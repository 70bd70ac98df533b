// The one animation loop: running time with an eased rate, name fades, twinkle pacing,
// preference checks, and a picture only when the view is dirty. Driven by a precise timer
// at the display's usual 60 Hz; a pass with nothing to do costs a few comparisons.
#pragma once

#include "app/extensions.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace caelora {

class ViewModel;

// cur moved toward target by the fraction 1 - e^(-dt / tau).
double easeToward(double cur, double target, double dtSec, double tauSec);

// The name opacity after dt; returns true while it still moves (the view must be redrawn).
bool fadeLabels(double& labelA, bool busy, bool reduceMotion, double dtSec);

// The running rate after dt: at once under reduce-motion, else eased with tau 0.12 s.
double easeRate(double effRate, double wanted, double dtSec, bool reduceMotion);

class FrameLoop : public QObject {
    Q_OBJECT
public:
    explicit FrameLoop(ViewModel& vm, QObject* parent = nullptr);

    void start();
    void stop();
    // One pass at monotonic time nowMs (public so tests can drive it without the timer).
    void pass(double nowMs);
    double nowMs() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
    void resetClock() { last_ = nowMs(); }

    // Features that move with the loop, called with dt seconds in their stated order (lower
    // first: the glide moves the view before the story looks at it).
    void addTicker(int position, std::function<void(double dtSec)> f) { tickers_.add(position, std::move(f)); }
    // Whether a feature keeps the names busy (a glide): true from any handler.
    HookChain<> busy;

    bool dragging = false;  // set by the sky view while the sky is dragged
    int picturesDrawn() const { return pictures_; }

signals:
    void drawRequested();  // state.dirty was set: paint one picture now

private:
    ViewModel& vm_;
    QTimer timer_;
    QElapsedTimer clock_;
    double last_ = 0;
    double lastTw_ = 0;
    int pictures_ = 0;
    Broadcast<double> tickers_;
};

} // namespace caelora
