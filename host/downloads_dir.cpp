#include "host/downloads_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace caelora {

DownloadsFolder userDownloadsFolder()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (dir.isEmpty()) return {{}, "the download folder could not be determined"};
    // A new account, or one whose Downloads was deleted, has the name but no folder: make it,
    // as a file manager would, rather than fail the save. When that fails the save reports
    // the file system's reason.
    if (!QFileInfo(dir).isDir()) QDir().mkpath(dir);
    // encodeName gives the bytes the file system expects for this path.
    return {std::filesystem::path(QFile::encodeName(dir).toStdString()), {}};
}

}  // namespace caelora
