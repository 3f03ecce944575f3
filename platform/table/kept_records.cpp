#include "kept_records.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "change_record.h"
#include "file_io.h"
#include "table_internal.h"

namespace table {

// Memory all kept records of a process may take.
constexpr size_t kKeptBytes = 64u << 20;

// The bytes of a table's kept records, in one stretch of address space reserved for the most a
// process keeps (nothing is committed until used). Its pages are put in place a piece at a time as
// records are added, and stay in place when the records are forgotten because the table changed,
// so that the next read of the table writes into pages already mapped. Appended into a buffer that
// doubled, every record was copied again at each doubling and every fresh page trapped at its first
// touch (on a virtual machine through the host, even when the system put it in place at once):
// most of the time of a first search of a 25 MB table.
class KeptBytes {
  public:
    KeptBytes() = default;
    KeptBytes(const KeptBytes&) = delete;
    KeptBytes& operator=(const KeptBytes&) = delete;
    ~KeptBytes() { Release(); }

    size_t size() const { return used_; }
    // The memory it holds.
    size_t held() const { return populated_; }
    const char* data() const { return base_; }
    char* Bytes() { return base_; }
    // Appends `n` bytes; false when the system gives no memory for them.
    bool Append(const char* bytes, size_t n) {
        if (!base_) {
            void* p = ::mmap(nullptr, kKeptBytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (p == MAP_FAILED) return false;
            base_ = static_cast<char*>(p);
        }
        if (used_ + n > kKeptBytes) return false;
        if (used_ + n > populated_) {
            const size_t more =
                std::min(kKeptBytes - populated_, RoundUp(std::max(used_ + n - populated_, kPiece)));
#ifdef MADV_POPULATE_WRITE
            // No harm if the system cannot: the pages then come at their first touch.
            ::madvise(base_ + populated_, more, MADV_POPULATE_WRITE);
#endif
            populated_ += more;
        }
        std::memcpy(base_ + used_, bytes, n);
        used_ += n;
        return true;
    }
    // Forgets the bytes, keeping the memory.
    void Reset() {
        used_ = 0;
    }
    // Gives the memory back.
    void Release() {
        if (base_) ::munmap(base_, kKeptBytes);
        base_ = nullptr;
        populated_ = used_ = 0;
    }

  private:
    static constexpr size_t kPiece = 1u << 20;
    static size_t RoundUp(size_t bytes) {
        static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        return (bytes + page - 1) / page * page;
    }
    char* base_ = nullptr;
    size_t populated_ = 0;
    size_t used_ = 0;
};

struct KeptRecords {
    dev_t device = 0;
    ino_t inode = 0;
    size_t width = 0;
    // The table as it was when the records were read.
    uint32_t writes = 0;
    uint64_t changes = 0;
    long count = 0;
    off_t size = -1;
    struct timespec modified {};
    // Whether the records may have changed without the file's time showing it: kept for their
    // hold only.
    bool racy = true;
    // Whether the file stands as an update of ours left it, followed by the change record: its
    // time is then that of our last write, not of a program that keeps no counter.
    bool ours = false;
    // The earliest file time, not settled when it was trusted, that the records were kept or
    // followed by (0: none): a write of another program in its tick, or during an update of ours
    // followed, would not show. Once it has settled the records are read again.
    long long unsettledSince = 0;
    // The table's counter and stamp when the change record was last asked whether an update of
    // ours left the file so, and its answer: asked once, not at every hold.
    uint32_t askedWrites = 0;
    FileStamp askedStamp;
    bool askedAnswer = false;
    uint64_t checkedHold = 0;
    uint64_t used = 0;
    std::vector<uint32_t> place; // by record number: 1 + the record's place in `records`, 0 none
    KeptBytes records;

    // Forgets the records; the memory stays for the next read of the table.
    void Clear() {
        place.clear();
        records.Reset();
    }
    // Forgets them and gives the memory back, for another table's records.
    void Release() {
        Clear();
        place.shrink_to_fit();
        records.Release();
    }
};

namespace {

std::vector<std::unique_ptr<KeptRecords>>& Kept() {
    static std::vector<std::unique_ptr<KeptRecords>> kept;
    return kept;
}

uint64_t useClock = 0;

// The memory the kept records of every table hold.
size_t BytesHeld() {
    size_t bytes = 0;
    for (const auto& k : Kept())
        bytes += k->records.held();
    return bytes;
}

// A file changed less than a tick of its time before its records were read may have changed again
// since without its time showing it (change_record.h). A time ahead of this machine's clock (a
// server's clock) is taken as racy too.
bool Racy(const struct timespec& modified) {
    return !Settled(TimeOf(modified.tv_sec, modified.tv_nsec));
}

KeptRecords* Find(dev_t device, ino_t inode) {
    for (auto& k : Kept())
        if (k->device == device && k->inode == inode) return k.get();
    return nullptr;
}

FileStamp StampOf(const KeptRecords& k) {
    return FileStamp{static_cast<long long>(k.size), static_cast<long long>(k.modified.tv_sec),
                     static_cast<long>(k.modified.tv_nsec)};
}

// Brings the records kept of `d` up to the table as it stands (`st`, its header read in this hold)
// by the change record: the records written since are read again in their places, those appended
// are left to be read. False when the record does not reach back, or a read failed: the caller
// drops everything kept.
bool FollowChanges(Data4* d, KeptRecords& k, const struct stat& st) {
    std::vector<long> changed;
    const FileStamp now{static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                        static_cast<long>(st.st_mtim.tv_nsec)};
    long long endedAt = 0;
    if (!ChangesSince(d->path, k.writes, StampOf(k), d->writes, now, changed, endedAt) ||
        !WithinTable(changed, d->count))
        return false;
    std::string record;
    const size_t w = k.width;
    for (long recNo : changed) {
        if (recNo < 1 || static_cast<size_t>(recNo) >= k.place.size() ||
            k.place[static_cast<size_t>(recNo)] == 0)
            continue;
        uint32_t& at = k.place[static_cast<size_t>(recNo)];
        const Got got = ReadRecordLocked(d, recNo, record);
        if (got == Got::Error) return false;
        if (got == Got::None) {
            at = 0;
            continue;
        }
        std::memcpy(k.records.Bytes() + (at - 1) * w, record.data(), w);
    }
    k.writes = d->writes;
    k.changes = d->changes;
    k.count = d->count;
    k.size = st.st_size;
    k.modified = st.st_mtim;
    k.unsettledSince = EarlierUnsettled(k.unsettledSince, endedAt);
    return true;
}

} // namespace

KeptRecords* CheckedKeptRecords(Data4* d, bool keep) {
    if (!d || d->mapped || d->headHold == 0 || d->headHold != HoldSerial()) return nullptr;
    KeptRecords* k = Find(d->device, d->inode);
    if (!keep && (!k || (k->records.size() == 0 && k->checkedHold != d->headHold))) return nullptr;
    if (!k) {
        Kept().push_back(std::make_unique<KeptRecords>());
        k = Kept().back().get();
        k->device = d->device;
        k->inode = d->inode;
    }
    k->used = ++useClock;
    if (k->checkedHold == d->headHold) return k;
    struct stat st;
    if (Io().fstat(d->fd, &st) != 0) {
        k->Clear();
        k->checkedHold = 0;
        return nullptr;
    }
    // Kept or followed by a file time that has settled since: read again, whatever the file shows.
    const bool due = k->unsettledSince != 0 && Settled(k->unsettledSince);
    const bool same = !due && !k->racy && k->width == static_cast<size_t>(d->recordWidth) &&
                      k->writes == d->writes && k->changes == d->changes && k->count == d->count &&
                      k->size == st.st_size && k->modified.tv_sec == st.st_mtim.tv_sec &&
                      k->modified.tv_nsec == st.st_mtim.tv_nsec;
    const bool followed = !due && !same && !k->racy && k->width == static_cast<size_t>(d->recordWidth) &&
                          k->records.size() != 0 && FollowChanges(d, *k, st);
    if (!same && !followed) {
        k->Clear();
        k->width = static_cast<size_t>(d->recordWidth);
        k->writes = d->writes;
        k->changes = d->changes;
        k->count = d->count;
        k->size = st.st_size;
        k->modified = st.st_mtim;
        k->unsettledSince = 0;
    }
    // Brought up to date by the change record, the file stands as our update's last write left it.
    if (followed) {
        k->ours = true;
    } else if (!same) {
        // Read afresh: the file may still stand as an update of ours left it.
        const FileStamp now{static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                            static_cast<long>(st.st_mtim.tv_nsec)};
        if (Racy(st.st_mtim) && (k->askedWrites != d->writes || !(k->askedStamp == now))) {
            k->askedWrites = d->writes;
            k->askedStamp = now;
            k->askedAnswer = LastWrittenByUpdate(d->path, d->writes, now);
        }
        k->ours = Racy(st.st_mtim) && k->askedAnswer;
        // Kept beyond the hold, until the time of our update's last write has settled.
        if (k->ours) k->unsettledSince = std::max<long long>(1, TimeOf(now));
    }
    k->racy = Racy(st.st_mtim) && !k->ours;
    k->checkedHold = d->headHold;
    return k;
}

bool KeptRecord(const KeptRecords* k, long recNo, char* to) {
    if (!k || recNo < 1 || static_cast<size_t>(recNo) >= k->place.size()) return false;
    const uint32_t at = k->place[static_cast<size_t>(recNo)];
    if (at == 0) return false;
    std::memcpy(to, k->records.data() + (at - 1) * k->width, k->width);
    return true;
}

void KeepRecords(KeptRecords* k, long first, const char* records, long n) {
    if (!k || first < 1 || n <= 0) return;
    n = std::min(n, k->count - first + 1);
    if (n <= 0) return;
    const size_t w = k->width;
    // Room is made by giving back the memory of the tables used longest ago.
    const size_t wanted = k->records.size() + static_cast<size_t>(n) * w;
    size_t others = BytesHeld() - k->records.held();
    while (others + std::max(wanted, k->records.held()) > kKeptBytes) {
        KeptRecords* oldest = nullptr;
        for (auto& other : Kept())
            if (other.get() != k && other->records.held() != 0 && (!oldest || other->used < oldest->used))
                oldest = other.get();
        if (!oldest) break;
        others -= oldest->records.held();
        oldest->Release();
    }
    const size_t room = kKeptBytes - std::min(kKeptBytes, others);
    if (k->place.size() < static_cast<size_t>(k->count) + 1)
        k->place.resize(static_cast<size_t>(k->count) + 1, 0);
    for (long i = 0; i < n;) {
        if (k->place[static_cast<size_t>(first + i)] != 0) {
            ++i;
            continue;
        }
        // Records not kept yet that follow one another go in one copy.
        long j = i + 1;
        while (j < n && k->place[static_cast<size_t>(first + j)] == 0)
            ++j;
        const size_t kept = k->records.size() / w;
        j = std::min(j, i + static_cast<long>(room / w - std::min(room / w, kept)));
        if (j == i ||
            !k->records.Append(records + static_cast<size_t>(i) * w, static_cast<size_t>(j - i) * w))
            return;
        for (long r = i; r < j; ++r)
            k->place[static_cast<size_t>(first + r)] =
                static_cast<uint32_t>(kept + static_cast<size_t>(r - i) + 1);
        i = j;
    }
}

void ForgetKeptRecords(const Data4* d) {
    if (KeptRecords* k = Find(d->device, d->inode)) {
        k->Clear();
        k->checkedHold = 0;
        k->racy = true;
        k->ours = false;
        k->unsettledSince = 0;
    }
}

void ForgetAllKeptRecords() {
    for (auto& k : Kept()) {
        k->Clear();
        k->checkedHold = 0;
        k->racy = true;
        k->ours = false;
        k->unsettledSince = 0;
    }
}

} // namespace table
