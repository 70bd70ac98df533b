#include "app/view_model.h"

#include "app/calm_store.h"
#include "sky/framing.h"
#include "sky/local_time.h"
#include "view/diagram_view.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace caelora {

ViewModel::ViewModel(CalmStore* store, QObject* parent) : QObject(parent), store_(store) {}

// ---- local time ----------------------------------------------------------------------------

void ViewModel::setLocal(int Y, int M, double D, double hours) {
    state.jdUT = jdFromLocal(state, Y, M, D, hours);
    markDirty();
}

sky::CivilDate ViewModel::getLocal() const { return caelora::getLocal(state); }

double ViewModel::tzOffsetH() const { return caelora::tzOffsetH(state); }

void ViewModel::fromInputs(const DateInputs& in) {
    const sky::CivilDate c = readDateInputs(in);
    setLocal(c.Y, c.M, c.D, c.hours);
}

void ViewModel::fromInputsKeepUT() {
    markDirty();
    syncControls(true);
}

void ViewModel::step(double hours) {
    state.jdUT += hours / 24;
    markDirty();
    syncControls(true);
}

void ViewModel::setJd(double jdUT) {
    state.jdUT = jdUT;
    markDirty();
}

// ---- running time --------------------------------------------------------------------------

void ViewModel::setPlay(bool on, int dir) {
    // From rest the rate ramps up from 0; a change of direction while running eases through.
    if (!on || !state.playing) vw.effRate = 0;
    state.playing = on;
    state.dir = dir < 0 ? -1 : 1;
    emit frameClockReset();
    markDirty();
    syncControls(false);
}

void ViewModel::setSpeed(double secPerSec) {
    state.speed = secPerSec;
    syncControls(false);
}

// ---- ways of looking -----------------------------------------------------------------------

void ViewModel::setNight(bool black) {
    vw.TRUEBLACK = black;
    vw.REDNIGHT = false;
    markDirty();
    syncControls(false);
}

void ViewModel::setNightRed(bool on) {
    vw.REDNIGHT = on;
    vw.TRUEBLACK = vw.TRUEBLACK || on;  // red on black
    markDirty();
    syncControls(false);
}

void ViewModel::setProj(Proj p) {
    emit crossfadeRequested(450);
    state.proj = p;
    if (p == Proj::dome) state.fov = 170;
    if (p == Proj::camera) state.fov = std::min(state.fov, 110.0);
    markDirty();
    syncControls(true);
    emit relayoutRequested();
}

void ViewModel::setFov(double fov) {
    state.fov = std::clamp(fov, 12.0, 170.0);
    markDirty();
    syncControls(false);
    emit relayoutRequested();
}

void ViewModel::setLim(double lim) {
    state.lim = std::clamp(lim, 2.5, 6.5);
    markDirty();
    syncControls(false);
}

void ViewModel::setLayer(bool LayerSet::*flag, bool on) {
    if (layers.*flag == on) return;
    emit crossfadeRequested(300);
    layers.*flag = on;
    markDirty();
    syncControls(false);
}

void ViewModel::setLayers(const LayerSet& set) {
    layers = set;
    markDirty();
    syncControls(false);
}

void ViewModel::lookTowardEquator() {
    caelora::lookTowardEquator(state, vw);
    markDirty();
}

std::vector<Proj> ViewModel::offeredViews() const {
    std::vector<Proj> v{Proj::camera, Proj::dome};
    for (Proj p : {Proj::orbit, Proj::ring, Proj::wheel})
        if (diagramViews().has(p)) v.push_back(p);
    return v;
}

// ---- place ---------------------------------------------------------------------------------

void ViewModel::applyPlace(std::size_t i) {
    if (i >= places.size()) return;
    placeIndex = i;
    const PlaceEntry& e = places[i];
    if (e.hasCoords()) {
        state.lat = *e.lat;
        state.lon = *e.lon;
        state.tz = e.tz.value_or(0);
        state.zone.reset();
    }
    markDirty();
}

void ViewModel::choosePlace(std::size_t i) {
    placeFromScene = false;
    applyPlace(i);
    fromInputsKeepUT();
}

void ViewModel::setLatLon(double lat, double lon) {
    state.lat = std::isfinite(lat) ? std::clamp(lat, -90.0, 90.0) : 0.0;
    state.lon = std::isfinite(lon) ? std::clamp(lon, -180.0, 180.0) : 0.0;
    placeFromScene = false;
    placeIndex = places.customIndex();
    markDirty();
    syncControls(true);
}

void ViewModel::setTzMode(TzMode m) {
    const sky::CivilDate c = getLocal();
    state.tzmode = m;
    setLocal(c.Y, c.M, c.D, c.hours);
    syncControls(true);
}

void ViewModel::setTz(double hours) {
    const sky::CivilDate c = getLocal();
    state.tz = std::isfinite(hours) ? std::clamp(hours, -12.0, 14.0) : 0.0;
    state.zone.reset();
    setLocal(c.Y, c.M, c.D, c.hours);
    syncControls(true);
}

namespace {
QString signedNum(double v) {
    QString s = QString::number(std::abs(v), 'g', 8);
    return v < 0 ? QStringLiteral("\u2212") + s : s;
}
} // namespace

std::string ViewModel::pickCity(const CityHit& hit) {
    const sky::CivilDate c = getLocal();
    placeFromScene = false;
    state.lat = hit.lat;
    state.lon = hit.lon;
    state.zone = hit.zone;
    state.tzmode = TzMode::clock;
    state.tz = zoneOffsetAt(state, hit.zone, state.jdUT);
    placeIndex = places.putSearched(hit.lat, hit.lon, state.tz);
    emit placesChanged();
    setLocal(c.Y, c.M, c.D, c.hours);
    syncControls(true);

    QString zone = QString::fromStdString(hit.zone);
    if (const auto u = zone.indexOf('_'); u >= 0) zone[u] = ' ';
    QString note = QString::fromStdString(hit.label) + ": " + signedNum(hit.lat) + "°, " +
                   signedNum(hit.lon) + "°, clock " + zone + ". ";
    if (getLocal().Y < 1900)
        note += "Before 1900 there were no standard time zones, so the clock follows this place's own Sun time.";
    else
        note += "The UTC offset follows the date on screen, daylight saving included, using today's rules "
                "for this zone (older rules can differ).";
    return note.toStdString();
}

// ---- snapshots ---------------------------------------------------------------------------

ViewModel::Snapshot ViewModel::snapshot() const {
    return {state, layers, placeIndex, placeFromScene, ownFrame};
}

void ViewModel::restore(const Snapshot& snap) {
    state = snap.state;
    layers = snap.layers;
    placeIndex = std::min(snap.placeIndex, places.size() - 1);
    placeFromScene = snap.placeFromScene;
    ownFrame = snap.ownFrame;
    markDirty();
    syncControls(true);
}

// ---- preferences ---------------------------------------------------------------------------

std::string ViewModel::prefsNow() const {
    return caelora::prefsNow(state, layers, vw.prefFov, ownFrame, vw.TRUEBLACK, vw.REDNIGHT);
}

void ViewModel::prefsTick(double nowMs) {
    if (!ticker_.due(nowMs) || calm) return;
    const std::string p = prefsNow();
    if (auto f = prefsFov(p)) vw.prefFov = f;
    if (ticker_.changed(p, nowMs) && store_) store_->set("prefs", p);
}

void ViewModel::prefsRestore() {
    if (!store_) return;
    const auto text = store_->get("prefs");
    if (!text) return;
    const auto views = offeredViews();
    const auto r = parsePrefs(*text, views);
    if (!r) return;
    for (const auto& [flag, on] : r->layers) layers.*flag = on;
    if (r->speed) state.speed = *r->speed;
    if (r->lim) state.lim = *r->lim;
    if (r->fov) vw.prefFov = r->fov;
    if (r->own) ownFrame = *r->own;
    if (r->black) vw.TRUEBLACK = *r->black;
    vw.REDNIGHT = r->red.value_or(false);
    vw.TRUEBLACK = vw.TRUEBLACK || vw.REDNIGHT;
    if (r->proj)
        setProj(*r->proj);
    else if (vw.prefFov)
        state.fov = *vw.prefFov;
    markDirty();
    syncControls(true);
    emit relayoutRequested();
}

void ViewModel::prefsReset() {
    emit crossfadeRequested(300);
    if (state.playing) setPlay(false, state.dir);
    vw.effRate = 0;
    layers = DEFAULT_LAYERS;
    state.speed = DEFAULT_SPEED;
    state.lim = 4.5;
    ownFrame = false;
    vw.prefFov.reset();
    vw.TRUEBLACK = false;
    vw.REDNIGHT = false;
    state.proj = Proj::camera;
    state.fov = 100;
    if (store_) store_->set("prefs", "");
    ticker_.reset();
    markDirty();
    syncControls(true);
    emit relayoutRequested();
}

} // namespace caelora
