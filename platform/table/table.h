#pragma once
// xBase tables (.dbf, dBASE III) and their compound index files, under the names the programs call.
// Handles are pointers; nullptr means the call failed. Results: 0 done, 2 a seek stopped on a greater
// key, 3 end of file, 4 before the first record, negative an error (also kept on the instance).
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "date4.h"
#include "resolve_data_file.h"

namespace table {

struct Code4;
struct Data4;
struct Index4;
struct Tag4;

inline constexpr int r4success = 0;
inline constexpr int r4after = 2;
inline constexpr int r4eof = 3;
inline constexpr int r4bof = 4;

// Error codes (negative).
inline constexpr int e4open = -10; // file missing, not openable, or held in a conflicting mode
inline constexpr int e4data = -20; // not a table or index of the expected format
inline constexpr int e4read = -30;
inline constexpr int e4write = -40;
inline constexpr int e4lock = -50;
inline constexpr int e4record = -60;     // record number outside 1..count
inline constexpr int e4parameter = -70;  // null handle or unusable argument
inline constexpr int e4expression = -80; // key expression or filter not understood
inline constexpr int e4tagName = -90;    // no such tag
inline constexpr int e4noTag = -100;     // a keyed call with no tag selected
inline constexpr int e4exists = -110;    // safety on and the file already exists
inline constexpr int e4update = -120;    // a write to a shared table while no update is open

// A field of a table to create.
struct DbfField {
    std::string name; // at most 10 characters
    char type = 'C';  // 'C', 'N', 'D' (8) or 'L' (1)
    int length = 0;   // 1..255
    int decimals = 0;
};

// Library instance.
Code4* code4initVB();
int code4initUndo(Code4* cb); // closes every table and releases the instance
int code4autoOpen(Code4* cb, int value);
int code4safety(Code4* cb, int value);
// 0: tables open read-write, shared; 1: tables open deny-write (no other handle may write).
int code4accessMode(Code4* cb, int mode);
// Sets the error code and returns the previous one.
int code4errorCode(Code4* cb, int code);
int code4close(Code4* cb);
// The system's reason (an errno) why the last d4open through the instance could not open its file,
// 0 when it opened or failed for a reason of its own (not a table, held elsewhere).
int code4openErrno(Code4* cb);
// Whether the last d4open through the instance failed because another handle holds the table
// against it: deny-write, as a pack, index rebuild or purge does while it runs, or, for a deny-write
// open, open for writing at all (a desk with the table open).
bool code4openHeld(Code4* cb);
// Why the last d4open through the instance refused its file as a table ("its header gives its length
// as ..."), or empty.
std::string code4openProblem(Code4* cb);

// A write to a table opened shared (a record written, appended or deleted, a pack), while this
// process has no update open (journal.h: the holder of the update lock has one), is refused with
// e4update, nothing written: a check and its write must be one update, or another desk comes between
// them. A table opened deny-write is its opener's alone. A program alone with its tables (one
// building a new data folder, the table layer's own tests) turns the rule off; it is on from the
// start. Returns whether it was on.
bool RequireUpdates(bool on);
// Whether the rule above is on.
bool UpdatesRequired();

// Creates (or replaces) the table folder + name + ".dbf" with no records. An existing file whose
// name differs only in letter case is replaced under its own name. 0 or a negative error.
[[nodiscard]] int CreateTable(std::string_view folder, std::string_view name, const std::vector<DbfField>& fields);

// Table handle for folder + name (".dbf" added); nullptr when not openable.
Data4* d4open(Code4* cb, std::string_view folderAndName);
int d4close(Data4* d);
int d4recWidth_v(Data4* d);
long d4recCount(Data4* d);
// The header's change counter, read afresh: every write through a handle with the table's index
// open that changes what the index holds (an append, a deletion, a key rewritten, a pack) moves it
// on, so that a reader can tell whether what it gathered from the records may have changed since.
// A negative error when the header cannot be read.
long long d4changeCount(Data4* d);
// What tells a reader, in one hold of the data lock and one fstat, whether a table was written
// since it read it: the header's write counter (moved by every write of ours), change counter and
// record count, and the file's size and modification time (for programs that write the table
// without moving the counter). A write of another program in the same tick of the file's time as
// a stamp, or during an update of ours, shows in none of them: `unsettledSince` is the earliest
// file time (nanoseconds; 0 none) that what was read by the stamp relies on and that had not
// settled when it was taken (change_record.h); once it has, the table is read whole again
// (d4stampDue). Stamps are equal when they tell the same table state, whatever that time.
struct TableStamp {
    unsigned writes = 0;
    unsigned long long changes = 0;
    long count = -1;
    long long size = -1;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    long long unsettledSince = 0;
    bool operator==(const TableStamp& o) const {
        return writes == o.writes && changes == o.changes && count == o.count && size == o.size &&
               modifiedSeconds == o.modifiedSeconds && modifiedNanoseconds == o.modifiedNanoseconds;
    }
};
// The table's stamp as it stands now; 0, or a negative error (the stamp then stays as it was).
[[nodiscard]] int d4stamp(Data4* d, TableStamp& stamp);
// The stamp taken again after this process's own writes under a hold (whatever another program
// wrote meanwhile shows no more than those do): what was read by the one before stays to be read
// whole once the file's time now has settled, if not sooner. 0, or a negative error.
[[nodiscard]] int d4restamp(Data4* d, TableStamp& stamp);
// Whether what was read by `stamp` is to be read whole again: a time it relies on has settled.
bool d4stampDue(const TableStamp& stamp);
// The records written since the table stood at `from` (its stamp taken before), as the updates'
// change record of its data folder tells them: `now` becomes the stamp as it stands, `recNos` the
// records written since (ascending, once each; appended ones among them) and `followed` true, or
// false when the change record does not reach back to `from` or cannot be trusted (an entry naming
// record 0 or a record beyond the table's count is damage), or `from` is due (d4stampDue) or what it
// followed ended a settled time ago: the table is then to be read whole. `from` may have been taken
// without the update lock, in the middle of another process's update: that update's records are
// then all among `recNos`. 0, or a negative error (`now` then stays as it was).
[[nodiscard]] int d4changedSince(Data4* d, const TableStamp& from, TableStamp& now, std::vector<long>& recNos,
                                 bool& followed);
// The current record, full width, position 1 (index 0) the deletion flag. Writes take it as it
// stands, padded with blanks or cut to the width.
std::string& d4recordLow(Data4* d);
long d4recNoLow(Data4* d);
[[nodiscard]] int d4goLow(Data4* d, long recNo, int lock);
[[nodiscard]] int d4go(Data4* d, long recNo);
[[nodiscard]] int d4top(Data4* d);
[[nodiscard]] int d4bottom(Data4* d);
[[nodiscard]] int d4skip(Data4* d, long count);
// Writes the current record buffer over record `recNo` and leaves the handle standing on it.
[[nodiscard]] int d4writeVB(Data4* d, long recNo);
[[nodiscard]] int d4appendStart(Data4* d, int useMemo);
[[nodiscard]] int d4append(Data4* d);
// While this process has an update's journal open, the records appended to a table of its folder are
// gathered and written together (neighbours by one write, the header's count once) when anything
// of this process next looks at the table, the table is closed, or the update commits; another desk
// sees none of them before. Writes what is gathered now: false when a table could not take its
// records, with the journal marked failed (the update is to be undone) and the table's name in
// `failedTable`.
bool FlushGatheredAppends(std::string* failedTable = nullptr);
[[nodiscard]] int d4delete(Data4* d);
// Deletes the records `recNos` (in that order, as d4delete would one after another, with the same
// bytes on disk) in one hold of the table's locks: each record read once, and each index page and
// each record written once, with the header's counters. Where the handle stands on one of them its
// buffer is the deleted record. 0, or a negative error that leaves the indexes to be brought up to
// date and some of the records perhaps deleted, as a d4delete that failed half way does.
[[nodiscard]] int d4deleteRecords(Data4* d, const std::vector<long>& recNos);
// Rewrites the records `recNos` (each once, in any order) in one hold of the table's locks: each
// record read as it stands (runs of them close together in one read), `change(recNo, record)` given
// it to change, and those whose bytes it changed written, neighbours by one write (where writes are
// calls to a file server, also those up to 64 kB apart, the records between them as they stand),
// with the header's counters moved once for all of them, their old bytes saved into an open journal
// by one write, and the indexes told.
// `written`, when given, gets the records written (ascending). Where the handle stands on one of
// them its buffer is the record as written. 0, or a negative error with nothing written, or, when a
// write failed half way, as a d4writeVB that failed leaves its record.
[[nodiscard]] int d4rewriteRecords(Data4* d, const std::vector<long>& recNos,
                                   const std::function<void(long recNo, std::string& record)>& change,
                                   std::vector<long>* written = nullptr);
// The reads and writes of the records themselves that a d4rewriteRecords of the records added
// makes at most, every one of them changed: counted as they are added, in any order, so that a
// caller gathering rewrites can bound how long one holds the table's locks. Records close enough
// to be read or written by one call count once, as the rewrite joins them.
class RewriteCalls {
  public:
    explicit RewriteCalls(const Data4* d);
    // False when the record was added already.
    bool Add(long recNo);
    size_t Calls() const;
    void Clear();

  private:
    std::set<long> records_;
    size_t width_;
    long readGap_, writeGap_; // records between two that one read, one write, still spans
    size_t reads_ = 0, writes_ = 0;
    // Over the runs one read spans each: the records from the first to the last, summed.
    unsigned long long readSpans_ = 0;
};
[[nodiscard]] int d4pack(Data4* d);
int d4unlock(Data4* d);
// Writes the table anew as `path` (".dbf" added; another folder of the same file system): its live
// records in order but those numbered in `drop` (ascending), then the records of `append`, with
// the header's count and a change counter moved on, synced. The table itself is not changed. 0, or
// a negative error with no file left at `path`.
[[nodiscard]] int d4writeCopy(Data4* d, std::string_view path, const std::vector<long>& drop,
                const std::vector<std::string>& append);

} // namespace table

#include "index.h"
