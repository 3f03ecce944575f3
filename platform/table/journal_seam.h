#pragma once
// What the I/O seam (file_io.cpp) tells the update's journal (journal.cpp), and only the seam. Files
// opened for writing are followed by descriptor whether a journal is open or not, so that a table
// opened before the update lock was taken is known by name when the update first writes to it. The
// calls the journal makes itself pass straight through.
#include <sys/types.h>

#include <cstddef>

namespace table::seam {

// Each Before... returns false, errno set, when the change must not be made: the journal could not
// save what it would lose.
bool BeforeOpen(const char* path, int flags);
void Opened(int fd, const char* path, int flags);
void Closing(int fd);
bool BeforeWrite(int fd, off_t offset, size_t length);
bool BeforeTruncate(int fd, off_t length);
bool BeforeRename(const char* from, const char* to);
void Renamed(const char* from, const char* to);
// True when the journal took the removal over, keeping the file aside under a name of its own
// (`rc` then holds the result); false: the file is to be removed as asked.
bool KeptAside(const char* path, int& rc);
void Removed(const char* path);

} // namespace table::seam
