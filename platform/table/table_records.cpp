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

bool PutAppendedHead(Data4* d, unsigned char* fixed, long count, uint64_t changes, uint32_t writes) {
    PutDateAndCount(fixed, static_cast<uint32_t>(count));
    PutU64(fixed + kChangesOffset, d->changes + changes);
    PutU32(fixed + kWritesOffset, d->writes + writes);
    if (!d->head) return WriteAt(d->fd, fixed + 1, kHeadMapBytes - 1, 1);
    if (MappedCopy(d->head + 1, fixed + 1, kHeadMapBytes - 1)) return true;
    UnmapHead(d);
    return false;
}

int d4appendStart(Data4* d, int /*useMemo*/) {
    return d ? r4success : e4parameter;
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
    if (!ReadHead(d, 0, sizeof fixed, fixed)) return SetError(d, e4read);
    d->count = static_cast<long>(GetU32(fixed + 4));
    d->changes = GetU64(fixed + kChangesOffset);
    d->writes = GetU32(fixed + kWritesOffset);
    if (int rc = RefreshObservers(d); rc != r4success) return SetError(d, rc);
    long recNo = d->count + 1;
    // An open journal takes the header as read in this hold (mapped or not) instead of reading it
    // again, and before the record: a rollback then puts the count back with the record's bytes,
    // even where another desk's open took the record of a writer killed before its count into the
    // count meanwhile.
    bool ok = BeforeMappedChange(d->fd, 1, sizeof fixed - 1, fixed + 1);
    BeforeCountedWrite(d);
    std::string& bytes = d->scratch;
    bytes = d->record;
    bytes.push_back(kEndMark);
    if (ok) ok = WriteAt(d->fd, bytes.data(), bytes.size(), RecordOffset(d, recNo));
    // The count goes last, with the change counter: a crash before it leaves the table as it was,
    // but for bytes past the end mark that the next open or append clears. With no index open the
    // counter stays: an index opened later takes the record as appended by another program.
    const uint64_t moved = d->observers.empty() ? 0 : 1;
    if (ok) ok = PutAppendedHead(d, fixed, recNo, moved, 1);
    if (!ok) {
        TrimTail(d, recNo - 1);
        return SetError(d, e4write);
    }
    TableWritten(d);
    {
        const NotedRecords written(&recNo, 1);
        CountedWrite(d, d->writes, 1);
    }
    d->changes += moved;
    ++d->writes;
    d->count = recNo;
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

int d4deleteRecords(Data4* d, const std::vector<long>& recNos) {
    if (!d) return e4parameter;
    if (recNos.empty()) return r4success;
    if (int rc = RefuseOutsideUpdate(d); rc != r4success) return rc;
    std::vector<long> numbers(recNos);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const long first = numbers.front(), last = numbers.back();
    if (first < 1) return SetError(d, e4record);
    // The records' locks in one call, then the data lock, as d4delete takes them for one.
    if (!LockRange(d->fd, RecordLock(first), RecordLock(last), true, true)) return SetError(d, e4lock);
    int rc = r4success;
    const size_t w = static_cast<size_t>(d->recordWidth);
    // The records as they stand, in record order: read once, runs of them close together in one read.
    std::string images(numbers.size() * w, ' ');
    auto imageOf = [&](long recNo) {
        const size_t i =
            static_cast<size_t>(std::lower_bound(numbers.begin(), numbers.end(), recNo) - numbers.begin());
        return images.data() + i * w;
    };
    // Where a call costs a round trip to a file server, the flags of a run read together are written
    // by one call, from the first to the last, the bytes between them as they stand (as a rewrite
    // writes its records); on a local disk, each flag alone.
    struct Bridge {
        size_t from, to; // the records of `numbers` it spans, [from, to)
        std::string was; // the bytes from the first flag to the last, as they stood
    };
    const bool bridged = !d->mapped;
    std::vector<Bridge> bridges;
    if (!LockByte(d->fd, kDataLock, true, true)) {
        rc = e4lock;
    } else if (!ReadHeadLocked(d)) {
        rc = e4read;
    } else if (last > d->count) {
        rc = e4record;
    } else {
        rc = RefreshObservers(d);
        std::string run;
        for (size_t i = 0; rc == r4success && i < numbers.size();) {
            if (!d->observers.empty() && d->asReadRecNo == numbers[i] && d->asReadChanges == d->changes) {
                d->asRead.copy(images.data() + i * w, w);
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < numbers.size() &&
                   static_cast<size_t>(numbers[j] - numbers[i] + 1) * w <= kStreamBytes &&
                   static_cast<size_t>(numbers[j] - numbers[j - 1] - 1) * w <= kAheadBytes)
                ++j;
            run.resize(static_cast<size_t>(numbers[j - 1] - numbers[i] + 1) * w);
            if (!ReadAt(d->fd, run.data(), run.size(), RecordOffset(d, numbers[i]))) {
                rc = e4read;
                break;
            }
            for (size_t k = i; k < j; ++k)
                run.copy(images.data() + k * w, w, static_cast<size_t>(numbers[k] - numbers[i]) * w);
            if (bridged && j - i > 1)
                bridges.push_back(
                    {i, j, run.substr(0, static_cast<size_t>(numbers[j - 1] - numbers[i]) * w + 1)});
            i = j;
        }
    }
    if (rc == r4success) {
        // Each deletion in the order given, over the record as the ones before it left it; the
        // counters moved as that many writes would move them, before any record is written.
        const std::string flags = [&] {
            std::string f(numbers.size(), ' ');
            for (size_t i = 0; i < numbers.size(); ++i)
                f[i] = images[i * w];
            return f;
        }();
        std::vector<std::string> befores;
        befores.reserve(recNos.size());
        std::vector<std::pair<size_t, long>> affected; // the record's before, its number
        for (long recNo : recNos) {
            char* image = imageOf(recNo);
            std::string before(image, w);
            image[0] = '*';
            const std::string_view after(image, w);
            bool moved = false;
            for (auto& o : d->observers)
                moved = moved || o->Affected(before, std::string(after));
            befores.push_back(std::move(before));
            if (moved) affected.emplace_back(befores.size() - 1, recNo);
        }
        const off_t from = affected.empty() ? kWritesOffset : kChangesOffset;
        unsigned char was[kHeadMapBytes];
        PutU64(was + kChangesOffset, d->changes);
        PutU32(was + kWritesOffset, d->writes);
        if (!(d->head ||
              BeforeMappedChange(d->fd, from, kHeadMapBytes - static_cast<size_t>(from), was + from)) ||
            ![&] {
                const NotedRecords written(recNos.data(), recNos.size());
                return CountWritesLocked(d, affected.size(), static_cast<uint32_t>(recNos.size()));
            }()) {
            ForgetAsRead(d);
            rc = e4write;
        }
        // The flags, their old bytes saved into an open journal by one write.
        std::vector<bool> alone(numbers.size(), true);
        for (const Bridge& b : bridges)
            for (size_t k = b.from; k < b.to; ++k)
                alone[k] = false;
        if (rc == r4success) {
            std::vector<BytesBefore> ranges;
            for (const Bridge& b : bridges)
                ranges.push_back({RecordOffset(d, numbers[b.from]), b.was.size(), b.was.data()});
            for (size_t i = 0; i < numbers.size(); ++i)
                if (alone[i]) ranges.push_back({RecordOffset(d, numbers[i]), 1, flags.data() + i});
            if (!BeforeMappedChanges(d->fd, ranges)) rc = e4write;
        }
        for (size_t b = 0; rc == r4success && b < bridges.size(); ++b) {
            std::string now = bridges[b].was;
            for (size_t k = bridges[b].from; k < bridges[b].to; ++k)
                now[static_cast<size_t>(numbers[k] - numbers[bridges[b].from]) * w] = images[k * w];
            if (!WriteAt(d->fd, now.data(), now.size(), RecordOffset(d, numbers[bridges[b].from])))
                rc = e4write;
        }
        for (size_t i = 0; rc == r4success && i < numbers.size(); ++i)
            if (alone[i] && !WriteAt(d->fd, images.data() + i * w, 1, RecordOffset(d, numbers[i])))
                rc = e4write;
        if (rc == r4success) {
            TableWritten(d);
            ForgetAsRead(d);
            if (!affected.empty()) {
                std::vector<std::string> afters;
                afters.reserve(affected.size());
                std::vector<RecordObserver::Change> changes;
                for (auto [b, recNo] : affected) {
                    afters.push_back(befores[b]);
                    afters.back()[0] = '*';
                }
                for (size_t i = 0; i < affected.size(); ++i)
                    changes.push_back({&befores[affected[i].first], &afters[i], affected[i].second});
                for (auto& o : d->observers)
                    if (int r = o->RecordsChanged(changes); r != r4success) {
                        if (!o->Current()) r = o->CatchUp();
                        if (r != r4success) rc = r;
                    }
            }
        }
    }
    UnlockRange(d->fd, kDataLock, RecordLock(last));
    if (rc != r4success) return SetError(d, rc);
    if (std::binary_search(numbers.begin(), numbers.end(), d->recNo)) d->record.assign(imageOf(d->recNo), w);
    return r4success;
}

} // namespace table
