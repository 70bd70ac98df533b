// The immersive view: hiding the side panel (key H, the stage button `ptoggle`), and the idle
// look, in which the overlays over the sky fade and take no clicks once the panel is hidden and
// neither pointer nor keys have moved for 3.5 s.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPropertyAnimation;
class QToolButton;
class QWidget;

namespace caelora {

inline constexpr double IDLE_AFTER_MS = 3500;
inline constexpr int PANEL_FADE_MS = 300;
inline constexpr int PANEL_SLIDE_MS = 320;
inline constexpr int IDLE_FADE_MS = 400;
inline constexpr const char* PTOGGLE_HINT = "Hide or show the panel (H)";

// The overlays of the stage that fade in the idle look, by id; those a build lacks are skipped.
inline constexpr const char* IDLE_OVERLAYS[] = {"transport", "ptoggle", "ribbon", "rtab",
                                                "vtab",      "btab",    "scard",  "seasoncard"};

// When the pointer or a key last moved, and whether the look is idle.
class IdleClock {
public:
    void moved(double nowMs) { last_ = nowMs; }
    double lastMove() const { return last_; }
    bool idleAt(double nowMs, bool panelHidden, bool phone = false) const {
        return !phone && panelHidden && nowMs - last_ > IDLE_AFTER_MS;
    }

private:
    double last_ = 0;
};

class Immersive : public QObject {
    Q_OBJECT
public:
    // `window` holds the overlays; `panel` is the side panel; the button goes on `stage`.
    Immersive(QWidget* window, QWidget* panel, QWidget* stage, std::function<double()> nowMs,
              QObject* parent = nullptr);

    void togglePanel();
    bool panelHidden() const;
    // One frame: notices a moved pointer, and fades the overlays out or back.
    void tick();
    bool idle() const { return idle_; }
    IdleClock& clock() { return clock_; }
    QToolButton* button() const { return button_; }

    std::function<void(int ms)> crossfade;
    std::function<void()> relayout;
    std::function<bool()> reduceMotion;
    std::function<void()> panelShown;  // after the panel is back (its width is applied again)

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void fadeOverlays(bool out);
    void endSlide();

    // The panel's width limits and width as they were before a slide began: a press during the
    // slide must not take the slide's own limits (a minimum of 0) for the panel's.
    int restMinW_ = -1;
    int restWidth_ = 0;
    QPointer<QPropertyAnimation> slide_;

    // The filter is application-wide: it may outlive the widgets it watches.
    QPointer<QWidget> window_;
    QPointer<QWidget> panel_;
    QToolButton* button_;
    std::function<double()> now_;
    IdleClock clock_;
    QPoint cursor_;
    bool idle_ = false;
};

} // namespace caelora
