// calmStore: the persisted text key-value store. Every key is kept with the prefix
// "velmora."; get/set take the key without it.
//
// On disk it is one JSON object in <dir>/velmora.json, read once when opened and written
// whole (commitFileWhole: a temporary file, checked writes and fsync, then a rename), so a
// crash or a full disk mid-write never leaves a half-written file; a failed write keeps the
// previous file and is otherwise ignored. An unreadable or corrupt file counts as empty.
// The folder is the platform's application-config folder unless the
// program was started with --settings DIR.
#pragma once

#include <QString>

#include <map>
#include <optional>
#include <string>

namespace caelora {

class FileWriteOps;

class CalmStore {
public:
    explicit CalmStore(QString dir);

    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, const std::string& value);

    QString filePath() const;
    static QString defaultDir();

    // The disk steps of a write (tests make them fail); null means the real disk.
    void setWriteOps(FileWriteOps* ops) { ops_ = ops; }

private:
    void load();
    void save() const;

    QString dir_;
    FileWriteOps* ops_ = nullptr;
    std::map<std::string, std::string> values_;  // full keys, "velmora." included
};

} // namespace caelora
