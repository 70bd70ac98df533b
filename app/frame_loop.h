// The one animation loop: running time with an eased rate, name fades, twinkle pacing,
// preference checks, and a picture only when the view is dirty. Driven by a precise timer
// at the display's usual 60 Hz while anything moves fast; what runs slowly (time at a low
// speed, a story holding a chapter) sets the timer for its own next pass; a still window
// stops the timer (see FramePacer) and the first change wakes it: a view marked dirty wakes it
// at once, a new wait is seen just before the event loop next waits, and input and control
// updates count as activity.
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
    // A feature that runs slowly says in how many ms it needs its next pass (0: every frame),
    // or nothing while it needs none (a wait it counts on this loop's clock: the story's hold).
    void addDue(std::function<std::optional<double>()> due) { dues_.push_back(std::move(due)); }
    // Whether a feature keeps the names busy (a glide): true from any handler.
    HookChain<> busy;
    // Runs the next pass soon, if the loop sleeps.
    void wake();
    // Whether anything moves fast or waits to be drawn: a pass each frame.
    bool active() const;
    // How soon what runs slowly needs the next pass (running time, the features' dues), in ms.
    std::optional<int> dueIn() const;
    // The longest wait between pictures while the sky turns at `rate` in the view shown.
    int turnPassMs(double rate) const;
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
    std::vector<std::function<std::optional<double>()>> dues_;
    FramePacer pacer_;
    bool running_ = false;
    bool inPass_ = false;
    std::optional<int> next_;
};

} // namespace caelora
