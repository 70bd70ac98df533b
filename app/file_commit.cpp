/*
 * Replaces a file through QSaveFile, with every disk step going through a FileWriteOps so a test
 * can swap it. commitFileWhole writes in a loop, then flushes, syncs and commits, cancelling the
 * save at the first failed step. diskWriteOps hands out the one real-disk instance.
 */
#include "app/file_commit.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace caelora {

qint64 FileWriteOps::write(QFileDevice& f, const char* data, qint64 size) { return f.write(data, size); }

bool FileWriteOps::flush(QFileDevice& f) { return f.flush(); }

bool FileWriteOps::sync(QFileDevice& f) {
#if defined(Q_OS_UNIX)
    const int fd = f.handle();
    if (fd < 0) return false;
    // An fsync cut short by a signal (EINTR) is retried; any other error fails the step.
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
#else
    Q_UNUSED(f);
    return true;  // QSaveFile::commit syncs on the other platforms
#endif
}

bool FileWriteOps::rename(const QString& from, const QString& to) { return QFile::rename(from, to); }

FileWriteOps& diskWriteOps() {
    // Built on first use and shared by every caller.
    static FileWriteOps ops;
    return ops;
}

bool commitFileWhole(const QString& path, const QByteArray& bytes, FileWriteOps& ops, QString* error) {
    auto failed = [error](QSaveFile& f, const QString& why) {
        // Without this QSaveFile would still rename the temporary file over the old one.
        f.cancelWriting();
        if (error) *error = why;
        return false;  // the destructor removes the temporary file
    };
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    qint64 done = 0;
    // A write may take fewer bytes than offered, so the loop advances by each count; a count of
    // zero or less ends in failure instead of looping forever.
    while (done < bytes.size()) {
        const qint64 n = ops.write(f, bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return failed(f, "write: " + f.errorString());
        done += n;
    }
    if (!ops.flush(f)) return failed(f, "flush: " + f.errorString());
    // errno is read right after the failed sync, so the message names that step's cause.
    if (!ops.sync(f)) return failed(f, QStringLiteral("sync: ") + QString::fromLocal8Bit(std::strerror(errno)));
    if (!f.commit()) {
        if (error) *error = "rename: " + f.errorString();
        return false;
    }
    return true;
}

} // namespace caelora
