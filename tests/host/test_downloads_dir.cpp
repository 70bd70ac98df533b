// The folder lookup follows the user's XDG download entry (Linux), so the file lands where
// the desktop's own "Downloads" points.
#include "host/downloads_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

#ifdef __linux__
TEST(UserDownloadsFolder, FollowsTheXdgEntry)
{
    std::string tmpl = (fs::temp_directory_path() / "caelora-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path home = tmpl;
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n";

    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    const auto folder = caelora::userDownloadsFolder();
    ::setenv("HOME", savedHome.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");

    EXPECT_TRUE(folder.error.empty());
    EXPECT_EQ(folder.path, home / "Fetched");
    EXPECT_TRUE(fs::is_directory(home / "Fetched"));  // it did not exist: it is made
    fs::remove_all(home);
}
#endif
