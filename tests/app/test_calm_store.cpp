// The settings store on disk: a write that fails part-way keeps the previous file; a file
// that cannot be read in full is set aside, never written over, and what it still holds is kept.
#include "app/calm_store.h"
#include "app/file_commit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace caelora;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList setAside(const QString& dir) {
    return QDir(dir).entryList({"velmora.json.unreadable-*"}, QDir::AllEntries | QDir::Hidden);
}

// One disk step fails as it would on a full disk.
class FailingOps : public FileWriteOps {
public:
    enum class Step { write, writeHalfway, flush, sync };
    explicit FailingOps(Step s) : step_(s) {}
    qint64 write(QFileDevice& f, const char* data, qint64 size) override {
        if (step_ == Step::write) return -1;
        if (step_ == Step::writeHalfway) {
            if (calls_++ == 0) return FileWriteOps::write(f, data, std::max<qint64>(1, size / 2));
            return -1;
        }
        return FileWriteOps::write(f, data, size);
    }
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
        st.set("saved", R"([{"name":"Giza","lat":30,"lon":31,"jd":2451545}])");
        const QByteArray before = readAll(st.filePath());
        ASSERT_FALSE(before.isEmpty());

        FailingOps failing(c.step);
        st.setWriteOps(&failing);
        st.set("prefs", std::string(5000, 'x'));
        EXPECT_EQ(readAll(st.filePath()), before) << c.what;
        EXPECT_EQ(filesIn(dir.path()), QStringList{"velmora.json"}) << c.what << ": no temporary file is left";
        EXPECT_EQ(st.get("prefs"), std::string(5000, 'x')) << c.what << ": the run keeps its value";

        // Once the disk has room again, the next write stores everything.
        st.setWriteOps(nullptr);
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
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    st.set("prefs", std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readAll(st.filePath()), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"velmora.json"});
}

namespace {

// Two saved moments with accented names, the preference record and one switch: the file a
// returning user has.
const std::string PREFS = R"({"proj":"dome","lim":5.5})";
const std::string SAVED = R"([{"name":"Café","lat":48.85,"lon":2.35,"jd":2461000.5},)"
                          R"({"name":"Zoë at dusk","lat":31.78,"lon":35.22,"jd":1733204.25}])";

QByteArray goodFile() {
    QTemporaryDir dir;
    CalmStore st(dir.path());
    st.set("prefs", PREFS);
    st.set("saved", SAVED);
    st.set("tv", "1");
    return readAll(st.filePath());
}

QByteArray encoded(const QByteArray& utf8, QStringConverter::Encoding e, bool bom) {
    QStringEncoder enc(e, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return enc(QString::fromUtf8(utf8));
}

QByteArray replacedOnce(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    const qsizetype at = bytes.indexOf(from);
    return at < 0 ? bytes : bytes.replace(at, from.size(), to);
}

} // namespace

// Each damage once erased every saved moment at the first preferences write.
TEST(CalmStoreDamage, WhatCanBeReadIsKeptAndTheFileIsSetAside) {
    const QByteArray good = goodFile();
    ASSERT_TRUE(good.startsWith("{\"velmora.prefs\""));
    QJsonObject typed;  // "velmora.saved" holding the list itself rather than its text
    typed["velmora.prefs"] = QString::fromStdString(PREFS);
    typed["velmora.saved"] = QJsonDocument::fromJson(QByteArray::fromStdString(SAVED)).array();
    typed["velmora.tv"] = "1";
    const QByteArray savedAsList = QJsonDocument(typed).toJson(QJsonDocument::Compact);
    const QByteArray huge = good.chopped(1) + R"(,"velmora.zz":")" + QByteArray(17 * 1024 * 1024, 'x') + "\"}";

    struct Case {
        const char* what;
        QByteArray bytes;
        std::optional<std::string> saved;  // what the saved list reads afterwards
        bool tvKept;
    };
    const Case cases[] = {
        {"cut by one byte", good.chopped(1), SAVED, true},
        {"garbage after the end", good + "\n}}\x01garbage", SAVED, true},
        {"one name not UTF-8 (a lone Latin-1 byte)", replacedOnce(good, "Zo\xC3\xAB", "Zo\xEB"), SAVED, true},
        {"a stray byte 0xFF in a name", replacedOnce(good, "Caf\xC3\xA9", "Caf\xFF"),
         QString::fromStdString(SAVED).replace("Café", "Cafÿ").toStdString(), true},
        {"UTF-16 with a byte-order mark", encoded(good, QStringConverter::Utf16LE, true), SAVED, true},
        {"UTF-16 big-endian without a mark", encoded(good, QStringConverter::Utf16BE, false), SAVED, true},
        {"Latin-1 throughout", QString::fromUtf8(good).toLatin1(), SAVED, true},
        {"17 MiB, over the size cap", huge, SAVED, true},
        {"the saved list stored as a list, not as text", savedAsList,
         QJsonDocument::fromJson(QByteArray::fromStdString(SAVED)).toJson(QJsonDocument::Compact).toStdString(), true},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        writeAll(QDir(dir.path()).filePath("velmora.json"), c.bytes);
        CalmStore st(dir.path());
        EXPECT_EQ(st.get("saved"), c.saved) << c.what;
        EXPECT_EQ(st.get("prefs"), PREFS) << c.what;
        EXPECT_EQ(st.get("tv").has_value(), c.tvKept) << c.what;

        // The damaged file is kept byte for byte under a name of its own, and the note says where.
        const QStringList aside = setAside(dir.path());
        ASSERT_EQ(aside.size(), 1) << c.what;
        EXPECT_EQ(readAll(QDir(dir.path()).filePath(aside[0])), c.bytes) << c.what;
        EXPECT_TRUE(st.note().contains(aside[0])) << c.what;

        // The next preferences write goes into a new, clean file and keeps the saved moments.
        st.set("prefs", "{}");
        CalmStore again(dir.path());
        EXPECT_TRUE(again.note().isEmpty()) << c.what;
        EXPECT_EQ(again.get("saved"), c.saved) << c.what;
        EXPECT_EQ(setAside(dir.path()).size(), 1) << c.what;
    }
}

// A file cut inside the saved list keeps the list's text up to the cut (the list's own reader
// takes the whole moments from it) and every value before it.
TEST(CalmStoreDamage, CutInsideAValueKeepsWhatCameBefore) {
    const QByteArray good = goodFile();
    const qsizetype inSaved = good.indexOf("Zo");
    ASSERT_GT(inSaved, 0);
    QTemporaryDir dir;
    writeAll(QDir(dir.path()).filePath("velmora.json"), good.left(inSaved));
    CalmStore st(dir.path());
    EXPECT_EQ(st.get("prefs"), PREFS);
    ASSERT_TRUE(st.get("saved"));
    EXPECT_TRUE(SAVED.starts_with(*st.get("saved")));
    EXPECT_FALSE(st.get("tv"));

    // A plain value cut short is dropped: "17000" cut to "170" would read as another number.
    writeAll(st.filePath(), R"({"velmora.prefs":"{}","velmora.touredAt":"1700)");
    CalmStore cut(dir.path());
    EXPECT_EQ(cut.get("prefs"), "{}");
    EXPECT_FALSE(cut.get("touredAt"));
}

// The damaged file is set aside but the new one cannot be written (a full disk): what was
// salvaged goes with the next write that succeeds.
TEST(CalmStoreDamage, SalvageNotYetWrittenIsKeptForTheNextWrite) {
    QTemporaryDir dir;
    writeAll(QDir(dir.path()).filePath("velmora.json"), goodFile().chopped(1));
    FailingOps full(FailingOps::Step::write);
    CalmStore st(dir.path(), &full);
    EXPECT_EQ(setAside(dir.path()).size(), 1);
    EXPECT_FALSE(QFile::exists(st.filePath()));
    st.set("tv", "0");
    st.setWriteOps(nullptr);
    st.set("trans", "kjv");
    CalmStore fresh(dir.path());
    EXPECT_EQ(fresh.get("saved"), SAVED);
    EXPECT_EQ(fresh.get("prefs"), PREFS);
    EXPECT_EQ(fresh.get("tv"), "0");
    EXPECT_EQ(fresh.get("trans"), "kjv");
}

// Something that is not a file at all stands where the store should be.
TEST(CalmStoreDamage, AFolderInThePlaceOfTheFileIsMovedAside) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("velmora.json"));
    CalmStore st(dir.path());
    EXPECT_FALSE(st.get("prefs"));
    EXPECT_EQ(setAside(dir.path()).size(), 1);
    st.set("prefs", "{}");
    EXPECT_EQ(CalmStore(dir.path()).get("prefs"), "{}");
}

// When the damaged file cannot be moved, nothing is ever written over it.
TEST(CalmStoreDamage, AFileThatCannotBeMovedIsNeverWritten) {
    class NoRename : public FileWriteOps {
    public:
        bool rename(const QString&, const QString&) override { return false; }
    } noRename;
    QTemporaryDir dir;
    const QByteArray damaged = goodFile().chopped(1);
    writeAll(QDir(dir.path()).filePath("velmora.json"), damaged);
    CalmStore st(dir.path(), &noRename);
    EXPECT_TRUE(st.readOnly());
    EXPECT_TRUE(st.note().contains("will not be kept"));
    EXPECT_EQ(st.get("saved"), SAVED);  // still shown in this run
    st.set("prefs", "{}");
    EXPECT_EQ(st.get("prefs"), "{}");
    EXPECT_EQ(readAll(st.filePath()), damaged);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"velmora.json"});
}

TEST(CalmStoreDamage, AGoodFileIsLeftAloneAndGivesNoNote) {
    QTemporaryDir dir;
    writeAll(QDir(dir.path()).filePath("velmora.json"), goodFile());
    CalmStore st(dir.path());
    EXPECT_TRUE(st.note().isEmpty());
    EXPECT_FALSE(st.readOnly());
    EXPECT_EQ(st.get("saved"), SAVED);
    EXPECT_TRUE(setAside(dir.path()).isEmpty());
}

// Two windows share the folder: each write merges with what the other wrote.
TEST(CalmStoreShared, TwoStoresOnOneFolderLoseNothing) {
    QTemporaryDir dir;
    CalmStore a(dir.path()), b(dir.path());
    a.set("saved", SAVED);
    b.set("prefs", PREFS);  // b never read "saved": it is taken from the file
    a.set("tv", "1");
    CalmStore fresh(dir.path());
    EXPECT_EQ(fresh.get("saved"), SAVED);
    EXPECT_EQ(fresh.get("prefs"), PREFS);
    EXPECT_EQ(fresh.get("tv"), "1");
    EXPECT_EQ(b.get("saved"), SAVED);  // and b sees it from its next write on

    // The key a store wrote itself wins; the rest follow the file.
    b.set("tv", "0");
    a.set("prefs", "");
    CalmStore later(dir.path());
    EXPECT_EQ(later.get("tv"), "0");
    EXPECT_EQ(later.get("prefs"), "");
    EXPECT_EQ(later.get("saved"), SAVED);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"velmora.json"});  // the lock is gone again
}

TEST(CalmStoreShared, UpdateStartsFromTheFreshestValue) {
    QTemporaryDir dir;
    CalmStore a(dir.path()), b(dir.path());
    const auto append = [](const char* more) {
        return [more](const std::optional<std::string>& v) { return v.value_or("") + more; };
    };
    a.update("n", append("a"));
    EXPECT_EQ(b.update("n", append("b")), "ab");
    EXPECT_EQ(a.update("n", append("c")), "abc");
    EXPECT_EQ(CalmStore(dir.path()).get("n"), "abc");
}

// While another process holds the lock the value is kept in this run and written with the
// next write that gets the lock.
TEST(CalmStoreShared, AHeldLockPostponesTheWrite) {
    QTemporaryDir dir;
    CalmStore st(dir.path());
    st.set("tv", "1");
    {
        QLockFile held(st.filePath() + ".lock");
        ASSERT_TRUE(held.lock());
        st.set("prefs", PREFS);  // waits about a second, then gives up
        EXPECT_EQ(st.get("prefs"), PREFS);
        EXPECT_FALSE(CalmStore(dir.path()).get("prefs"));
    }
    st.set("trans", "kjv");
    CalmStore fresh(dir.path());
    EXPECT_EQ(fresh.get("prefs"), PREFS);
    EXPECT_EQ(fresh.get("trans"), "kjv");
}
