/*
 * Reads and checks the three fields of a My Days editor and turns a local date and hour at a place
 * into a UT instant. checkEntry runs parseDateField, then parseTimeField, then a range check of
 * the picked place, and returns the note for the first failure. The caller then hands the entry to
 * localToUt.
 */
#include "panels/days/story_dates.h"

#include "sky/date_inputs.h"
#include "sky/local_time.h"
#include "skylib/calendar.h"

#include <QRegularExpression>

#include <cmath>

namespace caelora {

UtOfLocal localToUt(int Y, int M, int D, double hours, double lon, const std::optional<std::string>& zone) {
    // The local reading counted as if it were UT.
    const double lj = sky::jdFromCal(Y, M, D, hours);
    // Sun time: at longitude 30 the offset is 2 h, so UT is 2 h behind the reading.
    double jd = lj - lon / 360.0;
    if (!zone) return {jd, lon / 15.0, TzMode::lmt};
    ViewState s;
    s.lon = lon;
    s.tz = lon / 15.0;  // an unknown zone keeps the place's Sun time
    s.zone = zone;
    const auto offset = [&](double at) { return at >= JD_1900 ? zoneOffsetAt(s, *zone, at) : lon / 15.0; };
    // The zone's offset depends on the instant being sought, so each pass recomputes it at the
    // latest guess, starting from Sun time. The mode is clock only if the answer lands at or after
    // JD_1900.
    for (int i = 0; i < 3; ++i) jd = lj - offset(jd) / 24.0;
    return {jd, offset(jd), jd >= JD_1900 ? TzMode::clock : TzMode::lmt};
}

std::optional<FieldDate> parseDateField(const QString& text) {
    // The pattern allows no sign and at most four year digits; the range checks below refuse year
    // 0 before dayExists runs.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,4})-(\\d{2})-(\\d{2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const FieldDate d{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    // Year 0 is no AD year.
    if (d.Y < 1 || d.M < 1 || d.M > 12 || d.D < 1 || d.D > 31) return std::nullopt;
    // 31 February and 5-14 October 1582 do not exist.
    if (!dayExists(d.Y, d.M, d.D)) return std::nullopt;
    return d;
}

std::optional<double> parseTimeField(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int h = m.captured(1).toInt(), mi = m.captured(2).toInt();
    if (h > 23 || mi > 59) return std::nullopt;
    // 7:05 gives 7.0833 hours.
    return h + mi / 60.0;
}

std::optional<PickedPlace> parseLatLon(const QString& text) {
    // Each number may carry a minus, a fraction or a leading dot; the ranges are checked in
    // checkEntry.
    static const QRegularExpression re(
        QStringLiteral("^(-?\\d+(?:\\.\\d*)?|-?\\.\\d+)\\s*(?:[,;]|\\s)\\s*(-?\\d+(?:\\.\\d*)?|-?\\.\\d+)$"));
    const QString t = text.trimmed();
    const auto m = re.match(t);
    if (!m.hasMatch()) return std::nullopt;
    return PickedPlace{t, m.captured(1).toDouble(), m.captured(2).toDouble(), std::nullopt};
}

std::variant<StoryEntry, QString> checkEntry(const QString& dateText, const QString* timeText,
                                             const std::optional<PickedPlace>& place) {
    const auto date = parseDateField(dateText);
    if (!date) return QString(PICK_DATE);
    StoryEntry e;
    e.date = *date;
    // A blank time keeps the noon default.
    if (timeText && !timeText->trimmed().isEmpty()) {
        const auto h = parseTimeField(*timeText);
        if (!h) return QString(PICK_TIME);
        e.hours = *h;
    }
    if (!place || !std::isfinite(place->lat) || !std::isfinite(place->lon) || std::abs(place->lat) > 90 ||
        std::abs(place->lon) > 180)
        return QString(PICK_PLACE);
    e.place = *place;
    return e;
}

} // namespace caelora
