// The eclipse card `eclcard` over the sky: the eclipse's kind and date, what is seen here,
// the contacts in the clock shown with the body's altitude at each, the magnitudes and, far
// back, how uncertain the clock is. It stays until closed (its button, Escape, a press on the
// sky) and keeps to the stage's top right, where it covers least of the body aimed at.
#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace caelora {

class EclipseCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int WIDTH = 340;
    static constexpr int MARGIN = 12;

    explicit EclipseCard(QWidget* stage);

    void showHtml(const QString& html);
    // Escape or a press on the sky: true when it was shown.
    bool dismiss();
    QString text() const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void place();

    QLabel* text_;
    QToolButton* close_;
};

} // namespace caelora
