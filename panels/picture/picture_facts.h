// What a saved picture says about itself: the place, the moment (its date with the calendar
// and era, the local clock with its zone or "Sun time", and UT), the view and the program's
// version, written into the PNG's text chunks and, when asked, as a small caption in a corner.
#pragma once

#include "sky/state.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace caelora {

class SkyApp;
struct Gazetteer;
class PlaceList;

struct PictureFacts {
    QString place;    // "Jerusalem"; empty for a place given only by its coordinates
    double lat = 0, lon = 0;
    QString date;     // "25 March 2024 AD (Gregorian calendar)"
    QString local;    // "21:00 (Asia/Jerusalem, UTC+3)", "20:21 Sun time (UTC+2:21)"
    QString ut;       // "25 March 2024 AD, 18:00 UT"
    QString view;     // "camera, heading 156°, altitude 55°, field 100°"
    QString version;  // "Caelora v0.5.1 · built 13 Nov 2026"
};

// "25 March 2024 AD (Gregorian calendar)", "15 March 44 BC (Julian calendar)": the Julian
// calendar before 15 October 1582, the Gregorian from then on.
QString dateWithCalendar(int Y, int M, int D);
// "UTC+3", "UTC−4", "UTC+5:30", "UTC" (to the minute; a true minus sign).
QString utcOffsetText(double hours);

// The name a picture gives the place: a preset's label, the searched town (the search box's
// text, else the gazetteer row at these coordinates), or nothing for a hand-made place.
QString picturePlaceName(const PlaceList& places, std::size_t placeIndex, const ViewState& s,
                         const Gazetteer& towns, const QString& searchText);

PictureFacts pictureFacts(const ViewState& s, const QString& place, const QString& version);
// The facts of the program's view now.
PictureFacts pictureFacts(SkyApp& app);
// Where the sky view lies in a picture of the whole window.
QRect skyArea(SkyApp& app);

// The PNG text chunks, keyword and text: Title, Place, Latitude, Longitude, Date, Local time,
// UT, View, Software, Description (the caption).
std::vector<std::pair<QString, QString>> pictureTexts(const PictureFacts& f);
// The caption, a line each: place and coordinates, date, local clock and UT, view, version.
QStringList captionLines(const PictureFacts& f);

// Writes the text chunks into `img` and, when `captionArea` is not empty, draws the caption in
// its bottom-right corner (layout pixels of the image), red under the red night.
void stampPicture(QImage& img, const PictureFacts& f, const QRect& captionArea, bool redNight);

} // namespace caelora
