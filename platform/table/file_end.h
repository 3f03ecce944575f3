#pragma once
// The end of a table's data file against its header: how many whole records the file holds, and
// what follows them. A writer that died between a record and its count leaves whole records the
// header does not count; a copy cut short leaves fewer records than counted, or part of one; another
// program may leave no end mark, or bytes after it. The open repairs each in a way that keeps every
// complete record, and the check tells each and what the open will do. Bytes after the records
// beyond kMostTailBytes are none of ours (a planted sparse file, say): they are neither read nor
// copied, only left where they are, the records read as the header says.
#include <sys/types.h>

#include <string>
#include <vector>

namespace table {

struct Data4;

// The most bytes after the records an open reads and moves aside.
inline constexpr off_t kMostTailBytes = 1 << 20;

struct FileEnd {
    long counted = 0;      // the header's record count
    long whole = 0;        // whole records in the file: what the count should be
    off_t tailAt = 0;      // where the bytes after the whole records begin
    off_t tailLength = 0;  // how many follow, but an end mark right after the last record
    std::string tail;      // those bytes, when there are at most kMostTailBytes
    bool markFound = true; // the end mark follows the last whole record

    bool Sound() const { return counted == whole && tailLength == 0 && markFound; }
    // Too many to move aside: left in place.
    bool TailLeft() const { return tailLength > kMostTailBytes; }
    // Each problem, as the check lists it.
    std::vector<std::string> Problems() const;
    // What the next open does about them ("the next open ..."), for the check.
    std::string NextOpen(const std::string& fileName) const;
};

// The file beside the table `path` that keeps the bytes an open cut off the table.
std::string PartialFilePath(const std::string& path);

// Examines the file open as `fd` (`size` bytes), the caller holding the table's data lock: records
// past the count count as whole while each is complete and starts with a deletion flag; records
// the count takes in count while the file holds them whole. False on a read error.
bool ExamineFileEnd(int fd, int headerLength, int recordWidth, long counted, off_t size, FileEnd& out);

// Repairs the table's file end as examined under the exclusive data lock: the bytes after the
// whole records go into the partial file, the file is cut after the last whole record with the end
// mark written, and the count set to the whole records. Writes one line to the data folder's log.
// False on a failed write; bytes that could not go into the partial file are left in place, and
// the log says why.
bool RepairFileEnd(Data4* d, const FileEnd& e);

} // namespace table
