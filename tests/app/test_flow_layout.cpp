// The wrapping row: items keep their width and wrap when the row runs out; growing items share
// what is left of their row; the grid mode fits as many equal cells as the width allows.
#include "app/flow_layout.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace caelora;

namespace {
QWidget* box(QWidget* parent, int w, int h, bool grows = false) {
    auto* b = new QWidget(parent);
    b->setMinimumSize(w, h);
    b->setSizePolicy(grows ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}
} // namespace

TEST(FlowLayout, WrapsWhenTheRowRunsOutAndGrowersTakeTheRest) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 10, 4);
    QWidget* a = box(&host, 100, 20);
    QWidget* b = box(&host, 100, 20);
    QWidget* s = box(&host, 60, 30, true);
    for (QWidget* w : {a, b, s}) flow->addWidget(w);

    struct Case {
        int width;
        int height;     // heightForWidth
        int sliderW;
        QPoint sliderAt;
    };
    const Case cases[] = {
        {400, 30, 400 - 220, {220, 0}},        // one row: the slider takes the rest
        {250, 20 + 4 + 30, 250, {0, 24}},      // two buttons, then the slider alone on a full row
        {150, 20 + 4 + 20 + 4 + 30, 150, {0, 48}},
        {50, 20 + 4 + 20 + 4 + 30, 60, {0, 48}},  // never below an item's own width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flow->heightForWidth(c.width), c.height) << c.width;
        flow->setGeometry(QRect(0, 0, c.width, c.height));
        EXPECT_EQ(s->width(), c.sliderW) << c.width;
        EXPECT_EQ(s->pos(), c.sliderAt) << c.width;
        EXPECT_GE(a->width(), 100);
        EXPECT_FALSE(a->geometry().intersects(b->geometry())) << c.width;
    }
    EXPECT_EQ(flow->minimumSize().width(), 100);
}

TEST(FlowLayout, GridFitsEqualCells) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 6, 2);
    flow->setGrid(true);
    std::vector<QWidget*> chips;
    for (int w : {80, 120, 90, 100, 70}) {
        chips.push_back(box(&host, w, 20));
        chips.back()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);  // as a check box
        flow->addWidget(chips.back());
    }
    flow->setGeometry(QRect(0, 0, 300, flow->heightForWidth(300)));  // two cells of 147
    EXPECT_EQ(flow->heightForWidth(300), 3 * 20 + 2 * 2);
    EXPECT_EQ(chips[1]->geometry(), QRect(153, 0, 147, 20));
    EXPECT_EQ(chips[4]->pos(), QPoint(0, 44));
    EXPECT_EQ(flow->heightForWidth(200), 5 * 20 + 4 * 2);  // one column
}
