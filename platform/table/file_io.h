#pragma once
// The one seam through which the table layer touches files. A test swaps in its own functions to
// make the Nth read, write, lock, truncate, rename or fsync fail.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace table {

struct FileOps {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*pread)(int fd, void* buf, size_t count, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buf, size_t count, off_t offset);
    // fcntl with an F_OFD_* lock command.
    int (*lock)(int fd, int cmd, struct flock* lock);
    int (*ftruncate)(int fd, off_t length);
    int (*rename)(const char* from, const char* to);
    int (*fsync)(int fd);
    int (*fstat)(int fd, struct stat* st);
    int (*unlink)(const char* path);
};

const FileOps& DefaultFileOps();
// The functions in use; the table layer calls nothing else for file I/O.
const FileOps& Io();
// Replaces the functions in use (tests); pass DefaultFileOps() to restore.
void SetFileOps(const FileOps& ops);

// Whole-buffer helpers over Io(): false on any error or short transfer.
bool ReadAt(int fd, void* buf, size_t count, off_t offset);
bool WriteAt(int fd, const void* buf, size_t count, off_t offset);
// Bytes read, or -1 on error; fewer than asked at the end of the file.
ssize_t ReadUpTo(int fd, void* buf, size_t count, off_t offset);

// Open-file-description byte-range locks of one byte at `offset`. A lock belongs to the open file
// description, so closing another descriptor of the same file keeps it, and it vanishes with the
// process.
bool LockByte(int fd, off_t offset, bool exclusive, bool wait);
void UnlockByte(int fd, off_t offset);

} // namespace table
