// The host command "save_download": writes bytes handed over by the interface into the user's
// download folder under a cleaned, free name and answers with the written path or an error text.
// Plain C++20 and POSIX, no Qt; the folder lookup lives in downloads_dir.h.
//
// The wanted name comes from outside. It is reduced to a bare file name of [A-Za-z0-9._-] that
// never starts with "." (so never ".", ".." or a path), an existing file is never replaced, a
// symlink already sitting at the name is never followed, and the bytes only appear under the
// final name once they are completely written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace caelora {

// The download folder as the platform reports it: a path, or why there is none.
struct DownloadsFolder {
    std::filesystem::path path;  // empty when it could not be determined
    std::string error;           // the platform's description when path is empty
};

// How the dispatch received the request body; only raw bytes are accepted.
enum class BodyKind { RawBytes, Structured };

// The command's answer: the written file's full path, or the error text shown to the caller.
struct SaveResult {
    bool ok = false;
    std::string text;
};

// Runs the whole command. `xName` is the "x-name" header's value, nullopt when absent.
// Errors, checked in this order: "expected raw bytes", "missing file name", "empty file name",
// the folder's own error, then the file system's description of a failed write (after which no
// file is left behind).
SaveResult save_download(const DownloadsFolder& folder, const std::optional<std::string>& xName,
                         BodyKind kind, std::span<const std::byte> body);

// True when every byte is visible ASCII (32 to 126) or a tab; an empty value passes.
bool isHeaderText(std::string_view value);

// One character per code point of the UTF-8 text: ASCII letters, digits, "-" and "." are kept,
// anything else becomes "_"; then leading dots are dropped. May return "". A byte sequence that
// is not UTF-8 counts one "_" per maximal ill-formed part, as a lossy decoder would.
std::string cleanFileName(std::string_view name);

// The n-th choice for a cleaned name: the name itself for n < 2, else stem + "-" + n + extension,
// split at the last "." ("archive.tar.gz", 2 -> "archive.tar-2.gz"; "README", 2 -> "README-2").
// A numbered name longer than maxBytes has its stem shortened to fit (a taken name of 255
// bytes gets a shorter numbered one rather than "File name too long").
std::string numberedName(std::string_view cleanName, long long n,
                         std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace caelora
