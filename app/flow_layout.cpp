/*
 * Lays its items into rows that wrap at the given width. arrange both measures (for
 * heightForWidth) and places (for setGeometry), either filling rows greedily or, in grid mode,
 * using equal cells. baseWidth sets the width no item goes below; minimumSize is the widest single
 * item and sizeHint every item on one row. The free helpers build groups, lists and caption rows
 * that wrap as one unit.
 */
#include "app/flow_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace caelora {

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent), hSpacing_(hSpacing), vSpacing_(vSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items and deletes each; deleting a widget item leaves its widget to the
// widget's parent.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

// An out-of-range index gives null, which is what ends the destructor's loop.
QLayoutItem* FlowLayout::takeAt(int i) { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }

// The width an item never goes below: its preferred width, or for one that may grow (a slider,
// a list) the larger of its minimum size and its minimum size hint.
int FlowLayout::baseWidth(QLayoutItem* item) const {
    const bool grows = item->expandingDirections() & Qt::Horizontal;
    const int w = grows ? std::max(item->minimumSize().width(), item->widget() ? item->widget()->minimumSizeHint().width() : 0)
                        : item->sizeHint().width();
    // Either way the result never falls below the item's minimum width.
    return std::max(w, item->minimumSize().width());
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    std::vector<QLayoutItem*> shown;
    for (QLayoutItem* it : items_)
        if (!it->isEmpty()) shown.push_back(it);
    // With nothing shown, only the margins count.
    if (shown.empty()) return m.top() + m.bottom();

    // At least 1, so a zero or negative width still yields a row count and a height.
    const int W = std::max(1, area.width());
    int y = area.y();
    if (grid_) {
        int cell = 0;
        for (QLayoutItem* it : shown) cell = std::max(cell, baseWidth(it));
        // Columns are capped by the item count and are at least 1; with W 300, spacing 6 and cell
        // 90, (306)/(96) gives 3, and cellW is max(90, (300-12)/3) = 96.
        const int cols = std::max(1, std::min<int>(static_cast<int>(shown.size()), (W + hSpacing_) / (cell + hSpacing_)));
        const int cellW = std::max(cell, (W - (cols - 1) * hSpacing_) / cols);
        for (std::size_t i = 0; i < shown.size(); i += static_cast<std::size_t>(cols)) {
            int rowH = 0;
            for (std::size_t k = i; k < std::min(shown.size(), i + static_cast<std::size_t>(cols)); ++k)
                rowH = std::max(rowH, shown[k]->sizeHint().height());
            for (std::size_t k = i; k < std::min(shown.size(), i + static_cast<std::size_t>(cols)); ++k)
                if (apply)
                    shown[k]->setGeometry(
                        QRect(area.x() + static_cast<int>(k - i) * (cellW + hSpacing_), y, cellW, rowH));
            y += rowH + vSpacing_;
        }
        // The spacing added after the last row is taken back, and the margins are added.
        return y - vSpacing_ - area.y() + m.top() + m.bottom();
    }

    std::size_t start = 0;
    while (start < shown.size()) {
        // Take items while they fit; a row holds at least one item.
        std::size_t end = start;
        int used = 0;
        while (end < shown.size()) {
            const int w = baseWidth(shown[end]) + (end > start ? hSpacing_ : 0);
            // A row's first item is always taken, even when wider than W, so every pass of the
            // outer loop moves on.
            if (end > start && used + w > W) break;
            used += w;
            ++end;
        }
        int growers = 0, rowH = 0;
        for (std::size_t k = start; k < end; ++k) {
            if (shown[k]->expandingDirections() & Qt::Horizontal) ++growers;
            rowH = std::max(rowH, shown[k]->sizeHint().height());
        }
        const int spare = std::max(0, W - used);
        int x = area.x();
        int given = 0;
        for (std::size_t k = start; k < end; ++k) {
            int w = baseWidth(shown[k]);
            if (growers > 0 && (shown[k]->expandingDirections() & Qt::Horizontal)) {
                // The remainder goes one pixel at a time to the first growers: spare 10 over 3
                // growers gives 4, 3, 3.
                const int share = spare / growers + (given < spare % growers ? 1 : 0);
                ++given;
                w += share;
            }
            if (apply) {
                // An item takes the larger of its hinted and minimum heights, capped at the row's
                // height, and is centred in the row.
                const int h = std::min(rowH, std::max(shown[k]->sizeHint().height(), shown[k]->minimumSize().height()));
                shown[k]->setGeometry(QRect(x, y + (rowH - h) / 2, w, h));
            }
            x += w + hSpacing_;
        }
        y += rowH + vSpacing_;
        start = end;
    }
    return y - vSpacing_ - area.y() + m.top() + m.bottom();
}

// Only measures; the height passed in is ignored.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// As narrow as the widest item; the height a width needs comes from heightForWidth.
QSize FlowLayout::minimumSize() const {
    int w = 0, h = 0;
    for (QLayoutItem* it : items_) {
        if (it->isEmpty()) continue;
        w = std::max(w, baseWidth(it));
        h = std::max(h, it->minimumSize().height());
    }
    const QMargins m = contentsMargins();
    return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

QSize FlowLayout::sizeHint() const {
    // Everything on one row.
    int w = 0, h = 0, n = 0;
    for (QLayoutItem* it : items_) {
        if (it->isEmpty()) continue;
        w += it->sizeHint().width() + (n++ > 0 ? hSpacing_ : 0);
        h = std::max(h, it->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // The base class stores the rectangle first; the items are then placed in it.
    arrange(rect, true);
}

QWidget* flowGroup(std::initializer_list<QWidget*> widgets, int spacing) {
    auto* g = new QWidget;
    auto* h = new QHBoxLayout(g);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    // Horizontally expanding widgets get stretch 1 and share the group's extra width; the others
    // keep their size.
    for (QWidget* w : widgets) h->addWidget(w, (w->sizePolicy().expandingDirections() & Qt::Horizontal) ? 1 : 0);
    return g;
}

QComboBox* narrowList(QComboBox* box) {
    box->setSizePolicy(QSizePolicy::Expanding, box->sizePolicy().verticalPolicy());
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box's width hint then comes from 12 characters plus the icon, not from its longest
    // choice.
    box->setMinimumContentsLength(12);
    return box;
}

FlowLayout* captionedRow(QWidget* caption, QWidget* field, QWidget* after) {
    auto* row = new FlowLayout;
    row->addWidget(caption);
    if (after)
        row->addWidget(flowGroup({field, after}));
    else
        row->addWidget(field);
    return row;
}

} // namespace caelora
