// calmStore: the persisted text key-value store. Every key is kept with the prefix
// "velmora."; get/set take the key without it.
//
// On disk it is one JSON object in <dir>/velmora.json, read once when opened and written
// whole through QSaveFile (write to a temporary file, then rename), so a crash mid-write
// never leaves a half-written value. An unreadable or corrupt file counts as empty; a failed
// write is ignored. The folder is the platform's application-config folder unless the
// program was started with --settings DIR.
#pragma once

#include <QString>

#include <map>
#include <optional>
#include <string>

namespace caelora {

class CalmStore {
public:
    explicit CalmStore(QString dir);

    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, const std::string& value);

    QString filePath() const;
    static QString defaultDir();

private:
    void load();
    void save() const;

    QString dir_;
    std::map<std::string, std::string> values_;  // full keys, "velmora." included
};

} // namespace caelora
