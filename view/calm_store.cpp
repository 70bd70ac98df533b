#include "view/calm_store.h"

#include "view/file_commit.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace caelora {

namespace {
constexpr const char* PREFIX = "velmora.";
constexpr qint64 MAX_STORE_BYTES = 16 * 1024 * 1024;  // a store larger than this is not ours
} // namespace

CalmStore::CalmStore(QString dir) : dir_(std::move(dir)) { load(); }

QString CalmStore::defaultDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString CalmStore::filePath() const { return QDir(dir_).filePath(QStringLiteral("velmora.json")); }

void CalmStore::load() {
    QFile f(filePath());
    if (!f.open(QIODevice::ReadOnly) || f.size() > MAX_STORE_BYTES) return;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject()) return;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key().startsWith(QLatin1String(PREFIX)) && it.value().isString())
            values_[it.key().toStdString()] = it.value().toString().toStdString();
    }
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

void CalmStore::save() const {
    if (dir_.isEmpty() || !QDir().mkpath(dir_)) return;
    QJsonObject o;
    for (const auto& [k, v] : values_) o.insert(QString::fromStdString(k), QString::fromStdString(v));
    // A failed write leaves the previous file intact; nothing is reported.
    commitFileWhole(filePath(), QJsonDocument(o).toJson(QJsonDocument::Compact), ops_ ? *ops_ : diskWriteOps());
}

} // namespace caelora
