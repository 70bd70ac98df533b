// The season card `seasoncard` over the sky: the month of the farm year, its sentence, its
// scripture and other notes, and how the month was chosen. Shown while pointed at or focused,
// pinned by a click; a click elsewhere or Escape unpins and hides it.
#pragma once

#include <QFrame>

class QLabel;

namespace caelora {

struct SeasonRow;

class SeasonCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int WIDTH = 300;
    static constexpr int MARGIN = 8;  // kept inside the sky area by at least this

    explicit SeasonCard(QWidget* stage);

    // The card's text for a row and how it was chosen (seasonClosing).
    void setSeason(const SeasonRow& row, const QString& closing);
    // Below a line whose bottom-left corner is `at` (stage coordinates): 6 pixels lower, kept
    // inside the stage.
    void placeBelow(QPoint at);
    void showCard();
    void hideUnlessPinned();
    // A click on the line: pins the card open, or unpins and hides it when pinned.
    void togglePin();
    // Escape or a click elsewhere: true when it was shown.
    bool dismiss();
    bool pinned() const { return pinned_; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void leaveEvent(QEvent*) override;

private:
    QLabel* text_;
    bool pinned_ = false;
};

} // namespace caelora
