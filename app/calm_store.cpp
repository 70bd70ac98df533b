#include "app/calm_store.h"

#include "app/file_commit.h"
#include "app/store_file.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>

namespace caelora {

namespace {
constexpr const char* PREFIX = "velmora.";
// Another window holds the lock only while it reads and writes a small file.
constexpr int LOCK_WAIT_MS = 1000;
} // namespace

CalmStore::CalmStore(QString dir, FileWriteOps* ops) : dir_(std::move(dir)), ops_(ops) { load(); }

QString CalmStore::defaultDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString CalmStore::filePath() const { return QDir(dir_).filePath(QStringLiteral("velmora.json")); }

FileWriteOps& CalmStore::ops() const { return ops_ ? *ops_ : diskWriteOps(); }

void CalmStore::setNote(const QString& note) {
    if (note == note_) return;
    note_ = note;
    emit noteChanged(note_);
}

void CalmStore::load() {
    if (dir_.isEmpty()) return;
    StoreFileRead r = readStoreFile(filePath());
    values_ = std::move(r.values);
    // Under the lock the file is read again and, if still damaged, set aside; what was
    // salvaged goes into a new file at once.
    if (r.kind == StoreFileRead::Kind::damaged) save();
}

std::optional<std::string> CalmStore::get(const std::string& key) const {
    auto it = values_.find(PREFIX + key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void CalmStore::set(const std::string& key, const std::string& value) {
    const std::string full = PREFIX + key;
    values_[full] = value;
    pending_.insert(full);
    save();
}

std::string CalmStore::update(const std::string& key, const Change& change) {
    const std::string full = PREFIX + key;
    save(&full, &change);
    return values_[full];
}

void CalmStore::applyInMemory(const std::string& key, const Change& change) {
    const auto it = values_.find(key);
    values_[key] = change(it == values_.end() ? std::nullopt : std::optional(it->second));
    pending_.insert(key);
}

bool CalmStore::save(const std::string* key, const Change* change) {
    // Whatever happens below, the change is made in this run.
    auto notWritten = [&] {
        if (change) applyInMemory(*key, *change);
        return false;
    };
    if (readOnly_ || dir_.isEmpty() || !QDir().mkpath(dir_)) return notWritten();
    QLockFile lock(filePath() + ".lock");
    if (!lock.tryLock(LOCK_WAIT_MS)) return notWritten();

    StoreFileRead disk = readStoreFile(filePath());
    if (disk.kind == StoreFileRead::Kind::damaged) {
        const QString aside = setStoreFileAside(filePath(), ops());
        if (aside.isEmpty()) {
            readOnly_ = true;
            setNote(QString("Your settings file %1 could not be read, nor moved aside to keep it safe, so the "
                            "choices you make now will not be kept.")
                        .arg(QDir::toNativeSeparators(filePath())));
            return notWritten();
        }
        setNote(QString("Your settings file could not be read in full. The original is kept as %1, and what "
                        "could be read from it is in use again.")
                    .arg(QDir::toNativeSeparators(aside)));
        // Until it is written, what was salvaged exists only here: it is kept as this store's own.
        for (const auto& [k, v] : disk.values)
            if (pending_.insert(k).second) values_[k] = v;
    }
    std::map<std::string, std::string> merged = std::move(disk.values);
    for (const std::string& k : pending_) merged[k] = values_[k];
    if (change) {
        const auto it = merged.find(*key);
        merged[*key] = (*change)(it == merged.end() ? std::nullopt : std::optional(it->second));
        pending_.insert(*key);
    }
    values_ = std::move(merged);

    QJsonObject o;
    for (const auto& [k, v] : values_) o.insert(QString::fromStdString(k), QString::fromStdString(v));
    // A failed write leaves the previous file intact; the pending keys go with the next one.
    if (!commitFileWhole(filePath(), QJsonDocument(o).toJson(QJsonDocument::Compact), ops())) return false;
    pending_.clear();
    return true;
}

} // namespace caelora
