// A collapsible block of the side panel: a title button (the summary line) over a body.
#pragma once

#include <QWidget>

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

signals:
    void toggled(bool open);

private:
    QToolButton* head_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
};

} // namespace caelora
