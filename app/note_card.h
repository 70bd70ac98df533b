// The scene card `scard` over the sky: reference, title, status pill and note, with a close
// button. It can be dragged aside by any part but its button and stays inside the stage; a
// new note brings it back to its home position. The card is as tall as its text needs, up to
// 60 % of the stage; a longer note scrolls (with the wheel too, which never reaches the sky).
#pragma once


#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <optional>
#include <span>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;

namespace caelora {

// What a card shows: reference, title, status pill and note (scenes, feasts, Church days).
struct SceneCard {
    std::string ref, title, status, note;
};

// The top-left corner that keeps a card of `card` size inside `area`, as near `want` as it can.
QPoint keepInside(QPoint want, QSize card, QSize area);

// Where a card goes so that it hides none of `avoid` (the points of the bodies its scene is
// about, in the area's coordinates) nor their names: the first of its home, the top right, the
// bottom left and the bottom right that leaves each body's room (AVOID_MARGIN round it,
// NAME_ROOM to its right) free; then the places just beside, above or below each room, nearest
// the home first; failing all, the one covering least, a body weighing more than a name.
QPoint cardPlace(QSize card, QSize area, std::span<const QPointF> avoid);

class NoteCard : public QWidget {
    Q_OBJECT
public:
    static constexpr QPoint HOME{52, 40};  // below the compass tape, right of the panel button
    static constexpr int WIDTH = 320;
    static constexpr double MAX_STAGE_SHARE = 0.6;  // of the stage's height
    static constexpr int AVOID_MARGIN = 24;   // room kept round a body's point: its disc
    static constexpr int NAME_ROOM = 90;      // and to its right: its name
    static constexpr int EDGE = 12;           // from the stage's right edge
    static constexpr int BOTTOM = 12;         // from the stage's bottom edge

    explicit NoteCard(QWidget* stage = nullptr);

    // Shows a scene's card at its home position, or at another corner where it hides none of
    // `avoid` (cardPlace); none hides it.
    void showCard(const std::optional<SceneCard>& card, std::span<const QPointF> avoid = {});

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // Takes the height the texts need at the card's width, up to the cap; the note scrolls beyond.
    void fit();
    void remeasure();

    QToolButton* close_;
    QLabel* ref_;
    QLabel* title_;
    QLabel* status_;
    QLabel* note_;
    QScrollArea* noteArea_;
    std::optional<QPoint> grab_;  // where the card was taken, in its own coordinates
    std::vector<QPointF> avoid_;  // the points the shown card keeps clear of
    bool dragged_ = false;        // moved by the user since it was shown
};

} // namespace caelora
