// Records: moving in record order with its read-ahead, writing, appending and deleting.

#include <algorithm>

#include "change_record.h"
#include "file_io.h"
#include "journal.h"
#include "mapped_copy.h"
#include "table_sources.h"

namespace table {

namespace {

// Fits a buffer the caller may have resized to the record width.
void FitToWidth(Data4* d, std::string& rec) {
    rec.resize(static_cast<size_t>(d->recordWidth), ' ');
}

// Records a block in record order holds at most, and the first run's length.
size_t AheadCapacity(const Data4* d) {
    return AheadRecords(d);
}
constexpr size_t kFirstRun = 8;

// Puts the end mark back after record `count` and cuts what follows. The caller holds the data lock
// exclusively.
bool TrimTail(Data4* d, long count) {
    const char mark = kEndMark;
    off_t end = RecordOffset(d, count + 1);
    return WriteAt(d->fd, &mark, 1, end) && Io().ftruncate(d->fd, end + 1) == 0;
}

// Whether writing `after` over `before` (null with no observer) changes what any observer holds;
// the change is then counted, and the write is counted whatever it changes. The caller holds the
// exclusive lock and calls this before it writes the record: a writer killed anywhere after it
// leaves the counter ahead of the indexes, which the next open sees, and even a failed index
// update makes other handles drop what they cached. False in `ok` when the counters could not be
// written.
bool CountIfAffected(Data4* d, long recNo, const std::string* before, const std::string& after, bool& ok) {
    bool affected = false;
    if (before)
        for (auto& o : d->observers)
            affected = affected || o->Affected(*before, after);
    // Written by a call, the counters are handed to an open journal as the header read in this
    // hold has them, so that it need not read them again.
    const off_t from = affected ? kChangesOffset : kWritesOffset;
    unsigned char was[kHeadMapBytes];
    PutU64(was + kChangesOffset, d->changes);
    PutU32(was + kWritesOffset, d->writes);
    const NotedRecords written(&recNo, 1);
    ok =
        (d->head || BeforeMappedChange(d->fd, from, kHeadMapBytes - static_cast<size_t>(from), was + from)) &&
        (affected ? CountChangeLocked(d) : CountWriteLocked(d));
    if (!ok) {
        ForgetAsRead(d);
    }
    return affected;
}

// Tells the observers of a record written when it affects them (always for an append, `before`
// null), the change counted already; the caller holds the exclusive lock. The record is then
// known as read.
int TellObservers(Data4* d, const std::string* before, const std::string& after, long recNo, bool affected) {
    int rc = r4success;
    for (auto& o : d->observers)
        if (affected)
            if (int r = o->RecordChanged(before, after, recNo); r != r4success) {
                // An index found damaged on the way is made again from the records, this one
                // written already.
                if (!o->Current()) r = o->CatchUp();
                if (r != r4success) rc = r;
            }
    if (rc == r4success && !d->observers.empty()) {
        d->asRead = after;
        d->asReadRecNo = recNo;
        d->asReadChanges = d->changes;
    } else {
        ForgetAsRead(d);
    }
    return rc;
}

// The record's old image for the indexes: the copy kept as read when the change counter, just read
// under the exclusive lock, has not moved since; else read from the file. Null on a read error.
const std::string* OldImage(Data4* d, long recNo, std::string& buffer) {
    if (!d->observers.empty() && d->asReadRecNo == recNo && d->asReadChanges == d->changes) return &d->asRead;
    buffer.assign(static_cast<size_t>(d->recordWidth), ' ');
    return ReadAt(d->fd, buffer.data(), buffer.size(), RecordOffset(d, recNo)) ? &buffer : nullptr;
}

// Writes `rec` over record `recNo` (which must exist), counts the change and tells the indexes,
// under the record's lock and the exclusive data lock, both released together in one call at the
// end.
int WriteRecordAt(Data4* d, long recNo, const std::string& rec) {
    if (!LockByte(d->fd, RecordLock(recNo), true, true)) return SetError(d, e4lock);
    int rc = r4success;
    if (!LockByte(d->fd, kDataLock, true, true)) {
        rc = e4lock;
    } else if (!ReadHeadLocked(d)) {
        rc = e4read;
    } else {
        std::string buffer;
        const std::string* before = nullptr;
        if (d->observers.empty()) {
            rc = r4success;
        } else if ((rc = RefreshObservers(d)) == r4success) {
            before = OldImage(d, recNo, buffer);
            if (!before) rc = e4read;
        }
        bool counted = true;
        bool affected = rc == r4success && CountIfAffected(d, recNo, before, rec, counted);
        if (!counted) rc = e4write;
        if (rc == r4success && !WriteAt(d->fd, rec.data(), rec.size(), RecordOffset(d, recNo))) rc = e4write;
        if (rc == r4success) {
            TableWritten(d);
            rc = TellObservers(d, before, rec, recNo, affected);
        }
    }
    // The record lock is released at once with the data lock: a handle of the same table in this
    // process waiting on it would otherwise wait for ever.
    UnlockRange(d->fd, kDataLock, RecordLock(recNo));
    return rc == r4success ? rc : SetError(d, rc);
}

// Reads a run of records holding `target` into the handle's read-ahead (records after it, or before
// it when `backward`) and makes `target` current. With `withCount` the count is read afresh first
// (top, bottom, stepping back from the end), and a `target` below 1 counts back from the end: 0 is
// the last record.
Got FetchRun(Data4* d, long target, bool backward, bool withCount, size_t size) {
    ReadAhead& a = d->ahead;
    a.Drop();
    DataLock lock(d, false);
    if (!lock) return Got::Error;
    const size_t w = static_cast<size_t>(d->recordWidth);
    long first = target, got = 0;
    if (withCount && target == 1 && !backward) {
        // From the top the count and the first records come in one read: the records follow the
        // header.
        std::string& buf = d->scratch;
        buf.resize(static_cast<size_t>(d->headerLength) + size * w);
        ssize_t bytes = ReadUpTo(d->fd, buf.data(), buf.size(), 0);
        if (bytes < static_cast<ssize_t>(kHeadMapBytes)) return Got::Error;
        const auto* head = reinterpret_cast<unsigned char*>(buf.data());
        d->count = static_cast<long>(GetU32(head + 4));
        d->changes = GetU64(head + kChangesOffset);
        d->writes = GetU32(head + kWritesOffset);
        d->headHold = HoldSerial();
        got = std::min({d->count, static_cast<long>(size),
                        std::max<long>(0, static_cast<long>(bytes) - d->headerLength) / d->recordWidth});
        a.records.assign(buf, static_cast<size_t>(d->headerLength), static_cast<size_t>(got) * w);
        for (long i = 0; i < got; ++i)
            if (a.records[static_cast<size_t>(i) * w] == kEndMark) got = i;
        a.records.resize(static_cast<size_t>(got) * w);
    } else {
        if (withCount && !ReadHeadLocked(d)) return Got::Error;
        if (withCount && target < 1) target += d->count;
        first = backward ? std::max(1L, target - static_cast<long>(size) + 1) : target;
        got = backward ? 0 : KeptRunUnderHold(d, first, static_cast<long>(size), a.records);
        if (got == 0)
            got = ReadRunLocked(d, first, backward ? target - first + 1 : static_cast<long>(size), a.records);
        if (got < 0) return Got::Error;
    }
    if (target < first || target >= first + got) return Got::None;
    a.recNos.resize(static_cast<size_t>(got));
    for (long i = 0; i < got; ++i)
        a.recNos[static_cast<size_t>(i)] = first + i;
    a.tag = nullptr;
    a.readAt = AheadClock::now();
    a.valid = true;
    a.next = size;
    // The counter as known: read in this hold of the lock it is exact for the records, else older,
    // which only costs a write a read.
    a.changes = d->changes;
    a.at = static_cast<size_t>(target - first);
    MakeCurrent(d, target, a.records.data() + a.at * w, a.changes);
    NoteRecordPosition(d);
    return Got::Record;
}

// Makes record `target` current from the read-ahead when it holds it and is fresh.
bool ServeRun(Data4* d, long target) {
    ReadAhead& a = d->ahead;
    if (a.tag || !a.valid || a.recNos.empty() || target < a.recNos.front() || target > a.recNos.back() ||
        !a.Fresh())
        return false;
    a.at = static_cast<size_t>(target - a.recNos.front());
    MakeCurrent(d, target, a.records.data() + a.at * static_cast<size_t>(d->recordWidth), a.changes);
    NoteRecordPosition(d);
    return true;
}

// The length of the next run: twice the last when the skip just left a fresh run at its end, the
// first length otherwise.
size_t NextRun(const Data4* d, long target) {
    const ReadAhead& a = d->ahead;
    bool followsOn = !a.tag && a.valid && !a.recNos.empty() &&
                     (target == a.recNos.back() + 1 || target == a.recNos.front() - 1) && a.Fresh();
    return followsOn ? std::min(AheadCapacity(d), std::max(kFirstRun, 2 * a.next)) : kFirstRun;
}


} // namespace

std::string& d4recordLow(Data4* d) {
    static std::string none;
    if (!d) {
        none.clear();
        return none;
    }
    return d->record;
}

long d4recNoLow(Data4* d) {
    return d ? d->recNo : e4parameter;
}

int d4goLow(Data4* d, long recNo, int /*lock*/) {
    if (!d) return e4parameter;
    // Read afresh, aside, so that a failed read leaves the current record as it was; the record
    // starts a run that skips may carry on.
    Got got = FetchRun(d, recNo, false, false, 1);
    if (got == Got::Record) return r4success;
    // A record the table holds that still does not read is a read error, not a wrong number.
    return SetError(d, got == Got::Error || (recNo >= 1 && recNo <= d->count) ? e4read : e4record);
}

int d4go(Data4* d, long recNo) {
    return d4goLow(d, recNo, 1);
}

int d4top(Data4* d) {
    if (!d) return e4parameter;
    if (d->selected) return TagTop(d);
    Got got = FetchRun(d, 1, false, true, kFirstRun);
    if (got == Got::Error) return SetError(d, e4read);
    if (got == Got::Record) return r4success;
    SetEndOfFile(d);
    return r4eof;
}

int d4bottom(Data4* d) {
    if (!d) return e4parameter;
    if (d->selected) return TagBottom(d);
    Got got = FetchRun(d, 0, true, true, kFirstRun);
    if (got == Got::Error) return SetError(d, e4read);
    if (got == Got::Record) return r4success;
    SetEndOfFile(d);
    return r4eof;
}

int d4skip(Data4* d, long n) {
    if (!d) return e4parameter;
    if (d->selected) return TagSkip(d, n);
    if (d->eof && n >= 0) return r4eof;
    // A failed read leaves the handle where it was.
    const bool backward = n < 0;
    Got got;
    if (d->eof) {
        // Back from the end: from the last record as it is now.
        got = FetchRun(d, 1 + n, true, true, kFirstRun);
        if (got == Got::None && d->count > 0) {
            // Before the first: stay on the first record.
            got = FetchRun(d, 1, false, false, kFirstRun);
            if (got == Got::Record) return r4bof;
        }
    } else {
        long target = d->recNo + n;
        if (target < 1) {
            got = FetchRun(d, 1, false, false, kFirstRun);
            if (got == Got::Record) return r4bof;
        } else if (ServeRun(d, target)) {
            return r4success;
        } else {
            got = FetchRun(d, target, backward, false, NextRun(d, target));
            // Back past a table that shrank: the last record as it is now.
            if (got == Got::None && backward && d->count > 0) got = FetchRun(d, 0, true, true, kFirstRun);
        }
    }
    if (got == Got::Error) return SetError(d, e4read);
    if (got == Got::Record) return r4success;
    SetEndOfFile(d);
    return r4eof;
}

int d4writeVB(Data4* d, long recNo) {
    if (!d) return e4parameter;
    if (int rc = RefuseOutsideUpdate(d); rc != r4success) return rc;
    if (recNo < 1 || (recNo > d->count && (!RefreshCount(d) || recNo > d->count)))
        return SetError(d, e4record);
    FitToWidth(d, d->record);
    if (int rc = WriteRecordAt(d, recNo, d->record); rc != r4success) return rc;
    // The handle stands on the record as written, as a d4go to it would leave it, without reading
    // it again.
    d->recNo = recNo;
    d->eof = false;
    NoteRecordPosition(d);
    return r4success;
}

namespace {

// The header of an append written, the count last: `fixed` (its first kHeadMapBytes as read in
// this hold) given the date, `count` and the counters moved on by `changes` and `writes`, through
// the mapping or by a call. The caller holds the exclusive data lock. False when it could not.
bool PutAppendedHead(Data4* d, unsigned char* fixed, long count, uint64_t changes, uint32_t writes) {
    PutDateAndCount(fixed, static_cast<uint32_t>(count));
    PutU64(fixed + kChangesOffset, d->changes + changes);
    PutU32(fixed + kWritesOffset, d->writes + writes);
    if (!d->head) return WriteAt(d->fd, fixed + 1, kHeadMapBytes - 1, 1);
    if (MappedCopy(d->head + 1, fixed + 1, kHeadMapBytes - 1)) return true;
    UnmapHead(d);
    return false;
}

} // namespace

int d4appendStart(Data4* d, int /*useMemo*/) {
    return d ? r4success : e4parameter;
}

int ReadAppendHead(Data4* d, unsigned char* fixed) {
    if (!ReadHead(d, 0, kHeadMapBytes, fixed)) return e4read;
    d->count = static_cast<long>(GetU32(fixed + 4));
    d->changes = GetU64(fixed + kChangesOffset);
    d->writes = GetU32(fixed + kWritesOffset);
    return RefreshObservers(d);
}

bool AppendLocked(Data4* d, unsigned char* fixed, std::string& records, long n) {
    const long first = d->count + 1, last = d->count + n;
    // An open journal takes the header as read in this hold (mapped or not) instead of reading it
    // again, and before the records: a rollback then puts the count back with the records' bytes,
    // even where another desk's open took the records of a writer killed before its count into the
    // count meanwhile.
    bool ok = BeforeMappedChange(d->fd, 1, kHeadMapBytes - 1, fixed + 1);
    BeforeCountedWrite(d);
    records.push_back(kEndMark);
    if (ok) ok = WriteAt(d->fd, records.data(), records.size(), RecordOffset(d, first));
    records.pop_back();
    // The count goes last, with the change counter: a crash before it leaves the table as it was,
    // but for bytes past the end mark that the next open or append clears. With no index open the
    // counter stays: an index opened later takes the records as appended by another program.
    const uint64_t moved = d->observers.empty() ? 0 : static_cast<uint64_t>(n);
    if (ok) ok = PutAppendedHead(d, fixed, last, moved, static_cast<uint32_t>(n));
    if (!ok) {
        TrimTail(d, first - 1);
        return false;
    }
    TableWritten(d);
    {
        long one = first;
        std::vector<long> numbers;
        for (long recNo = first; n > 1 && recNo <= last; ++recNo)
            numbers.push_back(recNo);
        const NotedRecords written(n > 1 ? numbers.data() : &one, static_cast<size_t>(n));
        CountedWrite(d, d->writes, static_cast<uint32_t>(n));
    }
    d->changes += moved;
    d->writes += static_cast<uint32_t>(n);
    d->count = last;
    return true;
}

int d4append(Data4* d) {
    if (!d) return e4parameter;
    if (int rc = RefuseOutsideUpdate(d); rc != r4success) return rc;
    FitToWidth(d, d->record);
    if (int rc; GatherAppend(d, rc)) return rc;
    // The data lock held exclusively makes the count read, the record written, the count updated
    // and the indexes told one step, so two workstations never take the same record number and
    // nobody can write the new record before the indexes have it.
    DataLock lock(d, true);
    if (!lock) return SetError(d, e4lock);
    unsigned char fixed[kHeadMapBytes];
    if (int rc = ReadAppendHead(d, fixed); rc != r4success) return SetError(d, rc);
    std::string& bytes = d->scratch;
    bytes = d->record;
    if (!AppendLocked(d, fixed, bytes, 1)) return SetError(d, e4write);
    const long recNo = d->count;
    d->recNo = recNo;
    d->eof = false;
    NoteRecordPosition(d);
    int rc = TellObservers(d, nullptr, d->record, recNo, true);
    return rc == r4success ? rc : SetError(d, rc);
}

int d4delete(Data4* d) {
    if (!d) return e4parameter;
    if (int rc = RefuseOutsideUpdate(d); rc != r4success) return rc;
    if (d->gatheredCount)
        if (int rc = FlushGathered(d); rc != r4success) return rc;
    if (d->recNo < 1 || d->recNo > d->count) return SetError(d, e4record);
    // Only the flag changes: whatever another workstation wrote into the record stays.
    long recNo = d->recNo;
    if (!LockByte(d->fd, RecordLock(recNo), true, true)) return SetError(d, e4lock);
    int rc = r4success;
    std::string rec;
    if (!LockByte(d->fd, kDataLock, true, true)) {
        rc = e4lock;
    } else if (!ReadHeadLocked(d)) {
        rc = e4read;
    } else if ((rc = RefreshObservers(d)) == r4success) {
        std::string buffer;
        const std::string* before = OldImage(d, recNo, buffer);
        if (!before) {
            rc = e4read;
        } else {
            rec = *before;
            rec[0] = '*';
        }
        bool counted = true;
        bool affected = rc == r4success && CountIfAffected(d, recNo, before, rec, counted);
        if (!counted) rc = e4write;
        if (rc == r4success && !WriteAt(d->fd, rec.data(), 1, RecordOffset(d, recNo))) rc = e4write;
        if (rc == r4success) {
            TableWritten(d);
            std::string old = *before;
            rc = TellObservers(d, &old, rec, recNo, affected);
        }
    }
    UnlockRange(d->fd, kDataLock, RecordLock(recNo));
    if (rc != r4success) return SetError(d, rc);
    d->record = rec;
    return rc;
}

} // namespace table
