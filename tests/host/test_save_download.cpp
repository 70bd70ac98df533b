// save_download end to end in a scratch folder: names, numbering, error texts and order,
// and the guarantees that matter because the name comes from outside.
#include "host/save_download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using caelora::BodyKind;
using caelora::DownloadsFolder;
using caelora::save_download;

namespace {

// Views the characters of s as bytes without copying them, so the span is only valid while s's
// data lives; each caller passes it straight into one call.
std::span<const std::byte> bytesOf(std::string_view s) { return std::as_bytes(std::span(s.data(), s.size())); }

// Reads the whole file in binary mode; a file that cannot be opened reads as an empty string
// rather than failing.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file; binary mode keeps the text byte for byte.
void writeFile(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }

// Lists every entry of dir, including dot files, folders and symlinks, sorted so that comparisons
// do not depend on directory order.
std::vector<std::string> entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SaveDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six trailing X characters in place, so the string's buffer is
        // passed and then read back as the new folder's path.
        std::string tmpl = (fs::temp_directory_path() / "caelora-dl-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        // Downloads sits inside root, so root also gives room for files beside it, such as
        // outside.txt, that a save must never touch.
        dl = root / "Downloads";
        fs::create_directory(dl);
    }
    void TearDown() override { fs::remove_all(root); }

    // Saves body as raw bytes into dl under the header name; on success r.text is the full saved
    // path.
    caelora::SaveResult save(std::optional<std::string> name, std::string_view body = "data")
    {
        // The second member of DownloadsFolder is a reason text: with an empty path, that text
        // becomes the error, as FolderErrors shows.
        return save_download(DownloadsFolder{dl, {}}, name, BodyKind::RawBytes, bytesOf(body));
    }

    fs::path root, dl;
};

struct NameCase {
    const char* header;
    const char* savedAs;
};

// The written name for a header, each in a fresh folder.
TEST_F(SaveDownload, NamesAreCleanedIntoTheFolder)
{
    // Per the table, characters outside letters, digits, '.', '-' and '_' become '_' and leading
    // dots are stripped. For example, "..\\..\\win.ini" becomes ".._.._win.ini" and then
    // "_.._win.ini", while a trailing dot stays.
    const NameCase cases[] = {
        {"report 2024.pdf", "report_2024.pdf"},
        {"../x/y.txt", "_x_y.txt"},          // ".._x_y.txt" without its leading dots
        {".profile", "profile"},
        {"/etc/passwd", "_etc_passwd"},
        {"..\\..\\win.ini", "_.._win.ini"},
        {"C:\\temp\\a.txt", "C__temp_a.txt"},
        {"tab\there", "tab_here"},
        {"~/.ssh/id", "__.ssh_id"},
        {"a.b-c_D9", "a.b-c_D9"},
        {"notes.", "notes."},
        {"...a", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // A fresh folder for each case keeps every expected name unnumbered and leaves exactly one
        // entry to compare.
        fs::remove_all(dl);
        fs::create_directory(dl);
        const auto r = save(c.header);
        ASSERT_TRUE(r.ok) << r.text;
        EXPECT_EQ(r.text, (dl / c.savedAs).string());
        EXPECT_EQ(entries(dl), std::vector<std::string>{c.savedAs});
    }
}

TEST_F(SaveDownload, ErrorTextsInTheirOrder)
{
    // The cases run in the order the checks fire. The kind is checked before anything else, even
    // when no header is given. A name with a control or non-ASCII byte reads as missing, and only
    // a name that strips to nothing is empty.
    const struct {
        BodyKind kind;
        std::optional<std::string> header;
        const char* error;
    } cases[] = {
        {BodyKind::Structured, std::nullopt, "expected raw bytes"},
        {BodyKind::Structured, "a.txt", "expected raw bytes"},
        {BodyKind::RawBytes, std::nullopt, "missing file name"},
        {BodyKind::RawBytes, "caf\xC3\xA9.txt", "missing file name"},  // a byte above 126
        {BodyKind::RawBytes, "a\x7F.txt", "missing file name"},
        {BodyKind::RawBytes, "a\nb.txt", "missing file name"},
        {BodyKind::RawBytes, std::string("a\0b", 3), "missing file name"},
        {BodyKind::RawBytes, "", "empty file name"},
        {BodyKind::RawBytes, "....", "empty file name"},
        {BodyKind::RawBytes, ".", "empty file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.value_or("<absent>"));
        // The folder is unknown too: the name checks come first.
        const auto r = save_download(DownloadsFolder{{}, "no folder"}, c.header, c.kind, bytesOf("x"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.text, c.error);
    }
    // None of these calls had dl as its folder, and none may have created anything there.
    EXPECT_TRUE(entries(dl).empty());
}

TEST_F(SaveDownload, FolderErrors)
{
    auto r = save_download(DownloadsFolder{{}, "the shell's own reason"}, "a.txt", BodyKind::RawBytes,
                           bytesOf("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "the shell's own reason");

    // The failure texts are the system's own words for a missing folder and for a path that is a
    // plain file.
    r = save_download(DownloadsFolder{dl / "missing", {}}, "a.txt", BodyKind::RawBytes, bytesOf("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "No such file or directory");

    writeFile(root / "plain", "");
    r = save_download(DownloadsFolder{root / "plain", {}}, "a.txt", BodyKind::RawBytes, bytesOf("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "Not a directory");
}

TEST_F(SaveDownload, BytesAreWrittenUnchanged)
{
    std::string body;
    // 7919 is odd, so multiplying by it permutes the values 0..255 and every byte value occurs.
    // For example, i=0 gives NUL and i=1 gives 7919 & 255 = 239.
    for (int i = 0; i < 300000; ++i) body += static_cast<char>((i * 7919) & 0xFF);  // NULs, CRs, high bytes
    const auto r = save("blob.bin", body);
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(readFile(r.text), body);

    // An empty body still creates the file, with size zero.
    const auto empty = save("empty.txt", "");
    ASSERT_TRUE(empty.ok) << empty.text;
    EXPECT_EQ(fs::file_size(empty.text), 0u);
}

TEST_F(SaveDownload, NeverReplacesAndNumbersFreely)
{
    // Both a.txt and a-2.txt are taken, so the first free number is 3, and neither existing file
    // may change.
    writeFile(dl / "a.txt", "first");
    writeFile(dl / "a-2.txt", "second");
    auto r = save("a.txt", "third");
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.text, (dl / "a-3.txt").string());
    EXPECT_EQ(readFile(dl / "a.txt"), "first");
    EXPECT_EQ(readFile(dl / "a-2.txt"), "second");

    // A gap is not filled before the name itself: the numbering always starts again at 2.
    fs::remove(dl / "a-2.txt");
    EXPECT_EQ(save("a.txt").text, (dl / "a-2.txt").string());

    // The number goes before the last dot, so "archive.tar.gz" keeps ".tar" in its stem. A name
    // without a dot gets the number at its end, and "notes." keeps its trailing dot.
    const NameCase repeated[] = {
        {"notes.txt", "notes-2.txt"},
        {"archive.tar.gz", "archive.tar-2.gz"},
        {"README", "README-2"},
        {"notes.", "notes-2."},
    };
    for (const auto& c : repeated) {
        SCOPED_TRACE(c.header);
        // The first save takes the plain name, so the second one must be numbered.
        ASSERT_TRUE(save(c.header).ok);
        EXPECT_EQ(save(c.header).text, (dl / c.savedAs).string());
    }
    // notes.txt and notes-2.txt are both taken now.
    EXPECT_EQ(save("notes.txt").text, (dl / "notes-3.txt").string());

    // A folder of that name counts as taken as well.
    fs::create_directory(dl / "photos");
    EXPECT_EQ(save("photos").text, (dl / "photos-2").string());
}

// A taken name of the longest length the file system allows gets a shorter numbered name.
TEST_F(SaveDownload, ATakenLongestNameGetsAShorterNumberedOne)
{
    // 251 + 4 = 255 bytes, the longest name the usual Linux file systems accept. Adding "-2" would
    // reach 257, so two stem characters are dropped: 249 + 2 + 4 = 255.
    const std::string longest = std::string(251, 'a') + ".png";
    writeFile(dl / longest, "first");
    const auto r = save(longest, "second");
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.text, (dl / (std::string(249, 'a') + "-2.png")).string());
    EXPECT_EQ(readFile(dl / longest), "first");
    EXPECT_EQ(readFile(r.text), "second");
}

// What a save killed half-way left behind goes at the next save: only our own plain temporary
// files, and only once they are a minute old.
TEST_F(SaveDownload, StaleTemporaryFilesOfACrashAreRemoved)
{
    // Sets both the access and modification times to the given number of seconds ago.
    // AT_SYMLINK_NOFOLLOW ages the link itself, not outside.txt.
    const auto age = [](const fs::path& p, int seconds) {
        const timespec t{std::time(nullptr) - seconds, 0};
        const timespec times[2] = {t, t};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
    };
    // The save's own temporary name is ".caelora-", then 16 hex digits, then ".part"; entries with
    // other shapes are kept.
    const fs::path stale = dl / ".caelora-0123456789abcdef.part";
    const fs::path fresh = dl / ".caelora-00000000000000ff.part";     // another window saving now
    const fs::path notOurs = dl / ".caelora-notes.part";             // not our name
    const fs::path link = dl / ".caelora-fedcba9876543210.part";     // a symlink of our name
    const fs::path folder = dl / ".caelora-1111111111111111.part";   // a folder of our name
    const fs::path outside = root / "outside.txt";
    writeFile(stale, "half");
    writeFile(fresh, "half");
    writeFile(notOurs, "mine");
    writeFile(outside, "keep");
    fs::create_symlink(outside, link);
    fs::create_directory(folder);
    age(stale, 120);
    age(notOurs, 120);
    age(link, 120);
    age(folder, 120);
    // Only 10 seconds old, under the one-minute age, so it must stay.
    age(fresh, 10);

    ASSERT_TRUE(save("a.txt").ok);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(outside), "keep");
    EXPECT_TRUE(fs::is_directory(folder));
    // Exactly one entry is gone and one is added, so the save's own temporary is not left behind
    // either.
    EXPECT_EQ(entries(dl), (std::vector<std::string>{".caelora-00000000000000ff.part", ".caelora-1111111111111111.part",
                                                     ".caelora-fedcba9876543210.part", ".caelora-notes.part", "a.txt"}));
}

TEST_F(SaveDownload, SymlinksAtTheNameAreNeverFollowed)
{
    const fs::path outside = root / "outside.txt";
    writeFile(outside, "keep");
    // A link to a real file and a dangling link both make their names count as taken.
    fs::create_symlink(outside, dl / "a.txt");
    fs::create_symlink(root / "nowhere.txt", dl / "b.txt");  // dangling

    auto r = save("a.txt", "new");
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.text, (dl / "a-2.txt").string());
    r = save("b.txt", "new");
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.text, (dl / "b-2.txt").string());

    EXPECT_EQ(readFile(outside), "keep");
    // The dangling link's target must not be created through it.
    EXPECT_FALSE(fs::exists(root / "nowhere.txt"));
    EXPECT_FALSE(fs::is_symlink(dl / "a-2.txt"));
}

TEST_F(SaveDownload, AFolderThatIsASymlinkIsFollowed)
{
    fs::create_directory(root / "elsewhere");
    // Here the folder path itself is a symlink, unlike the name in the previous test.
    fs::create_directory_symlink(root / "elsewhere", root / "Linked");
    const auto r = save_download(DownloadsFolder{root / "Linked", {}}, "a.txt", BodyKind::RawBytes,
                                 bytesOf("x"));
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(readFile(root / "elsewhere" / "a.txt"), "x");
}

// A write that fails half-way (here: over the file-size limit) reports the system's text and
// leaves neither the file nor its temporary behind.
TEST_F(SaveDownload, FailedWriteLeavesNothing)
{
    // The old limit is kept so it can be restored right after the save.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ turns an over-limit write into a failed call rather than the end of the
    // test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // A 4096-byte soft limit, well below the 100000-byte body.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and handler are restored right after this call, before any check runs.
    const auto r = save("big.bin", std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "File too large");
    EXPECT_TRUE(entries(dl).empty());

    // The bytes are written, then the name itself is refused by the file system.
    const auto tooLong = save(std::string(300, 'a'));
    EXPECT_FALSE(tooLong.ok);
    EXPECT_EQ(tooLong.text, "File name too long");
    // The temporary that held the bytes is removed as well.
    EXPECT_TRUE(entries(dl).empty());
}

}  // namespace
