#include "read_hold.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "file_io.h"
#include "kept_records.h"
#include "table_internal.h"

namespace table {
namespace {

// The handles under a ReadHold.
std::vector<Data4*>& Held() {
    static std::vector<Data4*> held;
    return held;
}

// Holds that have their table's lock now (read by LockByte, which other threads may call).
std::atomic<int> taken{0};

void LetGo(Data4* d) {
    if (!d->held.taken) return;
    d->held.taken = false;
    taken.fetch_sub(1, std::memory_order_relaxed);
    UnlockByte(d->fd, kDataLock);
}

// Bytes a file server sends in about the time of one round trip on a shop's gigabit network: a
// table is read whole once its seeks' record reads have cost what reading this much a read would.
constexpr size_t kBytesARoundTrip = 32 * 1024;
constexpr long kFewestReadsForWhole = 8;
// A larger table is never read whole: what is kept of all tables together (kept_records.cpp)
// would not hold it beside the others a report seeks into.
constexpr size_t kWholeAtMost = 48u << 20;
// The pause between letting a table's lock go at the bound and taking it again: time enough for a
// writer the unlock woke to take the lock (50 us was enough here), under 1 % of a hold.
constexpr auto kGiveWay = std::chrono::microseconds(200);

} // namespace

ReadHold::ReadHold(const std::vector<Data4*>& tables) {
    for (Data4* d : tables) {
        if (!d || d->held.by) continue;
        d->held = Data4::Held{};
        d->held.by = this;
        Held().push_back(d);
    }
}

ReadHold::~ReadHold() {
    auto& held = Held();
    for (Data4* d : held)
        if (d->held.by == this) {
            LetGo(d);
            d->held.by = nullptr;
        }
    held.erase(std::remove_if(held.begin(), held.end(), [](const Data4* d) { return !d->held.by; }), held.end());
}

void LetGoReadHolds() {
    if (taken.load(std::memory_order_relaxed) == 0) return;
    for (Data4* d : Held())
        LetGo(d);
}

bool ReadHoldsTaken() {
    return taken.load(std::memory_order_relaxed) != 0;
}

void LetGoReadHold(int fd) {
    for (Data4* d : Held())
        if (d->fd == fd) LetGo(d);
}

void EndReadHold(Data4* d) {
    if (!d->held.by) return;
    LetGo(d);
    d->held.by = nullptr;
    auto& held = Held();
    held.erase(std::remove(held.begin(), held.end(), d), held.end());
}

bool BorrowReadHold(Data4* d) {
    if (!d || !d->held.by) return false;
    Data4::Held& h = d->held;
    const auto now = AheadClock::now();
    // Let go at the bound, so that a writer waiting at another desk gets its turn, and taken
    // again as a new hold: the header is read afresh in it. Every held table, not only this one:
    // a table a report read once and left would otherwise stay locked until the run ends.
    const bool had = h.taken;
    if (taken.load(std::memory_order_relaxed) > 0)
        for (Data4* o : Held())
            if (o->held.taken && now - o->held.since > kReadHoldFor) LetGo(o);
    // A writer waiting at another desk was woken by the unlock; taken again at once, the lock was
    // always ours before it could run, and it waited for the whole run.
    if (had && !h.taken) std::this_thread::sleep_for(kGiveWay);
    if (!h.taken) {
        if (!LockByte(d->fd, kDataLock, false, true)) return false;
        h.taken = true;
        taken.fetch_add(1, std::memory_order_relaxed);
        h.since = AheadClock::now();
        h.serial = TakeHoldSerial();
        return true;
    }
    ResumeHoldSerial(h.serial);
    return true;
}

KeptRecords* ReadWholeIfDue(Data4* d) {
    Data4::Held& h = d->held;
    if (!h.taken || HoldSerial() != h.serial || d->mapped || d->count <= 0) return nullptr;
    const size_t w = static_cast<size_t>(d->recordWidth);
    if (static_cast<size_t>(d->count) * w > kWholeAtMost) return nullptr;
    const long worth = std::max<long>(kFewestReadsForWhole, static_cast<long>(static_cast<size_t>(d->count) * w /
                                                                                  kBytesARoundTrip));
    if (++h.recordReads < worth) return nullptr;
    h.recordReads = 0;
    KeptRecords* k = CheckedKeptRecords(d, true);
    if (!k) return nullptr;
    const long per = std::max<long>(1, static_cast<long>(kStreamBytes / w));
    std::string& run = d->scratch;
    for (long first = 1; first <= d->count; first += per) {
        const long got = ReadRunLocked(d, first, per, run);
        if (got <= 0) break;
        KeepRecords(k, first, run.data(), got);
    }
    return k;
}

long KeptRunUnderHold(Data4* d, long first, long n, std::string& out) {
    const Data4::Held& h = d->held;
    if (!h.taken || HoldSerial() != h.serial || d->mapped || first < 1) return 0;
    // The header once a hold: the records kept are checked against it.
    if (!ReadHeadLocked(d)) return 0;
    n = std::min(n, d->count - first + 1);
    if (n <= 0) return 0;
    const size_t w = static_cast<size_t>(d->recordWidth);
    KeptRecords* k = CheckedKeptRecords(d, false);
    out.resize(static_cast<size_t>(n) * w);
    if (!KeptRecord(k, first, out.data())) {
        k = ReadWholeIfDue(d);
        if (!KeptRecord(k, first, out.data())) return 0;
    }
    long got = 1;
    while (got < n && KeptRecord(k, first + got, out.data() + static_cast<size_t>(got) * w))
        ++got;
    out.resize(static_cast<size_t>(got) * w);
    return got;
}

} // namespace table
