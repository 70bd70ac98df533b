/*
 * Turns one body of a sky frame into the card's facts and then its HTML. bodyFacts reads the
 * body's and the Sun's records from the frame and derives position, distance, appearance,
 * elongation, lit fraction, nearest sign, the Moon's day and the rise and set. bodyCardHtml
 * formats those facts with raText, decText, brightnessText and the local-clock helpers. A
 * sky::SkyError from the calendar or the rise-set search is caught and leaves that fact empty, so
 * the card is still built. RiseSetCache sits in front of sky::riseSet so that a running clock does
 * not search again on every frame.
 */
#include "app/body_card.h"

#include "data/catalogue.h"
#include "sky/ecliptic.h"
#include "sky/find_aim.h"
#include "sky/frame.h"
#include "sky/local_time.h"
#include "skylib/appearance.h"
#include "skylib/calendar.h"
#include "skylib/stars.h"
#include "skylib/types.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace caelora {

namespace {

constexpr QChar MINUS(0x2212);

// A small muted note; its text goes in as it is, so callers pass HTML that is already escaped.
QString tag(const QString& html) { return "<span style=\"color:#9aa6c6;font-size:11px\">" + html + "</span>"; }

double dot(const sky::Vec3& a, const sky::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

QString signedDeg(long v) { return QString::number(v).replace('-', MINUS); }

// Whole units of `value` split into three parts of 60, rounded at the last.
struct Sexa {
    long a, b, c;
};
Sexa sexa(double value) {
    // Rounding the whole value to seconds first lets the carries happen in integers: 1.99999 gives
    // 7200 s, so {2, 0, 0} and never 1, 59, 60. The sign is dropped, and callers add it.
    long s = std::lround(std::abs(value) * 3600);
    return {s / 3600, (s / 60) % 60, s % 60};
}

QString two(long v) { return QString::number(v).rightJustified(2, '0'); }

QString kmText(double km) {
    // A thin space goes in every three digits from the right: 384400 gives "384 400", and 1234567
    // gives "1 234 567".
    QString digits = QString::number(std::llround(km));
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QChar(0x202f));
    return digits;
}

// The local day number of a moment on the view's clock.
long localDay(const ViewState& s, double jdUT) { return std::lround(std::floor(jdUT + 0.5 + tzOffsetH(s, jdUT) / 24)); }

// "19:42" on the day shown, "tomorrow 19:42" on the next, "in 2 days, 00:10" after it.
QString whenText(const ViewState& s, double jdUT) {
    const QString clock = QString::fromStdString(localClock(s, jdUT));
    // Counts whole local days between the event and the view's moment; an event on or before the
    // shown day prints the clock alone.
    const long days = localDay(s, jdUT) - localDay(s, s.jdUT);
    if (days <= 0) return clock;
    return days == 1 ? "tomorrow " + clock : "in " + QString::number(days) + " days, " + clock;
}

} // namespace

QString raText(double raDeg) {
    // The modulo catches rounding up to a full circle: 359.99999° is 23.9999993 h, which rounds to
    // 86400 s and would print 24h, so it shows 0h 00m 00s instead.
    const Sexa s = sexa(wrap360(raDeg) / 15);
    return QString::number(s.a % 24) + "h " + two(s.b) + "m " + two(s.c) + "s";
}

QString decText(double decDeg) {
    const Sexa s = sexa(decDeg);
    // The minus is chosen after rounding, so −0.0001° prints "+0° 00′ 00″" rather than a negative
    // zero.
    return QString(decDeg < 0 && (s.a || s.b || s.c) ? MINUS : QChar('+')) + QString::number(s.a) + "° " + two(s.b) +
           "′ " + two(s.c) + "″";
}

QString brightnessText(double magnitude, double diameterArcsec) {
    QString mag = QString::number(magnitude, 'f', 1);
    if (mag == "-0.0") mag = "0.0";
    mag.replace('-', MINUS);
    // From 600″ (ten minutes of arc) up, the size is given in minutes: 1900″ shows as "31.7′".
    const QString size = diameterArcsec >= 600 ? QString::number(diameterArcsec / 60, 'f', 1) + "′"
                                               : QString::number(diameterArcsec, 'f', 1) + "″";
    return "magnitude " + mag + " · " + size + " across";
}

double litFraction(const sky::Vec3& body, double bodyDist, const sky::Vec3& sun, double sunDist) {
    // Earth at the origin: the body at P, the Sun at S; the phase angle is between S - P and -P.
    const sky::Vec3 P{body.x * bodyDist, body.y * bodyDist, body.z * bodyDist};
    // toSun runs from the body to the Sun and −P from the body to the Earth, and |P| equals
    // bodyDist because the vectors are unit. A body beyond the Earth, opposite the Sun, gives cos
    // i = 1 (fully lit); one straight between the Earth and the Sun gives −1 (unlit).
    const sky::Vec3 toSun{sun.x * sunDist - P.x, sun.y * sunDist - P.y, sun.z * sunDist - P.z};
    const double ls = std::sqrt(dot(toSun, toSun));
    // A zero or NaN distance gives no phase angle, so the body counts as fully lit.
    if (!(ls > 0) || !(bodyDist > 0)) return 1;
    const double cosI = std::clamp(-dot(toSun, P) / (ls * bodyDist), -1.0, 1.0);
    return (1 + cosI) / 2;
}

BodyFacts bodyFacts(sky::Body body, const SkyFrame& fr, const Catalogue& cat, std::span<const double> vDate,
                    sky::MonthRule rule, const std::optional<sky::RiseSet>& rs) {
    BodyFacts f;
    f.body = body;
    f.moonRule = rule;
    const BodyRec& b = fr.bodies[body];
    const BodyRec& sun = fr.bodies[sky::Body::Sun];
    f.alt = b.alt;
    f.az = b.az;
    const sky::RaDec rd = sky::raDecDeg(b.v);
    f.ra = rd.ra;
    f.dec = rd.dec;
    f.distAu = b.dist;
    if (body == sky::Body::Moon) f.distKm = b.km;
    const sky::Appearance look = sky::appearanceOf(body, b.v, b.dist, sun.v, sun.dist, fr.jdTT);
    f.magnitude = look.magnitude;
    f.diameterArcsec = look.diameterArcsec;
    // For the Sun, elongation stays 0 and lit stays empty, so the card shows neither.
    if (body != sky::Body::Sun) {
        f.elongation = std::acos(std::clamp(dot(b.v, sun.v), -1.0, 1.0)) * sky::R2D;
        f.lit = litFraction(b.v, b.dist, sun.v, sun.dist);
    }
    // The sign needs the catalogue's figure stars and three doubles for every star in vDate;
    // otherwise it stays empty.
    if (!cat.figureStars.empty() && vDate.size() >= 3 * static_cast<std::size_t>(cat.starCount)) {
        EclTable ecl;
        updateEcl(ecl, cat, vDate, fr);
        if (const auto sign = nearestSign(lonOfVec(b.v, fr), cat, ecl)) f.sign = std::string(*sign);
    }
    if (body == sky::Body::Moon) {
        try {
            f.moonDay = sky::hebrewDate(rule, fr.jdUT, fr.lat, fr.lon);
        } catch (const sky::SkyError&) {
            // Before the calendars' epochs: the card leaves the day out.
        }
    }
    // A result that is passed in is taken as it is. Without one, the search runs here, and a
    // SkyError leaves riseSet at its default value.
    if (rs) {
        f.riseSet = *rs;
    } else {
        try {
            f.riseSet = sky::riseSet(body, fr.jdUT, fr.lat, fr.lon);
        } catch (const sky::SkyError&) {
        }
    }
    return f;
}

QString bodyCardHtml(const BodyFacts& f, const ViewState& s) {
    const std::string_view name = sky::BODY_NAMES[static_cast<std::size_t>(f.body)];
    QString h = "<div style=\"font-weight:600;font-size:14px\">" + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
                "</div>";
    // Azimuth is rounded before the modulo, so 359.6° shows as 0° and never as 360°.
    h += "<div>alt " + signedDeg(std::lround(f.alt)) + "° · az " + QString::number(std::lround(f.az) % 360) + "°</div>";
    h += "<div>RA " + raText(f.ra) + " · Dec " + decText(f.dec) + " " + tag("of date") + "</div>";

    // Astronomical units get three decimals under 10 AU and two beyond: 5.2034 shows as "5.203",
    // 30.07 as "30.07".
    QString dist = f.body == sky::Body::Moon ? kmText(f.distKm) + " km"
                                             : QString::number(f.distAu, 'f', f.distAu < 10 ? 3 : 2) + " AU";
    QString line = "distance " + dist;
    if (f.body != sky::Body::Sun) line += " · " + QString::number(std::lround(f.elongation)) + "° from the Sun";
    h += "<div>" + line + "</div>";
    h += "<div>" + brightnessText(f.magnitude, f.diameterArcsec) + "</div>";

    QStringList more;
    if (f.lit) more << QString::number(std::lround(100 * *f.lit)) + "% lit";
    if (!f.sign.empty()) more << "in " + QString::fromStdString(f.sign).toHtmlEscaped();
    if (!more.isEmpty()) h += "<div>" + more.join(" · ") + "</div>";

    if (f.moonDay)
        h += "<div>day " + QString::number(f.moonDay->day) + " of " + QString::fromStdString(f.moonDay->name).toHtmlEscaped() +
             " " + tag(QString::fromLatin1(sky::monthRuleName(f.moonRule).data(),
                                     static_cast<qsizetype>(sky::monthRuleName(f.moonRule).size()))) +
             "</div>";

    const QString rise = f.riseSet.rise ? "rises " + whenText(s, *f.riseSet.rise) : QStringLiteral("does not rise");
    const QString set = f.riseSet.set ? "sets " + whenText(s, *f.riseSet.set) : QStringLiteral("does not set");
    // The search looks two days ahead: a missing event says so.
    const QString window = f.riseSet.rise && f.riseSet.set ? QString() : " " + tag("within two days");
    h += "<div>" + rise + " · " + set + window + "</div>";
    return h;
}

sky::RiseSet RiseSetCache::get(sky::Body body, double jdUT, double lat, double lon) {
    // A stored answer can serve only the same body and place, and only for moments not before the
    // one it was searched from.
    bool keep = valid_ && body == body_ && lat == lat_ && lon == lon_ && jdUT >= from_;
    if (keep) {
        // The answers stay the next events until the first of them has passed; with one of
        // them missing the window has moved and may hold it now.
        if (rs_.rise && rs_.set) keep = jdUT < std::min(*rs_.rise, *rs_.set);
        else keep = jdUT == from_;
    }
    if (keep) return rs_;
    // Cleared before the search, so a thrown SkyError stores an answer with no events; that empty
    // answer is then cached like any other.
    rs_ = {};
    try {
        rs_ = sky::riseSet(body, jdUT, lat, lon);
    } catch (const sky::SkyError&) {
    }
    valid_ = true;
    body_ = body;
    from_ = jdUT;
    lat_ = lat;
    lon_ = lon;
    return rs_;
}

} // namespace caelora
