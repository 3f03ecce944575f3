#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>

#include "file_io.h"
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

// Writes `rec` over record `recNo` (which must exist) and tells the indexes; the caller holds the
// record lock.
int WriteLocked(Data4* d, long recNo, const std::string& rec) {
    if (!LockByte(d->fd, kDataLock, true, true)) return SetError(d, e4lock);
    std::string before;
    bool haveBefore = d->observers.empty() || ReadAt(d->fd, before.assign(rec.size(), ' ').data(), rec.size(),
                                                     RecordOffset(d, recNo));
    bool written = haveBefore && WriteAt(d->fd, rec.data(), rec.size(), RecordOffset(d, recNo));
    UnlockByte(d->fd, kDataLock);
    if (!haveBefore) return SetError(d, e4read);
    if (!written) return SetError(d, e4write);
    int rc = r4success;
    for (auto& o : d->observers)
        if (int r = o->RecordChanged(&before, rec, recNo); r != r4success) rc = r;
    return rc;
}

// Puts the end mark back after record `count` and cuts what follows. The caller holds the data lock
// exclusively.
bool TrimTail(Data4* d, long count) {
    const char mark = kEndMark;
    off_t end = RecordOffset(d, count + 1);
    return WriteAt(d->fd, &mark, 1, end) && Io().ftruncate(d->fd, end + 1) == 0;
}

// A writer that died between writing a record and counting it leaves bytes after the last counted
// record: clear them, so that the file is again what the header says.
void RepairTail(Data4* d) {
    struct stat st;
    off_t end = RecordOffset(d, d->count + 1);
    if (Io().fstat(d->fd, &st) != 0 || st.st_size == end + 1 || st.st_size < end) return;
    if (!LockByte(d->fd, kDataLock, true, true)) return;
    unsigned char count[4];
    char mark = 0;
    if (ReadAt(d->fd, count, 4, 4) && Io().fstat(d->fd, &st) == 0) {
        d->count = static_cast<long>(GetU32(count));
        end = RecordOffset(d, d->count + 1);
        bool sound = st.st_size == end + 1 && ReadAt(d->fd, &mark, 1, end) && mark == kEndMark;
        if (!sound && st.st_size >= end) TrimTail(d, d->count);
    }
    UnlockByte(d->fd, kDataLock);
}

int WriteRecordAt(Data4* d, long recNo, const std::string& rec) {
    if (!LockByte(d->fd, RecordLock(recNo), true, true)) return SetError(d, e4lock);
    int rc = WriteLocked(d, recNo, rec);
    // The lock is released at once: a handle of the same table in this process waiting on it
    // would otherwise wait for ever.
    UnlockByte(d->fd, RecordLock(recNo));
    return rc;
}

} // namespace

int SetError(Code4* cb, int code) {
    if (cb) cb->errorCode = code;
    return code;
}
int SetError(Data4* d, int code) {
    return SetError(d ? d->code : nullptr, code);
}

bool RefreshCount(Data4* d) {
    unsigned char buf[4];
    if (!LockByte(d->fd, kDataLock, false, true)) return false;
    bool ok = ReadAt(d->fd, buf, 4, 4);
    UnlockByte(d->fd, kDataLock);
    if (ok) d->count = static_cast<long>(GetU32(buf));
    return ok;
}

bool ReadRecord(Data4* d, long recNo, std::string& out) {
    if (recNo < 1) return false;
    if (recNo > d->count && (!RefreshCount(d) || recNo > d->count)) return false;
    out.resize(static_cast<size_t>(d->recordWidth));
    if (!LockByte(d->fd, kDataLock, false, true)) return false;
    ssize_t n = ReadUpTo(d->fd, out.data(), out.size(), RecordOffset(d, recNo));
    UnlockByte(d->fd, kDataLock);
    // A short read or the end mark: the table shrank under us (a pack by another handle).
    if (n != static_cast<ssize_t>(out.size()) || out[0] == kEndMark) {
        RefreshCount(d);
        return false;
    }
    return true;
}

void SetEndOfFile(Data4* d) {
    d->record.assign(static_cast<size_t>(d->recordWidth), ' ');
    d->recNo = d->count + 1;
    d->eof = true;
    d->tagKey.clear();
}

bool LoadRecord(Data4* d, long recNo) {
    // Read aside, so that a failed read leaves the current record as it was.
    if (!ReadRecord(d, recNo, d->scratch)) return false;
    d->record.swap(d->scratch);
    d->recNo = recNo;
    d->eof = false;
    NoteRecordPosition(d);
    return true;
}

bool ReadAllRecords(Data4* d, std::string& data, long& count) {
    if (!LockByte(d->fd, kDataLock, false, true)) return false;
    unsigned char buf[4];
    bool ok = ReadAt(d->fd, buf, 4, 4);
    if (ok) {
        count = static_cast<long>(GetU32(buf));
        data.assign(static_cast<size_t>(count) * static_cast<size_t>(d->recordWidth), ' ');
        ssize_t got = ReadUpTo(d->fd, data.data(), data.size(), d->headerLength);
        ok = got >= 0;
        if (ok) {
            count = got / d->recordWidth;
            data.resize(static_cast<size_t>(count) * static_cast<size_t>(d->recordWidth));
        }
    }
    UnlockByte(d->fd, kDataLock);
    if (ok) d->count = count;
    return ok;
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

    if (cb->repairOnOpen) RepairTail(d.get());
    cb->tables.push_back(d.get());
    SetEndOfFile(d.get());
    d->recNo = 0;
    d->eof = false;
    if (cb->autoOpen) AutoOpenIndex(d.get());
    return d.release();
}

int d4close(Data4* d) {
    if (!d) return e4parameter;
    d->selected = nullptr;
    d->observers.clear();
    Io().close(d->fd);
    auto& tables = d->code->tables;
    tables.erase(std::remove(tables.begin(), tables.end(), d), tables.end());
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
    // A record the table holds that still does not read is a read error, not a wrong number.
    if (!LoadRecord(d, recNo)) return SetError(d, recNo >= 1 && recNo <= d->count ? e4read : e4record);
    return r4success;
}

int d4go(Data4* d, long recNo) {
    return d4goLow(d, recNo, 1);
}

int d4top(Data4* d) {
    if (!d) return e4parameter;
    if (d->selected) return TagTop(d);
    if (!RefreshCount(d)) return SetError(d, e4read);
    if (LoadRecord(d, 1)) return r4success;
    SetEndOfFile(d);
    return r4eof;
}

int d4bottom(Data4* d) {
    if (!d) return e4parameter;
    if (d->selected) return TagBottom(d);
    if (!RefreshCount(d)) return SetError(d, e4read);
    if (d->count > 0 && LoadRecord(d, d->count)) return r4success;
    SetEndOfFile(d);
    return r4eof;
}

int d4skip(Data4* d, long n) {
    if (!d) return e4parameter;
    if (d->selected) return TagSkip(d, n);
    long from = d->recNo;
    if (d->eof) {
        if (n >= 0) return r4eof;
        // Back from the end: from the last record as it is now.
        if (!RefreshCount(d)) return SetError(d, e4read);
        from = d->count + 1;
    }
    long target = from + n;
    if (target < 1) {
        // Before the first: stay on the first record.
        if (LoadRecord(d, 1)) return r4bof;
        SetEndOfFile(d);
        return r4eof;
    }
    if (LoadRecord(d, target)) return r4success;
    SetEndOfFile(d);
    if (n < 0 && d->count > 0 && LoadRecord(d, d->count)) return r4success;
    return r4eof;
}

int d4writeVB(Data4* d, long recNo) {
    if (!d) return e4parameter;
    if (recNo < 1 || (recNo > d->count && (!RefreshCount(d) || recNo > d->count)))
        return SetError(d, e4record);
    FitToWidth(d, d->record);
    return WriteRecordAt(d, recNo, d->record);
}

int d4appendStart(Data4* d, int /*useMemo*/) {
    return d ? r4success : e4parameter;
}

int d4append(Data4* d) {
    if (!d) return e4parameter;
    FitToWidth(d, d->record);
    // The data lock held exclusively makes the count read, the record written and the count
    // updated one step, so two workstations never take the same record number.
    if (!LockByte(d->fd, kDataLock, true, true)) return SetError(d, e4lock);
    unsigned char fixed[kHeaderFixed];
    bool ok = ReadAt(d->fd, fixed, sizeof fixed, 0);
    long recNo = ok ? static_cast<long>(GetU32(fixed + 4)) + 1 : 0;
    // The new record's lock is held until the indexes have it, so that a write of the record by
    // another workstation cannot reach the indexes first. Nobody else can know the number yet.
    bool recordLocked = ok && LockByte(d->fd, RecordLock(recNo), true, false);
    bool tailWritten = false;
    if (ok) {
        std::string bytes = d->record;
        bytes.push_back(kEndMark);
        tailWritten = true;
        ok = WriteAt(d->fd, bytes.data(), bytes.size(), RecordOffset(d, recNo));
    }
    // The count goes last: a crash before it leaves the table as it was, but for bytes past the
    // end mark that the next open or append clears.
    if (ok) {
        PutDateAndCount(fixed, static_cast<uint32_t>(recNo));
        ok = WriteAt(d->fd, fixed + 1, 7, 1);
    }
    if (!ok && tailWritten) TrimTail(d, recNo - 1);
    UnlockByte(d->fd, kDataLock);
    if (!ok) {
        if (recordLocked) UnlockByte(d->fd, RecordLock(recNo));
        return SetError(d, e4write);
    }
    d->count = recNo;
    d->recNo = recNo;
    d->eof = false;
    NoteRecordPosition(d);
    int rc = r4success;
    for (auto& o : d->observers)
        if (int r = o->RecordChanged(nullptr, d->record, recNo); r != r4success) rc = r;
    if (recordLocked) UnlockByte(d->fd, RecordLock(recNo));
    return rc;
}

int d4delete(Data4* d) {
    if (!d) return e4parameter;
    if (d->recNo < 1 || d->recNo > d->count) return SetError(d, e4record);
    // Only the flag changes: whatever another workstation wrote into the record stays.
    long recNo = d->recNo;
    if (!LockByte(d->fd, RecordLock(recNo), true, true)) return SetError(d, e4lock);
    std::string rec;
    int rc = ReadRecord(d, recNo, rec) ? r4success : SetError(d, e4read);
    if (rc == r4success) {
        rec[0] = '*';
        rc = WriteLocked(d, recNo, rec);
    }
    UnlockByte(d->fd, RecordLock(recNo));
    if (rc == r4success) d->record = rec;
    return rc;
}

namespace {

// Deny-write pack: no other handle has the file open, so the packed table is written beside it and
// renamed over it. A failure or a crash at any point leaves the old file or the new one, whole.
int PackByRename(Data4* d, const std::string& packed, uint32_t kept) {
    std::string header(static_cast<size_t>(d->headerLength), '\0');
    if (!ReadAt(d->fd, header.data(), header.size(), 0)) return e4read;
    PutDateAndCount(reinterpret_cast<unsigned char*>(header.data()), kept);
    const FileOps& io = Io();
    std::string temp = d->path + "." + std::to_string(::getpid()) + ".pack";
    int fd = io.open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return e4write;
    // Other workstations' users keep the access they had to the old file.
    struct stat st;
    if (io.fstat(d->fd, &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    // The new file is ours alone from before it takes the name.
    bool ok = LockByte(fd, kOpenForWriteLock, true, false) && WriteAt(fd, header.data(), header.size(), 0) &&
              WriteAt(fd, packed.data(), packed.size(), d->headerLength) && io.fsync(fd) == 0 &&
              io.rename(temp.c_str(), d->path.c_str()) == 0;
    if (!ok) {
        io.close(fd);
        io.unlink(temp.c_str());
        return e4write;
    }
    io.close(d->fd);
    d->fd = fd;
    return r4success;
}

// Shared pack: other handles have the file open, so it is packed where it lies; live records only
// move towards the front. After a failed write the old image is put back.
int PackInPlace(Data4* d, unsigned char* fixed, const std::string& original, const std::string& packed,
                uint32_t kept) {
    unsigned char updated[kHeaderFixed];
    std::memcpy(updated, fixed, kHeaderFixed);
    PutDateAndCount(updated, kept);
    off_t end = d->headerLength + static_cast<off_t>(packed.size());
    if (WriteAt(d->fd, packed.data(), packed.size(), d->headerLength) && WriteAt(d->fd, updated + 1, 7, 1) &&
        Io().ftruncate(d->fd, end) == 0)
        return r4success;
    std::string image = original;
    image.push_back(kEndMark);
    if (WriteAt(d->fd, image.data(), image.size(), d->headerLength)) WriteAt(d->fd, fixed + 1, 7, 1);
    return e4write;
}

} // namespace

int d4pack(Data4* d) {
    if (!d) return e4parameter;
    if (!LockByte(d->fd, kDataLock, true, true)) return SetError(d, e4lock);
    int rc = r4success;
    unsigned char fixed[kHeaderFixed];
    std::string data;
    long count = 0;
    if (!ReadAt(d->fd, fixed, sizeof fixed, 0)) {
        rc = e4read;
    } else {
        count = static_cast<long>(GetU32(fixed + 4));
        data.assign(static_cast<size_t>(count) * static_cast<size_t>(d->recordWidth), ' ');
        ssize_t got = ReadUpTo(d->fd, data.data(), data.size(), d->headerLength);
        if (got < 0) rc = e4read;
        // Records past the end of a short file are not there to keep.
        else
            count = got / d->recordWidth;
    }
    if (rc == r4success) {
        size_t w = static_cast<size_t>(d->recordWidth);
        data.resize(static_cast<size_t>(count) * w);
        std::string packed;
        packed.reserve(data.size() + 1);
        for (long r = 0; r < count; ++r)
            if (data[static_cast<size_t>(r) * w] != '*') packed.append(data, static_cast<size_t>(r) * w, w);
        uint32_t kept = static_cast<uint32_t>(packed.size() / w);
        packed.push_back(kEndMark);
        rc = d->code->accessMode == 1 ? PackByRename(d, packed, kept)
                                      : PackInPlace(d, fixed, data, packed, kept);
        if (rc == r4success) d->count = static_cast<long>(kept);
    }
    UnlockByte(d->fd, kDataLock);
    if (rc != r4success) return SetError(d, rc);
    SetEndOfFile(d);
    for (auto& o : d->observers)
        if (int r = o->Rebuild(); r != r4success) rc = r;
    return rc;
}

int d4unlock(Data4* d) {
    if (!d) return e4parameter;
    // Record locks are held only for the length of a write; nothing else stays locked.
    return r4success;
}

} // namespace table
