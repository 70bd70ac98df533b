// The free names of the diagram views: at a crowded moment every name that is drawn has a box
// of its own, inside the view, and the bodies' names are never the ones left out.
#include "views/orbit_view.h"
#include "views/ring_view.h"
#include "views/ghost_menu.h"
#include "views/wheel_view.h"

#include "view/fonts.h"

#include "tests/views/scene_fixture.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

using namespace caelora;
using namespace viewstest;

namespace {

// 2 BC June 17, 18:00 UT (Julian calendar) at Bethlehem: Venus and Jupiter together in the dusk.
constexpr double kConjunctionJd = 1720859.5 + 0.75;

Picture crowded(double width, double height) {
    Picture pic;
    pic.state.jdUT = kConjunctionJd;
    pic.state.lat = 31.7;
    pic.state.lon = 35.2;
    pic.state.az = 270;
    pic.state.alt = 10;
    pic.width = width;
    pic.height = height;
    return pic;
}

void expectApart(const std::vector<PlacedName>& names, const Picture& pic) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const LabelBox& a = names[i].box;
        EXPECT_GE(a.x, 0) << names[i].text.toStdString();
        EXPECT_GE(a.y, 0) << names[i].text.toStdString();
        EXPECT_LE(a.x + a.w, pic.width) << names[i].text.toStdString();
        EXPECT_LE(a.y + a.h, pic.height) << names[i].text.toStdString();
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_FALSE(a.intersects(names[j].box))
                << names[i].text.toStdString() << " over " << names[j].text.toStdString();
    }
}

bool has(const std::vector<PlacedName>& names, const QString& t) {
    return std::any_of(names.begin(), names.end(), [&](const PlacedName& n) { return n.text == t; });
}

} // namespace

// The Orbit, wide and cramped: the sign names crowd the months and the lines' labels.
TEST(ViewNames, OrbitNamesNeverOverprint) {
    for (const auto& [w, h] : {std::pair{1000.0, 700.0}, std::pair{420.0, 300.0}}) {
        SCOPED_TRACE(w);
        const Picture pic = crowded(w, h);
        OrbitView view;
        DiagramScene scene = pic.scene();
        scene.model = view.prepare(scene);
        const auto& m = std::any_cast<const OrbitModel&>(scene.model);
        expectApart(m.names, pic);
        EXPECT_TRUE(has(m.names, "Sun"));
        EXPECT_TRUE(has(m.names, "Earth"));
        EXPECT_GE(m.names.size(), 10u);
    }
}

// The Ring, turned through a full round at the crowded moment: the signs' names, the seam's,
// the seasons', the globe's and the facing's never meet, whichever half they are drawn with.
TEST(ViewNames, RingNamesNeverOverprint) {
    for (const auto& [w, h] : {std::pair{1000.0, 700.0}, std::pair{420.0, 300.0}}) {
        for (double turn = 0; turn < 360; turn += 45) {
            SCOPED_TRACE(testing::Message() << w << " turned " << turn);
            Picture pic = crowded(w, h);
            pic.wide.ringTurn = turn;
            RingView view;
            DiagramScene scene = pic.scene();
            scene.model = view.prepare(scene);
            const auto& m = std::any_cast<const RingModel&>(scene.model);
            expectApart(m.names, pic);
            EXPECT_GE(m.names.size(), 6u);
        }
    }
}

// The Wheel, Earth- and Sun-centred, with and without the ghost arrangement: Mercury, Venus and
// Jupiter bunch up on their tracks and the body names must still stand apart; the Sun and
// Venus keep theirs.
TEST(ViewNames, WheelNamesNeverOverprint) {
    const std::vector<GhostEntry> ghosts = buildGhostMenu(catalogue().cycles);
    for (const bool sunCentred : {false, true})
        for (const bool ghost : {false, true}) {
            SCOPED_TRACE(testing::Message() << "sun-centred " << sunCentred << " ghost " << ghost);
            const Picture pic = crowded(1000, 700);
            WheelSettings set;
            set.sunCentred = sunCentred;
            set.ghost = ghost;
            set.ghostId = initialGhostId(ghosts, "");
            EclTable ecl;
            const WheelModel m = WheelView::model(pic.scene(), set, nullptr, &ghosts, 2460676.5, ecl);
            ASSERT_TRUE(m.drawable);
            // The lines of one group are one name ("Sun in line / with Gemini").
            std::vector<PlacedName> names;
            int lastGroup = 0;
            for (const WheelOp& op : m.ops)
                if (const auto* l = std::get_if<WheelLabel>(&op)) {
                    const QFontMetricsF fm(skyFont(Face::grotesk, l->size, l->weight, l->spacing));
                    const double w = fm.horizontalAdvance(l->text.toUpper());
                    double left = l->x;
                    if (l->align == Align::centre) left -= w / 2;
                    else if (l->align == Align::right) left -= w;
                    const LabelBox box{left, l->y - fm.ascent(), w, fm.ascent() + fm.descent()};
                    if (l->group > 0 && l->group == lastGroup) {
                        LabelBox& u = names.back().box;
                        const double x1 = std::max(u.x + u.w, box.x + box.w), y1 = std::max(u.y + u.h, box.y + box.h);
                        u = {std::min(u.x, box.x), std::min(u.y, box.y), 0, 0};
                        u.w = x1 - u.x;
                        u.h = y1 - u.y;
                        continue;
                    }
                    lastGroup = l->group;
                    PlacedName n;
                    n.text = l->text;
                    n.box = box;
                    names.push_back(n);
                } else {
                    lastGroup = 0;
                }
            expectApart(names, pic);
            EXPECT_TRUE(has(names, "Venus"));
            EXPECT_TRUE(has(names, sunCentred ? "Earth" : "Sun in line"));
        }
}
