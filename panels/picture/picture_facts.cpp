/*
 * Builds the text that describes a saved picture and stamps it into the image.
 * pictureFacts(SkyApp&) finds the place name from the place list, the search box and the
 * gazetteer, and the ViewState overload formats the date, local clock, UT and view into
 * PictureFacts. pictureTexts and captionLines turn those facts into PNG text chunks and caption
 * lines; stampPicture writes the chunks and then draws the caption box.
 */
#include "panels/picture/picture_facts.h"

#include "panels/places/places_panel.h"

#include "app/main_window.h"
#include "app/sky_app.h"
#include "app/sky_view.h"
#include "app/view_model.h"
#include "data/catalogue.h"
#include "sky/city_search.h"
#include "sky/date_inputs.h"
#include "sky/local_time.h"
#include "sky/place_list.h"
#include "skylib/calendar.h"
#include "view/fonts.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace caelora {

namespace {

// Indexed by month minus one, for months 1..12.
constexpr const char* MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Indexed by the Proj value cast to int, so the entries follow the enumerators' order.
constexpr const char* VIEW_NAMES[] = {"camera", "dome (whole sky)", "Orbit (the year from above)",
                                      "Ring (the band around the Earth)", "Wheel (every ring in degrees)"};

// Astronomical year numbering: year 0 prints as 1 BC and -43 as 44 BC, through 1 - Y. A month
// outside 1..12 is clamped, so 13 prints as December.
QString dateText(int Y, int M, int D) {
    const QString era = Y <= 0 ? QString("%1 BC").arg(1 - Y) : QString("%1 AD").arg(Y);
    return QString("%1 %2 %3").arg(D).arg(MONTH_NAMES[std::clamp(M, 1, 12) - 1], era);
}

// Wraps into one day of minutes, negative hours included: -0.5 h gives -30, then (-30 % 1440 +
// 1440) % 1440 = 1410, shown as 23:30; 24.0 h shows 00:00.
QString clockText(double hours) {
    const long m = ((std::lround(hours * 60) % 1440) + 1440) % 1440;
    return QString("%1:%2").arg(m / 60, 2, 10, QChar('0')).arg(m % 60, 2, 10, QChar('0'));
}

QString degrees(double v, int decimals = 2) { return QString::number(v, 'f', decimals); }

// Signs become hemisphere letters, zero counting as north and east: (-12.3, 4.567) gives "12.30°
// S, 4.57° E".
QString latLonText(double lat, double lon) {
    return degrees(std::abs(lat)) + (lat < 0 ? "° S, " : "° N, ") + degrees(std::abs(lon)) + (lon < 0 ? "° W" : "° E");
}

// Whether the clock shown is the place's own Sun time: chosen, or a zone's before 1900.
bool sunTime(const ViewState& s) {
    return s.tzmode == TzMode::lmt || (s.zone && s.jdUT < JD_1900);
}

} // namespace

// 15 October 1582 is the switch, so 4 October 1582 reads as Julian and 15 October as Gregorian;
// any day from 5 to 14 October 1582 also reads as Julian.
QString dateWithCalendar(int Y, int M, int D) {
    const bool gregorian = Y > 1582 || (Y == 1582 && (M > 10 || (M == 10 && D >= 15)));
    return dateText(Y, M, D) + (gregorian ? " (Gregorian calendar)" : " (Julian calendar)");
}

// Rounds to whole minutes first: 2.35 h is 141 minutes, "UTC+2:21"; 5.5 h gives "UTC+5:30"; an
// offset rounding to zero gives plain "UTC". Minutes appear only when not zero.
QString utcOffsetText(double hours) {
    const long m = std::lround(hours * 60);
    if (m == 0) return "UTC";
    const long a = std::abs(m);
    QString s = QStringLiteral("UTC") + (m < 0 ? QStringLiteral("\u2212") : QStringLiteral("+")) + QString::number(a / 60);
    if (a % 60) s += QString(":%1").arg(a % 60, 2, 10, QChar('0'));
    return s;
}

// Empty for an index past the list or an entry without coordinates. A preset, or a searched entry
// that carries a town, uses its own name. A bare searched entry falls back to the trimmed search
// text, then to the first gazetteer row with equal coordinates.
QString picturePlaceName(const PlaceList& places, std::size_t placeIndex, const ViewState& s, const Gazetteer& towns,
                         const QString& searchText) {
    if (placeIndex >= places.size()) return {};
    const PlaceEntry& e = places[placeIndex];
    if (!e.hasCoords()) return {};  // "Custom (edit lat/lon)"
    if (e.label != SEARCHED_PLACE || !e.town.empty()) return QString::fromStdString(e.name());
    if (const QString t = searchText.trimmed(); !t.isEmpty()) return t;
    // Compares with exact equality, so coordinates changed by hand find no row.
    for (const CityRow& r : towns.rows)
        if (r.lat == s.lat && r.lon == s.lon) return QString::fromStdString(cityLabel(towns, r));
    return {};
}

// The clock is labelled as Sun time with its offset, with the zone name and offset, or with the
// offset alone when no zone is set. UT comes from jdUT, apart from any zone.
PictureFacts pictureFacts(const ViewState& s, const QString& place, const QString& version) {
    PictureFacts f;
    f.place = place;
    f.lat = s.lat;
    f.lon = s.lon;
    const double offset = tzOffsetH(s);
    const sky::CivilDate local = getLocal(s);
    f.date = dateWithCalendar(local.Y, local.M, local.D);
    if (sunTime(s))
        f.local = clockText(local.hours) + " Sun time (" + utcOffsetText(offset) + ")";
    else if (s.zone)
        f.local = clockText(local.hours) + " (" + QString::fromStdString(*s.zone) + ", " + utcOffsetText(offset) + ")";
    else
        f.local = clockText(local.hours) + " (" + utcOffsetText(offset) + ")";
    const sky::CivilDate ut = sky::calFromJd(s.jdUT);
    f.ut = dateText(ut.Y, ut.M, ut.D) + ", " + clockText(ut.hours) + " UT";
    // Only the camera view adds heading, altitude and field; the heading is rounded before the
    // modulo, so 359.6 reads as 0.
    f.view = VIEW_NAMES[static_cast<int>(s.proj)];
    if (s.proj == Proj::camera)
        f.view += QString(", heading %1°, altitude %2°, field %3")
                      .arg(std::lround(s.az) % 360)
                      .arg(std::lround(s.alt))
                      .arg(QString::fromStdString(fieldLabel(s.fov)));
    f.version = version;
    return f;
}

PictureFacts pictureFacts(SkyApp& app) {
    ViewModel& vm = app.vm();
    QString search;
    if (auto* places = app.services().find<PlacesPanel>()) search = places->searchText();
    const QString place = picturePlaceName(vm.places, vm.placeIndex, vm.state(), app.catalogue().cities, search);
    return pictureFacts(vm.state(), place, QString::fromStdString(stampLine(app.catalogue().build)));
}

// Maps the sky widget's origin into window coordinates, giving its rectangle inside a grab of the
// whole window.
QRect skyArea(SkyApp& app) {
    QWidget& sky = app.sky();
    return QRect(sky.mapTo(&app.window(), QPoint()), sky.size());
}

// The title uses the place name, else the formatted coordinates. Place stays in the list even when
// empty; stampPicture drops empty texts.
std::vector<std::pair<QString, QString>> pictureTexts(const PictureFacts& f) {
    const QString where = f.place.isEmpty() ? latLonText(f.lat, f.lon) : f.place;
    return {
        {"Title", "The sky over " + where + ", " + f.date + ", " + f.local},
        {"Place", f.place},
        {"Latitude", degrees(f.lat)},
        {"Longitude", degrees(f.lon)},
        {"Date", f.date},
        {"Local time", f.local},
        {"UT", f.ut},
        {"View", f.view},
        {"Software", f.version},
        {"Description", captionLines(f).join('\n')},
    };
}

// With a name, the coordinates follow it after a middle dot; without one, they stand alone.
QStringList captionLines(const PictureFacts& f) {
    const QString where = f.place.isEmpty() ? latLonText(f.lat, f.lon) : f.place + " · " + latLonText(f.lat, f.lon);
    return {where, f.date, f.local + " · " + f.ut, f.view, f.version};
}

// The text chunks are written before the area check, so an empty area still gets them. The box is
// the widest line plus padding on each side, five line spacings high, MARGIN in from the area's
// bottom-right corner: a widest line of 200 with spacing 14 gives a box 212 by 82.
void stampPicture(QImage& img, const PictureFacts& f, const QRect& captionArea, bool redNight) {
    for (const auto& [key, text] : pictureTexts(f))
        if (!text.isEmpty()) img.setText(key, text);
    if (captionArea.isEmpty() || img.isNull()) return;

    constexpr int PAD = 6, MARGIN = 10, SIZE = 11;
    const QStringList lines = captionLines(f);
    const QFont font = skyFont(Face::inter, SIZE, 500);
    const QFontMetrics fm(font);
    int w = 0;
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    const int h = fm.lineSpacing() * static_cast<int>(lines.size());
    const QRect box(captionArea.right() - MARGIN - w - 2 * PAD, captionArea.bottom() - MARGIN - h - 2 * PAD,
                    w + 2 * PAD, h + 2 * PAD);
    // Not RGB32: on an opaque image the text could be antialiased with coloured fringes.
    if (img.format() != QImage::Format_ARGB32_Premultiplied) img.convertTo(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 170));
    p.drawRoundedRect(box, 5, 5);
    p.setFont(font);
    p.setPen(redNight ? QColor(190, 0, 0) : QColor(0xb9, 0xc3, 0xde));
    // The first baseline sits one ascent below the inner top, and each line moves down one line
    // spacing.
    int y = box.top() + PAD + fm.ascent();
    for (const QString& l : lines) {
        p.drawText(box.left() + PAD, y, l);
        y += fm.lineSpacing();
    }
}

} // namespace caelora
