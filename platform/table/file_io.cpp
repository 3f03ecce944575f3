#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace table {
namespace {

int SysOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags | O_CLOEXEC, mode);
}
int SysLock(int fd, int cmd, struct flock* lock) {
    return ::fcntl(fd, cmd, lock);
}

constexpr FileOps kDefault = {SysOpen,     ::close,  ::pread, ::pwrite, SysLock,
                              ::ftruncate, ::rename, ::fsync, ::fstat,  ::unlink};
FileOps current = kDefault;

} // namespace

const FileOps& DefaultFileOps() {
    return kDefault;
}
const FileOps& Io() {
    return current;
}
void SetFileOps(const FileOps& ops) {
    current = ops;
}

ssize_t ReadUpTo(int fd, void* buf, size_t count, off_t offset) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = current.pread(fd, static_cast<char*>(buf) + done, count - done,
                                  offset + static_cast<off_t>(done));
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
    return ReadUpTo(fd, buf, count, offset) == static_cast<ssize_t>(count);
}

bool WriteAt(int fd, const void* buf, size_t count, off_t offset) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = current.pwrite(fd, static_cast<const char*>(buf) + done, count - done,
                                   offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool LockByte(int fd, off_t offset, bool exclusive, bool wait) {
    struct flock fl = {};
    fl.l_type = static_cast<short>(exclusive ? F_WRLCK : F_RDLCK);
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    for (;;) {
        if (current.lock(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

void UnlockByte(int fd, off_t offset) {
    struct flock fl = {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    current.lock(fd, F_OFD_SETLK, &fl);
}

} // namespace table
