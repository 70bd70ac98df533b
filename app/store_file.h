// The settings store's file on disk (velmora.json): reading it, with whatever can be salvaged
// from a damaged one, and setting a damaged one aside under a name of its own, so that the
// store never writes over a file it could not read in full.
#pragma once

#include <QString>

#include <map>
#include <string>

namespace caelora {

class FileWriteOps;

// A store file larger than this is not one the program wrote; only its first part is read.
inline constexpr qint64 STORE_MAX_BYTES = 16 * 1024 * 1024;

struct StoreFileRead {
    enum class Kind {
        missing,  // no file, or an empty one: nothing to lose
        clean,    // one well-formed JSON object of text values, in UTF-8
        damaged,  // anything else: `values` holds what could be salvaged
    };
    Kind kind = Kind::missing;
    std::map<std::string, std::string> values;  // full keys, "velmora." included
};

StoreFileRead readStoreFile(const QString& path);

// Renames the file to "<path>.unreadable-<yyyyMMdd-HHmmss>" (with "-2", "-3", ... when that
// name is taken) and returns the new path; empty when it could not be moved.
QString setStoreFileAside(const QString& path, FileWriteOps& ops);

} // namespace caelora
