// Replacing a small file whole: the bytes go to a temporary file beside it (QSaveFile), every
// write, the flush and an fsync are checked, and only then is the temporary file renamed over
// the old one. Any failure cancels the rename and leaves the previous file as it was.
//
// Checked by hand because QSaveFile in Qt 6.4 still renames after a write that failed inside
// its buffer (ENOSPC surfacing at close): the result was an empty or cut-off file in place of
// a good one.
#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace caelora {

// The steps that touch the disk, replaceable so that a test can make one of them fail as a
// full disk would, without needing a full disk.
class FileWriteOps {
public:
    virtual ~FileWriteOps() = default;
    // Bytes written, or -1.
    virtual qint64 write(QFileDevice& f, const char* data, qint64 size);
    virtual bool flush(QFileDevice& f);
    // Forces the written bytes to the disk (fsync of the open handle).
    virtual bool sync(QFileDevice& f);
    // Renames a file without replacing an existing one.
    virtual bool rename(const QString& from, const QString& to);
};

// The real disk.
FileWriteOps& diskWriteOps();

// Replaces `path` with `bytes`, all or nothing. False (and the previous file untouched, no
// temporary file left) when any step fails; `error` then says which and why.
bool commitFileWhole(const QString& path, const QByteArray& bytes, FileWriteOps& ops = diskWriteOps(),
                     QString* error = nullptr);

} // namespace caelora
