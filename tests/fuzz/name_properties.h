// What must hold for any wanted file name, shared by the libFuzzer target and the seeded loop:
// the cleaned name and every numbered choice is one plain entry of the folder, and the command
// never reports success or crashes on names it should refuse.
#pragma once

#include "host/save_download.h"

#include <climits>
#include <filesystem>
#include <string>
#include <string_view>

namespace caelora::fuzz {

inline bool plainEntry(std::string_view name)
{
    if (name.empty() || name.front() == '.') return false;  // also rules out "." and ".."
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Returns the first property the input breaks, or nullptr.
inline const char* checkName(std::string_view input)
{
    namespace fs = std::filesystem;
    static const fs::path folder = "/home/user/Downloads";

    const std::string clean = cleanFileName(input);
    if (clean.size() > input.size()) return "cleaning made the name longer than its bytes";
    if (!clean.empty()) {
        for (const long long n : {1LL, 2LL, 10LL, static_cast<long long>(INT_MAX)}) {
            const std::string choice = numberedName(clean, n);
            if (!plainEntry(choice)) return "a choice is not a plain entry name";
            const fs::path target = folder / choice;
            if (target.lexically_normal().parent_path() != folder) return "a target leaves the folder";
            if (target.filename() != choice) return "a target splits into components";
        }
    }

    // The command itself, with no folder to write to: every answer must be one of the refusals.
    const std::string wanted(input);
    const auto r = save_download(DownloadsFolder{{}, "no folder"}, wanted, BodyKind::RawBytes, {});
    if (r.ok) return "reported success without a folder";
    const char* expected = !isHeaderText(input) ? "missing file name"
                           : clean.empty()      ? "empty file name"
                                                : "no folder";
    if (r.text != expected) return "wrong refusal";
    return nullptr;
}

}  // namespace caelora::fuzz
