// The scene card `scard` over the sky: reference, title, status pill and note, with a close
// button. It can be dragged aside by any part but its button and stays inside the stage; a
// new note brings it back to its home position. A long note (a feast's runs to about 1,200
// characters) scrolls inside the card, which never grows past MAX_HEIGHT or the stage.
#pragma once


#include <QPoint>
#include <QWidget>

#include <optional>
#include <string>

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

class NoteCard : public QWidget {
    Q_OBJECT
public:
    static constexpr QPoint HOME{52, 40};  // below the compass tape, right of the panel button
    static constexpr int WIDTH = 320;
    static constexpr int MAX_HEIGHT = 440;

    explicit NoteCard(QWidget* stage = nullptr);

    // Shows a scene's card at its home position; none hides it.
    void showCard(const std::optional<SceneCard>& card);

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void fitNote();

    QToolButton* close_;
    QLabel* ref_;
    QLabel* title_;
    QLabel* status_;
    QLabel* note_;
    QScrollArea* noteScroll_;
    std::optional<QPoint> grab_;  // where the card was taken, in its own coordinates
};

} // namespace caelora
