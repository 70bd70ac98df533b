// The user's download folder, as the platform names it (QStandardPaths::DownloadLocation:
// the XDG user-dirs entry on Linux, ~/Downloads on macOS). Qt Core only.
#pragma once

#include "host/save_download.h"

namespace caelora {

// The folder save_download writes into; the path is empty and `error` says why when the
// platform cannot name one. A named folder that does not exist yet is created.
DownloadsFolder userDownloadsFolder();

}  // namespace caelora
