// "Use my location and time": one position request to the platform's location service
// (QtPositioning), with our own time-out, and what a reply or a failure does to the view.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

class QGeoPositionInfoSource;
class QLabel;

namespace caelora {

class ViewModel;

inline constexpr int LOCATION_TIMEOUT_MS = 10000;
inline constexpr int LOCATION_MAX_AGE_MS = 600000;

enum class LocationFailure { refused, timeout, unavailable };
QString failureReason(LocationFailure f);

// A located place becomes "Here (your location)", first in the list, at the present moment.
void applyLocation(ViewModel& vm, double lat, double lon, double utcOffsetH);
// The fallback after a failure; returns the note for `locnote`.
QString applyLocationFailure(ViewModel& vm, LocationFailure f);

// An answer that comes after the user changed the place or the moment (a scene, a town, the
// clock) is dropped: the position or the fallback would otherwise override that choice, up to
// the guard's 10.5 s after start-up.
class Locator : public QObject {
    Q_OBJECT
public:
    // `source`: the location service to ask (tests pass their own); null asks the platform's.
    Locator(ViewModel& vm, QLabel* note, QObject* parent = nullptr, QGeoPositionInfoSource* source = nullptr);
    void useMyLocation();
    // The place and moment shown now are the ones the pending request answers for: the
    // start-up steps that follow the request are not the user's changes.
    void rebase();
    bool pending() const { return pending_; }

private:
    void attach(QGeoPositionInfoSource* source);
    void finish();
    void fail(LocationFailure f);
    // True when the user changed place or moment since the request: the answer is dropped.
    bool overtaken();

    ViewModel& vm_;
    QLabel* note_;
    QGeoPositionInfoSource* source_ = nullptr;
    QTimer guard_;
    bool pending_ = false;
    std::uint64_t askedAt_ = 0;  // ViewModel::placeTimeGeneration() at the request
};

} // namespace caelora
