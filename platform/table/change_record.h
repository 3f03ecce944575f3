#pragma once
// The change record of a data folder: which records of which tables each update wrote, against the
// tables' write counters, so that a process keeping records of a table (kept_records.h) or a run
// holding its tag can read again only what changed instead of the whole table.
//
// An update (the holder of the update lock, with its journal open) notes every write of a table of
// the folder as it moves the table's write counter: the counter before and after, the records
// written, or that anything may have changed (a pack, an index made anew). At the commit, before
// the journal is removed, it appends one entry a table to the record, written through the journal
// like every other byte of the update: a kill before the journal is gone takes the entries away
// with the writes they name. Each entry also holds the table file's size and time as they stood
// before the update's first write of it and after its last, so that a write made meanwhile by a
// program that keeps no counter (another program's .dbf writer, a restore) breaks the chain.
//
// Whoever follows a table from counter c with the file as it then stood finds, entry by entry, the
// updates from c to the counter now, each starting where the one before ended and as the file then
// stood, and the last ending as the file stands now; anything else (an entry missing, cut short,
// damaged, a write of no update, a pack, the record begun after c) is told as not followed, and the
// table is read whole. The record is bounded: past kChangeRecordBytes the older half is dropped.
// A record far beyond that (kMostChangeRecordBytes), or one that is not ours, was not written by
// this layer: it is never read (it vouches for nothing, so tables are read whole), and the next
// update sets it aside and begins a new one, saying so in the folder's log.
//
// A file's size and time cannot show every write of another program: one made in the same tick of
// the file's time as the stamp taken (a file server keeping coarse times), or one made while an
// update of ours had the file open between its stamps, leaves them as our update left them. So what
// a process keeps of a table by a stamp taken, or an update followed, within kSettleNanoseconds of
// the file's time is trusted only until that time has settled, and then read whole once: a write of
// another program is seen by every read that begins kSettleNanoseconds after it (or after the end
// of the update of ours it fell in), and by the next read where it moved the file's time outside
// our updates.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace table {

struct Data4;

// The record's name in the data folder.
inline constexpr const char* kChangeRecordName = "Changes.dat";
// The most the record grows to before its older half is dropped.
inline constexpr size_t kChangeRecordBytes = 256 * 1024;
// The most a record of ours can hold: its bound and the entries of one update beside it, with room.
inline constexpr size_t kMostChangeRecordBytes = 32 * kChangeRecordBytes;

// A table file's size and modification time.
struct FileStamp {
    long long size = -1;
    long long seconds = 0;
    long nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// ---- settling

// How long after a file's time another program may still write the file with its time left as it
// was: the coarsest tick of a file server's times (two seconds, a FAT disk's).
inline constexpr long long kSettleNanoseconds = 2'000'000'000;
// A file time (seconds and nanoseconds) in nanoseconds.
long long TimeOf(long long seconds, long nanoseconds);
inline long long TimeOf(const FileStamp& s) {
    return TimeOf(s.seconds, s.nanoseconds);
}
// Whether the file time `time` (nanoseconds) has settled: it lies kSettleNanoseconds or more before
// this machine's clock. A time ahead of the clock (a server's) has not.
bool Settled(long long time);
// The earlier of two file times that have not settled, 0 standing for none.
inline long long EarlierUnsettled(long long a, long long b) {
    return a == 0 ? b : b == 0 ? a : (a < b ? a : b);
}
// This machine's real-time clock in nanoseconds, as Settled reads it.
long long SettleNow();
// That clock; tests put another in its place (null: the system's).
using SettleClock = long long (*)();
void SetSettleClock(SettleClock clock);

// ---- writing (the table layer, under the table's exclusive data lock)

// A write of `d` is about to move its counters: at the table's first write in the open update the
// file is stamped as it stands (one call). Nothing when no update is open or the table lies outside
// its folder.
void BeforeCountedWrite(Data4* d);
// The counters of `d` moved on from `writesBefore` by `steps`: the records written are those of the
// innermost NotedRecords on this thread, or anything when there is none.
void CountedWrite(Data4* d, uint32_t writesBefore, uint32_t steps);
// The records a write about to be counted writes, for as long as it lives.
class NotedRecords {
  public:
    NotedRecords(const long* recNos, size_t n);
    ~NotedRecords();
    NotedRecords(const NotedRecords&) = delete;
    NotedRecords& operator=(const NotedRecords&) = delete;

  private:
    const long* recNos_;
    size_t n_;
    const NotedRecords* outer_;
    friend void CountedWrite(Data4* d, uint32_t writesBefore, uint32_t steps);
};

// A number of the update of this process now open, another for each; 0 when none is open.
uint64_t OpenUpdateSerial();

// ---- following

// The records written in the table at `path` (its folder's record) since its write counter stood
// at `from` with the file stamped `fromStamp`, up to `to` with the file stamped `toStamp`, in
// `recNos` (ascending, once each; records appended after the count of then among them), and in
// `endedAt` the file's time after the last write of the earliest update followed: until it has
// settled, a write of another program in its tick or during those updates may be missing from what
// was followed. False when the record does not reach back to `from` or cannot be trusted, or that
// time has settled already: read the table whole. `fromAnyMoment`: `from` may have been taken in
// the middle of an update (without the update lock); it is then followed from that update's start,
// its records all among `recNos`.
bool ChangesSince(const std::string& path, uint32_t from, const FileStamp& fromStamp, uint32_t to,
                  const FileStamp& toStamp, std::vector<long>& recNos, long long& endedAt,
                  bool fromAnyMoment = false);

// Whether only updates of ours wrote the table `d` since its write counter stood at `from` with
// the file stamped `fromStamp`, now that the counter stands at d->writes and the file is stamped
// `stamp` (the caller holds its data lock): the record's entries, and then the open update's notes
// of the table when it wrote it (`inOpenUpdate`), follow one another from there to here. Entries
// that name no records (a pack, an index made anew) are followed too. `endedAt` as ChangesSince
// gives it (0: nothing followed from the record).
bool UpdatesOnlySince(const Data4* d, uint32_t from, const FileStamp& fromStamp, const FileStamp& stamp,
                      long long& endedAt, bool& inOpenUpdate);
// Whether the table `d` (its counter at d->writes, the file stamped `stamp`) stands as updates of
// ours left it: 1 when the record's last entry for it, and then the open update's notes of it when
// it wrote it, end here; 0 when the record holds no entry of it (none since the record began, or
// its older half dropped); -1 when its last entry ends elsewhere (written since by a program that
// keeps no change record, or the folder copied).
int LeftByUpdates(const Data4* d, const FileStamp& stamp);
// How many writes of the table `d` this process made that no update noted (outside an update, or
// a table outside its folder).
uint64_t UnnotedWrites(const Data4* d);
// This process built the index file of the table `d` (the caller holding its data lock): it holds
// the keys of every record as the table stands now (a call). IndexBuiltAt gives the counter, stamp
// and UnnotedWrites of the last such build, false when this process built none.
void NoteIndexBuilt(const Data4* d);
bool IndexBuiltAt(const Data4* d, uint32_t& writes, FileStamp& stamp, uint64_t& unnotedThen);
// A file's size and time as fstat gives them.
FileStamp StampOfFile(const struct stat& st);
// Whether the records an entry chain names (ascending) all lie in a table of `count` records, the
// count at the stamp the chain ends with: a record 0, or one beyond the count, is damage, and the
// table is then read whole.
bool WithinTable(const std::vector<long>& recNos, long count);

// Whether the table at `path`, its write counter at `writes` with the file stamped `stamp`, stands
// as an update of ours left it: the record's last entry for it ends there.
bool LastWrittenByUpdate(const std::string& path, uint32_t writes, const FileStamp& stamp);

// One entry of a record, as read back (tests).
struct ChangeEntry {
    std::string table; // the file's name in the folder, in upper case
    uint32_t from = 0, to = 0;
    bool anything = false; // a write that names no records (a pack, an index made anew)
    FileStamp before, after;
    std::vector<long> recNos;
};
// Every sound entry of the record of `folder` (a prefix ending in "/"), oldest first.
std::vector<ChangeEntry> ReadChangeRecord(const std::string& folder);
// The same of a record's bytes.
std::vector<ChangeEntry> ParseChangeRecord(std::string_view bytes);
// The bytes of a record holding `entries`, oldest first, as an update writes them (tests).
std::string ChangeRecordBytes(const std::vector<ChangeEntry>& entries);
// Forgets what this process read of every folder's record, and which index files it built (tests
// of a damaged record; a desk that comes to a folder as another process would).
void ForgetChangeRecords();

} // namespace table
