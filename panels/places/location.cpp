/*
 * Turns one press of "Use my location and time" into a change of the view. Locator asks a
 * QGeoPositionInfoSource once and starts its own single-shot guard timer. It accepts the first
 * valid reply no older than LOCATION_MAX_AGE_MS, and applyLocation then shows that place at the
 * present moment. An error, the guard firing or a missing service goes through fail and
 * applyLocationFailure, which supply the fallback place and the note text. pending_ lets only the
 * first outcome act, and askedAt_ drops any outcome once the view model's place-time generation
 * has moved on.
 */
#include "panels/places/location.h"

#include "sky/local_time.h"
#include "app/view_model.h"

#include <QDateTime>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QLabel>

#include <cmath>

namespace caelora {

// The `unavailable` case breaks out to the generic text after the switch, and so would any value
// the switch does not list.
QString failureReason(LocationFailure f) {
    switch (f) {
    case LocationFailure::refused:
        return "this app is not allowed to use your location (macOS System Settings, Privacy & Security, "
               "Location Services)";
    case LocationFailure::timeout: return "it took too long";
    case LocationFailure::unavailable: break;
    }
    return "this window cannot get a location";
}

namespace {
// Both a located place and the fallback end here, so either outcome shows the present moment with
// the controls synced and a relayout requested.
void showHereAndNow(ViewModel& vm) {
    vm.setTzModeKeepUT(TzMode::clock);
    vm.setJd(nowJd());
    vm.lookTowardEquator();
    // The present moment stays live when it was (time at real speed); other running time stops.
    if (vm.state().playing && !vm.runsRealTime()) vm.setPlay(false, vm.state().dir);
    vm.syncControls(true);
    vm.requestRelayout();
}
} // namespace

void applyLocation(ViewModel& vm, double lat, double lon, double utcOffsetH) {
    // Rounds to hundredths of a degree: 28.53831 becomes 2853.831, rounds to 2854, and gives
    // 28.54.
    const double la = std::round(lat * 100) / 100, lo = std::round(lon * 100) / 100;
    const std::size_t i = vm.places.putHere(la, lo, utcOffsetH);
    vm.placeFromScene = false;
    vm.requestPlacesRebuild();
    vm.applyPlace(i);
    vm.requestPlacesRebuild();
    showHereAndNow(vm);
}

QString applyLocationFailure(ViewModel& vm, LocationFailure f) {
    // Only a place that came from a scene is replaced by the fallback town and its zone; a place
    // the user chose stays as it is.
    if (vm.placeFromScene) {
        if (auto i = vm.places.find("Orlando, Florida")) vm.applyPlace(*i);
        vm.setTzKeepUT(zoneOffsetH("America/New_York"));
        vm.placeFromScene = false;
        vm.requestPlacesRebuild();
    }
    showHereAndNow(vm);
    // If placeIndex is past the end of the list, the note uses generic words instead of indexing
    // out of range.
    QString here = vm.placeIndex < vm.places.size() ? QString::fromStdString(vm.places[vm.placeIndex].name())
                                                    : QString("the chosen place");
    if (vm.calm) return "Showing the sky over " + here + ". Search for your own place under Any Place.";
    return "We couldn't get your location (" + failureReason(f) + "), so this is the sky right now over " + here +
           ". Choose your place under Any Place.";
}

Locator::Locator(ViewModel& vm, QLabel* note, QObject* parent, QGeoPositionInfoSource* source)
    : QObject(parent), vm_(vm), note_(note), source_(source) {
    guard_.setSingleShot(true);
    // Our own time-out: some sources never answer at all (platform notes: geoclue without D-Bus).
    guard_.setInterval(LOCATION_TIMEOUT_MS + 500);
    connect(&guard_, &QTimer::timeout, this, [this] { fail(LocationFailure::timeout); });
    if (source_) attach(source_);
}

void Locator::useMyLocation() {
    // A second press while a request is outstanding does nothing, so at most one request and one
    // guard run at a time.
    if (pending_) return;
    if (vm_.placeFromScene) {
        if (auto i = vm_.places.find("Orlando, Florida")) vm_.applyPlace(*i);
        vm_.setTzKeepUT(zoneOffsetH("America/New_York"));
        vm_.requestPlacesRebuild();
    }
    note_->setText("Finding where you are…");
    pending_ = true;
    // Any place or time change after this point, unless rebase takes it in, makes the answer count
    // as overtaken.
    askedAt_ = vm_.placeTimeGeneration();
    if (!source_) {
#if defined(Q_OS_LINUX)
        // The location service (GeoClue) lives on the system bus; without one there is nobody to ask.
        if (!QFile::exists("/run/dbus/system_bus_socket")) {
            // The failure is queued rather than called directly, so it runs after this call
            // returns; pending_ is already true, so fail still acts on it.
            QTimer::singleShot(0, this, [this] { fail(LocationFailure::unavailable); });
            return;
        }
#endif
        source_ = QGeoPositionInfoSource::createDefaultSource(this);
        if (source_) attach(source_);
    }
    if (!source_) {
        QTimer::singleShot(0, this, [this] { fail(LocationFailure::unavailable); });
        return;
    }
    // The guard starts before the request, so a source that never answers still ends the request
    // after LOCATION_TIMEOUT_MS plus 500 ms.
    guard_.start();
    source_->requestUpdate(LOCATION_TIMEOUT_MS);
}

void Locator::attach(QGeoPositionInfoSource* source) {
    // Once per source: Qt 6 refuses a unique connection to a lambda (no reply would arrive).
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
        if (!pending_) return;
        // A cached position older than LOCATION_MAX_AGE_MS (600000 ms, ten minutes) is ignored
        // without ending the request; a later reply, an error or the guard decides instead.
        const bool fresh = info.timestamp().isValid() &&
                           info.timestamp().msecsTo(QDateTime::currentDateTimeUtc()) <= LOCATION_MAX_AGE_MS;
        if (!info.isValid() || !fresh) return;
        if (overtaken()) return;
        finish();
        // The offset is the computer's own current offset in hours, not the located place's: 19800
        // s gives 5.5.
        const double off = QDateTime::currentDateTime().offsetFromUtc() / 3600.0;
        applyLocation(vm_, info.coordinate().latitude(), info.coordinate().longitude(), off);
        note_->clear();
    });
    connect(source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error e) {
        if (!pending_) return;
        switch (e) {
#if defined(Q_OS_MACOS)
        // AccessError becomes `refused` only on macOS; on other platforms it falls to `default` as
        // unavailable.
        case QGeoPositionInfoSource::AccessError: fail(LocationFailure::refused); break;
#endif
        case QGeoPositionInfoSource::UpdateTimeoutError: fail(LocationFailure::timeout); break;
        default: fail(LocationFailure::unavailable); break;
        }
    });
}

// After this, late replies, errors and the guard all find pending_ false and do nothing.
void Locator::finish() {
    pending_ = false;
    guard_.stop();
}

void Locator::rebase() { askedAt_ = vm_.placeTimeGeneration(); }

bool Locator::overtaken() {
    if (vm_.placeTimeGeneration() == askedAt_) return false;
    finish();
    note_->clear();  // "Finding where you are…" no longer applies
    return true;
}

void Locator::fail(LocationFailure f) {
    // A failure after the user changed the place or moment only ends the request and clears the
    // note, leaving their choice on screen.
    if (!pending_ || overtaken()) return;
    finish();
    note_->setText(applyLocationFailure(vm_, f));
}

} // namespace caelora
