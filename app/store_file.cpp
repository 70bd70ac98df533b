/*
 * Reads the settings store's file and sorts it as missing, clean or damaged, keeping every
 * prefixed key that could be salvaged along the way. A damaged file can then be moved to a free,
 * time-stamped name, so that nothing is written over it.
 */
#include "app/store_file.h"

#include "app/file_commit.h"
#include "app/json_salvage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace caelora {

namespace {
constexpr QLatin1String PREFIX("velmora.");
} // namespace

StoreFileRead readStoreFile(const QString& path) {
    StoreFileRead out;
    const QFileInfo info(path);
    // A dangling symbolic link counts as present, so it reads as damaged rather than missing.
    if (!info.exists() && !info.isSymLink()) return out;
    out.kind = StoreFileRead::Kind::damaged;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    // One byte past the limit is read so that a file of exactly STORE_MAX_BYTES can be told apart
    // from a larger one.
    const QByteArray bytes = f.read(STORE_MAX_BYTES + 1);
    if (f.error() != QFileDevice::NoError) return out;
    if (bytes.isEmpty()) {
        out.kind = StoreFileRead::Kind::missing;
        return out;
    }
    const bool tooLarge = bytes.size() > STORE_MAX_BYTES;
    const QByteArray text = toUtf8Text(tooLarge ? bytes.left(STORE_MAX_BYTES) : bytes);
    const SalvagedObject o = salvageObject(text);
    for (const auto& [key, value] : o.members)
        if (key.startsWith(PREFIX)) out.values[key.toStdString()] = value.toStdString();
    // The UTF-8 text must equal the raw bytes, or the file stays damaged even if every value was
    // salvaged.
    if (o.clean && !tooLarge && text == bytes) out.kind = StoreFileRead::Kind::clean;
    return out;
}

QString setStoreFileAside(const QString& path, FileWriteOps& ops) {
    const QString base = path + ".unreadable-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString target = base;
    // The names tried are the bare one, then "-2" up to "-998"; when all are taken, the file stays
    // and the result is empty.
    for (int n = 2; n < 1000; ++n) {
        const QFileInfo taken(target);
        if (!taken.exists() && !taken.isSymLink()) return ops.rename(path, target) ? target : QString();
        target = base + "-" + QString::number(n);
    }
    return {};
}

} // namespace caelora
