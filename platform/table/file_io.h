#pragma once
// The one seam through which the table layer touches files. A test swaps in its own functions to
// make the Nth read, write, lock, truncate, rename, fsync or mapping fail. Every call through the
// seam is counted, so that a change can be judged by the system calls an operation makes. The calls
// come from the thread working on the table, but for the last sync of an index file left behind
// (index.h, i4createAndClose) and the closing of the file it replaced, made on threads of their
// own. While an update's rollback journal is
// open (journal.h), the seam saves what a write, truncation, rename or removal of a file of the
// data folder would lose before it passes the call on.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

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
    void* (*mmap)(void* addr, size_t length, int prot, int flags, int fd, off_t offset);
    int (*munmap)(void* addr, size_t length);
    int (*fstatfs)(int fd, struct statfs* st);
    int (*stat)(const char* path, struct stat* st);
    int (*link)(const char* from, const char* to);
    // The name itself, a link not followed (counted with stat).
    int (*lstat)(const char* path, struct stat* st);
};

const FileOps& DefaultFileOps();
// The functions in use, counted; the table layer calls nothing else for file I/O. Its open takes a
// file as itself: a symbolic link under the name is not followed, and anything but a plain file (a
// link, a directory, a fifo) is refused, said in the log of the file's folder (errno ELOOP, EISDIR
// or ENXIO); a directory is opened only when asked with O_DIRECTORY.
const FileOps& Io();
// Whether the name `path` may be replaced by a rename: nothing, a plain file or a link stands
// under it (the link goes as itself, never followed); a directory or a special file is refused,
// said in the log of its folder (errno EISDIR or ENXIO).
bool Replaceable(const char* path);
// What stands under a name where only a plain file is used, by its mode: "a symbolic link", "a
// directory" or "a special file"; null for a plain file.
const char* NotAPlainFile(mode_t mode);
// The same for what stands under `path` now (a link not followed): null for a plain file, for
// nothing there, and when the name cannot be looked at.
const char* NotAPlainFileAt(const std::string& path);
// Replaces the functions in use (tests); pass DefaultFileOps() to restore.
void SetFileOps(const FileOps& ops);

// The errno of the last write, truncation, sync or creating open through Io() on this thread that
// failed, or 0; cleared by the call. What a message about a failed write says of its cause (a
// full disk).
int TakeWriteFailure();
// Whether `error` says the disk (or the user's share of it) is full.
bool DiskFull(int error);

// Calls made through Io() since the program started, by function.
struct IoCallCounts {
    uint64_t open = 0, close = 0, pread = 0, pwrite = 0, lock = 0, ftruncate = 0, rename = 0, fsync = 0,
             fstat = 0, unlink = 0, mmap = 0, munmap = 0, fstatfs = 0, stat = 0, link = 0;
    uint64_t Total() const {
        return open + close + pread + pwrite + lock + ftruncate + rename + fsync + fstat + unlink + mmap + munmap +
               fstatfs + stat + link;
    }
    IoCallCounts operator-(const IoCallCounts& earlier) const;
};
IoCallCounts IoCalls();

// Whole-buffer helpers over Io(): false on any error or short transfer.
bool ReadAt(int fd, void* buf, size_t count, off_t offset);
bool WriteAt(int fd, const void* buf, size_t count, off_t offset);
// Bytes read, or -1 on error; fewer than asked at the end of the file.
ssize_t ReadUpTo(int fd, void* buf, size_t count, off_t offset);

// Open-file-description byte-range locks of one byte at `offset`. A lock belongs to the open file
// description, so closing another descriptor of the same file keeps it, and it vanishes with the
// process.
bool LockByte(int fd, off_t offset, bool exclusive, bool wait);
// The same over the bytes [from, to] in one call.
bool LockRange(int fd, off_t from, off_t to, bool exclusive, bool wait);
void UnlockByte(int fd, off_t offset);
// Releases whatever this descriptor holds in [from, to] in one call.
void UnlockRange(int fd, off_t from, off_t to);

} // namespace table
