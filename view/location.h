// "Use my location and time": one position request to the platform's location service
// (QtPositioning), with our own time-out, and what a reply or a failure does to the view.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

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

class Locator : public QObject {
    Q_OBJECT
public:
    // `source`: the location service to ask (tests pass their own); null asks the platform's.
    Locator(ViewModel& vm, QLabel* note, QObject* parent = nullptr, QGeoPositionInfoSource* source = nullptr);
    void useMyLocation();
    bool pending() const { return pending_; }

private:
    void attach(QGeoPositionInfoSource* source);
    void finish();
    void fail(LocationFailure f);

    ViewModel& vm_;
    QLabel* note_;
    QGeoPositionInfoSource* source_ = nullptr;
    QTimer guard_;
    bool pending_ = false;
};

} // namespace caelora
