// The one animation loop: running time with an eased rate, name fades, twinkle pacing,
// preference checks, and a picture only when the view is dirty. Driven by a precise timer
// at the display's usual 60 Hz while anything moves; a still window stops the timer (see
// FramePacer) and the first change wakes it: a view marked dirty is seen just before the
// event loop next waits, and input and control updates count as activity.
#pragma once

#include "app/extensions.h"
#include "app/frame_pacer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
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
    // `wantsFrames`, when given, says whether the feature still needs passes (the loop stays
    // awake, or wakes, while it does).
    void addTicker(int position, std::function<void(double dtSec)> f, std::function<bool()> wantsFrames = {}) {
        tickers_.add(position, std::move(f));
        if (wantsFrames) wants_.push_back(std::move(wantsFrames));
    }
    // Whether a feature keeps the names busy (a glide): true from any handler.
    HookChain<> busy;
    // Runs the next pass soon, if the loop sleeps.
    void wake();
    // Whether anything moves or waits to be drawn.
    bool active() const;
    // The delay before the next pass, or nothing while the loop sleeps (tests, measurements).
    std::optional<int> nextPassIn() const { return next_; }

    bool dragging = false;  // set by the sky view while the sky is dragged
    int picturesDrawn() const { return pictures_; }

signals:
    void drawRequested();  // state.dirty was set: paint one picture now

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void schedule(double nowMs);

    ViewModel& vm_;
    QTimer timer_;
    QElapsedTimer clock_;
    double last_ = 0;
    double lastTw_ = 0;
    int pictures_ = 0;
    Broadcast<double> tickers_;
    std::vector<std::function<bool()>> wants_;
    FramePacer pacer_;
    bool running_ = false;
    std::optional<int> next_;
};

} // namespace caelora
