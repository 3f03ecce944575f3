#pragma once
// Small files of the data folder read or written whole (notes, lists, settings), through the
// table layer's I/O (file_io.h): a link or anything but a plain file under the name is refused and
// said in the folder's log, a write made in an update is journaled, and no read takes more memory
// than its bound, whatever a file planted under the name says its length is.
#include <cstddef>
#include <string>
#include <string_view>

namespace table {

// What a whole file read into memory may hold unless its caller says otherwise: far beyond any
// such file the programs write.
inline constexpr size_t kMostWholeFileBytes = 16u << 20;

enum class WholeFile {
    Read,    // `out` holds every byte
    Missing, // no file under the name
    TooLong, // longer than the bound: not read, said in the folder's log
    Failed,  // refused (not a plain file) or a read failed; errno says why
};

// Reads the file at `path` whole into `out` (emptied first).
WholeFile ReadWholeFile(const std::string& path, std::string& out, size_t most = kMostWholeFileBytes);

// The last `most` bytes of the file at `path` (all of a shorter one); false when it cannot be read.
bool ReadFileTail(const std::string& path, std::string& out, size_t most);

// Copies the file at `from` to `to` (made, or emptied first), a piece at a time. A file longer than
// `most` is not copied, as ReadWholeFile does not read it. False, errno set, when it cannot be.
bool CopyWholeFile(const std::string& from, const std::string& to, size_t most);

// A name for a file of `folder` set aside as no file of ours (damaged, planted): `name`, a dot, the
// date and time, ".bad", with a number when that is taken.
std::string AsideName(const std::string& folder, const std::string& name);

// Makes `bytes` the file at `path` in one step: written under a temporary name beside it, synced,
// and renamed over it, so that no reader and no other desk sees half of it. A link under the name
// is replaced, never written through; a directory is refused (file_io.h, Replaceable). False, errno
// set, when it cannot be; the file is then as it was.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes);

} // namespace table
