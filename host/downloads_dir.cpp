#include "host/downloads_dir.h"

#include <QFile>
#include <QStandardPaths>

namespace caelora {

DownloadsFolder userDownloadsFolder()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (dir.isEmpty()) return {{}, "the download folder could not be determined"};
    // encodeName gives the bytes the file system expects for this path.
    return {std::filesystem::path(QFile::encodeName(dir).toStdString()), {}};
}

}  // namespace caelora
