// The chapter window `chapter`: a card over a dimmed backdrop covering the whole page, modal
// while open. It shows what the reader gives it and reports the reader's gestures; the reader
// (BibleReader) decides what they do.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace caelora {

struct ChapterPage;

class ChapterWindow : public QWidget {
    Q_OBJECT
public:
    // A child of `page`, kept over all of it.
    explicit ChapterWindow(QWidget* page);

    // Shows a rendered chapter and scrolls it to its anchor (24 px above it) or to the top.
    void showPage(const ChapterPage& page);
    // A short text in place of the body ("Loading…", a failure), the title kept.
    void showMessage(const QString& title, const QString& text);
    // Opens over the page with the focus on the close button.
    void open();

    QPushButton* closeButton() const { return close_; }
    QPushButton* transButton() const { return trans_; }
    QTextBrowser* body() const { return body_; }

signals:
    void closeRequested();
    void stepRequested(int d);
    void transRequested();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    bool focusNextPrevChild(bool next) override;

private:
    void scrollToAnchor(const QString& name);

    QWidget* card_;
    QLabel* title_;
    QLabel* meta_;
    QPushButton* trans_;
    QPushButton* close_;
    QTextBrowser* body_;
    QPushButton* prev_;
    QPushButton* next_;
};

} // namespace caelora
