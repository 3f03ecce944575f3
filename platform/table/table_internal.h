#pragma once
// Inner state of the table handles, shared by the table and index sources.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table.h"

namespace table {

// Lock bytes lie far beyond any data, so a record lock never blocks a reader of the record and
// file servers that enforce byte locks do not refuse reads.
inline constexpr off_t kLockBase = 0x40000000;
inline constexpr off_t kOpenForWriteLock = kLockBase; // shared per writer, exclusive in deny-write
inline constexpr off_t kDataLock = kLockBase + 1;     // shared while reading, exclusive while writing
inline constexpr off_t RecordLock(long recNo) {
    return kLockBase + 16 + recNo;
}

// Something kept in step with a table's records: an open index.
class RecordObserver {
  public:
    virtual ~RecordObserver() = default;
    // `before` is null for an append; both are full-width records. 0, or the error that left the
    // observer out of step (a rebuild mends it).
    virtual int RecordChanged(const std::string* before, const std::string& after, long recNo) = 0;
    // The records were renumbered (pack): build everything anew. 0 or an error.
    virtual int Rebuild() = 0;
};

struct Code4 {
    bool autoOpen = true;
    bool safety = true;
    int accessMode = 0;
    int errorCode = 0;
    // Opening clears what a writer that died mid-append left past the end mark; the check does not.
    bool repairOnOpen = true;
    std::vector<Data4*> tables;
};

struct FieldInfo {
    std::string name; // as stored, upper case in our files
    char type;
    int length;
    int decimals;
    int offset; // 0-based in the record, after the deletion flag
};

struct Data4 {
    Code4* code = nullptr;
    std::string path;
    std::string alias; // the name without folder and extension
    int fd = -1;
    int headerLength = 0;
    int recordWidth = 0;
    long count = 0; // as last read from the header
    std::vector<FieldInfo> fields;

    std::string record;  // current record buffer
    std::string scratch; // a record being read
    long recNo = 0;      // current record number; count + 1 at end of file
    // The open indexes, closed with the table.
    std::vector<std::unique_ptr<RecordObserver>> observers;
    bool eof = false;
    Tag4* selected = nullptr;
    // Position along the selected tag: the key of the current entry (with recNo). Kept as a
    // (key, record number) pair, so it stays meaningful when the entry moves or goes.
    std::string tagKey;
};

// Little-endian integers of the file headers.
inline uint32_t GetU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void PutU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// "folder/name" into the folder prefix (with its "/", or empty) and the name.
inline void SplitPath(std::string_view path, std::string& folder, std::string& name) {
    size_t slash = path.rfind('/');
    folder = slash == std::string_view::npos ? "" : std::string(path.substr(0, slash + 1));
    name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Records an error on the handle's instance and returns it.
int SetError(Code4* cb, int code);
int SetError(Data4* d, int code);

// Reads the header's record count under the data lock; false on a read error.
bool RefreshCount(Data4* d);
// Reads record `recNo` into `out`; false when it does not exist or cannot be read.
bool ReadRecord(Data4* d, long recNo, std::string& out);
// Makes the buffer blanks of the width at end of file (record number count + 1).
void SetEndOfFile(Data4* d);
// Loads record `recNo` as the current record; false when it does not exist.
bool LoadRecord(Data4* d, long recNo);
// Reads every record into `data` (count * width bytes) under one shared lock.
bool ReadAllRecords(Data4* d, std::string& data, long& count);

// Navigation along the selected tag, and index opening with the table.
int TagTop(Data4* d);
int TagBottom(Data4* d);
int TagSkip(Data4* d, long n);
void NoteRecordPosition(Data4* d);
void AutoOpenIndex(Data4* d);

// Checks the table's index file (alias + index extension beside the table), if it has one, against
// the records `data` (count * width bytes), adding a line per problem.
void CheckIndexFile(Data4* d, const std::string& data, long count, std::vector<std::string>& problems);

} // namespace table
