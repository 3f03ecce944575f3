// The data lock and what is read and written under it: the header and its counters, runs of records, the
// repair log.
#include <linux/magic.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <utility>

#include "file_io.h"
#include "journal.h"
#include "change_record.h"
#include "kept_records.h"
#include "mapped_copy.h"
#include "table_sources.h"

namespace table {

namespace {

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

} // namespace

int RefreshObservers(Data4* d) {
    for (auto& o : d->observers) {
        if (int rc = o->Refresh(); rc != r4success) return rc;
        if (!o->Current())
            if (int rc = o->CatchUp(); rc != r4success) return rc;
    }
    return r4success;
}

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

namespace {
std::atomic<bool> updatesRequired{true};
}

bool RequireUpdates(bool on) {
    return updatesRequired.exchange(on);
}

bool UpdatesRequired() {
    return updatesRequired.load(std::memory_order_relaxed);
}

int RefuseOutsideUpdate(Data4* d) {
    if (d->denyWrite || !UpdatesRequired() || JournalOpen()) return r4success;
    errno = EPERM;
    return SetError(d, e4update);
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

namespace {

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
    return CountWritesLocked(d, 1, 1);
}

bool CountWritesLocked(Data4* d, uint64_t changes, uint32_t writes) {
    BeforeCountedWrite(d);
    const uint32_t was = d->writes;
    d->changes += changes;
    d->writes += writes;
    if (PutCountersLocked(d, changes ? kChangesOffset : kWritesOffset)) {
        CountedWrite(d, was, writes);
        return true;
    }
    d->changes -= changes;
    d->writes -= writes;
    return false;
}

bool CountWriteLocked(Data4* d) {
    return CountWritesLocked(d, 0, 1);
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

namespace {

// A line for the log of `folder`; one the log cannot take (refused, a full disk) is said where its
// refusals are.
void LogOrSay(const std::string& folder, const std::string& line) {
    if (!WriteFolderLog(folder, line)) std::fprintf(stderr, "%s%s\n", folder.c_str(), line.c_str());
}

} // namespace

void ReportRepair(const Data4* d, const std::string& what) {
    std::string folder, name;
    SplitPath(d->path, folder, name);
    LogOrSay(folder, d->alias + ": " + what);
}

void ReportTableRepair(std::string_view folderAndName, const std::string& what) {
    std::string folder, name;
    SplitPath(folderAndName, folder, name);
    LogOrSay(folder, name + ": " + what);
}

bool WriteFolderLog(const std::string& folder, const std::string& text) {
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = std::string(stamp) + " " + text + "\r\n";
    const FileOps& io = Io();
    const std::string path = ResolveDataFile(folder, kRepairLogName);
    bool made = false;
    int fd = io.open(path.c_str(), O_WRONLY | O_APPEND, 0);
    if (fd < 0 && errno == ENOENT) {
        fd = io.open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0666);
        made = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = io.open(path.c_str(), O_WRONLY | O_APPEND, 0);
    }
    if (fd < 0) return false;
    // With O_APPEND the line goes to the end whatever the offset, in one write.
    const bool written = WriteAt(fd, line.data(), line.size(), 0);
    struct stat st;
    // A log this call made and could not write a word into goes again: an empty log says nothing.
    if (!written && made && io.fstat(fd, &st) == 0 && st.st_size == 0) io.unlink(path.c_str());
    io.close(fd);
    return written;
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

int d4unlock(Data4* d) {
    if (!d) return e4parameter;
    // Record locks are held only for the length of a write; nothing else stays locked.
    return r4success;
}

} // namespace table
