// The placement of the sky's names: own place first, the alternatives around the point, rank
// order, the view's edges, the compass tape and the dome's circle, and bodies sharing a name.
#include "view/label_place.h"

#include <gtest/gtest.h>

#include <random>

using namespace caelora;

namespace {

LabelAsk ask(double px, double py, double rank = 0, double w = 60, double h = 16) {
    LabelAsk a;
    a.px = px;
    a.py = py;
    a.w = w;
    a.h = h;
    a.dx = 8;   // the star names' own place: right of the point and above it
    a.dy = -18;
    a.rank = rank;
    return a;
}

LabelField open(double w = 800, double h = 600) {
    LabelField f;
    f.width = w;
    f.height = h;
    return f;
}

} // namespace

TEST(LabelPlace, OwnPlaceFirstThenAroundThePointThenLeftOut) {
    LabelPlacer placer;
    // Rank, not the order asked, decides who keeps the own place.
    const LabelAsk asks[] = {ask(400, 300, 2.0), ask(400, 300, -1.0), ask(400, 300, 1.0)};
    const auto out = placer.place(asks, open());
    ASSERT_TRUE(out[0] && out[1] && out[2]);
    EXPECT_EQ(*out[1], labelPlace(asks[1], 0));
    EXPECT_EQ(*out[2], labelPlace(asks[2], 1));  // below right: the first alternative free
    EXPECT_FALSE(out[0]->intersects(*out[1]));
    EXPECT_FALSE(out[0]->intersects(*out[2]));

    // Nine names on one point: the eight places are taken, the ninth is left out.
    std::vector<LabelAsk> crowd(LABEL_PLACES + 1, ask(400, 300, 0, 10, 10));
    for (LabelAsk& a : crowd) a.gap = 20;  // far enough apart that every place is distinct
    const auto many = placer.place(crowd, open());
    for (int i = 0; i < LABEL_PLACES; ++i) EXPECT_TRUE(many[static_cast<std::size_t>(i)]) << i;
    EXPECT_FALSE(many[LABEL_PLACES]);
}

TEST(LabelPlace, BoxesStayInTheViewOutOfTheTapeAndInsideTheDome) {
    struct Case {
        const char* what;
        LabelAsk a;
        LabelField field;
        int place;  // the place chosen; -1: left out
    };
    LabelField tape = open();
    tape.keepClear.push_back({0, 0, 800, 32});
    LabelField dome = open();
    dome.disc = true;
    dome.cx = 400;
    dome.cy = 300;
    dome.r = 280;
    const Case cases[] = {
        {"the own place fits", ask(400, 300), open(), 0},
        {"right edge: the name goes left", ask(780, 300), open(), 2},
        {"top edge: below", ask(400, 10), open(), 1},
        {"under the tape: below", ask(400, 40), tape, 1},
        {"dome, east rim: left", ask(670, 300), dome, 2},
        {"dome, top rim: below", ask(400, 30), dome, 1},
        {"wider than the view", ask(400, 300, 0, 900), open(), -1},
    };
    for (const Case& c : cases) {
        LabelPlacer placer;
        const LabelAsk one[] = {c.a};
        const auto out = placer.place(one, c.field);
        if (c.place < 0) {
            EXPECT_FALSE(out[0]) << c.what;
            continue;
        }
        ASSERT_TRUE(out[0]) << c.what;
        EXPECT_EQ(*out[0], labelPlace(c.a, c.place)) << c.what;
    }
}

TEST(LabelPlace, FourHundredNamesNeverOverlap) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0, 1200), y(0, 800), w(30, 120), r(-2, 6);
    std::vector<LabelAsk> asks;
    for (int i = 0; i < 400; ++i) asks.push_back(ask(x(rng), y(rng), r(rng), w(rng)));
    LabelField field = open(1200, 800);
    field.keepClear.push_back({0, 0, 1200, 32});
    LabelPlacer placer;
    const auto out = placer.place(asks, field);
    std::vector<LabelBox> boxes;
    for (const auto& b : out)
        if (b) boxes.push_back(*b);
    EXPECT_GT(boxes.size(), 150u);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].y, 32);
        EXPECT_LE(boxes[i].x + boxes[i].w, 1200);
        for (std::size_t j = i + 1; j < boxes.size(); ++j) ASSERT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;
    }
}

TEST(LabelPlace, CloseBodiesShareANameInTheirOrder) {
    // Venus, Mars, Jupiter, Saturn: Venus and Jupiter 5 px apart, Mars 15 px from Jupiter (a
    // chain), Saturn far.
    const double xs[] = {100, 118, 104, 400}, ys[] = {100, 100, 103, 100};
    const auto groups = closeGroups(xs, ys, 17);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(groups[1], (std::vector<int>{3}));
    EXPECT_EQ(closeGroups(xs, ys, 3).size(), 4u);
}
