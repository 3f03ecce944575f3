// Packing a table: in place, or by a copy renamed over it; and copies of a table written elsewhere.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "file_end.h"
#include "file_io.h"
#include "kept_records.h"
#include "scratch.h"
#include "table_sources.h"

namespace table {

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
    // The length the records were read by, should the header have stated another.
    header[8] = static_cast<char>(d->headerLength & 0xFF);
    header[9] = static_cast<char>(d->headerLength >> 8);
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
    // The records added go out as the kept ones do, a chunk's worth a write.
    out.clear();
    for (size_t i = 0; rc == r4success && i < append.size(); ++i) {
        const std::string& record = append[i];
        const size_t from = out.size();
        out.resize(from + w, ' ');
        std::copy_n(record.data(), std::min(record.size(), w), out.data() + from);
        out[from] = ' ';
        ++kept;
        if (out.size() + w <= chunk.size() && i + 1 < append.size()) continue;
        if (!WriteAt(fd, out.data(), out.size(), at)) rc = e4write;
        at += static_cast<off_t>(out.size());
        out.clear();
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

// Before a pack, under the exclusive data lock: what follows the `count` records of the file is
// moved aside as the open moves it, since the packed file ends after its records. False, the
// table not to be packed, when bytes there could not go aside (the log says why): the pack would
// lose them. A tail beyond the bound is no part record of ours, and goes.
bool SettleFileEnd(Data4* d, long count) {
    if (EndsAfterLast(d, count)) return true;
    struct stat st;
    FileEnd end;
    if (Io().fstat(d->fd, &st) != 0 ||
        !ExamineFileEnd(d->fd, d->headerLength, d->recordWidth, count, st.st_size, end))
        return false;
    if (end.Sound() || end.TailLeft() || RepairFileEnd(d, end)) return true;
    ReportRepair(d, "not packed: a pack would lose the bytes after its records");
    return false;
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
    if (int rc = RefuseOutsideUpdate(d); rc != r4success) return rc;
    if (!LockByte(d->fd, kDataLock, true, true)) return SetError(d, e4lock);
    int rc = r4success;
    unsigned char fixed[kHeaderFixed];
    uint32_t kept = 0;
    if (!ReadAt(d->fd, fixed, sizeof fixed, 0)) {
        rc = e4read;
    } else if (!SettleFileEnd(d, static_cast<long>(GetU32(fixed + 4))) ||
               !ReadAt(d->fd, fixed, sizeof fixed, 0)) {
        rc = e4write;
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

} // namespace table
