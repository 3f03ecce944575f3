// Tables created, opened and closed: the instance, the header read at the open, what a handle tells of its
// table.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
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

// Where a table's records begin and what they hold, from its header and field list.
struct HeaderLayout {
    int stated = 0;       // the header's own length
    int headerLength = 0; // where the records begin
    int recordWidth = 0;
    std::vector<FieldInfo> fields;
    std::string problem; // why the file is refused as a table, or empty
};

// Whether the records of `width` bytes could begin at `start` of a file of `size` bytes: the file
// ends after whole records, or after whole records and the end mark, and the first starts with a
// deletion flag.
bool RecordsFitAt(int fd, off_t start, int width, off_t size) {
    if (start > size || width <= 0) return false;
    const off_t whole = (size - start) / width, extra = (size - start) % width;
    unsigned char byte = 0;
    if (extra > 1) return false;
    if (extra == 1 && (!ReadAt(fd, &byte, 1, start + whole * width) || byte != kEndMark)) return false;
    return whole == 0 || (ReadAt(fd, &byte, 1, start) && (byte == ' ' || byte == '*'));
}

// A field's name as a message shows it: on one line.
std::string Shown(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

// Reads the field list after the fixed header `fixed` of the file open as `fd` (`size` bytes). The
// field list, ended by 0x0D, gives where the records begin; a header whose own length disagrees is
// damaged (one byte off, say, every record would read one byte off) and the field list's length is
// used, unless only the stated length fits the file (another program's padding after the list).
// When neither fits, or the fields do not make up the records (an empty list, a list cut short by an
// early end mark or one descriptor too many, widths that add up to another record length, a field
// of no width among them), `problem` says why the table cannot be opened. False when the header
// cannot be read.
bool ReadHeaderLayout(int fd, const unsigned char* fixed, off_t size, HeaderLayout& out) {
    constexpr off_t kLongestFieldList = kHeaderFixed + kFieldDescriptor * 255 + 1;
    out.stated = GetU16(fixed + 8);
    out.recordWidth = GetU16(fixed + 10);
    // Read as far as the header says, and on to the longest field list when its end is not there.
    std::string header(static_cast<size_t>(std::min<off_t>(size, std::max<off_t>(out.stated, kHeaderFixed))),
                       '\0');
    if (ReadUpTo(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) return false;
    auto endOfList = [&] {
        for (size_t pos = kHeaderFixed; pos < header.size(); pos += kFieldDescriptor)
            if (header[pos] == 0x0D) return pos;
        return std::string::npos;
    };
    size_t end = endOfList();
    const off_t further = std::min(size, kLongestFieldList);
    if (end == std::string::npos && static_cast<off_t>(header.size()) < further) {
        header.resize(static_cast<size_t>(further));
        if (ReadUpTo(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
            return false;
        end = endOfList();
    }
    // Without its end mark the list runs to the stated length, as other programs' files may.
    const size_t listEnd = end != std::string::npos ? end : std::min<size_t>(header.size(), out.stated);
    const auto* h = reinterpret_cast<const unsigned char*>(header.data());
    int offset = 1;
    for (size_t pos = kHeaderFixed; pos + kFieldDescriptor <= listEnd; pos += kFieldDescriptor) {
        FieldInfo f;
        const char* n = reinterpret_cast<const char*>(h + pos);
        f.name.assign(n, strnlen(n, 11));
        f.type = static_cast<char>(h[pos + 11]);
        f.length = h[pos + 16];
        f.decimals = h[pos + 17];
        f.offset = offset;
        offset += f.length;
        out.fields.push_back(f);
    }
    if (out.fields.empty()) {
        out.problem = "its field list holds no field";
        return true;
    }
    if (offset != out.recordWidth) {
        const auto empty = std::find_if(out.fields.begin(), out.fields.end(),
                                        [](const FieldInfo& f) { return f.length == 0; });
        out.problem =
            (empty != out.fields.end() ? "its field " + Shown(empty->name) + " is 0 bytes wide, and "
                                       : "its ") +
            std::to_string(out.fields.size()) + (out.fields.size() == 1 ? " field adds" : " fields add") +
            " up to " + std::to_string(offset) + " bytes with the deletion flag, where its header gives " +
            std::to_string(out.recordWidth) + " bytes a record";
        return true;
    }
    out.headerLength = out.stated;
    if (end == std::string::npos || static_cast<int>(end) + 1 == out.stated) return true;
    const int listed = static_cast<int>(end) + 1;
    if (RecordsFitAt(fd, listed, out.recordWidth, size)) {
        out.headerLength = listed;
    } else if (out.stated <= listed || !RecordsFitAt(fd, out.stated, out.recordWidth, size)) {
        out.problem = "its header gives its length as " + std::to_string(out.stated) +
                      " bytes, its field list " + std::to_string(listed) + ", and its records fit neither";
    }
    return true;
}

// Writes the field list's length into a header that states another, under the exclusive data
// lock; another desk may have mended it meanwhile.
void MendHeaderLength(Data4* d) {
    DataLock lock(d, true);
    unsigned char stated[2];
    if (!lock || !ReadAt(d->fd, stated, 2, 8) || GetU16(stated) == d->headerLength) return;
    const int was = GetU16(stated);
    PutU16(stated, static_cast<uint16_t>(d->headerLength));
    if (!WriteAt(d->fd, stated, 2, 8)) return;
    d->statedHeaderLength = 0;
    ReportRepair(d, "the header gave its length as " + std::to_string(was) + " bytes, its field list " +
                        std::to_string(d->headerLength) + ": wrote " + std::to_string(d->headerLength) +
                        " into the header");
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

bool code4openHeld(Code4* cb) {
    return cb && cb->openHeld;
}

std::string code4openProblem(Code4* cb) {
    return cb ? cb->openProblem : std::string();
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
    cb->openProblem.clear();
    cb->openHeld = false;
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
    if (!LockByte(fd, kOpenForWriteLock, cb->accessMode == 1, false)) {
        cb->openHeld = errno == EAGAIN || errno == EACCES;
        return fail(e4open);
    }

    unsigned char fixed[kHeaderFixed];
    if (!LockByte(fd, kDataLock, false, true)) return fail(e4lock);
    struct stat st;
    HeaderLayout layout;
    bool ok = io.fstat(fd, &st) == 0;
    if (ok && st.st_size < static_cast<off_t>(sizeof fixed)) {
        layout.problem = "it holds " + std::to_string(st.st_size) + " bytes, fewer than the " +
                         std::to_string(sizeof fixed) + " of a table's header";
    } else if (ok && (ok = ReadAt(fd, fixed, sizeof fixed, 0))) {
        // dBASE III: version 3 in the low bits (0x83 when a memo file goes with it).
        char version[8];
        std::snprintf(version, sizeof version, "0x%02X", fixed[0]);
        if ((fixed[0] & 0x07) != 0x03)
            layout.problem =
                std::string("its version byte is ") + version + ", not a dBASE III table's (0x03, 0x83)";
        else
            ok = ReadHeaderLayout(fd, fixed, st.st_size, layout);
    }
    UnlockByte(fd, kDataLock);
    if (!layout.problem.empty()) {
        cb->openProblem = layout.problem;
        return fail(e4data);
    }
    if (!ok) {
        cb->openProblem = "its header cannot be read";
        return fail(e4data);
    }

    auto d = std::make_unique<Data4>();
    d->code = cb;
    d->path = path;
    d->alias = name;
    d->fd = fd;
    d->denyWrite = cb->accessMode == 1;
    d->headerLength = layout.headerLength;
    d->statedHeaderLength = layout.headerLength != layout.stated ? layout.stated : 0;
    d->recordWidth = layout.recordWidth;
    d->count = static_cast<long>(GetU32(fixed + 4));
    d->changes = GetU64(fixed + kChangesOffset);
    d->writes = GetU32(fixed + kWritesOffset);
    d->fields = std::move(layout.fields);
    d->device = st.st_dev;
    d->inode = st.st_ino;
    d->fingerprint = Fingerprint(d.get());
    d->mapped = MappingsAllowed(fd, st.st_dev);
    MapHead(d.get());
    if (cb->repairOnOpen && d->statedHeaderLength != 0) MendHeaderLength(d.get());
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
    EndGathering(d);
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
    const long long time = std::max<long long>(1, TimeOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
    stamp.unsettledSince = Settled(time) ? 0 : time;
    return r4success;
}

int d4restamp(Data4* d, TableStamp& stamp) {
    const long long was = stamp.unsettledSince;
    if (int rc = d4stamp(d, stamp); rc != r4success) return rc;
    stamp.unsettledSince = EarlierUnsettled(
        was, std::max<long long>(1, TimeOf(stamp.modifiedSeconds, stamp.modifiedNanoseconds)));
    return r4success;
}

bool d4stampDue(const TableStamp& stamp) {
    return stamp.unsettledSince != 0 && Settled(stamp.unsettledSince);
}

int d4changedSince(Data4* d, const TableStamp& from, TableStamp& now, std::vector<long>& recNos,
                   bool& followed) {
    followed = false;
    recNos.clear();
    TableStamp stamp;
    if (int rc = d4stamp(d, stamp); rc != r4success) return rc;
    now = stamp;
    if (d4stampDue(from)) return r4success;
    long long endedAt = 0;
    if (stamp == from)
        followed = true;
    else
        followed =
            ChangesSince(d->path, from.writes,
                         FileStamp{from.size, from.modifiedSeconds, from.modifiedNanoseconds}, stamp.writes,
                         FileStamp{stamp.size, stamp.modifiedSeconds, stamp.modifiedNanoseconds}, recNos,
                         endedAt, true) &&
            WithinTable(recNos, stamp.count);
    if (!followed) {
        recNos.clear();
        return r4success;
    }
    now.unsettledSince =
        EarlierUnsettled(from.unsettledSince, EarlierUnsettled(endedAt, stamp.unsettledSince));
    return r4success;
}

} // namespace table
