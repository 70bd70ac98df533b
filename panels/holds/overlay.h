// A card over the whole window on a dimmed backdrop (Today, What holds up, the Guide). It is
// a child of the window, not a dialog, so the window's Escape chain sees it; a press on the
// backdrop outside the card closes it. The backdrop may carry a blurred picture of the window
// taken once per opening (setBackdrop).
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace caelora {

class KeyFilter;

// A blurred picture of the widget, rendered straight at a quarter of its logical size (so the
// cost does not grow with the device pixel ratio) and blurred there by a box blur run three
// times (close to a Gaussian); the painter scales it back up, which softens it further.
// `radius` in logical units.
QImage blurredGrab(QWidget* w, double radius);

class Overlay : public QWidget {
    Q_OBJECT
public:
    // `window`: the top-level widget the overlay covers. `dim`: the backdrop's colour and
    // opacity; `maxWidth` the card's; `topFrac` its top as a fraction of the window's height
    // (negative: centred vertically).
    Overlay(QWidget* window, const QString& id, const QColor& dim, int maxWidth, double topFrac);

    QVBoxLayout* body() const { return body_; }  // the card's scrolling content
    QToolButton* closeButton() const { return close_; }
    QWidget* card() const { return card_; }
    QScrollArea* scroller() const { return scroll_; }

    // Opens (scrolled to the top) or closes.
    void open();
    void close();
    bool isOpen() const { return isVisible(); }
    void setBackdrop(QImage img) { backdrop_ = std::move(img); }
    // The card rises `px` into place over `ms` when it opens, unless reduceMotion says no.
    void setRise(int px, int ms) {
        risePx_ = px;
        riseMs_ = ms;
    }
    std::function<bool()> reduceMotion;

    // Escape closes the overlay first (while open) and goes no further; a transport key while
    // it is open never reaches the sky behind (Space presses the focused button instead).
    void joinKeys(KeyFilter& keys, int position);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void place();

    QColor dim_;
    int risePx_ = 0, riseMs_ = 0;
    int maxWidth_;
    double topFrac_;
    QImage backdrop_;
    QWidget* card_;
    QScrollArea* scroll_;
    QVBoxLayout* body_;
    QToolButton* close_;
};

// Clears a layout, deleting its widgets and nested layouts.
void clearLayout(QLayout* lay);

} // namespace caelora
