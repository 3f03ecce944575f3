#pragma once
// Inner state of the table handles, shared by the table and index sources.
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sharing.h"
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
// Header bytes 16..23 (reserved in dBASE III): a counter that every write changing an index (an
// append, a key rewritten, a pack, a rebuild) moves on, so that a handle sees from the header alone
// whether what it cached of the indexes, or the keys of a record it read, may have changed.
inline constexpr off_t kChangesOffset = 16;
// Header bytes 24..27 (reserved in dBASE III): a counter that every write of ours moves on, under
// the exclusive data lock, whatever it changes, so that a process can tell from the header whether
// records it kept from an earlier hold of the lock may have changed since (kept_records.h).
inline constexpr off_t kWritesOffset = 24;

// Something kept in step with a table's records: an open index. Its file is read and written only
// under the table's data lock (shared to read, exclusive to write), which the caller holds.
class RecordObserver {
  public:
    virtual ~RecordObserver() = default;
    // Brings what the observer holds in step with its file when the table's change counter, read
    // by the caller under this hold of the lock, moved since it last looked (cached pages dropped,
    // the name followed when a rebuild replaced the file). 0 or an error.
    virtual int Refresh() = 0;
    // Whether writing `after` over `before` changes what the observer holds.
    virtual bool Affected(const std::string& before, const std::string& after) const = 0;
    // `before` is null for an append; both are full-width records. Called after Refresh, under the
    // exclusive data lock, once a change that affects it is counted. 0, or the error that left the
    // observer out of step (a rebuild mends it).
    virtual int RecordChanged(const std::string* before, const std::string& after, long recNo) = 0;
    // Several records written over, told as RecordChanged would be told of them one after another
    // (each `after` replacing its `before`, in this order), with the same bytes on disk; an observer
    // may write each of its pages once for all of them.
    struct Change {
        const std::string* before;
        const std::string* after;
        long recNo;
    };
    virtual int RecordsChanged(const std::vector<Change>& changes) = 0;
    // The records were renumbered (pack): build everything anew, under the exclusive data lock.
    virtual int Rebuild() = 0;
    // Whether the observer, refreshed under this hold of the lock, covers the table as its header
    // now stands (record count, change counter, the table it was made for).
    virtual bool Current() const = 0;
    // Brings an observer that is not current up to date, under the exclusive data lock after
    // Refresh: records appended beyond what it covers are added, anything else rebuilds it. The
    // repair is logged in the data folder. 0 or an error.
    virtual int CatchUp() = 0;
};

using AheadClock = std::chrono::steady_clock;
// A record served from read-ahead was read from the file at most this long before.
inline constexpr auto kAheadFreshFor = std::chrono::milliseconds(20);
// Memory a handle gives to read-ahead records.
inline constexpr size_t kAheadBytes = 64 * 1024;
// The same on a file server, where every run read is a round trip or more: a run grows this far
// while the walk uses each one up within the freshness bound.
inline constexpr size_t kAheadBytesByCalls = 1024 * 1024;
// Bytes read or written at a time when a whole table or file passes through: large enough that the
// calls are few, small enough that one buffer is reused instead of fresh memory touched (which
// costs dearly on some machines).
inline constexpr size_t kStreamBytes = 1 << 20;

// Records read under one shared data lock and served to the skips that follow while they are
// fresh and no handle of this process has written to the table: in record order a run of
// consecutive records, along a tag the records of the next entries with their keys.
struct ReadAhead {
    bool valid = false;
    Tag4* tag = nullptr;      // the tag walked, null in record order
    std::vector<long> recNos; // in the order served
    std::string records;      // full-width records, one per number
    std::string keys;         // along a tag: the key of each entry
    uint64_t changes = 0;     // the change counter as known when they were read
    size_t at = 0;            // the current record's place
    AheadClock::time_point readAt;
    size_t next = 0; // records to read when the run goes on
    // Working buffers of a run along a tag, kept from run to run with their capacity: made and
    // freed per run, they let the C library hand the top of the heap back to the system after
    // every run and take it again for the next (page faults, TLB shoot-downs).
    std::string entries;                        // the entries collected, entry width each
    std::vector<std::pair<long, size_t>> order; // record number, place among the entries
    std::vector<unsigned char> held;            // whether the table still holds each entry's record
    std::string span;                           // one read of records close together in the file

    void Drop() {
        valid = false;
        next = 0;
    }
    bool Fresh() const { return valid && AheadClock::now() - readAt <= kAheadFreshFor; }
};

struct Code4 {
    bool autoOpen = true;
    bool safety = true;
    int accessMode = 0;
    int errorCode = 0;
    int openErrno = 0; // what the system said when d4open last failed to open a file, else 0
    // Whether d4open last failed because another handle holds the table deny-write (a run).
    bool openHeld = false;
    // Why d4open last refused a file as a table, in words for the user and the check, or empty.
    std::string openProblem;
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
    bool denyWrite = false; // opened deny-write: no other handle writes the table meanwhile
    dev_t device = 0;       // the file's identity, shared by every handle of the table
    ino_t inode = 0;
    int headerLength = 0;
    // The length the header states when the field list's was used instead (a damaged header the
    // open did not mend), else 0.
    int statedHeaderLength = 0;
    int recordWidth = 0;
    long count = 0;       // as last read from the header
    uint64_t changes = 0; // the change counter, read with the count
    uint32_t writes = 0;  // the write counter, read with the count
    uint64_t headHold = 0; // the hold of the data lock (HoldSerial) in which the header was read
    // The file's first page mapped shared, or null: the count and change counter are read and
    // written through it under the data lock without a system call. Every process on the machine
    // maps the same page of the file cache, so it is as fresh as a read and, like a write, outlives
    // a process killed at any moment.
    unsigned char* head = nullptr;
    // Whether the file system lets this handle write through mappings: false on a network file
    // system (or when forced), where every write is a system call under the locks.
    bool mapped = true;
    // The table's name and layout in 32 bits: an index made for another table does not match.
    uint32_t fingerprint = 0;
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

    ReadAhead ahead;
    // The current record as it was read, before the caller edited the buffer, with the change
    // counter known before that read: a write takes it as the record's old image instead of
    // reading it again when the counter has not moved since.
    std::string asRead;
    long asReadRecNo = 0;
    uint64_t asReadChanges = 0;
    // Under a ReadHold (read_hold.h): the hold over the handle, whether it has the shared data
    // lock now, since when and as which hold of the lock, and the records its seeks read from the
    // file since the table was last read whole.
    struct Held {
        const void* by = nullptr;
        bool taken = false;
        AheadClock::time_point since;
        uint64_t serial = 0;
        long recordReads = 0;
    } held;
    // Records appended under an update and not yet written (table_gathered.cpp), full width one
    // after another, numbered from gatheredFirst.
    std::string gathered;
    long gatheredFirst = 0;
    long gatheredCount = 0;
};

// Records a run of read-ahead holds at most, in record order or along a tag.
inline size_t AheadRecords(const Data4* d) {
    return std::max<size_t>(1, (d->mapped ? kAheadBytes : kAheadBytesByCalls) / static_cast<size_t>(d->recordWidth));
}

// Little-endian integers of the file headers.
// Copies n bytes, a key or a piece of one: short copies in a few loads and stores of their own
// rather than a call (an index build makes millions of them, of a length known only at run time).
inline void CopyKeyBytes(char* to, const char* from, size_t n) {
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        uint64_t a[2], b[2];
        std::memcpy(a, from, 16);
        std::memcpy(b, from + n - 16, 16);
        std::memcpy(to, a, 16);
        std::memcpy(to + n - 16, b, 16);
    } else if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

inline uint32_t GetU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void PutU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline uint64_t GetU64(const unsigned char* p) {
    return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
}
inline void PutU64(unsigned char* p, uint64_t v) {
    PutU32(p, static_cast<uint32_t>(v));
    PutU32(p + 4, static_cast<uint32_t>(v >> 32));
}

// "folder/name" into the folder prefix (with its "/", or empty) and the name.
inline void SplitPath(std::string_view path, std::string& folder, std::string& name) {
    size_t slash = path.rfind('/');
    folder = slash == std::string_view::npos ? "" : std::string(path.substr(0, slash + 1));
    name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Records an error on the handle's instance and returns it.
int SetError(Code4* cb, int code);
// e4update set on the handle when a write through it needs an update and none is open (table.h,
// RequireUpdates); 0 when it may write.
int RefuseOutsideUpdate(Data4* d);
int SetError(Data4* d, int code);

// Takes the shared data lock of a handle under a ReadHold, or goes on with the one it has, as the
// current hold of the lock (HoldSerial); false when no ReadHold is over the handle or the lock
// cannot be taken.
bool BorrowReadHold(Data4* d);
// Whether a ReadHold of this process has some table's lock now.
bool ReadHoldsTaken();
// Lets go of the ReadHold's lock of the handle with descriptor `fd`, if it has one: an exclusive
// lock is about to be asked for on that descriptor.
void LetGoReadHold(int fd);
// The handle is closing: no ReadHold holds it any more.
void EndReadHold(Data4* d);
struct KeptRecords;
// Counts a read of records (a seek's, or a run's along a tag) about to be made from the file under
// a ReadHold's hold, in the second way of working; once those reads cost as many calls as reading
// the whole table would, reads it whole, keeps it (kept_records.h) and returns what is kept. Null
// otherwise.
KeptRecords* ReadWholeIfDue(Data4* d);
// Under a ReadHold's hold, in the second way of working: the records from `first` on (at most
// `n`) that are kept of the table, copied into `out` as a run read from the file would be, as far
// as they are kept without a gap; reading the table whole first when that is due. 0 when the
// first is not kept (or no hold is taken).
long KeptRunUnderHold(Data4* d, long first, long n, std::string& out);

// The shared or exclusive data lock of a table, held for the life of the object. A shared one of
// a handle under a ReadHold is the hold's, left held at the end.
class DataLock {
  public:
    DataLock(Data4* d, bool exclusive)
        : d_(d), borrowed_(!exclusive && BorrowReadHold(d)), held_(borrowed_ || LockData(d, exclusive)) {}
    ~DataLock() {
        if (held_ && !borrowed_) UnlockData(d_);
    }
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;
    explicit operator bool() const { return held_; }

  private:
    static bool LockData(Data4* d, bool exclusive);
    static void UnlockData(Data4* d);
    Data4* d_;
    bool borrowed_;
    bool held_;
};

enum class Got { Record, None, Error };

// Bytes of the header reached through Data4::head: the count and the two counters.
inline constexpr size_t kHeadMapBytes = kWritesOffset + 4;
// Counts the holds of a data lock taken by this process: the one taken last, or the ReadHold's
// hold gone on with last.
uint64_t HoldSerial();
// A new hold of a lock taken, or a ReadHold's hold `serial` gone on with: the current hold.
uint64_t TakeHoldSerial();
void ResumeHoldSerial(uint64_t serial);
// Maps the first page of the handle's file (Data4::head stays null when the system refuses) and
// lets go of it.
void MapHead(Data4* d);
void UnmapHead(Data4* d);
// Reads the header's record count and change counter; the caller holds the data lock. False on a
// read error.
bool ReadHeadLocked(Data4* d);
// Moves the change counter and the write counter on and writes them, the caller holding the
// exclusive data lock.
bool CountChangeLocked(Data4* d);
// Moves the write counter alone on and writes it, the caller holding the exclusive data lock.
bool CountWriteLocked(Data4* d);
// Moves the change counter on by `changes` and the write counter by `writes` and writes them in one
// step, as that many writes one after another would leave them; the caller holds the exclusive
// data lock.
bool CountWritesLocked(Data4* d, uint64_t changes, uint32_t writes);
// Whether the file ends right after record `count`: the end mark there and nothing after it.
bool EndsAfterLast(Data4* d, long count);
// What a pack that finds nothing to drop writes, for a caller that has read every record and met
// no deleted one, the file ending after the last (EndsAfterLast): the header dated, its count
// written, its change counter moved on. The caller holds the exclusive data lock.
bool PackedAsItLiesLocked(Data4* d);
// Reads the header's record count under the data lock; false on a read error.
bool RefreshCount(Data4* d);
// Reads up to `n` records from `first` into `out`, the caller holding the data lock: the number of
// whole records read (0 when `first` is past the end, whose count is read afresh first), -1 on a
// read error. A short read or a record starting with the end mark means the table shrank under us
// (a pack): the run stops there.
long ReadRunLocked(Data4* d, long first, long n, std::string& out);
// Reads record `recNo` into `out`, the caller holding the data lock: None when the table does not
// hold it (the count is read afresh first when `recNo` is beyond it).
Got ReadRecordLocked(Data4* d, long recNo, std::string& out);
// Makes the buffer blanks of the width at end of file (record number count + 1).
void SetEndOfFile(Data4* d);
// Makes `bytes` (a full-width record read from the file when the change counter was known to be
// `changes`) the current record `recNo`; the caller notes its place along the selected tag.
void MakeCurrent(Data4* d, long recNo, const char* bytes, uint64_t changes);
// Forgets the record kept as read (the observers changed).
void ForgetAsRead(Data4* d);
// Every read-ahead of this table's handles in this process is dropped.
void TableWritten(Data4* d);
// Whether files of the file system holding `fd` (device `device`) may be written through shared
// mappings: only on a local file system the layer knows, and not when call writes are forced.
bool MappingsAllowed(int fd, dev_t device);
// Forgets what was found out about file systems (tests that fake one).
void ForgetFileSystems();
// Appends a line saying what was repaired on the table to the log of its data folder.
void ReportRepair(const Data4* d, const std::string& what);
// Appends a line, stamped with the date and time, to that log of the data folder `folder`.
// False when the line could not be written (a full disk): the log is then as it was, never left
// made but empty.
bool WriteFolderLog(const std::string& folder, const std::string& line);
// Takes the exclusive data lock and brings every observer of the table up to date.
int CatchUpObservers(Data4* d);
// The table at `path` (its data file) had its change counter moved on from `was` to `now` by a
// rollback that left its index file alone: the index, when it covers the table's `count` records
// at `was`, is said to cover them at `now`, so that nobody rebuilds it. The caller holds the
// table's exclusive data lock.
void CarryIndexCover(const std::string& path, long count, uint64_t was, uint64_t now);

// Appends of an update, gathered (table_gathered.cpp). GatherAppend takes the handle's record as
// appended when an update of this process is open over the table's folder (true, the result in
// `rc`); FlushGathered writes what the handle gathered; FlushGatheredOf, called before a lock of
// the file open as `fd` is taken, writes what any handle of that file gathered; DropGatheredAppends
// forgets all of it (the update is being undone); EndGathering writes and forgets a closing handle's.
bool GatherAppend(Data4* d, int& rc);
// An append's frame, the caller holding the exclusive data lock: ReadAppendHead reads the header's
// first kHeadMapBytes into `fixed`, takes the count and counters from it and brings the observers in
// step (the error, or r4success); AppendLocked writes the `n` records `records` after the count,
// saved into an open journal and noted for the change record, then the header with the count and
// counters moved on (the records counted as `n` writes). False when they could not be written: the
// table is cut back to the count.
int ReadAppendHead(Data4* d, unsigned char* fixed);
bool AppendLocked(Data4* d, unsigned char* fixed, std::string& records, long n);
int FlushGathered(Data4* d);
void FlushGatheredOf(int fd);
void DropGatheredAppends();
void EndGathering(Data4* d);

// Navigation along the selected tag, and index opening with the table.
int TagTop(Data4* d);
int TagBottom(Data4* d);
int TagSkip(Data4* d, long n);
void NoteRecordPosition(Data4* d);
// Opens the table's own index file when there is one; false when it exists but could not be
// locked to be brought up to date.
bool AutoOpenIndex(Data4* d);

// Checks the table's index file (alias + index extension beside the table), if it has one, against
// the records `data` (count * width bytes), adding a line per problem, and says in `repair` what
// the next open would repair, from the headers (`changes`: the table's change counter). The
// caller holds the data lock.
void CheckIndexFile(Data4* d, const std::string& data, long count, uint64_t changes,
                    std::vector<std::string>& problems, std::string& repair);

} // namespace table
