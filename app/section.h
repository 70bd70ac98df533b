// A collapsible block of the side panel: a title button (the summary line) over a body.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QToolButton;
class QVBoxLayout;

namespace caelora {

class Section : public QWidget {
    Q_OBJECT
public:
    Section(const QString& id, const QString& title, bool open, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return bodyLayout_; }
    QWidget* bodyWidget() const { return body_; }
    QToolButton* header() const { return head_; }
    bool isOpen() const;
    void setOpen(bool open);
    // Content built the first time the section opens (before its body shows), or at once when
    // it is open already: a closed section costs nothing at start-up.
    void buildOnFirstOpen(std::function<void()> build);
    // Builds whatever waits for the first opening (the list of every id).
    void buildNow();

signals:
    void toggled(bool open);

private:
    QToolButton* head_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    std::vector<std::function<void()>> pending_;
};

// Runs `build` when the section holding `inside` first opens; at once when `inside` is in no
// section (a part built on its own, as tests do) or its section is open.
void buildOnFirstOpen(QWidget* inside, std::function<void()> build);

} // namespace caelora
