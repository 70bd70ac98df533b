// Saving a file into the download folder. Every file-system step is taken relative to one open
// handle on the folder, so a folder renamed or replaced half-way cannot redirect the write.
// The bytes go to a hidden temporary file first (O_CREAT|O_EXCL|O_NOFOLLOW), are flushed to
// disk, and are then hard-linked under the free name: link() never replaces an existing entry,
// so a name taken between the existence test and the link moves on to the next number, and a
// crash never leaves a half-written file under the final name; such a crash's temporary file is
// removed by a later save once it is a minute old.
#include "host/save_download.h"

#include "app/utf8.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace caelora {
namespace {

// A file system that does not say how long a name may be: the common limit (ext4, APFS).
constexpr std::size_t DEFAULT_NAME_MAX = 255;
// A temporary file untouched this long belongs to a save that will never finish.
constexpr std::time_t STALE_TEMP_AGE_S = 60;

SaveResult fail(std::string text) { return {false, std::move(text)}; }

std::string errnoText(int err) { return std::generic_category().message(err); }

bool keptAsIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

int writeAll(int fd, std::span<const std::byte> bytes)
{
    const std::byte* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Closes the descriptors it owns on every path out.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
    // close() can report a deferred write error (NFS, quotas): it must not be lost.
    int closeChecked()
    {
        const int r = ::close(fd);
        fd = -1;
        return r == 0 ? 0 : errno;
    }
};

// The temporary files below are ".caelora-" + 16 hex digits + ".part".
constexpr std::string_view TEMP_PREFIX = ".caelora-";
constexpr std::string_view TEMP_SUFFIX = ".part";
constexpr std::size_t TEMP_HEX_DIGITS = 16;

bool isTempName(std::string_view n)
{
    if (n.size() != TEMP_PREFIX.size() + TEMP_HEX_DIGITS + TEMP_SUFFIX.size() || !n.starts_with(TEMP_PREFIX) ||
        !n.ends_with(TEMP_SUFFIX))
        return false;
    for (const char c : n.substr(TEMP_PREFIX.size(), TEMP_HEX_DIGITS))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Removes the temporary files an earlier save left when the program was killed half-way.
// Only plain files of exactly our temporary name and untouched for a minute go (a save
// running in another window writes its own for well under that); symlinks and folders of
// that name are left alone.
void removeStaleTemps(int dir)
{
    const int listFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* d = ::fdopendir(listFd);
    if (!d) {
        ::close(listFd);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        if (!isTempName(e->d_name)) continue;
        struct stat st;
        if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtime < STALE_TEMP_AGE_S) continue;
        ::unlinkat(dir, e->d_name, 0);
    }
    ::closedir(d);
}

// Creates an unused hidden file in the folder; returns its descriptor or -errno.
int createTemp(int dir, std::string& tempName)
{
    std::mt19937_64 rng(std::random_device{}());
    for (int attempt = 0; attempt < 64; ++attempt) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s%016llx%s", TEMP_PREFIX.data(), static_cast<unsigned long long>(rng()),
                      TEMP_SUFFIX.data());
        const int fd = ::openat(dir, buf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tempName = buf;
            return fd;
        }
        if (errno != EEXIST) return -errno;
    }
    return -EEXIST;
}

// Writes the bytes straight to a new file of that name; for folders whose file system has
// neither hard links nor an atomic no-replace rename. Returns 0, EEXIST or another errno.
int writeExclusive(int dir, const std::string& name, std::span<const std::byte> bytes)
{
    Fd out(::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.fd < 0) return errno;
    int err = writeAll(out.fd, bytes);
    if (err == 0 && ::fsync(out.fd) != 0) err = errno;
    const int closeErr = out.closeChecked();
    if (err == 0) err = closeErr;
    if (err != 0) ::unlinkat(dir, name.c_str(), 0);
    return err;
}

// Puts the finished temporary file under `name` without replacing anything; `tempMoved` says
// whether the temporary name is gone. Returns 0, EEXIST when the name is taken, or another errno.
int placeWithoutReplacing(int dir, const std::string& tempName, const std::string& name,
                          std::span<const std::byte> bytes, bool& tempMoved)
{
    if (::linkat(dir, tempName.c_str(), dir, name.c_str(), 0) == 0) return 0;
    const int linkErr = errno;
    if (linkErr != EPERM && linkErr != ENOTSUP && linkErr != EOPNOTSUPP && linkErr != ENOSYS &&
        linkErr != EMLINK)
        return linkErr;
#ifdef RENAME_NOREPLACE
    if (::renameat2(dir, tempName.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) {
        tempMoved = true;
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) return errno;
#endif
    return writeExclusive(dir, name, bytes);
}

}  // namespace

bool isHeaderText(std::string_view value)
{
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c != '\t' && (c < 32 || c > 126)) return false;
    }
    return true;
}

std::string cleanFileName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            out += keptAsIs(c) ? static_cast<char>(c) : '_';
            ++i;
        } else {
            out += '_';
            i += utf8Step(name, i).bytes;
        }
    }
    out.erase(0, out.find_first_not_of('.'));
    return out;
}

std::string numberedName(std::string_view cleanName, long long n, std::size_t maxBytes)
{
    if (n < 2) return std::string(cleanName);
    const std::size_t dot = cleanName.rfind('.');
    std::string_view stem = dot == std::string_view::npos ? cleanName : cleanName.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : cleanName.substr(dot);
    const std::string number = "-" + std::to_string(n);
    if (stem.size() + number.size() + ext.size() > maxBytes) {
        // Too long for the file system with its number: the stem gives way, and when even the
        // extension leaves no room for one character of it, the name is cut as a whole.
        if (number.size() + ext.size() < maxBytes) {
            stem = stem.substr(0, maxBytes - number.size() - ext.size());
        } else {
            stem = cleanName.substr(0, maxBytes > number.size() ? maxBytes - number.size() : 1);
            ext = {};
        }
    }
    std::string out(stem);
    out += number;
    out += ext;
    return out;
}

SaveResult save_download(const DownloadsFolder& folder, const std::optional<std::string>& xName,
                         BodyKind kind, std::span<const std::byte> body)
{
    if (kind != BodyKind::RawBytes) return fail("expected raw bytes");
    if (!xName || !isHeaderText(*xName)) return fail("missing file name");
    const std::string name = cleanFileName(*xName);
    if (name.empty()) return fail("empty file name");
    if (folder.path.empty())
        return fail(folder.error.empty() ? "the download folder could not be determined" : folder.error);

    // The folder itself may be a symlink the user set up (Downloads on another disk): follow it.
    Fd dir(::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) return fail(errnoText(errno));

    removeStaleTemps(dir.fd);
    std::string tempName;
    const int tfd = createTemp(dir.fd, tempName);
    if (tfd < 0) return fail(errnoText(-tfd));
    {
        Fd temp(tfd);
        int err = writeAll(temp.fd, body);
        // Flushed before it gets its name, so a crash cannot leave an empty or partial file there.
        if (err == 0 && ::fsync(temp.fd) != 0) err = errno;
        const int closeErr = temp.closeChecked();
        if (err == 0) err = closeErr;
        if (err != 0) {
            ::unlinkat(dir.fd, tempName.c_str(), 0);
            return fail(errnoText(err));
        }
    }

    // The counter is 32-bit signed; past its top there is no free name left to try.
    constexpr long long lastN = std::numeric_limits<std::int32_t>::max();
    const long nameMax = ::fpathconf(dir.fd, _PC_NAME_MAX);
    const std::size_t maxBytes = nameMax > 0 ? static_cast<std::size_t>(nameMax) : DEFAULT_NAME_MAX;
    int err = EEXIST;
    bool tempMoved = false;
    std::string target;
    for (long long n = 1; n <= lastN; n = (n == 1 ? 2 : n + 1)) {
        target = numberedName(name, n, maxBytes);
        struct stat st;
        // lstat semantics: a dangling symlink is "something of that name" too.
        if (::fstatat(dir.fd, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno != ENOENT) {
            err = errno;
            break;
        }
        err = placeWithoutReplacing(dir.fd, tempName, target, body, tempMoved);
        if (err != EEXIST) break;
    }
    if (!tempMoved) ::unlinkat(dir.fd, tempName.c_str(), 0);
    if (err != 0) return fail(errnoText(err));
    return {true, (folder.path / target).string()};
}

}  // namespace caelora
