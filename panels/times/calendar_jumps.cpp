/*
 * Turns a calendar choice into a new view. Each jump first works out its moment: a feast, two
 * hours after the sunset that opens a Sabbath or Church day, or the middle Jupiter–Saturn
 * conjunction of an anchor's year. It also builds any card before it touches the view model. The
 * steps that can return false or throw all come before the first change to the view, and every
 * jump runs inside boundary_.attempt, whose result it returns. After the checks it sets the place,
 * local mean time, the moment, play, framing and the camera's aim, and then hands the card to
 * showCard if that is set.
 */
#include "panels/times/calendar_jumps.h"

#include "app/error_boundary.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "skylib/calendar.h"
#include "skylib/events.h"

#include <algorithm>
#include <cmath>

namespace caelora {

namespace {

// The feast's framing: the camera with a wide field and the default layers.
constexpr double FEAST_FOV = 100;
// A narrower field than the feast's, so the two planets fill more of the view; both framings share
// FRAMING_LIM.
constexpr double CONJ_FOV = 45;
constexpr double FRAMING_LIM = 4.5;
// The conjunction framing carries these two layer changes by name, while the feast framing passes
// an empty list.
constexpr LayerChange CONJ_LAYERS[] = {{"scheme", false}, {"names", false}};

// The place a festival jump works with: the view's own coordinates and placeName() by default,
// replaced by the anchor's place row when an anchor is given.
struct Where {
    std::optional<std::size_t> index;  // the place list's row to apply, when the jump moves
    // Start as the view's coordinates and are overwritten only from a place row that has
    // coordinates.
    double lat = 0, lon = 0;
    std::string name;
};

} // namespace

// The star count is clamped at zero before the cast, so a negative count cannot wrap round to a
// huge size for buffers_.
CalendarJumps::CalendarJumps(ViewModel& vm, const Catalogue& cat, ErrorBoundary& boundary, QObject* parent)
    : QObject(parent),
      vm_(vm),
      cat_(cat),
      boundary_(boundary),
      buffers_(static_cast<std::size_t>(std::max(0, cat.starCount))) {}

// Names the chosen place only while the view still sits on it: both coordinates must lie within
// 0.005 of the row's. For example, a row at lat 31.780 matches a view at 31.783 but not one moved
// to 31.800. An index past the list, a row without coordinates or a mismatch all give "this
// place".
QString CalendarJumps::placeName() const {
    const ViewState& s = vm_.state();
    if (vm_.placeIndex < vm_.places.size()) {
        const PlaceEntry& e = vm_.places[vm_.placeIndex];
        if (e.hasCoords() && std::abs(*e.lat - s.lat) < 0.005 && std::abs(*e.lon - s.lon) < 0.005)
            return QString::fromStdString(e.name());
    }
    return QStringLiteral("this place");
}

// Computes the bodies from the view's current state, so callers set the time and place first. The
// altitude is clamped: a Moon at -10 with the range 5..70 is aimed at 5, and one at 80 is aimed at
// 70.
void CalendarJumps::aimAt(sky::Body body, double minAlt, double maxAlt) {
    const SkyFrame fr = computeBodies(vm_.state());
    const BodyRec& b = fr.bodies[body];
    vm_.setLook(b.az, std::clamp(b.alt, minAlt, maxAlt));
}

// Switches the zone to local mean time while keeping the UT moment, then sets the moment, so the
// zone change cannot shift it; shared by the Sabbath and Church jumps.
void CalendarJumps::setSabbathEvening(double jdUT) {
    vm_.setTzModeKeepUT(TzMode::lmt);
    vm_.setJd(jdUT);
    vm_.setPlay(false, 1);
}

bool CalendarJumps::jumpToFestival(std::string_view id, const Anchor* anchor, std::optional<int> Y,
                                   const sky::YearRecord* yr) {
    // The lambda's false or true is the jump's result; a thrown SkyError is handled by the
    // boundary, and the header's contract treats that as nothing changed.
    return boundary_.attempt([&] {
        Where w{std::nullopt, vm_.state().lat, vm_.state().lon, placeName().toStdString()};
        if (anchor) {
            // With an anchor, its place must be in the list and carry coordinates, otherwise the
            // jump returns false before anything moves.
            w.index = vm_.places.find(std::string(anchor->place));
            if (!w.index || !vm_.places[*w.index].hasCoords()) return false;
            w.lat = *vm_.places[*w.index].lat;
            w.lon = *vm_.places[*w.index].lon;
            w.name = vm_.places[*w.index].label;
        }
        // The year comes from the anchor first, then from Y, then from the view's local year.
        const int year = anchor ? anchor->y : Y ? *Y : vm_.getLocal().Y;
        // Worked out before anything moves: a calendar that cannot answer changes nothing.
        const sky::FestivalList F = yr ? sky::festivalsFor(*yr, "sunday")
                                       : sky::festivals(vm_.state().monthRule, year, w.lat, w.lon, "sunday");
        // The feast is looked up by id in the list built from a given YearRecord, or for the year,
        // the view's rule and the place; an id not in the list returns false.
        const auto f = std::find_if(F.list.begin(), F.list.end(), [&](const sky::FestivalRecord& r) { return r.id == id; });
        if (f == F.list.end()) return false;
        // A non-finite time is thrown, so the boundary announces it, while the view is still
        // untouched.
        const double t = sky::festivalTime(f->day, f->kind, w.lat, w.lon);
        if (!std::isfinite(t)) throw sky::SkyError("not available for this date");

        // Only an anchored jump moves the place; placeFromScene is set before applyPlace is
        // called.
        if (w.index) {
            vm_.placeFromScene = true;
            vm_.applyPlace(*w.index);
        }
        vm_.setTzModeKeepUT(TzMode::lmt);
        vm_.setJd(t);
        vm_.setPlay(false, 1);
        vm_.applyFraming(Framing{Proj::camera, FEAST_FOV, FRAMING_LIM, {}});
        // Feasts of kind "afternoon" aim at the Sun and all others at the Moon, both within 5..70.
        aimAt(f->kind == "afternoon" ? sky::Body::Sun : sky::Body::Moon, 5, 70);
        vm_.markDirty();
        vm_.syncControls(true);
        vm_.requestRelayout();
        // The card's sky is computed again for the state just set, into the jump's own buffers_,
        // so it reflects the place and moment applied above.
        const SkyFrame fr = computeFrame(vm_.state(), cat_.starSet, buffers_);
        if (showCard) showCard(festCard(*f, F, feastSkyOf(fr, cat_, buffers_.vDate, ecl_), anchor, w.name, w.lat, w.lon));
        return true;
    });
}

bool CalendarJumps::jumpToSabbath(int day) {
    return boundary_.attempt([&] {
        // 2.0/24 of a day is two hours after sunset on the day before. For example, day 1000 takes
        // sunset on day 999 plus about 0.0833.
        const double t = sky::sunsetOnDay(day - 1, vm_.state().lat, vm_.state().lon) + 2.0 / 24;
        if (!std::isfinite(t)) throw sky::SkyError("not available for this date");
        setSabbathEvening(t);
        aimAt(sky::Body::Moon, 5, 70);
        vm_.markDirty();
        vm_.syncControls(true);
        return true;
    });
}

bool CalendarJumps::jumpToChurch(const ChurchRow& row) {
    return boundary_.attempt([&] {
        const double lat = vm_.state().lat, lon = vm_.state().lon;
        const double t = sky::sunsetOnDay(row.day - 1, lat, lon) + 2.0 / 24;
        if (!std::isfinite(t)) throw sky::SkyError("not available for this date");
        // This frame is for the row's moment, not the view's, so the card's lit percentage is
        // known before the view changes.
        const SkyFrame fr = computeFrame(cat_.starSet, t, lat, lon, {}, {});
        const int lit = litPercent(fr.bodies[sky::Body::Sun].v, fr.bodies[sky::Body::Moon].v);
        const CalendarCard card = churchCard(row, lit, vm_.state().monthRule, lat, lon);
        setSabbathEvening(t);
        aimAt(sky::Body::Moon, 5, 70);
        vm_.markDirty();
        vm_.syncControls(true);
        if (showCard) showCard(card);
        return true;
    });
}

bool CalendarJumps::jumpToConjunction(const Anchor& a) {
    return boundary_.attempt([&] {
        const auto index = vm_.places.find(std::string(a.place));
        if (!index || !vm_.places[*index].hasCoords()) return false;
        const double lat = *vm_.places[*index].lat, lon = *vm_.places[*index].lon;
        // Searches the anchor's whole year, from 1 January at 0 h to 31 December at 24 h; a year
        // without a conjunction returns false.
        const auto conj = sky::conjunctions("Jupiter", "Saturn", sky::jdFromCal(a.y, 1, 1, 0), sky::jdFromCal(a.y, 12, 31, 24));
        if (conj.empty()) return false;
        // The middle entry by index: with three conjunctions it takes index 1, with two it takes
        // index 1, the later one.
        const sky::Conjunction& mid = conj[conj.size() / 2];
        // Adding lon/360 of a day turns UT into local mean time before taking the civil date; lon
        // 35, for example, adds about 0.097 day.
        const sky::CivilDate cc = sky::calFromJd(mid.jd + lon / 360);
        const CalendarCard card = conjunctionCard(a, conj, vm_.places[*index].label, lat, lon);

        vm_.placeFromScene = true;
        vm_.applyPlace(*index);
        vm_.setTzModeKeepUT(TzMode::lmt);
        // The view opens at 22 h local on that date, set after the zone has become local mean time
        // so the hour is read in it.
        vm_.setLocal(cc.Y, cc.M, cc.D, 22);
        vm_.setPlay(false, 1);
        vm_.applyFraming(Framing{Proj::camera, CONJ_FOV, FRAMING_LIM, CONJ_LAYERS});
        // Aimed at Jupiter with the wider 2..88 altitude range.
        aimAt(sky::Body::Jupiter, 2, 88);
        vm_.markDirty();
        vm_.syncControls(true);
        vm_.requestRelayout();
        if (showCard) showCard(card);
        return true;
    });
}

// An anchor flagged conj goes to its conjunctions; any other goes to the ANCHOR_FEAST feast at the
// anchor's place and year.
bool CalendarJumps::jumpToAnchor(const Anchor& a) {
    return a.conj ? jumpToConjunction(a) : jumpToFestival(ANCHOR_FEAST, &a);
}

} // namespace caelora
