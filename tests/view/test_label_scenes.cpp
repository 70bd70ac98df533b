// The names of two crowded skies as painted: the Nativity's evening of 17 June 2 BC, Venus and
// Jupiter in the west over Bethlehem, and the dome over Jerusalem. No two boxes meet.
#include "view/sky_painter.h"

#include "data/catalogue.h"
#include "skylib/calendar.h"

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
