// The names of two crowded skies as painted: the Nativity's evening of 17 June 2 BC, Venus and
// Jupiter in the west over Bethlehem, and the dome over Jerusalem. No two boxes meet.
#include "view/sky_painter.h"

#include "data/catalogue.h"
#include "skylib/calendar.h"
#include "view/seams.h"

#include <gtest/gtest.h>

using namespace caelora;

namespace {

struct Shot {
    const char* what;
    double lat, lon;
    int Y, M, D;
    double utHours;
    Proj proj;
    double az, alt, fov;
};

} // namespace

TEST(LabelScenes, NoTwoNamesMeetInTheNativityOrTheDomeOverJerusalem) {
    const Catalogue cat = loadEmbeddedCatalogue();
    FrameBuffers buffers(static_cast<std::size_t>(cat.starCount));
    // 20:18 local mean time at Bethlehem (35.20° E) is 17:57 UT.
    const Shot shots[] = {
        {"the Nativity", 31.705, 35.20, -1, 6, 17, 20.3 - 35.20 / 15, Proj::camera, 295, 14, 45},
        {"the dome over Jerusalem", 31.78, 35.21, 2024, 3, 25, 19, Proj::dome, 180, 55, 170},
    };
    for (const Shot& s : shots) {
        ViewState st;
        st.lat = s.lat;
        st.lon = s.lon;
        st.jdUT = sky::jdFromCal(s.Y, s.M, s.D, s.utHours);
        st.proj = s.proj;
        st.az = s.az;
        st.alt = s.alt;
        st.fov = s.fov;
        LayerSet layers = DEFAULT_LAYERS;
        layers.scheme = true;  // the story figures' names with the constellations'
        ViewWide wide;
        wide.width = 1000;
        wide.height = 700;
        SkyPainter sp;
        ViewBox vb;
        drawPass(sp, st, layers, wide, cat, buffers, vb, {}, {}, 0);
        const auto names = sp.placedNames();
        ASSERT_GT(names.size(), 5u) << s.what;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const LabelBox& a = names[i].box;
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= wide.width && a.y + a.h <= wide.height)
                << s.what << ": " << names[i].text.toStdString();
            for (std::size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(a.intersects(names[j].box))
                    << s.what << ": " << names[i].text.toStdString() << " meets " << names[j].text.toStdString();
        }
        if (s.proj == Proj::camera) {
            // Venus and Jupiter, a few arcminutes apart, share one name.
            bool shared = false;
            for (const auto& n : names) shared = shared || n.text == "Venus & Jupiter";
            EXPECT_TRUE(shared) << s.what;
        }
    }
}

// A feature's names (the story's) go through the name sink and are placed with the sky's own:
// a pile of names on one point spreads out or gives way, and nothing goes under the caption.
TEST(LabelScenes, AFeaturesNamesArePlacedWithTheSkysAndClearOfTheCaption) {
    const Catalogue cat = loadEmbeddedCatalogue();
    FrameBuffers buffers(static_cast<std::size_t>(cat.starCount));
    ViewState st;
    st.lat = 31.78;
    st.lon = 35.21;
    st.jdUT = sky::jdFromCal(2024, 3, 25, 19);
    st.proj = Proj::dome;
    ViewWide wide;
    wide.width = 1000;
    wide.height = 700;
    constexpr double captionH = 150;
    const auto saved = seams().drawStory;
    seams().drawStory = [](QPainter&, const SkyFrame&, const Projection&, const ProjIdx&, const NameSink& names) {
        for (int k = 0; k < 12; ++k)
            names({QString("Pile %1").arg(k), Qt::white, 14, 500, Align::centre, 1, 500, 350, 500, 330, -20.0 + k});
        names({"Under the caption", Qt::white, 14, 500, Align::left, 1, 300, 690, 300, 680, -50});
    };
    StoryPaint story;
    story.runs = true;
    story.captionH = captionH;
    SkyPainter sp;
    ViewBox vb;
    drawPass(sp, st, DEFAULT_LAYERS, wide, cat, buffers, vb, {}, story, 0);
    seams().drawStory = saved;

    const auto names = sp.placedNames();
    int piled = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const LabelBox& a = names[i].box;
        piled += names[i].text.startsWith("Pile ");
        EXPECT_NE(names[i].text, "Under the caption");
        EXPECT_LE(a.y + a.h, wide.height - captionH) << names[i].text.toStdString();
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_FALSE(a.intersects(names[j].box))
                << names[i].text.toStdString() << " meets " << names[j].text.toStdString();
    }
    EXPECT_GE(piled, 3) << "the first of the pile at its own place, others around the point";
    EXPECT_LT(piled, 12) << "the rest give way";
}
