#include <linux/magic.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "file_end.h"
#include "file_io.h"
#include "journal.h"
#include "kept_records.h"
#include "mapped_copy.h"
#include "scratch.h"
#include "table_internal.h"

namespace table {
namespace {

constexpr int kFieldDescriptor = 32;
constexpr int kHeaderFixed = 32;
constexpr char kEndMark = 0x1A;

uint16_t GetU16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
void PutU16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// Last-update date and record count, header bytes 1..7.
void PutDateAndCount(unsigned char* header, uint32_t count) {
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    header[1] = static_cast<unsigned char>(local.tm_year % 256);
    header[2] = static_cast<unsigned char>(local.tm_mon + 1);
    header[3] = static_cast<unsigned char>(local.tm_mday);
    PutU32(header + 4, count);
}

off_t RecordOffset(const Data4* d, long recNo) {
    return static_cast<off_t>(d->headerLength) + static_cast<off_t>(recNo - 1) * d->recordWidth;
}

// Fits a buffer the caller may have resized to the record width.
void FitToWidth(Data4* d, std::string& rec) {
    rec.resize(static_cast<size_t>(d->recordWidth), ' ');
}

std::vector<Data4*>& OpenHandles() {
    static std::vector<Data4*> handles;
    return handles;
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

// The file's end against its header, repaired when they disagree (see file_end.h). The size the
// open saw decides whether to look at all, so that the open of a sound table costs nothing more.
void RepairFileEndOnOpen(Data4* d, const struct stat& opened) {
    if (opened.st_size == RecordOffset(d, d->count + 1) + 1) return;
    DataLock lock(d, true);
    if (!lock) return;
    struct stat st;
    unsigned char count[4];
    if (!ReadAt(d->fd, count, 4, 4) || Io().fstat(d->fd, &st) != 0) return;
    d->count = static_cast<long>(GetU32(count));
    FileEnd end;
    if (ExamineFileEnd(d->fd, d->headerLength, d->recordWidth, d->count, st.st_size, end) && !end.Sound())
        RepairFileEnd(d, end);
}

// Brings every observer in step with its file before a write, and up to date with the table when
// it has fallen behind; the caller holds the exclusive lock and has read the header.
int RefreshObservers(Data4* d) {
    for (auto& o : d->observers) {
        if (int rc = o->Refresh(); rc != r4success) return rc;
        if (!o->Current())
            if (int rc = o->CatchUp(); rc != r4success) return rc;
    }
    return r4success;
}

// The table's name (in capitals) and field descriptors, hashed (FNV-1a); never 0.
uint32_t Fingerprint(const Data4* d) {
    uint32_t h = 2166136261u;
    auto add = [&](unsigned char c) { h = (h ^ c) * 16777619u; };
    for (char c : d->alias)
        add(static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c))));
    for (const FieldInfo& f : d->fields) {
        add(0);
        for (char c : f.name)
            add(static_cast<unsigned char>(c));
        add(static_cast<unsigned char>(f.type));
        add(static_cast<unsigned char>(f.length));
        add(static_cast<unsigned char>(f.decimals));
    }
    return h == 0 ? 1 : h;
}

std::atomic<int> forcedCalls{-1}; // -1: not yet read from the environment

bool CallWritesForced() {
    int forced = forcedCalls.load();
    if (forced < 0) {
        const char* env = std::getenv("CORVA_TABLE_CALLS");
        forced = env && *env && std::strcmp(env, "0") != 0 ? 1 : 0;
        forcedCalls.store(forced);
    }
    return forced == 1;
}

// File systems whose shared mappings every process sees at once, as they share one page cache.
bool LocalFileSystem(long type) {
    switch (static_cast<unsigned long>(type)) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case 0x2fc12fc1: // zfs
    case 0xca451a4e: // bcachefs
        return true;
    default:
        return false; // NFS, SMB/CIFS, FUSE and whatever else cannot be vouched for
    }
}

// Whether writing `after` over `before` (null with no observer) changes what any observer holds;
// the change is then counted, and the write is counted whatever it changes. The caller holds the
// exclusive lock and calls this before it writes the record: a writer killed anywhere after it
// leaves the counter ahead of the indexes, which the next open sees, and even a failed index
// update makes other handles drop what they cached. False in `ok` when the counters could not be
// written.
bool CountIfAffected(Data4* d, const std::string* before, const std::string& after, bool& ok) {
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
        bool affected = rc == r4success && CountIfAffected(d, before, rec, counted);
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

namespace {
uint64_t holdSerial = 0;
uint64_t holdsTaken = 0;
}

uint64_t HoldSerial() {
    return holdSerial;
}

uint64_t TakeHoldSerial() {
    return holdSerial = ++holdsTaken;
}

void ResumeHoldSerial(uint64_t serial) {
    holdSerial = serial;
}

bool DataLock::LockData(Data4* d, bool exclusive) {
    if (!LockByte(d->fd, kDataLock, exclusive, true)) return false;
    TakeHoldSerial();
    return true;
}
void DataLock::UnlockData(Data4* d) {
    UnlockByte(d->fd, kDataLock);
}

int SetError(Code4* cb, int code) {
    if (cb) cb->errorCode = code;
    return code;
}
int SetError(Data4* d, int code) {
    return SetError(d ? d->code : nullptr, code);
}

void MapHead(Data4* d) {
    if (!d->mapped) return;
    void* p = Io().mmap(nullptr, kHeadMapBytes, PROT_READ | PROT_WRITE, MAP_SHARED, d->fd, 0);
    d->head = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
}

void UnmapHead(Data4* d) {
    if (d->head) Io().munmap(d->head, kHeadMapBytes);
    d->head = nullptr;
}

namespace {

// Reads header bytes [from, from + n) through the mapping, or by a call when there is none or the
// file was cut short under it by another program (the mapping is then let go: the calls say what
// the file holds from now on).
bool ReadHead(Data4* d, size_t from, size_t n, unsigned char* out) {
    if (d->head) {
        if (MappedCopy(out, d->head + from, n)) return true;
        UnmapHead(d);
    }
    return ReadAt(d->fd, out, n, static_cast<off_t>(from));
}

// Writes header bytes [from, from + n) through the mapping, the bytes they replace handed to an
// open journal first. False, the mapping let go, when the file was cut short under it: nothing is
// written into a file whose header another program took away.
bool WriteMappedHead(Data4* d, size_t from, size_t n, const unsigned char* bytes) {
    unsigned char was[kHeadMapBytes];
    if (!MappedCopy(was, d->head + from, n)) {
        UnmapHead(d);
        return false;
    }
    if (!BeforeMappedChange(d->fd, static_cast<off_t>(from), n, was)) return false;
    if (MappedCopy(d->head + from, bytes, n)) return true;
    UnmapHead(d);
    return false;
}

} // namespace

bool ReadHeadLocked(Data4* d) {
    // Read already in this ReadHold's hold, under which no writer could move it.
    if (d->held.taken && d->headHold == d->held.serial && HoldSerial() == d->held.serial) return true;
    unsigned char head[kHeadMapBytes];
    if (!ReadHead(d, 4, sizeof head - 4, head + 4)) return false;
    d->count = static_cast<long>(GetU32(head + 4));
    d->changes = GetU64(head + kChangesOffset);
    d->writes = GetU32(head + kWritesOffset);
    d->headHold = HoldSerial();
    return true;
}

namespace {

// Writes the counters from `from` (the change counter's offset or the write counter's) to the end
// of the header's counters, as they stand in `d`.
bool PutCountersLocked(Data4* d, off_t from) {
    unsigned char bytes[kHeadMapBytes];
    PutU64(bytes + kChangesOffset, d->changes);
    PutU32(bytes + kWritesOffset, d->writes);
    const size_t n = kHeadMapBytes - static_cast<size_t>(from);
    if (!d->head) return WriteAt(d->fd, bytes + from, n, from);
    return WriteMappedHead(d, static_cast<size_t>(from), n, bytes + from);
}

} // namespace

bool CountChangeLocked(Data4* d) {
    ++d->changes;
    ++d->writes;
    if (PutCountersLocked(d, kChangesOffset)) return true;
    --d->changes;
    --d->writes;
    return false;
}

bool CountWriteLocked(Data4* d) {
    ++d->writes;
    if (PutCountersLocked(d, kWritesOffset)) return true;
    --d->writes;
    return false;
}

bool RefreshCount(Data4* d) {
    DataLock lock(d, false);
    return lock && ReadHeadLocked(d);
}

long ReadRunLocked(Data4* d, long first, long n, std::string& out) {
    if (first < 1) return 0;
    if (first > d->count && !ReadHeadLocked(d)) return -1;
    n = std::min(n, d->count - first + 1);
    if (n <= 0) return 0;
    const size_t w = static_cast<size_t>(d->recordWidth);
    out.resize(static_cast<size_t>(n) * w);
    ssize_t got = ReadUpTo(d->fd, out.data(), out.size(), RecordOffset(d, first));
    if (got < 0) return -1;
    long whole = static_cast<long>(static_cast<size_t>(got) / w);
    for (long i = 0; i < whole; ++i)
        if (out[static_cast<size_t>(i) * w] == kEndMark) whole = i;
    if (whole < n) ReadHeadLocked(d);
    out.resize(static_cast<size_t>(whole) * w);
    return whole;
}

Got ReadRecordLocked(Data4* d, long recNo, std::string& out) {
    long got = ReadRunLocked(d, recNo, 1, out);
    return got < 0 ? Got::Error : got == 0 ? Got::None : Got::Record;
}

void SetEndOfFile(Data4* d) {
    d->record.assign(static_cast<size_t>(d->recordWidth), ' ');
    d->recNo = d->count + 1;
    d->eof = true;
    d->tagKey.clear();
}

void ForgetAsRead(Data4* d) {
    d->asReadRecNo = 0;
}

void MakeCurrent(Data4* d, long recNo, const char* bytes, uint64_t changes) {
    const size_t w = static_cast<size_t>(d->recordWidth);
    d->record.assign(bytes, w);
    d->recNo = recNo;
    d->eof = false;
    if (!d->observers.empty()) {
        d->asRead.assign(bytes, w);
        d->asReadRecNo = recNo;
        d->asReadChanges = changes;
    }
}

void TableWritten(Data4* d) {
    for (Data4* h : OpenHandles())
        if (h->device == d->device && h->inode == d->inode) h->ahead.Drop();
    ForgetKeptRecords(d);
}

// One look per file system: the answer does not change while it is mounted.
static std::mutex fileSystemsLock;
static std::vector<std::pair<dev_t, bool>> fileSystems; // device, local

bool MappingsAllowed(int fd, dev_t device) {
    if (CallWritesForced()) return false;
    std::lock_guard<std::mutex> hold(fileSystemsLock);
    auto& known = fileSystems;
    for (const auto& [dev, local] : known)
        if (dev == device) return local;
    struct statfs st;
    bool local = Io().fstatfs(fd, &st) == 0 && LocalFileSystem(static_cast<long>(st.f_type));
    known.emplace_back(device, local);
    return local;
}

void ReportRepair(const Data4* d, const std::string& what) {
    std::string folder, name;
    SplitPath(d->path, folder, name);
    WriteFolderLog(folder, d->alias + ": " + what);
}

void ReportTableRepair(std::string_view folderAndName, const std::string& what) {
    std::string folder, name;
    SplitPath(folderAndName, folder, name);
    WriteFolderLog(folder, name + ": " + what);
}

void WriteFolderLog(const std::string& folder, const std::string& text) {
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = std::string(stamp) + " " + text + "\r\n";
    const FileOps& io = Io();
    int fd = io.open(ResolveDataFile(folder, kRepairLogName).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd < 0) return;
    // With O_APPEND the line goes to the end whatever the offset, in one write.
    WriteAt(fd, line.data(), line.size(), 0);
    io.close(fd);
}

int CatchUpObservers(Data4* d) {
    DataLock lock(d, true);
    if (!lock) return e4lock;
    if (!ReadHeadLocked(d)) return e4read;
    return RefreshObservers(d);
}

void ForgetFileSystems() {
    std::lock_guard<std::mutex> hold(fileSystemsLock);
    fileSystems.clear();
}

bool ForceCallWrites(bool on) {
    bool was = CallWritesForced();
    forcedCalls.store(on ? 1 : 0);
    return was;
}

bool WritesThroughMappings(const Data4* d) {
    return d && d->mapped;
}

void DropReadAhead() {
    for (Data4* h : OpenHandles())
        h->ahead.Drop();
}

// ---- instance

Code4* code4initVB() {
    return new Code4;
}

int code4initUndo(Code4* cb) {
    if (!cb) return e4parameter;
    code4close(cb);
    delete cb;
    return r4success;
}

int code4autoOpen(Code4* cb, int value) {
    if (!cb) return e4parameter;
    int old = cb->autoOpen;
    cb->autoOpen = value != 0;
    return old;
}

int code4safety(Code4* cb, int value) {
    if (!cb) return e4parameter;
    int old = cb->safety;
    cb->safety = value != 0;
    return old;
}

int code4accessMode(Code4* cb, int mode) {
    if (!cb) return e4parameter;
    int old = cb->accessMode;
    cb->accessMode = mode;
    return old;
}

int code4errorCode(Code4* cb, int code) {
    if (!cb) return e4parameter;
    int old = cb->errorCode;
    cb->errorCode = code;
    return old;
}

int code4close(Code4* cb) {
    if (!cb) return e4parameter;
    while (!cb->tables.empty())
        d4close(cb->tables.back());
    return r4success;
}

// ---- creation

int CreateTable(std::string_view folder, std::string_view name, const std::vector<DbfField>& fields) {
    if (fields.empty() || fields.size() > 255) return e4parameter;
    int width = 1;
    std::string header(static_cast<size_t>(kHeaderFixed + kFieldDescriptor * fields.size() + 1), '\0');
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    for (size_t i = 0; i < fields.size(); ++i) {
        const DbfField& f = fields[i];
        if (f.name.empty() || f.name.size() > 10 || f.length < 1 || f.length > 255 || f.decimals < 0 ||
            f.decimals > 255 || std::strchr("CNDL", f.type) == nullptr || f.type == '\0')
            return e4parameter;
        unsigned char* fd = h + kHeaderFixed + kFieldDescriptor * i;
        for (size_t c = 0; c < f.name.size(); ++c)
            fd[c] = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(f.name[c])));
        fd[11] = static_cast<unsigned char>(f.type);
        fd[16] = static_cast<unsigned char>(f.length);
        fd[17] = static_cast<unsigned char>(f.decimals);
        width += f.length;
    }
    if (width > 65535) return e4parameter;
    h[0] = 0x03;
    PutDateAndCount(h, 0);
    PutU16(h + 8, static_cast<uint16_t>(header.size()));
    PutU16(h + 10, static_cast<uint16_t>(width));
    header.back() = 0x0D;
    header.push_back(kEndMark);

    std::string path = ResolveDataFile(folder, std::string(name) + ".dbf");
    std::string temp = path + "." + std::to_string(::getpid()) + ".new";
    const FileOps& io = Io();
    int fd = io.open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return e4open;
    bool ok = WriteAt(fd, header.data(), header.size(), 0) && io.fsync(fd) == 0;
    io.close(fd);
    if (!ok || io.rename(temp.c_str(), path.c_str()) != 0) {
        io.unlink(temp.c_str());
        return e4write;
    }
    return r4success;
}

// ---- table handle

Data4* d4open(Code4* cb, std::string_view folderAndName) {
    if (!cb) return nullptr;
    std::string folder, name;
    SplitPath(folderAndName, folder, name);
    std::string path = ResolveDataFile(folder, name + ".dbf");
    const FileOps& io = Io();
    int fd = io.open(path.c_str(), O_RDWR, 0);
    if (fd < 0) {
        SetError(cb, e4open);
        return nullptr;
    }
    auto fail = [&](int code) -> Data4* {
        io.close(fd);
        SetError(cb, code);
        return nullptr;
    };
    // Every handle that may write holds the open-for-write byte shared; deny-write holds it
    // exclusively, so either kind fails while the other is held anywhere.
    if (!LockByte(fd, kOpenForWriteLock, cb->accessMode == 1, false)) return fail(e4open);

    unsigned char fixed[kHeaderFixed];
    if (!LockByte(fd, kDataLock, false, true)) return fail(e4lock);
    bool ok = ReadAt(fd, fixed, sizeof fixed, 0);
    std::string header;
    int headerLength = ok ? GetU16(fixed + 8) : 0;
    if (ok && headerLength > kHeaderFixed) {
        header.resize(static_cast<size_t>(headerLength));
        ok = ReadAt(fd, header.data(), header.size(), 0);
    }
    UnlockByte(fd, kDataLock);
    if (!ok) return fail(e4data);
    // dBASE III: version 3 in the low bits (0x83 when a memo file goes with it).
    if ((fixed[0] & 0x07) != 0x03 || headerLength < kHeaderFixed + kFieldDescriptor + 1) return fail(e4data);

    auto d = std::make_unique<Data4>();
    d->code = cb;
    d->path = path;
    d->alias = name;
    d->fd = fd;
    d->headerLength = headerLength;
    d->recordWidth = GetU16(fixed + 10);
    d->count = static_cast<long>(GetU32(fixed + 4));
    d->changes = GetU64(fixed + kChangesOffset);
    d->writes = GetU32(fixed + kWritesOffset);
    int offset = 1;
    const auto* h = reinterpret_cast<const unsigned char*>(header.data());
    for (int pos = kHeaderFixed; pos + kFieldDescriptor <= headerLength && h[pos] != 0x0D;
         pos += kFieldDescriptor) {
        FieldInfo f;
        const char* n = reinterpret_cast<const char*>(h + pos);
        f.name.assign(n, strnlen(n, 11));
        f.type = static_cast<char>(h[pos + 11]);
        f.length = h[pos + 16];
        f.decimals = h[pos + 17];
        f.offset = offset;
        offset += f.length;
        d->fields.push_back(f);
    }
    if (d->fields.empty() || offset != d->recordWidth) return fail(e4data);

    struct stat st;
    if (io.fstat(fd, &st) != 0) return fail(e4open);
    d->device = st.st_dev;
    d->inode = st.st_ino;
    d->fingerprint = Fingerprint(d.get());
    d->mapped = MappingsAllowed(fd, st.st_dev);
    MapHead(d.get());
    if (cb->repairOnOpen) RepairFileEndOnOpen(d.get(), st);
    cb->tables.push_back(d.get());
    OpenHandles().push_back(d.get());
    SetEndOfFile(d.get());
    d->recNo = 0;
    d->eof = false;
    Data4* opened = d.release();
    if (cb->autoOpen && !AutoOpenIndex(opened)) {
        d4close(opened);
        SetError(cb, e4lock);
        return nullptr;
    }
    return opened;
}

int d4close(Data4* d) {
    if (!d) return e4parameter;
    d->selected = nullptr;
    d->observers.clear();
    EndReadHold(d);
    UnmapHead(d);
    Io().close(d->fd);
    auto& tables = d->code->tables;
    tables.erase(std::remove(tables.begin(), tables.end(), d), tables.end());
    auto& handles = OpenHandles();
    handles.erase(std::remove(handles.begin(), handles.end(), d), handles.end());
    // Nothing is kept of a table this process no longer has open: its file may go and another
    // take its number.
    if (std::none_of(handles.begin(), handles.end(),
                     [&](const Data4* h) { return h->device == d->device && h->inode == d->inode; }))
        ForgetKeptRecords(d);
    delete d;
    return r4success;
}

int d4recWidth_v(Data4* d) {
    return d ? d->recordWidth : e4parameter;
}

long d4recCount(Data4* d) {
    if (!d) return e4parameter;
    if (!RefreshCount(d)) return SetError(d, e4read);
    return d->count;
}

long long d4changeCount(Data4* d) {
    if (!d) return e4parameter;
    if (!RefreshCount(d)) return SetError(d, e4read);
    return static_cast<long long>(d->changes);
}

int d4stamp(Data4* d, TableStamp& stamp) {
    if (!d) return e4parameter;
    DataLock lock(d, false);
    if (!lock) return SetError(d, e4lock);
    struct stat st;
    if (!ReadHeadLocked(d) || Io().fstat(d->fd, &st) != 0) return SetError(d, e4read);
    stamp.writes = d->writes;
    stamp.changes = d->changes;
    stamp.count = d->count;
    stamp.size = st.st_size;
    stamp.modifiedSeconds = st.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return r4success;
}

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

int d4appendStart(Data4* d, int /*useMemo*/) {
    return d ? r4success : e4parameter;
}

int d4append(Data4* d) {
    if (!d) return e4parameter;
    FitToWidth(d, d->record);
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
    std::string& bytes = d->scratch;
    bytes = d->record;
    bytes.push_back(kEndMark);
    if (ok) ok = WriteAt(d->fd, bytes.data(), bytes.size(), RecordOffset(d, recNo));
    // The count goes last, with the change counter: a crash before it leaves the table as it was,
    // but for bytes past the end mark that the next open or append clears. With no index open the
    // counter stays: an index opened later takes the record as appended by another program.
    const uint64_t moved = d->observers.empty() ? 0 : 1;
    if (ok) {
        PutDateAndCount(fixed, static_cast<uint32_t>(recNo));
        PutU64(fixed + kChangesOffset, d->changes + moved);
        PutU32(fixed + kWritesOffset, d->writes + 1);
        if (!d->head)
            ok = WriteAt(d->fd, fixed + 1, sizeof fixed - 1, 1);
        else if (!MappedCopy(d->head + 1, fixed + 1, sizeof fixed - 1)) {
            UnmapHead(d);
            ok = false;
        }
    }
    if (!ok) {
        TrimTail(d, recNo - 1);
        return SetError(d, e4write);
    }
    TableWritten(d);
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
        bool affected = rc == r4success && CountIfAffected(d, before, rec, counted);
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

namespace {

// Copies the live records of `chunk` (`n` full-width records) to the end of `out`; how many.
uint32_t AppendLive(const std::vector<char>& chunk, long n, size_t w, std::vector<char>& out) {
    uint32_t live = 0;
    for (long r = 0; r < n; ++r) {
        const char* rec = chunk.data() + static_cast<size_t>(r) * w;
        if (*rec == '*') continue;
        out.insert(out.end(), rec, rec + w);
        ++live;
    }
    return live;
}

// Records a piece of a pack reads at a time.
long PackChunk(const Data4* d) {
    return static_cast<long>(std::max<size_t>(1, kStreamBytes / static_cast<size_t>(d->recordWidth)));
}

// Writes into `fd` the table's header, its live records in order but those numbered in `drop`
// (ascending), then `append`, and the end mark; the header counts what was written and its change
// counter moves on, so that no index made for the old file passes for one of this. Synced.
int WriteTableImage(Data4* d, int fd, long count, const std::vector<long>& drop,
                    const std::vector<std::string>& append, uint32_t& kept) {
    std::string header(static_cast<size_t>(d->headerLength), '\0');
    if (!ReadAt(d->fd, header.data(), header.size(), 0)) return e4read;
    const FileOps& io = Io();
    const size_t w = static_cast<size_t>(d->recordWidth);
    const long per = PackChunk(d);
    std::vector<char> chunk(static_cast<size_t>(per) * w), out;
    out.reserve(chunk.size() + 1);
    off_t at = d->headerLength;
    kept = 0;
    int rc = r4success;
    auto next = drop.begin();
    for (long first = 1; rc == r4success && first <= count; first += per) {
        long n = std::min(per, count - first + 1);
        ssize_t got = ReadUpTo(d->fd, chunk.data(), static_cast<size_t>(n) * w, RecordOffset(d, first));
        if (got < 0) {
            rc = e4read;
            break;
        }
        // Records past the end of a short file are not there to keep.
        long whole = static_cast<long>(static_cast<size_t>(got) / w);
        // A record to drop leaves as a deleted one does.
        for (; next != drop.end() && *next < first + whole; ++next)
            if (*next >= first) chunk[static_cast<size_t>(*next - first) * w] = '*';
        out.clear();
        kept += AppendLive(chunk, whole, w, out);
        if (!WriteAt(fd, out.data(), out.size(), at)) rc = e4write;
        at += static_cast<off_t>(out.size());
        if (whole < n) break;
    }
    for (const std::string& record : append) {
        if (rc != r4success) break;
        std::string r = record;
        r.resize(w, ' ');
        r[0] = ' ';
        if (!WriteAt(fd, r.data(), w, at)) rc = e4write;
        at += static_cast<off_t>(w);
        ++kept;
    }
    auto* head = reinterpret_cast<unsigned char*>(header.data());
    PutDateAndCount(head, kept);
    PutU64(head + kChangesOffset, GetU64(head + kChangesOffset) + 1);
    PutU32(head + kWritesOffset, GetU32(head + kWritesOffset) + 1);
    const char mark = kEndMark;
    if (rc == r4success &&
        !(WriteAt(fd, &mark, 1, at) && WriteAt(fd, header.data(), header.size(), 0) && io.fsync(fd) == 0))
        rc = e4write;
    return rc;
}

// A new file for a table image beside `like`, with its access rights.
int CreateImageFile(Data4* like, const std::string& path) {
    const FileOps& io = Io();
    int fd = io.open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return -1;
    // Other workstations' users keep the access they had to the old file.
    struct stat st;
    if (io.fstat(like->fd, &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    return fd;
}

// Deny-write pack: no other handle has the file open, so the packed table is written beside it, a
// piece at a time, and renamed over it. A failure or a crash at any point leaves the old file or
// the new one, whole.
int PackByRename(Data4* d, long count, uint32_t& kept) {
    const FileOps& io = Io();
    std::string temp = d->path + "." + std::to_string(::getpid()) + ".pack";
    int fd = CreateImageFile(d, temp);
    if (fd < 0) return e4write;
    // The new file is ours alone from before it takes the name, its data lock held as the old one's
    // is until the indexes are rebuilt.
    int rc = LockByte(fd, kOpenForWriteLock, true, false) && LockByte(fd, kDataLock, true, false) ? r4success
                                                                                                  : e4write;
    if (rc == r4success) rc = WriteTableImage(d, fd, count, {}, {}, kept);
    struct stat st;
    if (rc == r4success && !(io.fstat(fd, &st) == 0 && io.rename(temp.c_str(), d->path.c_str()) == 0))
        rc = e4write;
    if (rc != r4success) {
        io.close(fd);
        io.unlink(temp.c_str());
        return rc;
    }
    UnmapHead(d);
    io.close(d->fd);
    // What is kept of the old file goes with it: its number is free for another file to take.
    ForgetKeptRecords(d);
    d->fd = fd;
    d->device = st.st_dev;
    d->inode = st.st_ino;
    MapHead(d);
    return r4success;
}

// The header `fixed` with its change counter moved on, written in place from the date to the
// counter; with `count`, dated today and counting that many records.
bool WriteHeadMoved(Data4* d, const unsigned char* fixed, std::optional<long> count = std::nullopt) {
    unsigned char updated[kHeaderFixed];
    std::memcpy(updated, fixed, kHeaderFixed);
    if (count) PutDateAndCount(updated, static_cast<uint32_t>(*count));
    PutU64(updated + kChangesOffset, GetU64(fixed + kChangesOffset) + 1);
    PutU32(updated + kWritesOffset, GetU32(fixed + kWritesOffset) + 1);
    return WriteAt(d->fd, updated + 1, kHeadMapBytes - 1, 1);
}

// Shared pack: other handles have the file open, so it is packed where it lies, a piece at a time;
// live records only move towards the front. Every piece is first copied aside, so that after a
// failed write the old image can be put back.
int PackInPlace(Data4* d, const unsigned char* fixed, long count, uint32_t& kept) {
    const FileOps& io = Io();
    const size_t w = static_cast<size_t>(d->recordWidth);
    const long per = PackChunk(d);
    std::vector<char> chunk(static_cast<size_t>(per) * w), out;
    out.reserve(chunk.size());
    std::string undoPath = d->path + "." + std::to_string(::getpid()) + ".undo";
    int undo = -1;
    off_t from = 0;             // where the records start to move; what precedes stays
    off_t at = d->headerLength; // where the next live record goes
    kept = 0;
    int rc = r4success;
    for (long first = 1; first <= count; first += per) {
        long n = std::min(per, count - first + 1);
        const off_t offset = RecordOffset(d, first);
        ssize_t got = ReadUpTo(d->fd, chunk.data(), static_cast<size_t>(n) * w, offset);
        if (got < 0) {
            rc = e4read;
            break;
        }
        long whole = static_cast<long>(static_cast<size_t>(got) / w);
        out.clear();
        uint32_t live = AppendLive(chunk, whole, w, out);
        kept += live;
        if (undo < 0 && live == static_cast<uint32_t>(whole)) {
            at += static_cast<off_t>(out.size()); // nothing moves yet
        } else {
            if (undo < 0) {
                from = offset;
                undo = io.open(undoPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
                if (undo < 0) {
                    rc = e4write;
                    break;
                }
            }
            // The piece goes aside before anything is written over it.
            if (!WriteAt(undo, chunk.data(), static_cast<size_t>(whole) * w, offset - from) ||
                !WriteAt(d->fd, out.data(), out.size(), at)) {
                rc = e4write;
                break;
            }
            at += static_cast<off_t>(out.size());
        }
        if (whole < n) break;
    }
    const char mark = kEndMark;
    if (rc == r4success && !(WriteAt(d->fd, &mark, 1, at) && WriteHeadMoved(d, fixed, kept) &&
                             io.ftruncate(d->fd, at + 1) == 0))
        rc = e4write;
    if (rc != r4success && undo >= 0) {
        // Put back what was set aside; the old end mark was never written over. The counter moves
        // all the same: other handles must not trust what they hold.
        struct stat st;
        bool back = io.fstat(undo, &st) == 0;
        for (off_t done = 0; back && done < st.st_size; done += static_cast<off_t>(chunk.size())) {
            ssize_t got = ReadUpTo(undo, chunk.data(), chunk.size(), done);
            back = got >= 0 && WriteAt(d->fd, chunk.data(), static_cast<size_t>(got), from + done);
        }
        if (back) WriteHeadMoved(d, fixed);
    }
    if (undo >= 0) {
        io.close(undo);
        io.unlink(undoPath.c_str());
    }
    return rc;
}

// Whether a pack would keep the file as it lies: every record live, the end mark right after the
// last and nothing after it. Reads the deletion flags, a piece at a time.
bool NothingToPack(Data4* d, long count) {
    if (!EndsAfterLast(d, count)) return false;
    const size_t w = static_cast<size_t>(d->recordWidth);
    const long per = PackChunk(d);
    Scratch chunk(static_cast<size_t>(std::min(per, std::max(1L, count))) * w);
    if (!chunk.data()) return false;
    for (long first = 1; first <= count; first += per) {
        const long n = std::min(per, count - first + 1);
        if (!ReadAt(d->fd, chunk.data(), static_cast<size_t>(n) * w, RecordOffset(d, first))) return false;
        for (long r = 0; r < n; ++r)
            if (chunk.data()[static_cast<size_t>(r) * w] == '*') return false;
    }
    return true;
}

// The handle after a pack that kept `kept` records of the file whose header was `fixed`: its count
// and change counter as the pack wrote them, nothing it read before trusted.
void Packed(Data4* d, long kept, const unsigned char* fixed) {
    d->count = kept;
    d->changes = GetU64(fixed + kChangesOffset) + 1;
    d->writes = GetU32(fixed + kWritesOffset) + 1;
    TableWritten(d);
    ForgetAsRead(d);
    SetEndOfFile(d);
}

} // namespace

bool EndsAfterLast(Data4* d, long count) {
    struct stat st;
    char mark = 0;
    const off_t end = RecordOffset(d, count + 1);
    return Io().fstat(d->fd, &st) == 0 && st.st_size == end + 1 && ReadAt(d->fd, &mark, 1, end) &&
           mark == kEndMark;
}

bool PackedAsItLiesLocked(Data4* d) {
    unsigned char fixed[kHeaderFixed];
    if (!ReadAt(d->fd, fixed, sizeof fixed, 0)) return false;
    const long count = static_cast<long>(GetU32(fixed + 4));
    if (!WriteHeadMoved(d, fixed, count)) return false;
    Packed(d, count, fixed);
    return true;
}

int d4pack(Data4* d) {
    if (!d) return e4parameter;
    if (!LockByte(d->fd, kDataLock, true, true)) return SetError(d, e4lock);
    int rc = r4success;
    unsigned char fixed[kHeaderFixed];
    uint32_t kept = 0;
    if (!ReadAt(d->fd, fixed, sizeof fixed, 0)) {
        rc = e4read;
    } else {
        long count = static_cast<long>(GetU32(fixed + 4));
        if (d->code->accessMode != 1) {
            // Packed where it lies: nothing is written before a record has to move.
            rc = PackInPlace(d, fixed, count, kept);
        } else if (NothingToPack(d, count)) {
            // Not written anew: the packs of a scheduled run mostly find nothing to drop, and a new
            // file would cost a write and a sync of every byte.
            kept = static_cast<uint32_t>(count);
            rc = WriteHeadMoved(d, fixed, count) ? r4success : e4write;
        } else {
            rc = PackByRename(d, count, kept);
        }
    }
    if (rc == r4success) {
        Packed(d, static_cast<long>(kept), fixed);
        // Still under the exclusive lock, so that nobody finds the packed records through the old
        // index.
        for (auto& o : d->observers)
            if (int r = o->Rebuild(); r != r4success) rc = r;
    }
    UnlockByte(d->fd, kDataLock);
    return rc == r4success ? rc : SetError(d, rc);
}

int d4writeCopy(Data4* d, std::string_view path, const std::vector<long>& drop,
                const std::vector<std::string>& append) {
    if (!d) return e4parameter;
    const std::string copy = std::string(path) + ".dbf";
    if (!LockByte(d->fd, kDataLock, true, true)) return SetError(d, e4lock);
    int rc = r4success;
    unsigned char fixed[kHeaderFixed];
    uint32_t kept = 0;
    int fd = -1;
    if (!ReadAt(d->fd, fixed, sizeof fixed, 0)) {
        rc = e4read;
    } else if ((fd = CreateImageFile(d, copy)) < 0) {
        rc = e4write;
    } else {
        rc = WriteTableImage(d, fd, static_cast<long>(GetU32(fixed + 4)), drop, append, kept);
        Io().close(fd);
        if (rc != r4success) Io().unlink(copy.c_str());
    }
    UnlockByte(d->fd, kDataLock);
    return rc == r4success ? rc : SetError(d, rc);
}

int d4unlock(Data4* d) {
    if (!d) return e4parameter;
    // Record locks are held only for the length of a write; nothing else stays locked.
    return r4success;
}

} // namespace table
