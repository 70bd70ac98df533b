/*
 * Turns the engine's eclipse results into display rows and the card's rich text. eclipseRows lists
 * one year's eclipses with local circumstances for a place, eclipseRowOf builds one row from a
 * seen-from-here search result, and both fill the text fields through describe. Times are shown in
 * the clock given by an OffsetAt callback and rounded to the minute through localMinute, so the
 * date and the clock agree. eclipseCardHtml reads a finished row and adds the contact table, the
 * magnitudes and a Delta T caution for the distant past.
 */
#include "panels/eclipses/eclipse_rows.h"

#include "skylib/calendar.h"
#include "skylib/deltat.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <cmath>

namespace caelora {

namespace {

constexpr std::array<const char*, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> DAYS = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// A true minus sign, used instead of the hyphen for negative numbers.
const QString MINUS = QStringLiteral("\u2212");

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString signedNum(double x, int places) {
    const QString t = QString::number(std::fabs(x), 'f', places);
    // A value that prints as all zeros, such as −0.0004 at three places giving 0.000, counts as
    // zero and gets no sign.
    const bool zero = t.count(QLatin1Char('0')) + t.count(QLatin1Char('.')) == t.size();
    return (x < 0 && !zero ? MINUS : QString()) + t;
}

QString yearText(int Y) {
    // Astronomical numbering: year 0 is 1 BC and −43 is 44 BC; the English locale groups large BC
    // years, so −13000 gives 13,001 BC.
    if (Y <= 0) return QLocale(QLocale::English).toString(1 - Y) + " BC";
    if (Y < 1000) return "AD " + QString::number(Y);
    return QString::number(Y);
}

// The local reading of an instant, rounded to the minute, in the calendar of its date.
sky::CivilDate localMinute(double jdUT, const OffsetAt& offset) {
    const double local = jdUT + offset(jdUT) / 24;
    // Rounding the local Julian day to whole minutes before converting makes a time of 23:59:45
    // roll into the next date at 00:00.
    return sky::calFromJd(std::round(local * 1440) / 1440);
}

QString dateText(double jdUT, const OffsetAt& offset) {
    const sky::CivilDate d = localMinute(jdUT, offset);
    // The weekday is taken from the unrounded local instant, while the day, month and year come
    // from the minute-rounded one.
    const int N = sky::civilDay(jdUT + offset(jdUT) / 24, 0);
    return QString("%1 %2 %3 %4, %5")
        .arg(DAYS[static_cast<std::size_t>(sky::weekdayOf(N))])
        .arg(d.D)
        .arg(MONTHS[static_cast<std::size_t>(d.M - 1)])
        .arg(yearText(d.Y))
        .arg(localClock(jdUT, offset));
}

// Rounded to a whole percent: 0.624 gives 62%.
QString percent(double f) { return QString::number(std::lround(f * 100)) + "%"; }

QString capitalised(std::string_view s) {
    QString t = q(s);
    // Only the first UTF-16 unit is upper-cased; an empty name is returned as it is.
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

void describe(EclipseRow& r, double lat, double lon, sky::MonthRule rule, const OffsetAt& offset) {
    const sky::EclipseEntry& e = r.entry;
    // A row without solar data is treated as lunar throughout describe.
    r.icon = e.solar ? QStringLiteral("☀") : QStringLiteral("🌕");
    r.kind = e.solar ? capitalised(sky::solarKindName(e.solar->kind)) + " solar eclipse"
                     : capitalised(sky::lunarKindName(e.lunar->kind)) + " lunar eclipse";
    // The local maximum where it is seen; an unseen one at its greatest eclipse on Earth.
    r.moment = r.sun && r.sun->seen ? r.sun->max.jdUT : e.peakUT;
    // Three cases: a lunar eclipse, a solar one with no local circumstances (its shadow misses the
    // place, seen stays false), and a solar one with them.
    if (r.moon) {
        r.seen = r.moon->seen;
        if (!r.seen) r.here = "the Moon is below the horizon here";
        else if (r.moon->peak.up()) r.here = "seen here, the Moon " + QString::number(std::lround(r.moon->peak.altDeg)) + "° up";
        else r.here = "seen here in part: the Moon rises or sets during it";
    } else if (!r.sun) {
        r.here = "not seen here: the Moon's shadow misses this place";
    } else {
        r.seen = r.sun->seen;
        if (!r.seen) r.here = "the Sun is below the horizon here";
        else if (r.sun->total) r.here = "seen here: total";
        else if (r.sun->annular) r.here = "seen here: annular, " + percent(r.sun->obscuration) + " of the Sun covered";
        else r.here = "seen here: " + percent(r.sun->obscuration) + " of the Sun covered";
    }
    // r.moment is also the instant the panel jumps to and tests as past, so the date shown is the
    // one the view goes to.
    r.when = dateText(r.moment, offset);
    try {
        // An empty result leaves both the biblical date and the feast empty.
        if (const auto b = sky::hebrewDate(rule, r.moment, lat, lon)) {
            r.biblical = QString::number(b->day) + " " + QString::fromStdString(b->name);
            // A feast is only ever shown together with a biblical date.
            if (const std::string_view f = sky::eclipseFeast(*b); !f.empty()) r.feast = "on " + q(f);
        }
    } catch (const sky::SkyError&) {
        // Before the rule's epoch: no biblical date.
    }
}

} // namespace

QString localClock(double jdUT, const OffsetAt& offset) {
    const sky::CivilDate d = localMinute(jdUT, offset);
    // The modulo turns a minute count rounded up to 1440 into 00:00; 13.7 hours gives 822 minutes,
    // shown as 13:42.
    const int minutes = static_cast<int>(std::lround(d.hours * 60)) % 1440;
    return QString("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::vector<EclipseRow> eclipseRows(int Y, double lat, double lon, sky::MonthRule rule, const OffsetAt& offset) {
    std::vector<EclipseRow> out;
    // Each entry is moved out of the engine's result into its row.
    for (sky::EclipseEntry& e : sky::eclipsesOfYear(Y)) {
        EclipseRow r;
        r.entry = std::move(e);
        // describe treats an empty solar result as a shadow that misses the place.
        if (r.entry.lunar) r.moon = sky::localLunarCircumstances(*r.entry.lunar, lat, lon);
        else r.sun = sky::localSolarCircumstances(*r.entry.solar, lat, lon);
        describe(r, lat, lon, rule, offset);
        out.push_back(std::move(r));
    }
    return out;
}

EclipseRow eclipseRowOf(const sky::SeenEclipse& e, double lat, double lon, sky::MonthRule rule, const OffsetAt& offset) {
    EclipseRow r;
    // A found eclipse carries its global data and its local circumstances, so the entry is rebuilt
    // from the global part and the local part is reused instead of recomputed.
    if (e.lunar) {
        r.entry.body = sky::Body::Moon;
        r.entry.lunar = e.lunar->global;
        r.entry.peakUT = e.lunar->global.peakUT;
        r.moon = e.lunar;
    } else {
        r.entry.body = sky::Body::Sun;
        r.entry.solar = e.solar->global;
        r.entry.peakUT = e.solar->global.peakUT;
        r.sun = e.solar;
    }
    describe(r, lat, lon, rule, offset);
    return r;
}

QString eclipseCardHtml(const EclipseRow& r, const OffsetAt& offset) {
    const auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    // Every row field is HTML-escaped before entering the rich text; only the fixed markup goes in
    // raw.
    QString h = "<b>" + esc(r.icon + " " + r.kind) + "</b><br><span style=\"color:#8f9ab8\">" + esc(r.when);
    if (!r.biblical.isEmpty()) h += " · " + esc(r.biblical);
    if (!r.feast.isEmpty()) h += " · " + esc(r.feast);
    h += "</span><p>" + esc(r.here) + "</p>";

    struct Line {
        QString name;
        sky::LocalMoment m;
    };
    std::vector<Line> lines;
    // The column heading names the body whose altitude is listed.
    const QString body = r.sun || r.entry.solar ? "Sun" : "Moon";
    // Contacts go in time order; umbral and total contacts appear only when present, so a
    // penumbral eclipse shows three lines.
    if (r.moon) {
        const sky::LocalLunarEclipse& l = *r.moon;
        lines.push_back({"Penumbra from", l.p1});
        if (l.u1) lines.push_back({"Umbra from", *l.u1});
        if (l.u2) lines.push_back({"Total from", *l.u2});
        lines.push_back({"Greatest eclipse", l.peak});
        if (l.u3) lines.push_back({"Total until", *l.u3});
        if (l.u4) lines.push_back({"Umbra until", *l.u4});
        lines.push_back({"Penumbra until", l.p4});
    } else if (r.sun) {
        const sky::LocalSolarEclipse& s = *r.sun;
        lines.push_back({"Begins", s.first});
        // The second and third contacts are labelled total, or else annular.
        if (s.secondContact) lines.push_back({s.total ? "Total from" : "Annular from", *s.secondContact});
        lines.push_back({"Greatest here", s.max});
        if (s.thirdContact) lines.push_back({s.total ? "Total until" : "Annular until", *s.thirdContact});
        lines.push_back({"Ends", s.last});
    }
    if (!lines.empty()) {
        h += "<table cellspacing=\"0\" cellpadding=\"1\"><tr><td style=\"color:#8f9ab8\"></td>"
             "<td style=\"color:#8f9ab8\">time&nbsp;&nbsp;</td><td style=\"color:#8f9ab8\">" + body + " altitude</td></tr>";
        for (const Line& l : lines) {
            // The altitude is rounded first, so −0.4° prints as 0° with no minus sign; a body
            // below the horizon is also said so in words.
            const QString alt = signedNum(std::round(l.m.altDeg), 0) + "°" + (l.m.up() ? "" : ", below the horizon");
            h += "<tr><td nowrap>" + esc(l.name) + "&nbsp;&nbsp;</td><td nowrap style=\"font-family:'IBM Plex Mono'\">" +
                 localClock(l.m.jdUT, offset) + "&nbsp;&nbsp;</td><td>" + esc(alt) + "</td></tr>";
        }
        h += "</table>";
    }
    if (r.entry.lunar) {
        h += "<p>Umbral magnitude " + signedNum(r.entry.lunar->umbralMag, 3) + ", penumbral " +
             signedNum(r.entry.lunar->penumbralMag, 3) + " · gamma " + signedNum(r.entry.lunar->gamma, 3) + "</p>";
    } else {
        if (r.sun)
            h += "<p>Here: magnitude " + signedNum(r.sun->magnitude, 3) + ", " + percent(r.sun->obscuration) +
                 " of the Sun's disc covered</p>";
        // Coordinates are printed as sizes with hemisphere letters: a longitude of −12.34 gives
        // 12.3° W.
        h += "<p style=\"color:#8f9ab8\">Greatest eclipse on Earth: magnitude " + signedNum(r.entry.solar->magnitude, 3) +
             ", gamma " + signedNum(r.entry.solar->gamma, 3) + ", at " +
             QString::number(std::fabs(r.entry.solar->lat), 'f', 1) + "° " + (r.entry.solar->lat < 0 ? "S" : "N") + ", " +
             QString::number(std::fabs(r.entry.solar->lon), 'f', 1) + "° " + (r.entry.solar->lon < 0 ? "W" : "E") + "</p>";
    }
    // The date block's rule: an uncertainty of 1.5% of Delta T once it passes an hour.
    const double dT = sky::deltaT(sky::yearOfJd(r.moment));
    // Example: Delta T of 36000 s gives 36000 × 0.015 / 60 = 9 minutes; 500000 s gives 125
    // minutes, which is 120 or more and is shown as about 2 hours.
    if (dT > 3600) {
        const long minutes = std::lround(dT * 0.015 / 60.0);
        const QString span = minutes >= 120 ? QString("about %1 hours").arg(QLocale(QLocale::English).toString(std::lround(minutes / 60.0)))
                                            : QString("about %1 minutes").arg(minutes);
        h += "<p style=\"color:#ff9d7a\">Earth's rotation has slowed over the centuries: clock times this far back are "
             "uncertain by " + span + ", and with them where the eclipse was seen.</p>";
    }
    return h;
}

} // namespace caelora
