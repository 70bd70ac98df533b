// The card of the Sun, the Moon or a planet, in the star card's style: where it stands (altitude
// and azimuth, right ascension and declination of date), how far, its elongation from the Sun,
// its magnitude and angular size, its lit fraction, the sign it stands in, the Moon's day of the biblical month, and the next
// rising and setting at the place.
#pragma once

#include "skylib/biblical.h"
#include "skylib/planets.h"
#include "skylib/rise_set.h"

#include <QString>

#include <optional>
#include <span>
#include <string>

namespace caelora {

class Catalogue;
struct SkyFrame;
struct ViewState;

struct BodyFacts {
    sky::Body body = sky::Body::Sun;
    double alt = 0, az = 0;         // degrees; the Moon's topocentric
    double ra = 0, dec = 0;         // degrees, mean equator and equinox of date, geocentric
    double distAu = 0;              // from the Earth's centre
    double distKm = 0;              // the Moon only
    double elongation = 0;          // degrees from the Sun, 0..180 (0 for the Sun)
    std::optional<double> lit;      // illuminated fraction 0..1 (the Moon and the planets)
    double magnitude = 0;           // visual magnitude (Meeus ch. 41; the Moon after Allen)
    double diameterArcsec = 0;      // apparent angular diameter (Meeus ch. 55)
    std::string sign;               // the sign whose figure is nearest in longitude; may be empty
    std::optional<sky::BiblicalDate> moonDay;  // the Moon only, under moonRule
    sky::MonthRule moonRule = sky::MonthRule::Observed;
    sky::RiseSet riseSet;           // the next rise and set after the frame's moment
};

// The lit fraction of a body seen from the Earth, from geocentric unit vectors and distances of
// the body and the Sun: (1 + cos i) / 2 with i the phase angle at the body (Meeus ch. 41).
double litFraction(const sky::Vec3& body, double bodyDist, const sky::Vec3& sun, double sunDist);

// Everything the card shows for `body` in the frame; `vDate` (3 doubles a star, the frame's
// stars of date) places the sign figures; the Moon's day is counted under `rule`. `rs`, when
// given, is used instead of searching.
BodyFacts bodyFacts(sky::Body body, const SkyFrame& fr, const Catalogue& cat, std::span<const double> vDate,
                    sky::MonthRule rule, const std::optional<sky::RiseSet>& rs = std::nullopt);

// The card's formatted text; times on the view's local clock.
QString bodyCardHtml(const BodyFacts& f, const ViewState& s);

// "magnitude −4.4 · 38.2″ across" (minutes of arc for the Sun and the Moon).
QString brightnessText(double magnitude, double diameterArcsec);

// "6h 45m 09s" and "−16° 43′ 05″".
QString raText(double raDeg);
QString decText(double decDeg);

// The rise and set of one body, searched again only when the place changes, the body changes or
// the moment passes one of them or goes back before the moment searched from.
class RiseSetCache {
public:
    sky::RiseSet get(sky::Body body, double jdUT, double lat, double lon);

private:
    bool valid_ = false;
    sky::Body body_ = sky::Body::Sun;
    double from_ = 0, lat_ = 0, lon_ = 0;
    sky::RiseSet rs_;
};

} // namespace caelora
