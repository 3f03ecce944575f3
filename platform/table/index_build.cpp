// Building a whole index file over a table: its keys gathered, sorted and written bottom up, on two threads.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "file_io.h"
#include "index_build.h"
#include "scratch.h"

namespace table {

// ---- building a whole file

thread_local std::optional<Crew> crew;

namespace {


// Sends a big new file on its way to the disk while it is still being written: a thread starts
// the writing out of what has been written whenever another few MB have come, while the build goes
// on sorting and writing, so that the sync ending the build (the one durability rests on) finds
// little left. On a virtual disk a sync costs about as much as writing the bytes it finds, so
// waiting only at the end added that whole time to the build. The writes are started, not waited
// for and not flushed from the disk's cache (a full sync each time cost a flush and a journal
// commit): a head start only, their results not looked at, not among the counted calls.
class EarlySync {
  public:
    explicit EarlySync(int fd) : fd_(fd), thread_([this] { Run(); }) {}
    ~EarlySync() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    EarlySync(const EarlySync&) = delete;
    EarlySync& operator=(const EarlySync&) = delete;
    void Written(size_t bytes) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            written_ += bytes;
            if (written_ - sent_ < kStep) return;
        }
        wake_.notify_one();
    }
    // Files smaller than this are left to the one sync at the end.
    static constexpr size_t kWorthIt = 4u << 20;

  private:
    static constexpr size_t kStep = 2u << 20;
    void Run() {
        std::unique_lock<std::mutex> hold(mutex_);
        for (;;) {
            wake_.wait(hold, [this] { return stop_ || written_ - sent_ >= kStep; });
            if (stop_) return;
            const size_t upTo = written_;
            hold.unlock();
            ::sync_file_range(fd_, static_cast<off_t>(sent_), static_cast<off_t>(upTo - sent_),
                              SYNC_FILE_RANGE_WRITE);
            hold.lock();
            sent_ = upTo;
        }
    }
    const int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    size_t written_ = 0, sent_ = 0;
    bool stop_ = false;
    std::thread thread_; // last: starts once the rest is in place
};

// Pages written one after another into a new file through a buffer, numbered from 1 (page 0, the
// header, is written last).
class PageWriter {
  public:
    // `buffer`: kStreamBytes of room, or nullptr (the writer then fails at the end). `local`: the
    // file is on a local disk, whose page cache takes a write in blocks as big as the call: pieces
    // of 1 MB sent the system compacting memory for such blocks whenever it was full of cached
    // files (two fifths of the writing's time in a run, now and then many times that), where
    // pieces of 128 kB find their blocks free. On a server every call is a round trip: 1 MB there.
    PageWriter(int fd, char* buffer, bool local)
        : fd_(fd), buffer_(buffer), piece_(local ? kLocalPiece : kStreamBytes) {
        ok_ = buffer_ != nullptr;
    }
    // Big files go to the disk as they are written (see EarlySync); without a thread to spare,
    // at the end as small ones do.
    void SyncEarly() {
        try {
            early_.emplace(fd_);
        } catch (const std::system_error&) {
        }
    }
    // Waits for the early syncs to end, before the file's last sync.
    void EndEarlySync() { early_.reset(); }
    // A zeroed page of `type`, valid until the next Add; its number is Next() before the call.
    unsigned char* Add(unsigned char type) {
        if (used_ == kStreamBytes) Flush();
        // Without its buffer the writer fails at the end; the pages meanwhile go nowhere.
        unsigned char* p = ok_ ? reinterpret_cast<unsigned char*>(buffer_) + used_ : nowhere_;
        std::memset(p, 0, kPageSize);
        p[0] = type;
        used_ += kPageSize;
        ++next_;
        return p;
    }
    uint32_t Next() const { return next_; }
    bool Flush() {
        size_t pages = used_ / kPageSize;
        for (size_t from = 0; from < used_ && ok_; from += piece_)
            ok_ = WriteAt(fd_, buffer_ + from, std::min(piece_, used_ - from),
                          off_t(next_ - pages) * off_t(kPageSize) + off_t(from));
        if (ok_ && early_) early_->Written(used_);
        used_ = 0;
        return ok_;
    }

  private:
    static constexpr size_t kLocalPiece = 128u << 10;
    int fd_;
    char* buffer_;
    const size_t piece_;
    std::optional<EarlySync> early_;
    unsigned char nowhere_[kPageSize];
    size_t used_ = 0;
    uint32_t next_ = 1;
    bool ok_ = true;
};

// How far ahead of the entry being worked on its key is asked for: the builds of the biggest tables
// took a fifth longer without.
constexpr size_t kKeysAhead = 32;

// One tag's entries while its tree is built: the key of record r at place r - 1, which records
// the tag takes (for a tag of live records only), and the order that sorts them. Records at
// different places can be added from two threads at once.
struct TagEntries {
    struct Sorted {
        uint64_t hi; // 12 bytes of the key, big-endian: most comparisons end with them
        uint32_t lo;
        uint32_t at; // place of the key: its record number less one
    };
    const TagDefinition* def = nullptr;
    size_t keyWidth = 0;
    size_t count = 0; // entries, once Counted
    char* keys = nullptr;           // the keys of `most` records
    unsigned char* taken = nullptr; // for a tag of live records only: whether it takes each
    Sorted* order = nullptr;        // from Sort until its tree is written: room for `count` entries
    size_t reach = 0;               // the record bytes the key's pieces reach to

    const char* Key(uint32_t at) const { return keys + static_cast<size_t>(at) * keyWidth; }
    // Lays out the room for `most` records in `room` from `at` on, or only counts it when `room` is
    // nullptr; moves `at` past it.
    void Place(const TagDefinition& d, size_t most, char* room, size_t& at) {
        def = &d;
        keyWidth = static_cast<size_t>(d.keyWidth);
        count = 0;
        reach = 0;
        for (const KeyPiece& p : d.pieces)
            reach = std::max(reach, static_cast<size_t>(p.offset) + static_cast<size_t>(p.length));
        const size_t k = Carve(at, most * keyWidth + kWordSlack);
        const size_t t = d.liveOnly ? Carve(at, most) : 0;
        if (!room) return;
        keys = room + k;
        taken = d.liveOnly ? reinterpret_cast<unsigned char*>(room + t) : nullptr;
    }
    // The place of `bytes` at `at`, which moves past them to the next cache line.
    static size_t Carve(size_t& at, size_t bytes) {
        const size_t place = at;
        at += (bytes + 63) / 64 * 64;
        return place;
    }
    // The key of record `recNo`, when the tag takes it.
    void Add(std::string_view rec, uint32_t recNo) {
        const size_t at = recNo - 1;
        if (def->liveOnly) {
            const bool in = InTag(*def, rec);
            taken[at] = in;
            if (!in) return;
        }
        char* key = keys + at * keyWidth;
        if (rec.size() < reach) return BuildKeyInto(def->pieces, rec, key);
        // Millions of keys a run: their pieces copied here, where the copies are inlined.
        for (const KeyPiece& p : def->pieces) {
            CopyKeyBytes(key, rec.data() + p.offset, static_cast<size_t>(p.length));
            key += p.length;
        }
    }
    // Counts the entries among the first `records`.
    void Counted(size_t records) {
        count = def->liveOnly ? static_cast<size_t>(std::count(taken, taken + records, 1)) : records;
    }
    // The entries into key order in `order`, equal keys in record order, with `spare` (room for
    // `count` entries at least) to work in.
    void Sort(Sorted* spare) {
        if (def->liveOnly) {
            uint32_t k = 0;
            for (uint32_t at = 0; k < count; ++at)
                if (taken[at]) order[k++].at = at;
        } else {
            for (uint32_t i = 0; i < count; ++i)
                order[i].at = i;
        }
        SortRange(order, spare, count, 0);
    }
    // Asks for the key at place `i` of the sorted order to be brought into the cache: in key order
    // the keys lie scattered, and a tree's leaves would wait on each.
    void Prefetch(size_t i) const {
        if (keyWidth > kHeld && i < count) __builtin_prefetch(Key(order[i].at));
    }
    // The entry (key, record number big-endian) at place `i` of the sorted order into `out`. A key
    // no longer than the bytes an entry holds is taken from them: looked up in key order, the keys
    // lie scattered and each would wait on the memory.
    void PutEntry(size_t i, unsigned char* out) const {
        const Sorted& s = order[i];
        if (keyWidth <= kHeld) {
            char held[32]; // room for every copy CopyKeyBytes makes
            const uint64_t hi = FromBigEndian(s.hi);
            const uint32_t lo = FromBigEndian(s.lo);
            std::memcpy(held, &hi, sizeof hi);
            std::memcpy(held + sizeof hi, &lo, sizeof lo);
            CopyKeyBytes(reinterpret_cast<char*>(out), held, keyWidth);
        } else {
            CopyKeyBytes(reinterpret_cast<char*>(out), Key(s.at), keyWidth);
        }
        uint32_t r = s.at + 1;
        for (size_t k = 0; k < 4; ++k)
            out[keyWidth + k] = static_cast<unsigned char>(r >> (24 - 8 * k));
    }

  private:
    // A word of key bytes as a number that orders as they do, or such a number as the bytes again
    // (the one turn undoes the other).
    template <class Word> static Word FromBigEndian(Word w) {
        if constexpr (std::endian::native == std::endian::little) {
            if constexpr (sizeof w == 8)
                w = __builtin_bswap64(w);
            else
                w = __builtin_bswap32(w);
        }
        return w;
    }
    // The key's sizeof(Word) bytes from `from` as a number that orders as they do, zeros past the
    // key's end. A whole word is read and what lies past the key masked off (the keys' room ends
    // in kWordSlack bytes): a copy of a length known only at run time was a call each, and the
    // word read back after it waited on the bytes it stored.
    template <class Word> Word WordAt(uint32_t at, size_t from) const {
        if (from >= keyWidth) return 0;
        Word w;
        std::memcpy(&w, Key(at) + from, sizeof w);
        w = FromBigEndian(w);
        const size_t past = from + sizeof w > keyWidth ? from + sizeof w - keyWidth : 0;
        return past == 0 ? w : static_cast<Word>(w & (~Word(0) << (8 * past)));
    }
    // Bytes the keys' room has past the last key, for a word read at its end.
    static constexpr size_t kWordSlack = 8;
    // Whether x orders before y on the key's bytes from `from`; equal keys are not before each
    // other, so the sorts that use it are stable.
    bool Before(const Sorted& x, const Sorted& y, size_t from) const {
        if (x.hi != y.hi) return x.hi < y.hi;
        if (x.lo != y.lo) return x.lo < y.lo;
        // The rest a word at a time, as the entries hold theirs: keys that agree on their first 12
        // bytes (a product's code, say) are compared millions of times a run.
        for (size_t at = from + kHeld; at < keyWidth; at += sizeof(uint64_t)) {
            const uint64_t a = WordAt<uint64_t>(x.at, at), b = WordAt<uint64_t>(y.at, at);
            if (a != b) return a < b;
        }
        return false;
    }
    static bool InOrder(const Sorted* a, size_t n, const auto& before) {
        for (size_t i = 1; i < n; ++i)
            if (before(a[i], a[i - 1])) return false;
        return true;
    }
    static void InsertionSort(Sorted* a, size_t n, const auto& before) {
        for (size_t i = 1; i < n; ++i) {
            Sorted x = a[i];
            size_t j = i;
            for (; j > 0 && before(x, a[j - 1]); --j)
                a[j] = a[j - 1];
            a[j] = x;
        }
    }
    // A stable radix sort of n entries by one of their words (by its `highest` most significant
    // bytes only, when given), a byte at a time, passing over the bytes that every entry shares.
    template <class Word>
    static void RadixBy(Word Sorted::*word, Sorted* a, Sorted* spare, size_t n, int highest = sizeof(Word)) {
        constexpr int kBytes = sizeof(Word);
        const int lowest = kBytes - highest;
        size_t counts[kBytes][256] = {};
        for (size_t i = 0; i < n; ++i)
            for (int b = lowest; b < kBytes; ++b)
                ++counts[b][(a[i].*word >> (8 * b)) & 0xFF];
        Sorted *src = a, *dst = spare;
        for (int b = lowest; b < kBytes; ++b) {
            const int shift = 8 * b;
            if (counts[b][(a[0].*word >> shift) & 0xFF] == n) continue;
            size_t place[256];
            size_t sum = 0;
            for (int v = 0; v < 256; ++v) {
                place[v] = sum;
                sum += counts[b][v];
            }
            for (size_t i = 0; i < n; ++i)
                dst[place[(src[i].*word >> shift) & 0xFF]++] = src[i];
            std::swap(src, dst);
        }
        if (src != a) std::memcpy(a, src, n * sizeof(Sorted));
    }
    // Sorts n entries, which agree on the key's bytes before `from` and stand in record order, by
    // the rest of the key, stably: by its next 8 bytes, then each run that agrees on them by the 4
    // after (both held in the entries, so that no key is looked up), then each run that agrees on
    // all 12 by the rest. Small runs are sorted by insertion.
    void SortRange(Sorted* a, Sorted* spare, size_t n, size_t from) {
        bool sorted = true;
        for (size_t i = 0; i < n; ++i) {
            if (i + kKeysAhead < n) __builtin_prefetch(Key(a[i + kKeysAhead].at) + from);
            a[i].hi = WordAt<uint64_t>(a[i].at, from);
            a[i].lo = WordAt<uint32_t>(a[i].at, from + 8);
            if (i > 0 && sorted && Before(a[i], a[i - 1], from)) sorted = false;
        }
        if (sorted) return;
        const auto before = [&](const Sorted& x, const Sorted& y) { return Before(x, y, from); };
        if (n <= kInsertionRun) return InsertionSort(a, n, before);
        // A key led by a field the entries hold and followed by one that grows with the record
        // number (a type, flag, code or product, then a date or a document's number) is in order
        // once sorted by its leading field alone: a pass for each of the field's bytes that
        // differ, where the whole key also takes passes for the rest and then sorts every run of
        // entries that agree on their first 8 bytes. When the rest is not in order, the whole key
        // is sorted after all (equal keys still in record order, as every pass keeps the order it
        // finds).
        const size_t lead = static_cast<size_t>(def->pieces.front().length);
        if (from == 0 && def->pieces.size() > 1 && lead <= kHeld) {
            if (lead > sizeof(Sorted::hi))
                RadixBy(&Sorted::lo, a, spare, n, static_cast<int>(lead - sizeof(Sorted::hi)));
            RadixBy(&Sorted::hi, a, spare, n, static_cast<int>(std::min(lead, sizeof(Sorted::hi))));
            if (InOrder(a, n, before)) return;
        }
        RadixBy(&Sorted::hi, a, spare, n);
        if (from + 8 >= keyWidth) return;
        ForEachRun(
            a, n, [](const Sorted& x, const Sorted& y) { return x.hi == y.hi; },
            [&](Sorted* run, size_t m) {
                if (m <= kInsertionRun) return InsertionSort(run, m, before);
                if (InOrder(run, m, before)) return;
                RadixBy(&Sorted::lo, run, spare, m);
                if (from + kHeld >= keyWidth) return;
                ForEachRun(
                    run, m, [](const Sorted& x, const Sorted& y) { return x.lo == y.lo; },
                    [&](Sorted* same, size_t k) { SortRange(same, spare, k, from + kHeld); });
            });
    }
    // Calls `sort` on each run of more than one entry in which `same` holds from entry to entry.
    static void ForEachRun(Sorted* a, size_t n, const auto& same, const auto& sort) {
        for (size_t i = 0; i < n;) {
            size_t j = i + 1;
            while (j < n && same(a[j], a[i]))
                ++j;
            if (j - i > 1) sort(a + i, j - i);
            i = j;
        }
    }
    static constexpr size_t kInsertionRun = 32;
    static constexpr size_t kHeld = sizeof(Sorted::hi) + sizeof(Sorted::lo); // key bytes an entry holds
};

// Writes one tag's tree from its sorted entries, bottom up, full leaves first; returns its root.
uint32_t WriteTree(PageWriter& out, const TagEntries& t) {
    const int e = static_cast<int>(t.keyWidth) + 4;
    struct Child {
        uint32_t page;
        size_t first; // place in the sorted order of the smallest entry below it
    };
    std::vector<Child> level;
    const size_t n = t.count;
    const size_t leafCapacity = static_cast<size_t>(Node{nullptr, e}.leafCapacity());
    for (size_t i = 0; i == 0 || i < n; i += leafCapacity) {
        const uint32_t page = out.Next();
        level.push_back({page, i});
        Node leaf{out.Add(kLeaf), e};
        size_t end = std::min(n, i + leafCapacity);
        for (size_t j = i; j < end; ++j) {
            t.Prefetch(j + kKeysAhead);
            t.PutEntry(j, leaf.entry(static_cast<int>(j - i)));
        }
        leaf.setCount(static_cast<int>(end - i));
        SealPage(leaf.p, page, e);
    }
    const size_t fanout = static_cast<size_t>(Node{nullptr, e}.internalCapacity()) + 1;
    while (level.size() > 1) {
        std::vector<Child> up;
        for (size_t i = 0; i < level.size(); i += fanout) {
            const uint32_t page = out.Next();
            up.push_back({page, level[i].first});
            Node node{out.Add(kInternal), e};
            PutU32(node.childAt(0), level[i].page);
            size_t end = std::min(level.size(), i + fanout);
            for (size_t j = i + 1; j < end; ++j) {
                int k = node.count();
                t.PutEntry(level[j].first, node.sep(k));
                PutU32(node.childAt(k + 1), level[j].page);
                node.setCount(k + 1);
            }
            SealPage(node.p, page, e);
        }
        level = std::move(up);
    }
    return level.front().page;
}

void PutTagRecord(unsigned char* r, const TagDefinition& def, uint32_t root) {
    std::memset(r, 0, kTagRecord);
    std::memcpy(r, def.info.name.data(), def.info.name.size());
    std::memcpy(r + kNameField, def.info.expression.data(), def.info.expression.size());
    std::memcpy(r + kNameField + kExpressionField, def.info.filter.data(), def.info.filter.size());
    unsigned char* n = r + kNameField + kExpressionField + kFilterField;
    PutU32(n, static_cast<uint32_t>(def.keyWidth));
    PutU32(n + 4, root);
    PutU32(n + 8, static_cast<uint32_t>(def.info.unique));
    PutU32(n + 12, static_cast<uint32_t>(def.info.descending));
}


// A second thread for the work of one index build (reading the records and building their keys,
// sorting), so that a build uses both cores of a small machine. Of its calls to the system it
// makes only the reads of the table's records (those that copy the most); the writes, locks and
// the rest stay on the building thread, in the order a build on one thread makes them. Without
// the thread (a small table) the work it would do runs on the building thread after the rest.
class BuildHelper {
  public:
    // `start`: whether the table is big enough for a second thread: the run's, or one of its own.
    explicit BuildHelper(bool start) {
        if (!start) return;
        worker_ = crew ? &crew->helper : &own_.emplace();
        if (!worker_->Ready()) worker_ = nullptr; // no thread to spare: the build runs on one
    }
    BuildHelper(const BuildHelper&) = delete;
    BuildHelper& operator=(const BuildHelper&) = delete;

    // Runs `theirs` on the helper and `mine` here at the same time; returns when both have ended,
    // throwing what either threw (this thread's first). Each must end when the other has thrown:
    // one that waits on the other is told by the caller.
    void Both(const std::function<void()>& theirs, const std::function<void()>& mine) {
        if (!worker_) {
            mine();
            theirs();
            return;
        }
        std::future<void> ended = worker_->Give([&theirs] { theirs(); });
        std::exception_ptr failed;
        try {
            mine();
        } catch (...) {
            failed = std::current_exception(); // after the helper is done with what both share
        }
        try {
            ended.get();
        } catch (...) {
            if (!failed) failed = std::current_exception();
        }
        if (failed) std::rethrow_exception(failed);
    }
    // Tables of fewer records are built on one thread: the handing over would cost more.
    static constexpr long kFrom = 2048;

  private:
    std::optional<Worker> own_;
    Worker* worker_ = nullptr;
};

// Records a piece of the table read at once holds.
long RecordsPerPiece(const Data4* d) {
    return static_cast<long>(std::max<size_t>(1, kStreamBytes / static_cast<size_t>(d->recordWidth)));
}

// Records a build reads at once: a piece; two when the table takes more than one, each thread
// reading its own.
size_t PiecesRoom(const Data4* d) {
    const long perPiece = RecordsPerPiece(d);
    const size_t records = static_cast<size_t>(std::min<long>(perPiece, std::max(1L, d->count)));
    return records * static_cast<size_t>(d->recordWidth) * (d->count > perPiece ? 2 : 1);
}

// Gathers the entries of every tag over the table's records, read once, a piece at a time into
// `room` (PiecesRoom): this thread and the helper take the pieces in turn, each reading its piece
// into its own half of the room and taking the keys of its records, so that the copying of the
// records out of the system is shared too. `gathered`: the records read (fewer than the count when
// the end mark or the file's end comes early); `deleted`: whether one of them is marked deleted.
// Read, not mapped: on a virtual machine every page a mapping touches first is a trap, and a
// rebuild that mapped its tables and old index files took a fifth longer than one that reads them.
bool GatherEntries(Data4* d, char* room, std::vector<TagEntries>& tags, BuildHelper& helper, size_t& gathered,
                   bool& deleted) {
    gathered = 0;
    deleted = false;
    const size_t w = static_cast<size_t>(d->recordWidth);
    const long perPiece = RecordsPerPiece(d);
    const long pieces = (std::max(0L, d->count) + perPiece - 1) / perPiece;
    // What each piece held: its records before an end mark or the file's end, whether one of those
    // is marked deleted, and whether it could not be read.
    struct Piece {
        long records = 0;
        bool deleted = false;
        bool failed = false;
    };
    std::vector<Piece> found(static_cast<size_t>(pieces));
    std::atomic<long> next{0};
    // The first piece that ends early (or failed): no piece after it need be read. Keys taken past
    // it lie beyond the records gathered, where nothing looks.
    std::atomic<long> firstShort{pieces};
    const auto endsAt = [&](long k) {
        for (long was = firstShort.load(); k < was && !firstShort.compare_exchange_weak(was, k);) {
        }
    };
    const auto take = [&](char* piece) {
        for (long k; (k = next.fetch_add(1)) < pieces && k <= firstShort.load();) {
            const long first = 1 + k * perPiece, n = std::min(perPiece, d->count - first + 1);
            Piece& p = found[static_cast<size_t>(k)];
            const off_t at = d->headerLength + static_cast<off_t>(first - 1) * static_cast<off_t>(w);
            const ssize_t got = ReadUpTo(d->fd, piece, static_cast<size_t>(n) * w, at);
            if (got < 0) {
                p.failed = true;
                endsAt(k);
                continue;
            }
            p.records = static_cast<long>(static_cast<size_t>(got) / w);
            for (long i = 0; i < p.records; ++i) {
                const char flag = piece[static_cast<size_t>(i) * w];
                if (flag == 0x1A) {
                    p.records = i;
                    break;
                }
                if (flag == '*') p.deleted = true;
            }
            for (TagEntries& t : tags)
                for (long i = 0; i < p.records; ++i)
                    t.Add(std::string_view(piece + static_cast<size_t>(i) * w, w),
                          static_cast<uint32_t>(first + i));
            if (p.records < n) endsAt(k);
        }
    };
    // A table of one piece has room for one: the helper has none to read.
    helper.Both(
        [&] {
            if (pieces > 1) take(room + static_cast<size_t>(perPiece) * w);
        },
        [&] { take(room); });
    for (long k = 0; k < pieces; ++k) {
        const Piece& p = found[static_cast<size_t>(k)];
        if (p.failed) return false;
        deleted = deleted || p.deleted;
        gathered += static_cast<size_t>(p.records);
        if (p.records < std::min(perPiece, d->count - k * perPiece)) break;
    }
    return true;
}

// Sorts every tag's entries, the helper taking tags as this thread does, and writes each tag's
// tree as soon as it and the ones before it are sorted. A tag's order lies in one of `orders`
// from its sort until its tree is written: a tag waits for one to come free. `spares`: a sort area
// for each thread.
void SortAndWrite(std::vector<TagEntries>& tags, const std::vector<TagDefinition>& defs,
                  std::vector<TagEntries::Sorted*> orders, TagEntries::Sorted* const (&spares)[2],
                  BuildHelper& helper, PageWriter& out, unsigned char* header) {
    std::mutex mutex;
    std::condition_variable changed;
    size_t claimed = 0;
    std::vector<char> done(tags.size(), 0);
    // A thread that threw: the other stops rather than wait for what it will never do.
    bool abandoned = false;
    const auto abandon = [&] {
        std::lock_guard<std::mutex> hold(mutex);
        abandoned = true;
        changed.notify_all();
    };
    enum class Took { One, NoneLeft, NoRoom };
    // Sorts the next tag no thread has taken. Called holding `hold`.
    const auto sortNext = [&](std::unique_lock<std::mutex>& hold, TagEntries::Sorted* spare) {
        if (claimed == tags.size() || abandoned) return Took::NoneLeft;
        if (orders.empty()) return Took::NoRoom;
        const size_t i = claimed++;
        tags[i].order = orders.back();
        orders.pop_back();
        hold.unlock();
        tags[i].Sort(spare);
        hold.lock();
        done[i] = 1;
        changed.notify_all();
        return Took::One;
    };
    const auto theirs = [&] {
        try {
            std::unique_lock<std::mutex> hold(mutex);
            for (Took took; (took = sortNext(hold, spares[1])) != Took::NoneLeft;)
                if (took == Took::NoRoom) changed.wait(hold);
        } catch (...) {
            abandon();
            throw;
        }
    };
    const auto mine = [&] {
        try {
            for (size_t i = 0; i < tags.size(); ++i) {
                {
                    std::unique_lock<std::mutex> hold(mutex);
                    while (!done[i]) {
                        if (abandoned) throw std::runtime_error("the helper's sort failed");
                        if (sortNext(hold, spares[0]) != Took::One) changed.wait(hold);
                    }
                }
                PutTagRecord(header + kFixedHeader + i * kTagRecord, defs[i], WriteTree(out, tags[i]));
                std::lock_guard<std::mutex> hold(mutex);
                orders.push_back(tags[i].order);
                changed.notify_all();
            }
        } catch (...) {
            abandon();
            throw;
        }
    };
    helper.Both(theirs, mine);
}

// Tags whose orders are held at once: one being written and one being sorted on each thread; a
// tag's order no longer waits in memory for the trees before it.
constexpr size_t kOrders = 3;

} // namespace

// Writes a whole new index file for `defs` over the table's records into the temporary file
// `temp` beside `path`, not yet synced; its descriptor, or -1 when it could not be written (no file
// is left). The caller holds the data lock. `packing`: the table is packed as it lies once its
// records are read and none is to be dropped, before the file's header says what it covers; when
// one is (kMustPack), nothing is written.
int WriteIndexTemp(Data4* d, const std::string& path, const std::vector<TagDefinition>& defs, std::string& temp,
                   bool packing) {
    if (!ReadHeadLocked(d)) return -1;
    const FileOps& io = Io();
    temp = path + "." + std::to_string(::getpid()) + ".tmp";
    int fd = io.open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return -1;
    // All the memory of the build is one block, taken here on this thread and kept between the
    // builds of a run: the writer's buffer, a piece of records, each tag's keys, room for the
    // orders of the tags being sorted or written, and a sort area for each thread. Fresh memory
    // costs most where it comes in many small blocks (a trap at the first touch of each page), and
    // a run that took a block for every part took several times what its biggest build needs.
    const size_t records = static_cast<size_t>(std::max(0L, d->count));
    std::vector<TagEntries> tags(defs.size());
    const size_t sortBytes = std::max<size_t>(1, records) * sizeof(TagEntries::Sorted);
    const size_t orderCount = std::min(kOrders, defs.size());
    const auto layOut = [&](char* room) {
        size_t at = 0;
        const size_t writer = TagEntries::Carve(at, kStreamBytes);
        const size_t piece = TagEntries::Carve(at, PiecesRoom(d));
        for (size_t i = 0; i < defs.size(); ++i)
            tags[i].Place(defs[i], records, room, at);
        const size_t orders = TagEntries::Carve(at, orderCount * sortBytes);
        const size_t spares = TagEntries::Carve(at, 2 * sortBytes);
        struct Parts {
            size_t total, writer, piece, orders, spares;
        };
        return Parts{at, writer, piece, orders, spares};
    };
    Scratch room;
    const char* got = room.Room(layOut(nullptr).total);
    const auto parts = layOut(room.data());
    PageWriter out(fd, got ? room.data() + parts.writer : nullptr, d->mapped);
    std::vector<unsigned char> h(kPageSize, 0);
    bool ok = got != nullptr;
    bool mustPack = false;
    // A build that cannot have the memory or the thread it needs fails, its file removed; what it
    // threw is not let past the table layer.
    try {
        BuildHelper helper(d->count >= BuildHelper::kFrom);
        size_t gathered = 0;
        bool deleted = false;
        ok = ok && GatherEntries(d, room.data() + parts.piece, tags, helper, gathered, deleted);
        if (ok && packing) {
            // The pack's change counted, then the build's, as d4pack and a build count them.
            mustPack = deleted || gathered != records;
            ok = !mustPack && PackedAsItLiesLocked(d) && CountChangeLocked(d);
        }
        size_t bytes = 0;
        for (TagEntries& t : tags) {
            t.Counted(gathered);
            bytes += t.count * (t.keyWidth + 4);
        }
        if (ok) {
            if (bytes >= EarlySync::kWorthIt) out.SyncEarly();
            const size_t entries = sortBytes / sizeof(TagEntries::Sorted);
            auto* order = reinterpret_cast<TagEntries::Sorted*>(room.data() + parts.orders);
            std::vector<TagEntries::Sorted*> orders;
            for (size_t k = 0; k < orderCount; ++k)
                orders.push_back(order + k * entries);
            auto* spare = reinterpret_cast<TagEntries::Sorted*>(room.data() + parts.spares);
            TagEntries::Sorted* const spares[2] = {spare, spare + entries};
            SortAndWrite(tags, defs, std::move(orders), spares, helper, out, h.data());
        }
    } catch (const std::exception&) {
        ok = false;
    }
    std::memcpy(h.data(), kMagic, sizeof kMagic);
    PutU32(h.data() + 8, kVersion);
    PutU32(h.data() + 12, kPageSize);
    PutU64(h.data() + 16, 1);
    PutU32(h.data() + 24, out.Next());
    PutU32(h.data() + 28, static_cast<uint32_t>(defs.size()));
    PutU32(h.data() + kCoveredCountAt, static_cast<uint32_t>(d->count));
    PutU32(h.data() + kMadeForAt, d->fingerprint);
    PutU64(h.data() + kCoveredChangesAt, d->changes);
    PutU32(h.data() + kFlagsAt, kSealed);
    PutU32(h.data() + kTagsSumAt, TagsSum(h.data()));
    ok = ok && out.Flush();
    out.EndEarlySync();
    if (ok && WriteAt(fd, h.data(), h.size(), 0)) return fd;
    io.close(fd);
    io.unlink(temp.c_str());
    return mustPack ? kMustPack : -1;
}

// Closes the new index file `temp` (open as `fd`) and, when its sync succeeded, renames it over
// `path`, so that a crash or another desk meets the old file or the new one whole; on failure
// removes it.
bool PutSyncedInPlace(int fd, bool synced, const std::string& temp, const std::string& path) {
    const FileOps& io = Io();
    io.close(fd);
    if (!synced || io.rename(temp.c_str(), path.c_str()) != 0) {
        io.unlink(temp.c_str());
        return false;
    }
    return true;
}

// Syncs the new index file, then puts it in place as above.
bool PutInPlace(int fd, const std::string& temp, const std::string& path) {
    return PutSyncedInPlace(fd, Io().fsync(fd) == 0, temp, path);
}

// Writes a new index file for `defs` over the table's records into a temporary file and renames
// it over `path`. The caller holds the data lock.
bool WriteIndexFile(Data4* d, const std::string& path, const std::vector<TagDefinition>& defs) {
    std::string temp;
    const int fd = WriteIndexTemp(d, path, defs, temp);
    return fd >= 0 && PutInPlace(fd, temp, path);
}

} // namespace table
