/*
 * Carries out the view's named operations. Each one changes the state, the layers or the view-wide
 * values and marks the view for drawing. The controls then follow either at once through
 * syncControls or, when controlsBehind_ is set, at the next advance. Moments that come from
 * outside are clamped to the shown range, and every change of place or moment bumps the generation
 * that late answers check. advance is the frame loop's step: it fades the names, eases the running
 * rate and moves the moment. Preferences go to the store on due ticks and come back or are reset
 * through it.
 */
#include "app/view_model.h"

#include "app/calm_store.h"
#include "app/frame_loop.h"
#include "sky/framing.h"
#include "sky/local_time.h"
#include "sky/moment_range.h"
#include "view/diagram_view.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace caelora {

ViewModel::ViewModel(CalmStore* store, QObject* parent) : QObject(parent), store_(store) {}

// ---- the frame loop ------------------------------------------------------------------------

void ViewModel::timeMoved() {
    markDirty();
    emit timeChanged();
}

void ViewModel::momentSet() {
    // Only the flag is set here, so a caller that syncs right after clears it, and otherwise
    // advance syncs on its next pass.
    controlsBehind_ = true;
    timeMoved();
}

bool ViewModel::holdInRange() {
    const double jd = state_.jdUT;
    // Returns false while inside the range, clearing any earlier note, so a step back from an end
    // removes the message.
    if (inShownRange(jd)) {
        rangeNote_.clear();
        return false;
    }
    state_.jdUT = clampToShownRange(jd);
    // A moment past JD_LAST names the later end; every other out-of-range moment lies before
    // JD_FIRST.
    rangeNote_ = jd > JD_LAST ? QStringLiteral("Time stopped: the sky is shown up to the end of AD 12,800.")
                              : QStringLiteral("Time stopped: the sky is shown from 13,001 BC on.");
    return true;
}

void ViewModel::viewMoved() {
    markDirty();
    emit viewChanged();
}

void ViewModel::advance(double dtSec, double nowMs, bool busy) {
    ViewWide& w = wide_;
    // Names fade while busy or while time runs faster than 21600 s per second, six hours a second.
    // A true result from fadeLabels asks for another picture.
    if (fadeLabels(w.labelAlpha, busy || std::abs(w.effRate) > 21600, w.reduceMotion, dtSec)) markDirty();
    // A feature's jump (a timer's, the story's flight) shows its day in the fields at once.
    if (controlsBehind_) syncControls(false);
    if (!state_.playing) return;
    w.effRate = easeRate(w.effRate, state_.dir * state_.speed, dtSec, w.reduceMotion);
    // The rate is in seconds of sky per second of frame: at 3600 s/s, a 0.5 s frame moves jdUT by
    // 1800/86400, about 0.0208 day.
    state_.jdUT += dtSec * w.effRate / 86400;
    if (holdInRange()) {
        // Running into an end of the range stops time there, and the controls say why.
        state_.playing = false;
        w.effRate = 0;
        // Time has stopped, so the next pass must not count the stop as elapsed time.
        emit frameClockReset();
        timeMoved();
        syncControls(true);
        return;
    }
    timeMoved();
    // Syncs only when nowMs crosses a 100 ms boundary: now 1234 and dt 0.016 give 12 against
    // floor(1218/100) = 12, so no sync; now 1302 gives 13 against 12, so the controls sync.
    if (std::floor(nowMs / 100) != std::floor((nowMs - dtSec * 1000) / 100)) syncControls(false);
}

// ---- local time ----------------------------------------------------------------------------

void ViewModel::setLocal(int Y, int M, double D, double hours) {
    const double jd = jdFromLocal(state_, Y, M, D, hours);
    // A date that jdFromLocal cannot turn into a number leaves the moment, the note and the
    // generation untouched.
    if (!std::isfinite(jd)) return;
    state_.jdUT = clampToShownRange(jd);  // a typed year beyond the range shows its end
    rangeNote_.clear();
    placeTimeChanged();
    momentSet();
}

sky::CivilDate ViewModel::getLocal() const { return caelora::getLocal(state_); }

double ViewModel::tzOffsetH() const { return caelora::tzOffsetH(state_); }

void ViewModel::fromInputs(const DateInputs& in) {
    const sky::CivilDate c = readDateInputs(in);
    setLocal(c.Y, c.M, c.D, c.hours);
}

void ViewModel::fromInputsKeepUT() {
    // The moment is kept; only the fields are redrawn from the state, with force so they drop what
    // the user typed.
    markDirty();
    syncControls(true);
}

void ViewModel::step(double hours) {
    // Hours become days of Julian date: step(-24) goes back one day. A step past an end stops at
    // it but does not change playing.
    state_.jdUT += hours / 24;
    holdInRange();
    placeTimeChanged();
    timeMoved();
    syncControls(true);
}

void ViewModel::setJd(double jdUT) {
    // A moment from outside (a stored one, a computed jump) is held inside the span the
    // calendars can show; without a number there is no moment to go to.
    if (!std::isfinite(jdUT)) return;
    state_.jdUT = clampToShownRange(jdUT);
    rangeNote_.clear();
    placeTimeChanged();
    momentSet();
}

// ---- running time --------------------------------------------------------------------------

void ViewModel::setPlay(bool on, int dir) {
    // From rest the rate ramps up from 0; a change of direction while running eases through.
    if (!on || !state_.playing) wide_.effRate = 0;
    if (on) placeTimeChanged();  // running time moves the moment
    // Starting time again drops the note about having met an end.
    if (on) rangeNote_.clear();
    state_.playing = on;
    state_.dir = dir < 0 ? -1 : 1;
    emit frameClockReset();
    markDirty();
    syncControls(false);
}

void ViewModel::runRealTime() {
    // When time already runs at real speed, the eased rate is kept, so asking again causes no new
    // ramp from rest.
    if (!runsRealTime()) wide_.effRate = 0;
    state_.speed = 1;  // "real time"
    state_.playing = true;
    state_.dir = 1;
    emit frameClockReset();
    markDirty();
    syncControls(false);
}

void ViewModel::setSpeed(double secPerSec) {
    state_.speed = secPerSec;
    syncControls(false);
}

// ---- ways of looking -----------------------------------------------------------------------

void ViewModel::setNight(bool black) {
    wide_.trueBlack = black;
    // Turning "True black" on or off always drops red, since red is only shown on black.
    wide_.redNight = false;
    markDirty();
    syncControls(false);
}

void ViewModel::setNightRed(bool on) {
    wide_.redNight = on;
    wide_.trueBlack = wide_.trueBlack || on;  // red on black
    markDirty();
    syncControls(false);
}

void ViewModel::setProj(Proj p) { setProj(p, false, 450); }

void ViewModel::setProj(Proj p, bool keepView, int fadeMs) {
    if (fadeMs > 0) emit crossfadeRequested(fadeMs);
    state_.proj = p;
    // With keepView off, the dome always gets 170 and the camera is capped at 110: a field of 150
    // becomes 110, while 90 stays.
    if (!keepView && p == Proj::dome) state_.fov = 170;
    if (!keepView && p == Proj::camera) state_.fov = std::min(state_.fov, 110.0);
    viewMoved();
    syncControls(true);
    emit relayoutRequested();
}

void ViewModel::setFov(double fov) {
    // Out-of-range fields are clamped to FOV_MIN_DEG .. FOV_MAX_DEG, not refused.
    state_.fov = std::clamp(fov, FOV_MIN_DEG, FOV_MAX_DEG);
    viewMoved();
    syncControls(false);
    emit relayoutRequested();
}

void ViewModel::setLook(double az, double alt) {
    state_.az = az;
    state_.alt = alt;
    viewMoved();
}

void ViewModel::setLook(double az, double alt, double fov) {
    state_.az = az;
    state_.alt = alt;
    state_.fov = fov;
    viewMoved();
}

void ViewModel::setLim(double lim) {
    // The magnitude limit is held between 2.5 and 6.5.
    state_.lim = std::clamp(lim, 2.5, 6.5);
    markDirty();
    syncControls(false);
}

void ViewModel::setMonthRule(sky::MonthRule rule) {
    // An unchanged rule returns early, with no redraw and no sync.
    if (state_.monthRule == rule) return;
    state_.monthRule = rule;
    markDirty();
    syncControls(false);  // the rule's choice in the appointed times follows
}

void ViewModel::setLayer(bool LayerSet::*flag, bool on) {
    // The flag is reached through a member pointer. An unchanged flag returns before the 300 ms
    // fade, so a repeated click causes no flash.
    if (layers_.*flag == on) return;
    emit crossfadeRequested(300);
    layers_.*flag = on;
    markDirty();
    syncControls(false);
}

void ViewModel::setLayers(const LayerSet& set) {
    layers_ = set;
    markDirty();
    syncControls(false);
}

void ViewModel::lookTowardEquator() {
    caelora::lookTowardEquator(state_, wide_);
    viewMoved();
}

bool ViewModel::applyFraming(const Framing& fr) {
    // When the framing is not applied, nothing is redrawn and the caller learns so from false.
    if (!caelora::applyFraming(ownFrame, fr, state_, layers_)) return false;
    viewMoved();
    return true;
}

void ViewModel::setRingTurn(double deg) {
    if (!std::isfinite(deg)) return;
    wide_.ringTurn = deg;
    markDirty();
}

void ViewModel::setViewSize(double widthPt, double heightPt, double screenDpr) {
    // Layout works in scaled points: 1920 pt wide at scale 2 lays out as 960, and a dpr of 1
    // becomes 2, so the device pixels stay the same.
    wide_.width = widthPt / wide_.uiScale;
    wide_.height = heightPt / wide_.uiScale;
    wide_.dpr = screenDpr * wide_.uiScale;
    markDirty();
}

void ViewModel::setUiScale(double k) {
    wide_.uiScale = k;
    markDirty();
}

void ViewModel::setReduceMotion(bool on) {
    wide_.reduceMotion = on;
    markDirty();
}

std::vector<Proj> ViewModel::offeredViews() const {
    // Camera and dome are always offered first; orbit, ring and wheel follow in that order when
    // the diagram views have them.
    std::vector<Proj> v{Proj::camera, Proj::dome};
    for (Proj p : {Proj::orbit, Proj::ring, Proj::wheel})
        if (diagramViews().has(p)) v.push_back(p);
    return v;
}

// ---- place ---------------------------------------------------------------------------------

void ViewModel::applyPlace(std::size_t i) {
    // An index past the list is ignored entirely.
    if (i >= places.size()) return;
    placeIndex = i;
    placeTimeChanged();
    const PlaceEntry& e = places[i];
    // A row without coordinates still becomes the selection and bumps the generation, but it keeps
    // the current latitude, longitude and zone.
    if (e.hasCoords()) {
        state_.lat = *e.lat;
        state_.lon = *e.lon;
        state_.tz = e.tz.value_or(0);
        state_.zone = e.zone;
    }
    controlsBehind_ = true;
    markDirty();
}

void ViewModel::choosePlace(std::size_t i) {
    placeFromScene = false;
    applyPlace(i);
    // The moment stays, so the clock shown changes with the new place's offset.
    fromInputsKeepUT();
}

void ViewModel::setLatLon(double lat, double lon) {
    // A coordinate that is not a number falls to 0; others are clamped to the globe. The selection
    // moves to the custom row.
    state_.lat = std::isfinite(lat) ? std::clamp(lat, -90.0, 90.0) : 0.0;
    state_.lon = std::isfinite(lon) ? std::clamp(lon, -180.0, 180.0) : 0.0;
    placeFromScene = false;
    placeIndex = places.customIndex();
    placeTimeChanged();
    markDirty();
    syncControls(true);
}

void ViewModel::setTzMode(TzMode m) {
    // The local clock is read before the mode changes and set again after it, so the shown time
    // stays and the moment (UT) moves. This is the opposite of setTzModeKeepUT.
    const sky::CivilDate c = getLocal();
    state_.tzmode = m;
    setLocal(c.Y, c.M, c.D, c.hours);
    syncControls(true);
}

void ViewModel::setTzModeKeepUT(TzMode m) {
    state_.tzmode = m;
    controlsBehind_ = true;
    markDirty();
}

void ViewModel::setTzKeepUT(double hours) {
    state_.tz = hours;
    state_.zone.reset();
    controlsBehind_ = true;
    markDirty();
}

void ViewModel::setPlaceKeepUT(double lat, double lon, double tz, std::optional<std::string> zone, TzMode m) {
    state_.lat = lat;
    state_.lon = lon;
    state_.tz = tz;
    state_.zone = std::move(zone);
    state_.tzmode = m;
    controlsBehind_ = true;
    markDirty();
}

void ViewModel::setTz(double hours) {
    const sky::CivilDate c = getLocal();
    // The offset is clamped to TZ_MIN_H .. TZ_MAX_H, and a value that is not a number becomes 0.
    // The zone is dropped, since a typed offset no longer follows it.
    state_.tz = std::isfinite(hours) ? std::clamp(hours, TZ_MIN_H, TZ_MAX_H) : 0.0;
    state_.zone.reset();
    setLocal(c.Y, c.M, c.D, c.hours);
    syncControls(true);
}

std::string ViewModel::pickCity(const CityHit& hit) {
    const sky::CivilDate c = getLocal();
    placeFromScene = false;
    state_.lat = hit.lat;
    state_.lon = hit.lon;
    state_.zone = hit.zone;
    state_.tzmode = TzMode::clock;
    // The zone's offset is taken at the moment now shown, before setLocal moves that moment to
    // keep the same local clock.
    state_.tz = zoneOffsetAt(state_, hit.zone, state_.jdUT);
    placeIndex = places.putSearched(hit.lat, hit.lon, state_.tz, std::nullopt, hit.label);
    emit placesChanged();
    setLocal(c.Y, c.M, c.D, c.hours);
    syncControls(true);
    // The note is built with the year of the local date in the new zone.
    return caelora::pickNote(hit, getLocal().Y);
}

// ---- snapshots ---------------------------------------------------------------------------

ViewModel::Snapshot ViewModel::snapshot() const {
    return {state_, layers_, placeIndex, placeFromScene, ownFrame};
}

void ViewModel::restore(const Snapshot& snap) {
    state_ = snap.state;
    layers_ = snap.layers;
    // A stored row beyond the current list falls back to the list's last row.
    placeIndex = std::min(snap.placeIndex, places.size() - 1);
    placeFromScene = snap.placeFromScene;
    ownFrame = snap.ownFrame;
    markDirty();
    syncControls(true);
}

// ---- preferences ---------------------------------------------------------------------------

std::string ViewModel::prefsNow() const {
    return caelora::prefsNow(state_, layers_, wide_.prefFov, ownFrame, wide_.trueBlack, wide_.redNight);
}

void ViewModel::prefsTick(double nowMs) {
    // Nothing is read or written unless the ticker is due and neither the calm view nor the story
    // is showing.
    if (!ticker_.due(nowMs) || calm || storyRuns) return;
    const std::string p = prefsNow();
    // The preferred field follows every due tick, even when nothing is written.
    if (auto f = prefsFov(p)) wide_.prefFov = f;
    // The store is written only when the ticker reports the text as changed.
    if (ticker_.changed(p, nowMs) && store_) store_->set("prefs", p);
}

void ViewModel::prefsRestore() {
    if (!store_) return;
    const auto text = store_->get("prefs");
    if (!text) return;
    const auto views = offeredViews();
    const auto r = parsePrefs(*text, views);
    if (!r) return;
    for (const auto& [flag, on] : r->layers) layers_.*flag = on;
    if (r->speed) state_.speed = *r->speed;
    if (r->lim) state_.lim = *r->lim;
    if (r->fov) wide_.prefFov = r->fov;
    if (r->own) ownFrame = *r->own;
    if (r->black) wide_.trueBlack = *r->black;
    // A missing red choice means off, and red always brings true black with it.
    wide_.redNight = r->red.value_or(false);
    wide_.trueBlack = wide_.trueBlack || wide_.redNight;
    // A stored projection goes through setProj with its 450 ms fade and its field rules; otherwise
    // only the stored field is applied.
    if (r->proj)
        setProj(*r->proj);
    else if (wide_.prefFov)
        state_.fov = *wide_.prefFov;
    viewMoved();
    syncControls(true);
    emit relayoutRequested();
}

void ViewModel::prefsReset() {
    emit crossfadeRequested(300);
    // Stopping goes through setPlay, so the frame clock is reset and the controls follow.
    if (state_.playing) setPlay(false, state_.dir);
    wide_.effRate = 0;
    layers_ = DEFAULT_LAYERS;
    state_.speed = DEFAULT_SPEED;
    state_.lim = 4.5;
    ownFrame = false;
    wide_.prefFov.reset();
    wide_.trueBlack = false;
    wide_.redNight = false;
    state_.proj = Proj::camera;
    state_.fov = 100;
    if (store_) store_->set("prefs", "");
    ticker_.reset();
    viewMoved();
    syncControls(true);
    emit relayoutRequested();
}

} // namespace caelora
