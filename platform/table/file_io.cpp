#include "file_io.h"

#include "journal_seam.h"
#include "read_hold.h"
#include "table_internal.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <unistd.h>
#include <utility>

namespace table {
namespace {

int SysOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags | O_CLOEXEC, mode);
}
int SysLock(int fd, int cmd, struct flock* lock) {
    return ::fcntl(fd, cmd, lock);
}

constexpr FileOps kDefault = {SysOpen,   ::close, ::pread, ::pwrite, SysLock, ::ftruncate,
                              ::rename,  ::fsync, ::fstat, ::unlink, ::mmap,  ::munmap,
                              ::fstatfs, ::stat,  ::link,  ::lstat};
FileOps installed = kDefault;

struct Counters {
    std::atomic<uint64_t> open{0}, close{0}, pread{0}, pwrite{0}, lock{0}, ftruncate{0}, rename{0}, fsync{0},
        fstat{0}, unlink{0}, mmap{0}, munmap{0}, fstatfs{0}, stat{0}, link{0};
} counters;

void Count(std::atomic<uint64_t>& c) {
    c.fetch_add(1, std::memory_order_relaxed);
}

thread_local int writeFailure = 0;

// A call that writes: its failure noted with its errno, which it keeps.
template <typename Result> Result Wrote(Result rc) {
    if (rc < 0) writeFailure = errno;
    return rc;
}

bool IsRepairLog(std::string_view name) {
    const std::string_view log = kRepairLogName;
    return name.size() == log.size() && std::equal(name.begin(), name.end(), log.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Whether the log of `folder` refused as not a plain file is yet to be said: once a process, as
// every line meant for it meets the refusal again.
bool FirstRefusalOfLog(const std::string& folder) {
    static std::mutex guard;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> hold(guard);
    return told.insert(folder).second;
}

// A name refused as not a plain file: said in the log of its folder, or on standard error when the
// log itself is what was refused (or cannot take the line). errno is kept.
void TellRefused(const char* path, const char* kind) {
    const int saved = errno;
    thread_local bool telling = false;
    std::string folder, name;
    SplitPath(path, folder, name);
    const std::string line =
        name + ": refused: " + kind + " stands under the name, where only a plain file is used";
    const bool log = IsRepairLog(name);
    const bool logged = !telling && !log && (telling = true, WriteFolderLog(folder, line));
    telling = false;
    if (!logged && (!log || FirstRefusalOfLog(folder)))
        std::fprintf(stderr, "%s%s\n", folder.c_str(), line.c_str());
    errno = saved;
}

// The errno of a refusal of what `mode` says stands under a name.
int RefusedErrno(mode_t mode) {
    return S_ISLNK(mode) ? ELOOP : S_ISDIR(mode) ? EISDIR : ENXIO;
}

// Opens `path` as itself: never through a symbolic link in its last part, never waiting on a fifo,
// and only a plain file (a directory is opened as such only when asked with O_DIRECTORY). A link
// planted under a name the layer writes would otherwise lead the write to whatever file the link
// names, outside the folder.
int OpenAsItself(const char* path, int flags, mode_t mode) {
    if (flags & O_DIRECTORY) return installed.open(path, flags, mode);
    const int fd = installed.open(path, flags | O_NOFOLLOW | O_NONBLOCK, mode);
    struct stat st;
    if (fd < 0) {
        const int error = errno;
        // A link (ELOOP), a directory opened for writing (EISDIR), a fifo or socket nobody reads
        // (ENXIO): looked at only then, so that a plain failure costs nothing more.
        if ((error == ELOOP || error == EISDIR || error == ENXIO) &&
            (Count(counters.stat), installed.lstat(path, &st) == 0) && !S_ISREG(st.st_mode))
            TellRefused(path, NotAPlainFile(st.st_mode));
        errno = error;
        return -1;
    }
    // Made by this open: nothing else could stand there.
    if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) return fd;
    Count(counters.fstat);
    if (installed.fstat(fd, &st) != 0 || S_ISREG(st.st_mode)) return fd;
    installed.close(fd);
    TellRefused(path, NotAPlainFile(st.st_mode));
    errno = RefusedErrno(st.st_mode);
    return -1;
}

// Io() hands out these, which count and pass the call on to the installed functions; those that
// change a file let the update's journal save what the change would lose first.
constexpr FileOps kCounting = {
    [](const char* p, int f, mode_t m) {
        Count(counters.open);
        if (!seam::BeforeOpen(p, f)) return (f & O_CREAT) ? Wrote(-1) : -1;
        int fd = OpenAsItself(p, f, m);
        if (fd >= 0) seam::Opened(fd, p, f);
        return (f & O_CREAT) ? Wrote(fd) : fd;
    },
    [](int fd) { return Count(counters.close), seam::Closing(fd), installed.close(fd); },
    [](int fd, void* b, size_t n, off_t at) { return Count(counters.pread), installed.pread(fd, b, n, at); },
    [](int fd, const void* b, size_t n, off_t at) -> ssize_t {
        Count(counters.pwrite);
        if (!seam::BeforeWrite(fd, at, n)) return Wrote(ssize_t(-1));
        return Wrote(installed.pwrite(fd, b, n, at));
    },
    [](int fd, int cmd, struct flock* l) { return Count(counters.lock), installed.lock(fd, cmd, l); },
    [](int fd, off_t n) {
        Count(counters.ftruncate);
        return Wrote(seam::BeforeTruncate(fd, n) ? installed.ftruncate(fd, n) : -1);
    },
    [](const char* a, const char* b) {
        Count(counters.rename);
        if (!seam::BeforeRename(a, b)) return Wrote(-1);
        int rc = Wrote(installed.rename(a, b));
        if (rc == 0) seam::Renamed(a, b);
        return rc;
    },
    [](int fd) { return Count(counters.fsync), Wrote(installed.fsync(fd)); },
    [](int fd, struct stat* st) { return Count(counters.fstat), installed.fstat(fd, st); },
    [](const char* p) {
        Count(counters.unlink);
        int rc = 0;
        if (seam::KeptAside(p, rc)) return rc;
        rc = installed.unlink(p);
        if (rc == 0) seam::Removed(p);
        return rc;
    },
    [](void* a, size_t n, int prot, int flags, int fd, off_t at) {
        return Count(counters.mmap), installed.mmap(a, n, prot, flags, fd, at);
    },
    [](void* a, size_t n) { return Count(counters.munmap), installed.munmap(a, n); },
    [](int fd, struct statfs* st) { return Count(counters.fstatfs), installed.fstatfs(fd, st); },
    [](const char* p, struct stat* st) { return Count(counters.stat), installed.stat(p, st); },
    [](const char* a, const char* b) { return Count(counters.link), installed.link(a, b); },
    [](const char* p, struct stat* st) { return Count(counters.stat), installed.lstat(p, st); },
};

} // namespace

const FileOps& DefaultFileOps() {
    return kDefault;
}
const FileOps& Io() {
    return kCounting;
}
int TakeWriteFailure() {
    return std::exchange(writeFailure, 0);
}

bool DiskFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

const char* NotAPlainFile(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a directory";
    return "a special file";
}

const char* NotAPlainFileAt(const std::string& path) {
    struct stat st;
    return Io().lstat(path.c_str(), &st) == 0 ? NotAPlainFile(st.st_mode) : nullptr;
}

bool Replaceable(const char* path) {
    struct stat st;
    if (Io().lstat(path, &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return true;
    TellRefused(path, NotAPlainFile(st.st_mode));
    errno = RefusedErrno(st.st_mode);
    return false;
}

void SetFileOps(const FileOps& ops) {
    installed = ops;
}

IoCallCounts IoCalls() {
    auto get = [](const std::atomic<uint64_t>& c) { return c.load(std::memory_order_relaxed); };
    IoCallCounts n;
    n.open = get(counters.open);
    n.close = get(counters.close);
    n.pread = get(counters.pread);
    n.pwrite = get(counters.pwrite);
    n.lock = get(counters.lock);
    n.ftruncate = get(counters.ftruncate);
    n.rename = get(counters.rename);
    n.fsync = get(counters.fsync);
    n.fstat = get(counters.fstat);
    n.unlink = get(counters.unlink);
    n.mmap = get(counters.mmap);
    n.munmap = get(counters.munmap);
    n.fstatfs = get(counters.fstatfs);
    n.stat = get(counters.stat);
    n.link = get(counters.link);
    return n;
}

IoCallCounts IoCallCounts::operator-(const IoCallCounts& e) const {
    IoCallCounts n;
    n.open = open - e.open;
    n.close = close - e.close;
    n.pread = pread - e.pread;
    n.pwrite = pwrite - e.pwrite;
    n.lock = lock - e.lock;
    n.ftruncate = ftruncate - e.ftruncate;
    n.rename = rename - e.rename;
    n.fsync = fsync - e.fsync;
    n.fstat = fstat - e.fstat;
    n.unlink = unlink - e.unlink;
    n.mmap = mmap - e.mmap;
    n.munmap = munmap - e.munmap;
    n.fstatfs = fstatfs - e.fstatfs;
    n.stat = stat - e.stat;
    n.link = link - e.link;
    return n;
}

ssize_t ReadUpTo(int fd, void* buf, size_t count, off_t offset) {
    size_t done = 0;
    while (done < count) {
        ssize_t n =
            Io().pread(fd, static_cast<char*>(buf) + done, count - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool ReadAt(int fd, void* buf, size_t count, off_t offset) {
    const ssize_t got = ReadUpTo(fd, buf, count, offset);
    if (got == static_cast<ssize_t>(count)) return true;
    if (got >= 0) errno = EIO; // cut short: no call failed, so errno would tell an older failure
    return false;
}

bool WriteAt(int fd, const void* buf, size_t count, off_t offset) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = Io().pwrite(fd, static_cast<const char*>(buf) + done, count - done,
                                offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO; // nothing written and no error told
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool LockByte(int fd, off_t offset, bool exclusive, bool wait) {
    return LockRange(fd, offset, offset, exclusive, wait);
}

bool LockRange(int fd, off_t from, off_t to, bool exclusive, bool wait) {
    struct flock fl = {};
    fl.l_type = static_cast<short>(exclusive ? F_WRLCK : F_RDLCK);
    fl.l_whence = SEEK_SET;
    fl.l_start = from;
    fl.l_len = to - from + 1;
    // An exclusive data lock asked for on a descriptor a ReadHold holds would take the hold's
    // place, and go with it at the unlock: that hold is let go first.
    // Appends of an update that a handle of this file gathered are written before anything of this
    // process locks it to look.
    if (from <= kDataLock && kDataLock <= to) FlushGatheredOf(fd);
    if (exclusive && from <= kDataLock && kDataLock <= to && ReadHoldsTaken()) LetGoReadHold(fd);
    // While a ReadHold has tables locked, this process never waits with them held: a desk waiting
    // on one of them could be what it waits for. The lock is tried first; only when another holds
    // it are the holds let go.
    if (wait && ReadHoldsTaken()) {
        for (;;) {
            if (Io().lock(fd, F_OFD_SETLK, &fl) == 0) return true;
            if (errno != EINTR) break;
        }
        if (errno != EAGAIN && errno != EACCES) return false;
        LetGoReadHolds();
    }
    for (;;) {
        if (Io().lock(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

void UnlockRange(int fd, off_t from, off_t to) {
    struct flock fl = {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = from;
    fl.l_len = to - from + 1;
    Io().lock(fd, F_OFD_SETLK, &fl);
}

void UnlockByte(int fd, off_t offset) {
    UnlockRange(fd, offset, offset);
}

} // namespace table
