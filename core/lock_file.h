#pragma once
// A numbered file held by byte-range locks of its own choosing, and the two lock bytes of
// Update.tst: the update lock itself, and the turn that a program waiting for it holds meanwhile,
// so that waiters queue (one at a time waits for the lock itself) and a run letting the lock go at
// its hand-over can tell that someone waits and let that one in before it goes on. Both lie far
// beyond the file's (empty) data, as the tables' lock bytes do. A program of an older build locks
// the whole file, which excludes both.
#include <sys/types.h>

#include <functional>
#include <string>

#include "numbered_files.h"

namespace core {

inline constexpr off_t kUpdateLockByte = 0x40000000;
inline constexpr off_t kUpdateTurnByte = kUpdateLockByte + 8;

// OpenExclusiveFile with the locks `take` takes on the open descriptor (through table::Io())
// instead of one over the whole file: Held when it took what makes the file this program's, and
// the file is then emptied and stays open; otherwise it is closed again with whatever `take` took.
ExclusiveOpen OpenLockedFile(int number, const std::string& path, const std::function<ExclusiveOpen(int fd)>& take,
                             int recordLength = 1);

} // namespace core
