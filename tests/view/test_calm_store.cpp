// The settings store on disk: a write that fails part-way keeps the previous file.
#include "view/calm_store.h"
#include "view/file_commit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace caelora;

namespace {

// Returns an empty array when the file can't be opened, so a missing file compares as empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden and system files are listed too, so a leftover temporary file would show even if its name
// began with a dot.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

// One disk step fails as it would on a full disk.
class FailingOps : public FileWriteOps {
public:
    // Step picks the single operation that fails. Every other call goes to the base FileWriteOps.
    enum class Step { write, writeHalfway, flush, sync };
    explicit FailingOps(Step s) : step_(s) {}
    qint64 write(QFileDevice& f, const char* data, qint64 size) override {
        if (step_ == Step::write) return -1;
        if (step_ == Step::writeHalfway) {
            // The first write stores half the data (at least one byte) and reports that count, and
            // later calls fail. This is a short write followed by a refusal.
            if (calls_++ == 0) return FileWriteOps::write(f, data, std::max<qint64>(1, size / 2));
            return -1;
        }
        return FileWriteOps::write(f, data, size);
    }
    // The && stops the real flush from being called when this step is the failing one.
    bool flush(QFileDevice& f) override { return step_ != Step::flush && FileWriteOps::flush(f); }
    bool sync(QFileDevice& f) override { return step_ != Step::sync && FileWriteOps::sync(f); }

private:
    Step step_;
    int calls_ = 0;
};

} // namespace

TEST(CalmStoreWrite, AFailedStepKeepsThePreviousFileWhole) {
    struct Case {
        const char* what;
        FailingOps::Step step;
    };
    for (const Case& c : {Case{"write refused", FailingOps::Step::write},
                          Case{"write stops half-way", FailingOps::Step::writeHalfway},
                          Case{"flush fails", FailingOps::Step::flush},
                          Case{"sync fails", FailingOps::Step::sync}}) {
        QTemporaryDir dir;
        CalmStore st(dir.path());
        // A first successful write leaves a file on disk for the failed write to protect.
        st.set("saved", R"([{"name":"Giza","lat":30,"lon":31,"jd":2451545}])");
        const QByteArray before = readAll(st.filePath());
        ASSERT_FALSE(before.isEmpty());

        FailingOps failing(c.step);
        st.setWriteOps(&failing);
        st.set("prefs", std::string(5000, 'x'));
        EXPECT_EQ(readAll(st.filePath()), before) << c.what;
        EXPECT_EQ(filesIn(dir.path()), QStringList{"velmora.json"}) << c.what << ": no temporary file is left";
        // The failed save loses nothing in memory: get still returns the new value.
        EXPECT_EQ(st.get("prefs"), std::string(5000, 'x')) << c.what << ": the run keeps its value";

        // Once the disk has room again, the next write stores everything.
        st.setWriteOps(nullptr);
        // With the default operations back, this write stores the whole state, including prefs. A
        // new store opened on the same directory reads all three back.
        st.set("tv", "1");
        CalmStore again(dir.path());
        EXPECT_TRUE(again.get("saved")) << c.what;
        EXPECT_EQ(again.get("prefs"), std::string(5000, 'x')) << c.what;
        EXPECT_EQ(again.get("tv"), "1") << c.what;
    }
}

// The same through the real disk: a file-size limit makes the kernel refuse the write (EFBIG),
// which reaches the store only when the buffer is flushed.
TEST(CalmStoreWrite, AWriteRefusedByTheSystemKeepsThePreviousFile) {
    QTemporaryDir dir;
    CalmStore st(dir.path());
    st.set("saved", R"([{"name":"Giza","lat":30,"lon":31,"jd":2451545}])");
    const QByteArray before = readAll(st.filePath());

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring the
    // signal makes the write fail with EFBIG instead. The old limit and handler are restored right
    // after the one set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // A soft limit of 4096 bytes sits far below the 100000 bytes of the new value.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    st.set("prefs", std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readAll(st.filePath()), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"velmora.json"});
}
