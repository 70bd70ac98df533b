// The night setting "Red" over the widgets. The palette turns the plain widgets red; what a
// palette cannot reach (style sheets, rich text, icons, pictures in the panel) goes through a
// red filter: every widget of the window except the sky view, whose picture is already red,
// and the widgets that hold it; and the contents of the window's dialogs. Widgets added later
// (an overlay, a dialog) are covered as they appear.
#pragma once

#include <QObject>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace caelora {

class RedNightWidgets : public QObject {
    Q_OBJECT
public:
    // `sky` is the widget that paints its own red picture, somewhere inside `window`.
    RedNightWidgets(QWidget* window, QWidget* sky, QObject* parent = nullptr);

    void set(bool on);
    bool on() const { return on_; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void cover(QWidget* holder);

    QPointer<QWidget> window_;
    QPointer<QWidget> sky_;
    std::vector<QPointer<QWidget>> holders_;  // the window, the sky view and the widgets between
    // The holders' own backgrounds (the stage's, under the transport bar) turn black while the
    // night is red; their colours before it.
    std::vector<std::pair<QPointer<QWidget>, QColor>> saved_;
    bool on_ = false;
};

} // namespace caelora
