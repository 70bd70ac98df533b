// The side panel's wheel rule: a wheel turn over a list, spin box or slider of the panel that
// the user has not clicked into scrolls the panel and changes nothing. Such controls take the
// keyboard only from a click or Tab (a wheel turn over them no longer takes it), and the turn
// goes on to the scroll areas around them, innermost first, as if the control were not there.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace caelora {

// A panel widget with this property set true (a drawing surface such as the sky map) follows
// the same rule: a turn over it, unclicked, scrolls the panel.
inline constexpr const char* PANEL_WHEEL_PROPERTY = "panelWheel";

class PanelWheel : public QObject {
public:
    // Watches every widget inside `panel`, including those added later; owned by the panel.
    explicit PanelWheel(QWidget* panel);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool inPanel(const QWidget* w) const;

    // The filter is application-wide and sees events while the window is torn down: the
    // panel is compared by identity only, never cast.
    QPointer<QObject> panel_;
    bool forwarding_ = false;  // set while a turn is passed on, so the filter lets it through
};

} // namespace caelora
