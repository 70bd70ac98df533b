// "Save picture": the sky as it is shown, as a PNG that says where and when (its text chunks
// and, while "Caption on the picture" is on, a caption in a corner). A Save As dialog offers
// the Downloads folder first, then the folder last used; a picture for the Downloads folder
// goes through the host's "save_download" command, as before the dialog existed.
#pragma once

#include "app/file_commit.h"
#include "skylib/types.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <string>

class QImage;

namespace caelora {

class SkyApp;

// The host's command dispatch: true and the result, or false and an error text.
using HostCommand = std::function<bool(const std::string& name, const QByteArray& body,
                                       const std::map<std::string, std::string>& headers, std::string& result)>;

// Settings keys (with the store's "velmora." prefix): the folder a picture was last saved
// in, and "1" or "0" for the caption (on unless "0").
inline constexpr const char* PICTURE_DIR_KEY = "picdir";
inline constexpr const char* PICTURE_CAPTION_KEY = "piccaption";

// "caelora-sky-2026-10-15-0430.png"; a year BC is written "2800BC".
std::string pictureFileName(const sky::CivilDate& local);

// Encodes the picture (its text chunks included) and hands it to "save_download" under
// `fileName`; returns the note to show.
QString savePicture(const QImage& picture, const std::string& fileName, const HostCommand& host);
QString savePicture(const QImage& picture, const sky::CivilDate& local, const HostCommand& host);

// Writes the picture to `path` whole (commitFileWhole): on any failure the file that was
// there is kept and the note names the step and the system's reason; returns the note to show.
QString writePicture(const QImage& picture, const QString& path, FileWriteOps& ops = diskWriteOps());

void installSavePicture(SkyApp& app);

} // namespace caelora
