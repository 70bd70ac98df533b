/*
 * Keeps a string key-value map that is loaded once from a JSON file in the chosen folder when the
 * store is built and rewritten whole after each set. load reads the file. If the file is damaged,
 * load tries to move it aside. When that works it saves the salvaged values at once; when it fails
 * the store turns read-only so later saves are skipped. Either way it posts a note through
 * setNote. get and set add the prefix themselves, and an empty folder turns off both loading and
 * saving.
 */
#include "view/calm_store.h"

#include "view/file_commit.h"
#include "view/store_file.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace caelora {

namespace {
constexpr const char* PREFIX = "velmora.";
} // namespace

CalmStore::CalmStore(QString dir, FileWriteOps* ops) : dir_(std::move(dir)), ops_(ops) { load(); }

QString CalmStore::defaultDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString CalmStore::filePath() const { return QDir(dir_).filePath(QStringLiteral("velmora.json")); }

FileWriteOps& CalmStore::ops() const { return ops_ ? *ops_ : diskWriteOps(); }

void CalmStore::setNote(const QString& note) {
    // An equal note returns early, so noteChanged fires only when the text really changes.
    if (note == note_) return;
    note_ = note;
    emit noteChanged(note_);
}

void CalmStore::load() {
    if (dir_.isEmpty()) return;
    StoreFileRead r = readStoreFile(filePath());
    values_ = std::move(r.values);
    // Values read from a damaged file are still kept; only the damaged kind goes on to the aside
    // step.
    if (r.kind != StoreFileRead::Kind::damaged) return;
    const QString aside = setStoreFileAside(filePath(), ops());
    if (aside.isEmpty()) {
        readOnly_ = true;
        setNote(QString("Your settings file %1 could not be read, nor moved aside to keep it safe, so the "
                        "choices you make now will not be kept.")
                    .arg(QDir::toNativeSeparators(filePath())));
        return;
    }
    setNote(QString("Your settings file could not be read in full. The original is kept as %1, and what "
                    "could be read from it is in use again.")
                .arg(QDir::toNativeSeparators(aside)));
    save();  // what was salvaged goes into a new file at once
}

std::optional<std::string> CalmStore::get(const std::string& key) const {
    auto it = values_.find(PREFIX + key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void CalmStore::set(const std::string& key, const std::string& value) {
    values_[PREFIX + key] = value;
    save();
}

void CalmStore::save() {
    // Once load sets readOnly_, every save stops here, so the file that could not be moved aside
    // is never overwritten.
    if (readOnly_ || dir_.isEmpty() || !QDir().mkpath(dir_)) return;
    QJsonObject o;
    for (const auto& [k, v] : values_) o.insert(QString::fromStdString(k), QString::fromStdString(v));
    // A failed write leaves the previous file intact; nothing is reported.
    commitFileWhole(filePath(), QJsonDocument(o).toJson(QJsonDocument::Compact), ops());
}

} // namespace caelora
