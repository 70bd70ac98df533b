// The Wheel: its zero and seam mark, the figures' arcs, the ghost arrangement and its note, the
// turning arc, the time ring read through the day counts, the small box and far ghosts, and a
// few pictures.
#include "views/wheel_view.h"

#include "skylib/calendar.h"
#include "skylib/deltat.h"
#include "tests/views/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace caelora;
using namespace viewstest;

namespace {

const std::vector<GhostEntry>& menu() {
    static const std::vector<GhostEntry> m = buildGhostMenu(catalogue().cycles);
    return m;
}

WheelModel modelOf(const Picture& pic, const WheelSettings& set = {}, const DayCountsLink* days = nullptr,
                   const std::vector<GhostEntry>* ghosts = &menu(), double now = 2460676.5) {
    EclTable ecl;
    return WheelView::model(pic.scene(), set, days, ghosts, now, ecl);
}

template <class Op>
int countOps(const WheelModel& m, WheelPart part) {
    return static_cast<int>(std::count_if(m.ops.begin(), m.ops.end(), [&](const WheelOp& op) {
        const auto* o = std::get_if<Op>(&op);
        return o && o->part == part;
    }));
}

bool anyText(const WheelModel& m, const QString& needle) {
    for (const WheelOp& op : m.ops) {
        if (const auto* t = std::get_if<WheelRingText>(&op); t && t->text.contains(needle)) return true;
        if (const auto* l = std::get_if<WheelLabel>(&op); l && l->text.contains(needle)) return true;
    }
    return false;
}

// The figures' arcs: the separate outlines (subpaths) of each, an arc and its two round ends.
std::vector<int> figureArcs(const WheelModel& m) {
    std::vector<int> out;
    for (const WheelOp& op : m.ops)
        if (const auto* f = std::get_if<WheelFill>(&op); f && f->part == WheelPart::figure) {
            int n = 0;
            for (int i = 0; i < f->path.elementCount(); ++i) n += f->path.elementAt(i).isMoveTo();
            out.push_back(n);
        }
    return out;
}

// Every coordinate the painter would see is a number.
bool allFinite(const WheelModel& m) {
    const auto ok = [](double v) { return std::isfinite(v); };
    for (const WheelOp& op : m.ops) {
        if (const auto* s = std::get_if<WheelStroke>(&op)) {
            const QRectF r = s->path.boundingRect();
            if (!ok(r.x()) || !ok(r.y()) || !ok(r.width()) || !ok(r.height())) return false;
        } else if (const auto* f = std::get_if<WheelFill>(&op)) {
            const QRectF r = f->path.boundingRect();
            if (!ok(r.x()) || !ok(r.y()) || !ok(r.width()) || !ok(r.height())) return false;
        } else if (const auto* t = std::get_if<WheelRingText>(&op)) {
            if (!ok(t->a) || !ok(t->rpx)) return false;
        } else if (const auto* l = std::get_if<WheelLabel>(&op)) {
            if (!ok(l->x) || !ok(l->y)) return false;
        }
    }
    for (const auto& g : m.ghost)
        if (!ok(g.live) || !ok(g.ghost) || !ok(g.d)) return false;
    return true;
}

double leoPlus15(const Picture& pic) {
    const DiagramScene s = pic.scene();
    EclTable ecl;
    updateEcl(ecl, catalogue(), s.vDate, s.frame);
    return wrap360(*figLon(*catalogue().figure("Leo"), ecl) + 15);
}

// The day counts as the days feature would give them: the creation epoch of 3761 BC and the
// 2 BC conjunction of Venus and Jupiter.
struct Days {
    DayCountsLink link;
    std::string key = "creation";
    std::optional<MyStoryInfo> my;
    Days() {
        link.epochKey = [this] { return key; };
        link.epochJd = [this]() -> std::optional<double> {
            if (key == "j2000") return 2451545.0;
            return sky::jdFromCal(-3760, 10, 7);
        };
        link.lapJdOf = [](const std::string& k) -> std::optional<double> {
            if (k != "venus-jupiter-2bc") return std::nullopt;
            return sky::jdFromCal(-1, 6, 17) + 0.748;
        };
        link.relative = [] { return true; };
        link.myStoryInfo = [this] { return my; };
    }
    static MyStoryInfo shifted(double turnUt) {
        MyStoryInfo i;
        i.birthUt = sky::jdFromCal(1990, 5, 1);
        i.turnUt = turnUt;
        i.turnTt = sky::ttOf(turnUt);
        i.turnDate = "the day";
        i.label = "The turn";
        return i;
    }
};

} // namespace

// Counting from the seam puts Leo's centre + 15° at the top with the seam mark; from the
// equinox the spring equinox is at the top and there is no seam mark.
TEST(WheelView, ZeroAndSeamMark) {
    Picture pic;
    const WheelModel seam = modelOf(pic);
    ASSERT_TRUE(seam.drawable);
    EXPECT_TRUE(seam.seamZero);
    EXPECT_NEAR(seam.zero, leoPlus15(pic), 1e-9);
    EXPECT_EQ(countOps<WheelStroke>(seam, WheelPart::seam), 1);
    EXPECT_TRUE(anyText(seam, "THE SEAM · 0° / 360°"));

    WheelSettings eq;
    eq.fromEquinox = true;
    const WheelModel equinox = modelOf(pic, eq);
    EXPECT_FALSE(equinox.seamZero);
    EXPECT_EQ(equinox.zero, 0);
    EXPECT_EQ(countOps<WheelStroke>(equinox, WheelPart::seam), 0);
    EXPECT_EQ(countOps<WheelLabel>(equinox, WheelPart::seam), 0);
}

// Every sign is one arc, also the one whose stars straddle the top; the decans come with their
// ring; the radius shrinks for the story and time rings.
TEST(WheelView, FiguresRingsAndRadius) {
    Picture pic;
    const WheelModel plain = modelOf(pic);
    EXPECT_EQ(figureArcs(plain), std::vector<int>(12, 3));  // the signs: one arc each
    EXPECT_EQ(countOps<WheelFill>(plain, WheelPart::decanBand), 0);
    const DiagramScene s = pic.scene();
    EXPECT_DOUBLE_EQ(plain.R, 0.4 * std::min(s.vb.w, s.vb.h));

    WheelSettings all;
    all.decans = all.story = all.timeRing = true;
    const WheelModel full = modelOf(pic, all);
    const std::vector<int> arcs = figureArcs(full);
    EXPECT_GT(arcs.size(), 12u + 20u);  // and the drawn decans
    EXPECT_LE(*std::max_element(arcs.begin(), arcs.end()), 3);
    EXPECT_EQ(countOps<WheelFill>(full, WheelPart::decanBand), 1);
    EXPECT_GT(countOps<WheelRingText>(full, WheelPart::story), 12);
    EXPECT_EQ(countOps<WheelFill>(full, WheelPart::book), static_cast<int>(catalogue().story.books.size()));
    EXPECT_NEAR(full.R / plain.R, 0.31 / 0.4, 1e-9);
    EXPECT_TRUE(full.note.contains("not Corwent's words"));
}

// The default ghost: the Sun and Venus eight years on, each back near its own place.
TEST(WheelView, DefaultGhostIsBackNearItsPlace) {
    Picture pic;
    WheelSettings set;
    set.ghost = true;
    set.ghostId = initialGhostId(menu(), "");
    const WheelModel m = modelOf(pic, set);
    ASSERT_EQ(m.ghost.size(), 2u);
    EXPECT_EQ(m.ghost[0].name, "Sun");
    EXPECT_LT(std::abs(m.ghost[0].d), 0.5);
    EXPECT_LT(std::abs(m.ghost[1].d), 5);
    EXPECT_TRUE(m.note.contains(" Ghost: Sun + Venus, each back near its own place after 8 yr (later: about AD 2032)."))
        << m.note.toStdString();
    EXPECT_TRUE(m.note.contains("Gap from now to the ghost: Sun "));
    // With the ghost shown and My Days off there is no other moment: no turning arc.
    EXPECT_FALSE(m.turning.has_value());
    EXPECT_EQ(countOps<WheelFill>(m, WheelPart::turnMark), 0);
    // With My Days on, the arc goes to the day things shifted.
    Days days;
    days.my = Days::shifted(sky::jdFromCal(2020, 3, 1));
    const WheelModel withMine = modelOf(pic, set, &days.link);
    EXPECT_TRUE(withMine.turning.has_value());
    EXPECT_TRUE(withMine.note.contains(" My Days: what is overhead in this sky (dotted ring), carried to the day (The turn), 4 years earlier"))
        << withMine.note.toStdString();
}

// Gaps of 60° and more, or under 0.05°, draw the ghost without a joining arc; a "shape" ghost
// is turned so that its slowest member lies on itself.
TEST(WheelView, GhostJoinsOnlyMiddleGapsAndShapeTurns) {
    Picture pic;
    std::vector<GhostEntry> custom = {{"Two bodies", {"Sun", "Mars"}, "place", 1.0, 0, "one year", "0"},
                                      {"Three bodies", {"Sun", "Venus", "Saturn"}, "shape", 8, 0, "shape", "1"}};
    WheelSettings set;
    set.ghost = true;
    set.ghostId = "0";
    const WheelModel year = modelOf(pic, set, nullptr, &custom);
    ASSERT_EQ(year.ghost.size(), 2u);
    for (const auto& g : year.ghost) {
        EXPECT_EQ(g.joined, std::abs(g.d) > 0.05 && std::abs(g.d) < 60) << g.name << " " << g.d;
        EXPECT_FALSE(g.joined) << g.name << " " << g.d;  // the Sun comes back within 0.05°, Mars is far off
    }
    EXPECT_EQ(countOps<WheelStroke>(year, WheelPart::ghostJoin), 0);
    EXPECT_TRUE(year.note.contains(QStringLiteral("Mars \u2212")) || year.note.contains(QStringLiteral("Mars +")));

    set.ghostId = "1";
    const WheelModel shape = modelOf(pic, set, nullptr, &custom);
    ASSERT_EQ(shape.ghost.size(), 3u);
    EXPECT_NEAR(shape.ghost[2].d, 0, 1e-9);  // Saturn, the slowest
    EXPECT_TRUE(shape.note.contains("so Saturn matches")) << shape.note.toStdString();

    // Sun-centred, the Sun's ghost is drawn on the Earth's track and named Earth there.
    set.ghostId = initialGhostId(menu(), "");
    set.sunCentred = true;
    const WheelModel helio = modelOf(pic, set);
    EXPECT_TRUE(helio.note.contains(" Ghost: Sun + Venus"));
    bool earthLabel = false;
    for (const WheelOp& op : helio.ops)
        if (const auto* l = std::get_if<WheelLabel>(&op); l && l->part == WheelPart::ghost && l->text == "Earth") earthLabel = true;
    EXPECT_TRUE(earthLabel);
}

// 13,001 BC against AD 2024 is some 210° of turning, shown as such and not as 150° the other way.
TEST(WheelView, TurningAngleAcrossTheWholeRange) {
    Picture pic;
    pic.state.jdUT = sky::jdFromCal(-13000, 3, 20, 12);
    Days days;
    days.my = Days::shifted(sky::jdFromCal(2024, 3, 20));
    const WheelModel m = modelOf(pic, {}, &days.link);
    ASSERT_TRUE(m.turning.has_value());
    EXPECT_LT(*m.turning, -200);  // the earlier sky, turned back: not +150
    EXPECT_GT(*m.turning, -220);
    EXPECT_TRUE(m.turnArcLine);
    EXPECT_TRUE(anyText(m, "° OF TURNING IN 15,024 YEARS") || anyText(m, "° OF TURNING IN 15,023 YEARS"));
    EXPECT_TRUE(m.note.contains(" later (dot): turned 2"));
    EXPECT_TRUE(allFinite(m));
}

// The time ring: drawn from the creation epoch, not drawn from J2000 (Jesus' birth lies before
// it), and absent without the day counts or with counting not relative.
TEST(WheelView, TimeRingFollowsTheDayCounts) {
    Picture pic;
    WheelSettings set;
    set.timeRing = true;
    Days days;
    const WheelModel drawn = modelOf(pic, set, &days.link);
    EXPECT_NEAR(drawn.timeReach, 1.16 + 0.11, 1e-12);
    EXPECT_TRUE(anyText(drawn, " DAYS PROMISED"));
    EXPECT_TRUE(anyText(drawn, " DAYS FULFILLED"));
    EXPECT_TRUE(anyText(drawn, "JESUS' BIRTH"));
    EXPECT_TRUE(anyText(drawn, "CREATION"));
    EXPECT_FALSE(drawn.turnArcLine);  // the ring is on: the arc's line gives way

    days.key = "j2000";
    const WheelModel j2000 = modelOf(pic, set, &days.link);
    EXPECT_EQ(j2000.timeReach, 0);
    EXPECT_EQ(countOps<WheelStroke>(j2000, WheelPart::timeRing), 0);
    EXPECT_TRUE(j2000.note.contains("The time ring is not drawn")) << j2000.note.toStdString();
    EXPECT_FALSE(j2000.turnArcLine);
    EXPECT_EQ(countOps<WheelFill>(j2000, WheelPart::turnMark), 1);

    EXPECT_EQ(modelOf(pic, set, nullptr).timeReach, 0);
    days.key = "creation";
    days.link.relative = [] { return false; };
    EXPECT_EQ(modelOf(pic, set, &days.link).timeReach, 0);

    // A day things shifted before the epoch starts the Fulfilled bar at the ring's start.
    days.link.relative = [] { return true; };
    days.my = Days::shifted(sky::jdFromCal(-5000, 1, 1));
    const WheelModel before = modelOf(pic, set, &days.link);
    EXPECT_TRUE(anyText(before, QStringLiteral("THE DAY \u00b7 BEFORE THE START")));
}

// A box too small for the wheel draws the background alone; ghosts up to 2,500 years past the
// range stay numbers.
TEST(WheelView, SmallBoxesAndFarGhosts) {
    Picture small;
    small.width = 45;
    small.height = 45;
    WheelView view;
    const WheelModel tiny = modelOf(small);
    EXPECT_FALSE(tiny.drawable);
    EXPECT_TRUE(tiny.ops.empty());
    EXPECT_FALSE(tiny.note.isEmpty());
    EXPECT_TRUE(allPixels(paint(view, small), QColor(0x05, 0x07, 0x0d)));

    const GhostEntry* longest = &menu()[0];
    for (const GhostEntry& e : menu())
        if (e.years > longest->years) longest = &e;
    const struct {
        int year;
        int dir;
    } cases[] = {{12800, 1}, {-13000, -1}};
    for (const auto& c : cases) {
        Picture pic;
        pic.state.jdUT = sky::jdFromCal(c.year, 6, 1);
        WheelSettings set;
        set.ghost = true;
        set.ghostId = longest->id;
        set.ghostDir = c.dir;
        for (bool helio : {false, true}) {
            set.sunCentred = helio;
            const WheelModel m = modelOf(pic, set);
            EXPECT_TRUE(allFinite(m)) << c.year;
            EXPECT_FALSE(m.note.contains("nan")) << m.note.toStdString();
        }
    }
    EXPECT_TRUE(std::isnan(WheelView::ghostLon("Vulcan", 2451545, 2451545, false)));
}

// Pictures: the seam mark stands straight up from the centre; Sun-centred, the Earth's blue dot
// lies opposite the Sun.
TEST(WheelView, PicturesSeamAtTopAndEarthOppositeTheSun) {
    Picture pic;
    const double now = pic.state.jdUT;  // the turning arc to today has no length
    const auto viewWith = [now](WheelSettings set) {
        return WheelView(WheelInputs{[set] { return set; }, {}, {}, [now] { return now; }, {}});
    };
    WheelSettings eq;
    eq.fromEquinox = true;
    WheelView seamView = viewWith({}), eqView = viewWith(eq);
    const WheelModel m = modelOf(pic);
    const QColor orange(0xf0, 0x8a, 0x5d);
    // The seam's name straight above the centre, beyond the degree labels.
    const QRect top(int(m.cx - 60), int(m.cy - 1.13 * m.R - 18), 120, 30);
    const int seamInk = countNear(paint(seamView, pic), orange, 40, top);
    EXPECT_GT(seamInk, 40);
    EXPECT_LT(countNear(paint(eqView, pic), orange, 40, top), seamInk / 10);

    WheelSettings helio;
    helio.sunCentred = true;
    WheelView sunView = viewWith(helio);
    const WheelModel hm = modelOf(pic, helio);
    const QImage himg = paint(sunView, pic);
    const double sunLon = lonOfVec(pic.scene().frame.bodies[sky::Body::Sun].v, pic.scene().frame);
    const auto at = [&](double lon, double r) {
        const double a = wrap360(lon - hm.zero) * std::numbers::pi / 180;
        return QPointF(hm.cx - r * hm.R * std::sin(a), hm.cy - r * hm.R * std::cos(a));
    };
    const QPointF earth = at(sunLon + 180, 0.33), wrong = at(sunLon, 0.33);
    const QColor blue(0x4f, 0xa3, 0xff);
    EXPECT_GT(countNear(himg, blue, 30, QRect(int(earth.x() - 5), int(earth.y() - 5), 11, 11)), 20);
    EXPECT_LT(countNear(himg, blue, 30, QRect(int(wrong.x() - 5), int(wrong.y() - 5), 11, 11)), 3);
}

// Ring letters are turned once and kept; a picture whose letters are not kept yet turns them
// as they are drawn. Both land in the same place: the first picture (most letters new) and a
// later one differ by little, and the gold "0°" stands above the top of the scale.
TEST(WheelView, KeptAndFreshlyTurnedLettersAgree) {
    Picture pic;
    WheelSettings set;
    set.story = set.decans = true;
    WheelView view(WheelInputs{[set] { return set; }, {}, {}, [&] { return pic.state.jdUT; }, {}});
    const QImage first = paint(view, pic);
    QImage later;
    for (int i = 0; i < 8; ++i) later = paint(view, pic);
    ASSERT_EQ(first.size(), later.size());
    long long diff = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QColor a = first.pixelColor(x, y), b = later.pixelColor(x, y);
            diff += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        }
    EXPECT_LT(static_cast<double>(diff) / (first.width() * first.height()), 1.0);

    // Gold lettering (small letters never reach full ink): red over 100, green near it, blue well
    // below; the orange seam mark across it is redder.
    const WheelModel m = modelOf(pic, set);
    int goldInk = 0;
    for (int y = int(m.cy - 1.05 * m.R - 10); y <= int(m.cy - 1.05 * m.R + 10); ++y)
        for (int x = int(m.cx - 12); x <= int(m.cx + 12); ++x) {
            const QColor c = later.pixelColor(x, y);
            goldInk += c.red() > 100 && c.green() > 0.72 * c.red() && c.blue() < 0.65 * c.green();
        }
    EXPECT_GT(goldInk, 8);
}
