/*
 * Turns the view state and one sky frame into the date block's text. hudInput gathers the local
 * minute, time zone, place, Sun altitude, Moon phase, eclipse and model limits into a HudInput.
 * The hud line functions each format one line from it, hudWarnings adds caveats for far epochs and
 * large Delta T, and hudHtml joins them in a fixed order as rich text. The caller fills the
 * biblical and season lines in the HudInput before hudHtml.
 */
#include "panels/days/hud_lines.h"

#include "sky/local_time.h"
#include "sky/utc_offset.h"
#include "sky/state.h"
#include "skylib/calendar.h"

#include <cmath>

namespace caelora {

namespace {

constexpr const char* MONTH3[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// U+2212, the typographic minus, used instead of the hyphen for negative values.
const QString MINUS = QStringLiteral("\u2212");

// A number with a true minus sign.
QString signedNum(const QString& digits, bool negative) { return negative ? MINUS + digits : digits; }

QString fixed(double v, int decimals) {
    const QString s = QString::number(std::abs(v), 'f', decimals);
    // -0.00 shows as 0.00.
    const bool neg = v < 0 && s.toDouble() != 0.0;
    return signedNum(s, neg);
}

QString sunState(double alt) {
    // The limits are the usual twilight limits: the Sun at 0°, 6°, 12° and 18° below the horizon.
    if (alt > 0) return QStringLiteral("day");
    if (alt > -6) return QStringLiteral("civil twilight");
    if (alt > -12) return QStringLiteral("nautical twilight");
    if (alt > -18) return QStringLiteral("astronomical twilight");
    return QStringLiteral("night");
}

} // namespace

LocalMinute localMinute(double jdUT, double offsetH) {
    // Round the instant first: a reading from 23:59:30 on belongs to the next day's 00:00.
    const double minutes = std::round((jdUT + offsetH / 24.0 + 0.5) * 1440.0);
    const double day = std::floor(minutes / 1440.0);
    LocalMinute m;
    m.minute = static_cast<int>(minutes - day * 1440.0);
    const sky::CivilDate c = sky::calOfDay(static_cast<int>(day));
    m.Y = c.Y;
    m.M = c.M;
    m.D = c.D;
    return m;
}

HudInput hudInput(const ViewState& s, const SkyFrame& fr) {
    HudInput in;
    in.offsetH = tzOffsetH(s, s.jdUT);
    in.local = localMinute(s.jdUT, in.offsetH);
    in.sunTime = s.tzmode == TzMode::lmt;
    in.lat = s.lat;
    in.lon = s.lon;
    in.sunAlt = fr.sunAlt;
    const sky::Vec3& mv = fr.bodies[sky::Body::Moon].v;
    const sky::Vec3& sv = fr.bodies[sky::Body::Sun].v;
    // For unit direction vectors, the dot product is the cosine of the Moon-Sun angle: the same
    // direction gives 0 (new Moon) and opposite directions give 1 (full Moon).
    in.moonLit = (1.0 - (mv.x * sv.x + mv.y * sv.y + mv.z * sv.z)) / 2.0;
    in.eclipse = fr.eclipse;
    in.shadingHeld = isCalm(s);
    in.year = fr.yr;
    in.deltaTSec = fr.dT;
    return in;
}

QString hudDateLine(const LocalMinute& m) {
    // This folds a minute outside a day back into 0 to 1439: -30 becomes 1410, which is 23:30.
    const int mi = ((m.minute % 1440) + 1440) % 1440;
    return QStringLiteral("%1 %2 %3, %4:%5")
        .arg(m.D)
        .arg(QLatin1String(MONTH3[(m.M - 1) % 12]))
        .arg(QString::fromStdString(sky::fmtYear(m.Y)))
        .arg(mi / 60, 2, 10, QLatin1Char('0'))
        .arg(mi % 60, 2, 10, QLatin1Char('0'));
}

QString hudClockLine(const HudInput& in) {
    QString clock;
    if (in.sunTime) {
        clock = QStringLiteral("local solar time");
    } else {
        // Hours and minutes, as the Hours from UTC field shows them: UT+3:00, UT−4:00, UT+2:21.
        clock = QStringLiteral("UT") + QString::fromStdString(formatUtcOffset(in.offsetH));
    }
    const LocalMinute& m = in.local;
    // Dates before 15 Oct 1582, the first Gregorian day, are named Julian.
    const bool julian = m.Y < 1582 || (m.Y == 1582 && (m.M < 10 || (m.M == 10 && m.D < 15)));
    return clock + QStringLiteral(" · ") + (julian ? "Julian" : "Gregorian") + QStringLiteral(" calendar");
}

QString hudPlaceLine(const HudInput& in) {
    // Halves away from zero, as std::round does.
    const double alt = std::round(in.sunAlt);
    const int lit = static_cast<int>(std::round(std::clamp(in.moonLit, 0.0, 1.0) * 100.0));
    return fixed(in.lat, 2) + QStringLiteral("°, ") + fixed(in.lon, 2) + QStringLiteral("° · Sun ") +
           signedNum(QString::number(std::abs(alt), 'f', 0), alt < 0) + QStringLiteral("° (") + sunState(in.sunAlt) +
           QStringLiteral(") · Moon ") + QString::number(lit) + QStringLiteral("%");
}

QString hudEclipseLine(const Eclipse& e) {
    if (e.solar) {
        QString s = QStringLiteral("☀ Solar eclipse here: ") + QString::number(std::lround(e.solar->obsc * 100.0)) +
                    QStringLiteral("% of the Sun covered");
        if (e.solar->total) s += QStringLiteral(" (total)");
        else if (e.solar->annular) s += QStringLiteral(" (annular)");
        return s;
    }
    if (e.lunar) {
        QString s = QStringLiteral("🌕 Lunar eclipse: ") + (e.lunar->total ? "total" : "partial") +
                    QStringLiteral(", umbral magnitude ") + QString::number(e.lunar->mag, 'f', 2);
        if (!e.lunar->up) s += QStringLiteral(" (the Moon is below the horizon here)");
        return s;
    }
    return {};
}

QStringList hudWarnings(const HudInput& in) {
    QStringList w;
    if (in.shadingHeld) w << QStringLiteral("Sky shading is held steady at this speed, to avoid rapid day and night flicker.");
    if (in.year < -3000)
        w << QStringLiteral(
            "This far back the Moon and planets are estimates: off by about 0.2° at 3761 BC, and by a degree or more "
            "before 10,000 BC.");
    else if (in.year > 3000)
        w << QStringLiteral(
            "After AD 3000 the Moon and planets are estimates: 0.2° to AD 5000, up to 2° by AD 12,800. Stars move in "
            "straight lines from today, so their error is set by the catalogue's own motion measurements; precession "
            "and sidereal time are accurate.");
    if (in.deltaTSec > 3600) {
        // An uncertainty of 1.5 % of Delta T, and the Moon's motion of 0.55° an hour.
        const long minutes = std::lround(in.deltaTSec * 0.015 / 60.0);
        const double moon = 0.55 * 0.015 * in.deltaTSec / 3600.0;
        // The Moon's clause only where it says something: below 0.1° it would read "0.0°".
        const QString moonClause = moon >= 0.1 ? QStringLiteral("; the Moon can shift by about %1°").arg(QString::number(moon, 'f', 1))
                                                : QString();
        w << QStringLiteral(
                 "Earth's rotation has slowed over the centuries, so the exact clock time this far back is uncertain "
                 "by about %1. The stars stay where they are%2, and eclipse times are affected most.")
                 .arg(minutes == 1 ? QStringLiteral("1 minute") : QString::number(minutes) + QStringLiteral(" minutes"))
                 .arg(moonClause);
    }
    return w;
}

QString hudHtml(const HudInput& in) {
    QString h;
    h.reserve(1024);
    h += QStringLiteral("<div style=\"font-family:'IBM Plex Mono';font-weight:bold\">") +
         hudDateLine(in.local).toHtmlEscaped() + QStringLiteral("</div>");
    h += QStringLiteral("<div style=\"color:#8f9ab8\">") + hudClockLine(in).toHtmlEscaped() + QStringLiteral("</div>");
    h += QStringLiteral("<div style=\"color:#8f9ab8\">") + hudPlaceLine(in).toHtmlEscaped() + QStringLiteral("</div>");
    // The biblical and season lines are already rich text, so they are inserted without escaping.
    // Every generated line is escaped.
    if (!in.hebrewLine.isEmpty()) h += QStringLiteral("<div style=\"color:#8f9ab8\">") + in.hebrewLine + QStringLiteral("</div>");
    if (!in.seasonLine.isEmpty())
        h += QStringLiteral("<div><a href=\"") + QLatin1String(HUD_SEASON_LINK) +
             QStringLiteral("\" style=\"color:#8f9ab8\">") + in.seasonLine + QStringLiteral("</a></div>");
    if (const QString e = hudEclipseLine(in.eclipse); !e.isEmpty())
        h += QStringLiteral("<div style=\"color:#ff9d7a;font-weight:bold\">") + e.toHtmlEscaped() + QStringLiteral("</div>");
    // Each warning is its own paragraph, so the warnings sit apart from the lines above them.
    for (const QString& w : hudWarnings(in))
        h += QStringLiteral("<p style=\"color:#8f9ab8;margin-top:4px\">") + w.toHtmlEscaped() + QStringLiteral("</p>");
    return h;
}

} // namespace caelora
