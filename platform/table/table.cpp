// Tables created, opened and closed: the instance, the header read at the open, what a handle tells of its
// table.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include "change_record.h"
#include "file_end.h"
#include "file_io.h"
#include "kept_records.h"
#include "table_sources.h"

namespace table {

namespace {

uint16_t GetU16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
void PutU16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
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


} // namespace

void PutDateAndCount(unsigned char* header, uint32_t count) {
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    header[1] = static_cast<unsigned char>(local.tm_year % 256);
    header[2] = static_cast<unsigned char>(local.tm_mon + 1);
    header[3] = static_cast<unsigned char>(local.tm_mday);
    PutU32(header + 4, count);
}

std::vector<Data4*>& OpenHandles() {
    static std::vector<Data4*> handles;
    return handles;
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

int code4openErrno(Code4* cb) {
    return cb ? cb->openErrno : 0;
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
    cb->openErrno = fd < 0 ? errno : 0;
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

int d4changedSince(Data4* d, const TableStamp& from, TableStamp& now, std::vector<long>& recNos, bool& followed) {
    followed = false;
    recNos.clear();
    TableStamp stamp;
    if (int rc = d4stamp(d, stamp); rc != r4success) return rc;
    now = stamp;
    if (stamp == from) {
        followed = true;
        return r4success;
    }
    followed = ChangesSince(d->path, from.writes, FileStamp{from.size, from.modifiedSeconds, from.modifiedNanoseconds},
                            stamp.writes, FileStamp{stamp.size, stamp.modifiedSeconds, stamp.modifiedNanoseconds},
                            recNos);
    return r4success;
}

} // namespace table
