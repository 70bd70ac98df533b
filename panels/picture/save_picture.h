// "Save picture": the sky as it is shown, written as a PNG into the Downloads folder through
// the host's "save_download" command; the note under the button says where it went.
#pragma once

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

// "caelora-sky-2026-10-15-0430.png"; a year BC is written "2800BC".
std::string pictureFileName(const sky::CivilDate& local);

// Encodes the picture and hands it to "save_download"; returns the note to show.
QString savePicture(const QImage& picture, const sky::CivilDate& local, const HostCommand& host);

void installSavePicture(SkyApp& app);

} // namespace caelora
