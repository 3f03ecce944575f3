#include "kept_records.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "file_io.h"
#include "table_internal.h"

namespace table {

// Memory all kept records of a process may take.
constexpr size_t kKeptBytes = 64u << 20;
// A file changed less than this before its records were read may have changed again since
// without its time showing it.
constexpr std::int64_t kRacyNanoseconds = 2'000'000'000;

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
    uint64_t checkedHold = 0;
    uint64_t used = 0;
    std::vector<uint32_t> place; // by record number: 1 + the record's place in `records`, 0 none
    std::string records;

    void Clear() {
        place.clear();
        records.clear();
        // Given back: a table read once does not hold its memory for good.
        records.shrink_to_fit();
        place.shrink_to_fit();
    }
};

namespace {

std::vector<std::unique_ptr<KeptRecords>>& Kept() {
    static std::vector<std::unique_ptr<KeptRecords>> kept;
    return kept;
}

uint64_t useClock = 0;

size_t BytesKept() {
    size_t bytes = 0;
    for (const auto& k : Kept())
        bytes += k->records.size();
    return bytes;
}

bool Racy(const struct timespec& modified) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t age = (static_cast<std::int64_t>(now.tv_sec) - modified.tv_sec) * 1'000'000'000 +
                             (now.tv_nsec - modified.tv_nsec);
    // A time ahead of this machine's clock (a server's clock) is taken as racy too.
    return age < kRacyNanoseconds;
}

KeptRecords* Find(dev_t device, ino_t inode) {
    for (auto& k : Kept())
        if (k->device == device && k->inode == inode) return k.get();
    return nullptr;
}

} // namespace

KeptRecords* CheckedKeptRecords(Data4* d, bool keep) {
    if (!d || d->mapped || d->headHold == 0 || d->headHold != HoldSerial()) return nullptr;
    KeptRecords* k = Find(d->device, d->inode);
    if (!keep && (!k || (k->records.empty() && k->checkedHold != d->headHold))) return nullptr;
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
    const bool same = !k->racy && k->width == static_cast<size_t>(d->recordWidth) && k->writes == d->writes &&
                      k->changes == d->changes && k->count == d->count && k->size == st.st_size &&
                      k->modified.tv_sec == st.st_mtim.tv_sec && k->modified.tv_nsec == st.st_mtim.tv_nsec;
    if (!same) {
        k->Clear();
        k->width = static_cast<size_t>(d->recordWidth);
        k->writes = d->writes;
        k->changes = d->changes;
        k->count = d->count;
        k->size = st.st_size;
        k->modified = st.st_mtim;
    }
    k->racy = Racy(st.st_mtim);
    k->checkedHold = d->headHold;
    return k;
}

bool KeptRecord(const KeptRecords* k, long recNo, char* to) {
    if (!k || recNo < 1 || static_cast<size_t>(recNo) >= k->place.size()) return false;
    const uint32_t at = k->place[static_cast<size_t>(recNo)];
    if (at == 0) return false;
    k->records.copy(to, k->width, (at - 1) * k->width);
    return true;
}

void KeepRecords(KeptRecords* k, long first, const char* records, long n) {
    if (!k || first < 1 || n <= 0) return;
    n = std::min(n, k->count - first + 1);
    if (n <= 0) return;
    const size_t w = k->width;
    size_t bytes = BytesKept();
    // Room is made by forgetting the tables used longest ago.
    while (bytes + static_cast<size_t>(n) * w > kKeptBytes) {
        KeptRecords* oldest = nullptr;
        for (auto& other : Kept())
            if (other.get() != k && !other->records.empty() && (!oldest || other->used < oldest->used))
                oldest = other.get();
        if (!oldest) break;
        bytes -= oldest->records.size();
        oldest->Clear();
    }
    if (k->place.size() < static_cast<size_t>(k->count) + 1) k->place.resize(static_cast<size_t>(k->count) + 1, 0);
    for (long i = 0; i < n; ++i) {
        uint32_t& at = k->place[static_cast<size_t>(first + i)];
        if (at != 0) continue;
        if (bytes + w > kKeptBytes) return;
        k->records.append(records + static_cast<size_t>(i) * w, w);
        bytes += w;
        at = static_cast<uint32_t>(k->records.size() / w);
    }
}

void ForgetKeptRecords(const Data4* d) {
    if (KeptRecords* k = Find(d->device, d->inode)) {
        k->Clear();
        k->checkedHold = 0;
        k->racy = true;
    }
}

void ForgetAllKeptRecords() {
    Kept().clear();
}

} // namespace table
