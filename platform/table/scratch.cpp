#include "scratch.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace table {
namespace {

// A block as used (`data`, `size`) and as mapped (`map`, `mapped`).
struct Block {
    char* data;
    size_t size;
    void* map;
    size_t mapped;
};

thread_local int holds = 0;
thread_local std::vector<Block> kept;

// Under a hold, the thread's big blocks grow in one reserved stretch of address space, so that a
// pass bigger than the last touches only the pages it adds: a new block for it would take fresh
// pages for the whole of it, which on a virtual machine cost far more than those it gives back.
struct Stretch {
    char* base = nullptr;  // aligned to a huge page
    void* map = nullptr;   // the reservation
    size_t reserved = 0;   // its length
    size_t usable = 0;     // bytes from `base` readable and writable, their pages in place
    bool lent = false;     // a Scratch has it
};
thread_local Stretch stretch;

constexpr size_t kHugePage = size_t(2) << 20;
// Free memory in huge pages left to the system beyond what the stretch asks for.
constexpr size_t kHugeSpare = size_t(256) << 20;

size_t PageSize() {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

// A block of at least `bytes`, rounded up by a quarter at most, so that passes a little larger
// than the last still find it big enough. Its pages are ordinary ones: huge pages, asked for
// without looking, sent the system compacting memory to find them whenever it was full of cached
// files (a pass's 22 MB took 40 to 90 ms to put in place where ordinary pages took 6 to 15 ms);
// the stretch takes them only where free ones are at hand (LendStretch).
Block Map(size_t bytes) {
    const size_t page = PageSize();
    size_t step = page;
    while (step * 8 <= bytes)
        step *= 2;
    bytes = std::max(page, (bytes + step - 1) / step * step);
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return {nullptr, 0, nullptr, 0};
    char* data = static_cast<char*>(p);
#ifdef MADV_POPULATE_WRITE
    // Faulting the pages in at once costs less than a trap at each first touch (no harm if the
    // system cannot).
    ::madvise(data, bytes, MADV_POPULATE_WRITE);
#endif
    return {data, bytes, p, bytes};
}

void Unmap(Block b) {
    if (b.map) ::munmap(b.map, b.mapped);
}

// Whether the system has free blocks of huge pages at hand for `bytes`, with plenty to spare:
// asking for huge pages then takes free blocks, not a compaction of memory to make them (which
// cost tens of milliseconds where memory was full of cached files). False where it cannot tell.
bool HugePagesAtHand(size_t bytes) {
    const int fd = ::open("/proc/buddyinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[4096];
    const ssize_t got = ::read(fd, text, sizeof text);
    ::close(fd);
    if (got <= 0) return false;
    const size_t wanted = (bytes + kHugePage - 1) / kHugePage;
    return FreeHugePages(std::string_view(text, static_cast<size_t>(got)), PageSize(), kHugePage) >=
           4 * wanted + kHugeSpare / kHugePage;
}

constexpr size_t kStretchReserve = size_t(16) << 30;

// The stretch with at least `bytes` usable, lent out; nullptr when it is lent already or cannot
// grow that far (the caller then maps a block of its own).
char* LendStretch(size_t bytes) {
    if (stretch.lent || bytes + kHugePage > kStretchReserve) return nullptr;
    if (!stretch.map) {
        // Address space only: nothing is committed until it is made usable.
        void* p = ::mmap(nullptr, kStretchReserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return nullptr;
        stretch.map = p;
        stretch.reserved = kStretchReserve;
        stretch.base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + kHugePage - 1) / kHugePage * kHugePage);
    }
    if (bytes > stretch.usable) {
        const size_t want = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        char* from = stretch.base + stretch.usable;
        const size_t more = want - stretch.usable;
        if (::mprotect(from, more, PROT_READ | PROT_WRITE) != 0) return nullptr;
        // On huge pages where free ones are at hand: on a virtual machine a fresh page's first
        // touch traps through the host even when the system put it in place at once (22 MB of
        // ordinary pages: 30 ms of traps in the pass over them, against 1 ms on huge pages).
        if (HugePagesAtHand(more)) ::madvise(from, more, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
        ::madvise(from, more, MADV_POPULATE_WRITE);
#endif
        stretch.usable = want;
    }
    stretch.lent = true;
    return stretch.base;
}

void DropStretch() {
    if (stretch.map) ::munmap(stretch.map, stretch.reserved);
    stretch = Stretch();
}

// The smallest kept block of at least `bytes`, taken out of the kept ones.
Block TakeKept(size_t bytes) {
    auto best = kept.end();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->size >= bytes && (best == kept.end() || it->size < best->size)) best = it;
    if (best == kept.end()) return {nullptr, 0, nullptr, 0};
    Block b = *best;
    kept.erase(best);
    return b;
}

// The largest kept block, taken out of the kept ones.
Block TakeLargest() {
    auto largest = std::max_element(kept.begin(), kept.end(),
                                    [](const Block& a, const Block& b) { return a.size < b.size; });
    if (largest == kept.end()) return {nullptr, 0, nullptr, 0};
    Block b = *largest;
    kept.erase(largest);
    return b;
}

void GiveBack(Block b) {
    if (!b.map) return;
    if (holds > 0)
        kept.push_back(b);
    else
        Unmap(b);
}

} // namespace

Scratch::Scratch(size_t bytes) {
    Room(bytes);
}

Scratch::~Scratch() {
    Release();
}

Scratch::Scratch(Scratch&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      map_(std::exchange(other.map_, nullptr)), mapped_(std::exchange(other.mapped_, 0)) {}

Scratch& Scratch::operator=(Scratch&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        map_ = std::exchange(other.map_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

char* Scratch::Room(size_t bytes) {
    if (data_ && size_ >= bytes) return data_;
    Release();
    if (holds > 0 && bytes >= kHugePage) {
        if (char* p = LendStretch(bytes)) {
            data_ = p;
            size_ = stretch.usable;
            return data_;
        }
    }
    Block b = TakeKept(bytes);
    if (!b.data) {
        // The kept block this one would have been goes back to the system: what is kept stays
        // near what one pass uses at once.
        Unmap(TakeLargest());
        b = Map(bytes);
    }
    data_ = b.data;
    size_ = b.size;
    map_ = b.map;
    mapped_ = b.mapped;
    return data_;
}

void Scratch::Release() {
    if (data_ && data_ == stretch.base) {
        stretch.lent = false;
        // Lent under a hold that has ended since: nobody keeps it.
        if (holds == 0) DropStretch();
    }
    GiveBack({data_, size_, map_, mapped_});
    data_ = nullptr;
    size_ = 0;
    map_ = nullptr;
    mapped_ = 0;
}

size_t FreeHugePages(std::string_view buddyinfo, size_t pageSize, size_t hugePage) {
    int hugeOrder = 0;
    while ((pageSize << hugeOrder) < hugePage)
        ++hugeOrder;
    size_t free = 0;
    while (!buddyinfo.empty()) {
        const size_t end = std::min(buddyinfo.find('\n'), buddyinfo.size());
        std::string_view line = buddyinfo.substr(0, end);
        buddyinfo.remove_prefix(std::min(end + 1, buddyinfo.size()));
        // "Node 0, zone   Normal  c0 c1 ... c10": the zone's name, then a count for each order.
        const size_t zone = line.find("zone");
        if (zone == std::string_view::npos) continue;
        line.remove_prefix(zone + 4);
        const auto skipSpaces = [&] {
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
        };
        skipSpaces();
        while (!line.empty() && line.front() != ' ')
            line.remove_prefix(1);
        for (int order = 0;; ++order) {
            skipSpaces();
            size_t blocks = 0, digits = 0;
            for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits)
                blocks = blocks * 10 + static_cast<size_t>(line[digits] - '0');
            if (digits == 0) break;
            line.remove_prefix(digits);
            if (order >= hugeOrder) free += blocks << (order - hugeOrder);
        }
    }
    return free;
}

ScratchHold::ScratchHold() {
    ++holds;
}

ScratchHold::~ScratchHold() {
    if (--holds > 0) return;
    for (Block b : kept)
        Unmap(b);
    kept.clear();
    if (!stretch.lent) DropStretch();
}

} // namespace table
