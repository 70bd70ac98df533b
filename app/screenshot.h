// The headless renderer: the options of `caelora --screenshot`, applied to a started
// program, and one picture of the whole window.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace caelora {

class FileWriteOps;
class SkyApp;

struct ShotOptions {
    QString file;                      // the PNG to write
    QSize size{1440, 900};             // the window's size, logical pixels
    std::optional<QString> placeName;  // a preset label (or a unique prefix of one), else a town
    std::optional<std::pair<double, double>> latLon;
    std::optional<std::array<int, 5>> at;  // local Y, M, D, h, min at the place
    std::optional<std::string> view;   // "camera" or "dome"
    std::optional<double> az, alt, fov;
    std::vector<std::pair<std::string, bool>> layers;
    std::vector<QString> open;         // panel sections to open, by id ("timessec")
    std::optional<std::string> monthRule;  // the calendar's month rule ("observed", "fixed" ...)
    bool caption = false;              // draw where and when in a corner of the sky
};

// Applies the options after the start-up sequence; an error text when a value cannot be
// applied (an unknown place).
std::optional<QString> applyShotOptions(SkyApp& app, const ShotOptions& o);

// Lays the window out at its size without putting it on screen, draws the sky once and
// renders the whole window.
QImage renderWindow(SkyApp& app);

// Writes the picture as a PNG to `path` whole or not at all (commitFileWhole): a full disk or
// a kill part-way keeps the previous file. The error text when it was not written.
std::optional<QString> writeScreenshot(const QImage& img, const QString& path, FileWriteOps& ops);

// The objectName of every named widget of the window, in tree order, one per line.
QString listIds(SkyApp& app);

} // namespace caelora
