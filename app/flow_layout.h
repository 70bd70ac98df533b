// A row of items that wraps onto further rows when the width runs out, so a bar or a group of
// controls stays readable in a narrow panel or stage: every item keeps at least the width its
// text needs, and items that may grow (a slider, a list) share what is left of their row.
// In grid mode every item takes one cell of the widest item's width, as many per row as fit.
#pragma once

#include <QLayout>
#include <QList>

#include <initializer_list>

class QComboBox;

namespace caelora {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int hSpacing = 6, int vSpacing = 4);
    ~FlowLayout() override;

    void setGrid(bool on) { grid_ = on; invalidate(); }

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int i) const override { return items_.value(i); }
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (only measures with apply false); returns the height used.
    int arrange(const QRect& rect, bool apply) const;
    int baseWidth(QLayoutItem* item) const;

    QList<QLayoutItem*> items_;
    int hSpacing_, vSpacing_;
    bool grid_ = false;
};

// Widgets that wrap as one item of a flow (a caption with its field, a set of buttons); the
// group may grow when one of them may.
QWidget* flowGroup(std::initializer_list<QWidget*> widgets, int spacing = 6);

// The panel's narrow-list rule: a list takes the rest of its row, and the panel's narrowest
// column sets its width, not its longest choice (the open list shows every choice whole).
QComboBox* narrowList(QComboBox* box);

// A caption and its field (and what follows it, such as a value label) as a flow: on one row
// when they fit, the field under its caption otherwise.
FlowLayout* captionedRow(QWidget* caption, QWidget* field, QWidget* after = nullptr);

} // namespace caelora
