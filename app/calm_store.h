// calmStore: the persisted text key-value store. Every key is kept with the prefix
// "velmora."; get/set take the key without it.
//
// On disk it is one JSON object in <dir>/velmora.json, written whole (commitFileWhole: a
// temporary file, checked writes and fsync, then a rename), so a crash or a full disk
// mid-write never leaves a half-written file; a failed write keeps the previous file, and
// the keys it held are written again with the next one.
//
// Several windows may share the folder. Each write takes a lock beside the file
// (velmora.json.lock), reads the file again and merges: the keys this store set since its
// last write win, every other key is taken as the file has it (and becomes what `get` reads
// here too). `update` edits one key from its freshest value under the same lock, so that a
// list two windows both change (the saved moments) loses neither's change.
//
// A file that cannot be read in full is never written over: it is renamed aside
// (velmora.json.unreadable-<time>), what could be salvaged from it stays in use and goes into
// a new file, and `note` says so once for the panel to show. When it cannot even be moved,
// the store keeps this run's changes in memory only. The folder is the platform's
// application-config folder unless the program was started with --settings DIR.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace caelora {

class FileWriteOps;

class CalmStore : public QObject {
    Q_OBJECT
public:
    using Change = std::function<std::string(const std::optional<std::string>& current)>;

    // `ops`: the disk steps of a write and of setting a file aside (tests make them fail);
    // null means the real disk.
    explicit CalmStore(QString dir, FileWriteOps* ops = nullptr);

    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    // Stores change(v), v being the key's value as the file holds it now (or as this store
    // set it, when that is not written yet), and returns what was stored.
    std::string update(const std::string& key, const Change& change);

    QString filePath() const;
    static QString defaultDir();

    void setWriteOps(FileWriteOps* ops) { ops_ = ops; }

    // What the user should know about the file (a damaged one set aside); empty when all is well.
    QString note() const { return note_; }
    // True when the file could not be read and could not be set aside: nothing is written.
    bool readOnly() const { return readOnly_; }

signals:
    void noteChanged(const QString& note);

private:
    void load();
    // Re-reads the file under the lock, applies `change` to `key` (when given), merges and
    // writes. False when nothing could be written (the keys stay pending).
    bool save(const std::string* key = nullptr, const Change* change = nullptr);
    void applyInMemory(const std::string& key, const Change& change);
    FileWriteOps& ops() const;
    void setNote(const QString& note);

    QString dir_;
    FileWriteOps* ops_ = nullptr;
    std::map<std::string, std::string> values_;  // full keys, "velmora." included
    std::set<std::string> pending_;               // full keys set here and not yet written
    bool readOnly_ = false;
    QString note_;
};

} // namespace caelora
