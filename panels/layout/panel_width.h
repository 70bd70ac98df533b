// The side panel's width: limits, the stored width, and the handle between panel and stage
// (drag, Left/Right arrows, Home, double-click). Widths are in layout pixels, which the TV
// layout scales by the interface scale into window pixels.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSplitter>

#include <functional>

class QSplitter;
class QSplitterHandle;
class QWidget;

namespace caelora {

class CalmStore;

inline constexpr int PANEL_MIN = 260, PANEL_MAX = 560, PANEL_DEFAULT = 340;
inline constexpr int PANEL_KEY_STEP = 16;
inline constexpr const char* PANEL_HANDLE_LABEL =
    "Resize the panel (drag, or use the arrow keys; double-click to reset)";

// round(clamp(w, 260, min(560, half the window))), the window's width in layout pixels. On a
// window narrower than 520 the minimum wins.
int applyPanelWidth(double w, double windowWidthLayout);

// A stored width: decimal text; anything else gives the default.
int storedPanelWidth(const CalmStore* store);

class PanelWidth : public QObject {
    Q_OBJECT
public:
    // `splitter` holds the panel first and the stage second.
    PanelWidth(QSplitter* splitter, CalmStore* store, QObject* parent = nullptr);

    // Applies a width at the current scale; returns the width applied (layout pixels).
    int apply(double w);
    // Applies, lays the stage out again and, with save, stores the width.
    void setPanelWidth(double w, bool save);
    int width() const { return width_; }
    // The width last asked for; a window too narrow for it applies less, and a wider window
    // gives it back.
    double chosen() const { return chosen_; }

    void setScale(double scale) { scale_ = scale; }
    double scale() const { return scale_; }

    // The stage must be laid out again (the sky view's size changed).
    std::function<void()> relayout;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    double windowWidthLayout() const;
    QSplitterHandle* handle() const;

    QPointer<QSplitter> splitter_;  // the filter is application-wide: it may outlive the window
    // Identity checks for the application-wide filter go through these QObject pointers: it
    // also sees events while the window is being torn down, when a QPointer<QSplitter> would
    // downcast an object that is no longer a QSplitter.
    QPointer<QObject> splitterObj_;
    QPointer<QObject> handleObj_;
    CalmStore* store_;
    double scale_ = 1;
    int width_ = PANEL_DEFAULT;
    double chosen_ = PANEL_DEFAULT;
    bool dragging_ = false;
};

} // namespace caelora
