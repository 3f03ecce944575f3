#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "file_io.h"
#include "journal.h"
#include "kept_records.h"
#include "key_expression.h"
#include "mapped_copy.h"
#include "scratch.h"
#include "table_internal.h"

namespace table {
namespace {

// File layout. Page 0 is the header: magic, version, page size, a counter (1; the table's header
// counts the changes), page count, tag count, flags, what of the table the index covers (record
// count, the table's fingerprint, its change counter), then one record per tag. Every other page is a B+tree
// node: leaves hold entries (key bytes, then the record number big-endian, so entries compare with memcmp);
// internal nodes hold children and separators, child 0 first, then (separator i, child i + 1) pairs.
constexpr size_t kPageSize = 4096;
constexpr char kMagic[8] = {'C', 'V', 'T', 'I', 'X', '\r', '\n', 0x1A};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kReplaced = 1; // header flag: a newer file has taken this one's name
constexpr size_t kFixedHeader = 64;
constexpr size_t kCoveredCountAt = 40, kMadeForAt = 44, kCoveredChangesAt = 48;
constexpr size_t kTagRecord = 256;
constexpr size_t kMaxTags = (kPageSize - kFixedHeader) / kTagRecord;
constexpr size_t kNameField = 12, kExpressionField = 160, kFilterField = 60;
constexpr int kMaxKeyWidth = 240;
constexpr unsigned char kLeaf = 1, kInternal = 2;
constexpr const char* kExtension = ".tix";
constexpr size_t kMaxCachedPages = 4096;
constexpr int kRereadAttempts = 8;
// A page holds 16 children at least (the widest key), so a sound tree is never this deep: a descent
// that goes deeper has met a damaged one.
constexpr size_t kMaxDepth = 64;

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Entry(const std::string& key, long recNo) {
    std::string e = key;
    for (int shift = 24; shift >= 0; shift -= 8)
        e.push_back(static_cast<char>((recNo >> shift) & 0xFF));
    return e;
}
// The record number at the end of an entry.
long EntryRecNoAt(const char* entryEnd) {
    const auto* p = reinterpret_cast<const unsigned char*>(entryEnd - 4);
    return long(p[0]) << 24 | long(p[1]) << 16 | long(p[2]) << 8 | long(p[3]);
}
long EntryRecNo(const std::string& e) {
    return EntryRecNoAt(e.data() + e.size());
}

std::string IndexPath(std::string_view folderAndName) {
    std::string folder, name;
    SplitPath(folderAndName, folder, name);
    return ResolveDataFile(folder, name + kExtension);
}

// A node page seen through its layout.
struct Node {
    unsigned char* p;
    int e; // entry width: key width + 4

    bool leaf() const { return p[0] == kLeaf; }
    int count() const { return p[2] | p[3] << 8; }
    void setCount(int n) {
        p[2] = static_cast<unsigned char>(n);
        p[3] = static_cast<unsigned char>(n >> 8);
    }
    unsigned char* entry(int i) const { return p + 8 + static_cast<size_t>(i) * e; }
    unsigned char* childAt(int i) const { return p + 8 + static_cast<size_t>(i) * (e + 4); }
    uint32_t child(int i) const { return GetU32(childAt(i)); }
    unsigned char* sep(int i) const { return childAt(i) + 4; }
    int leafCapacity() const { return static_cast<int>((kPageSize - 8) / e); }
    int internalCapacity() const { return static_cast<int>((kPageSize - 12) / (e + 4)); }

    // Number of leaf entries (or separators) below x, or not above x with `orEqual`.
    int rank(const unsigned char* x, bool orEqual) const {
        int lo = 0, hi = count();
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            int c = std::memcmp(leaf() ? entry(mid) : sep(mid), x, static_cast<size_t>(e));
            if (c < 0 || (orEqual && c == 0))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
};

// The bytes of a leaf page in use: its head and its entries.
size_t LeafBytes(const Node& leaf) {
    return 8 + static_cast<size_t>(leaf.count()) * static_cast<size_t>(leaf.e);
}

struct TagDefinition {
    TagInfo info;
    std::vector<KeyPiece> pieces;
    bool liveOnly = false;
    int keyWidth = 0;
};

// Checks a tag definition against the table; false when it is not one we can build.
bool Define(const TagInfo& info, const Data4* d, TagDefinition& def) {
    def.info = info;
    def.info.name = Upper(info.name);
    if (def.info.name.empty() || def.info.name.size() > 10 || info.expression.size() >= kExpressionField ||
        info.filter.size() >= kFilterField || info.unique != 0 || info.descending != 0)
        return false;
    if (!ParseKeyExpression(info.expression, d->fields, def.pieces) ||
        !ParseFilter(info.filter, def.liveOnly))
        return false;
    def.keyWidth = KeyWidth(def.pieces);
    return def.keyWidth > 0 && def.keyWidth <= kMaxKeyWidth;
}

bool InTag(const TagDefinition& def, std::string_view record) {
    return !def.liveOnly || record.empty() || record[0] != '*';
}

} // namespace

struct Tag4 {
    Index4* index = nullptr;
    TagDefinition def;
    uint32_t root = 0;
    bool gone = false; // the rebuilt file no longer has this tag
    int entryWidth() const { return def.keyWidth + 4; }
};

struct Index4 final : RecordObserver {
    Data4* data = nullptr;
    std::string path;
    int fd = -1;
    // The table's change counter when the header and the cached pages were last known good.
    uint64_t seen = 0;
    uint32_t pageCount = 0;
    uint32_t headerPageCount = 0; // as the file's header has it
    std::vector<std::unique_ptr<Tag4>> tags;
    // Pages read or written, by page number.
    std::vector<std::unique_ptr<unsigned char[]>> cache;
    size_t cachedPages = 0;
    std::vector<unsigned char> header;
    bool rootsChanged = false; // the tag records of the header page must be written too
    // What of the table the file covers: its records 1..coveredCount as they stood when the
    // table's change counter was coveredChanges, for the table of fingerprint madeFor. Written
    // after every change of the pages, so that a writer that died in between leaves it behind.
    uint32_t coveredCount = 0;
    uint64_t coveredChanges = 0;
    uint32_t madeFor = 0;
    // The header reads but the pages cannot be trusted (the file is shorter than its header says,
    // a root lies outside it): only a rebuild from the header's definitions helps.
    bool damaged = false;
    // A page that could not be read stands in as an empty leaf, never cached; once that happened
    // in an update nothing more is written, so a read error cannot wipe a page.
    std::vector<unsigned char> unreadable;
    bool readFailed = false;
    // The file mapped shared, from the first write on: a page the file already holds whole is
    // written into the mapping, with no system call. Every process on the machine sees the same
    // page of the file cache, and a killed process loses nothing, as with a write.
    unsigned char* map = nullptr;
    size_t mapBytes = 0;
    bool mapRefused = false;

    ~Index4() override {
        Unmap();
        if (fd >= 0) Io().close(fd);
    }

    int Refresh() override;
    bool Affected(const std::string& before, const std::string& after) const override;
    int RecordChanged(const std::string* before, const std::string& after, long recNo) override;
    int Rebuild() override;
    bool Current() const override;
    int CatchUp() override;

    // Adds the records beyond coveredCount to every tag; under the exclusive data lock.
    int AddAppended();
    // Whether the index, refreshed and not current, only lacks records appended since it was
    // written (CatchUp adds them), rather than needing a rebuild.
    bool OnlyBehind() const;
    // The line the data folder's log gets for bringing the index, refreshed and not current, up to
    // date (`added` the records an add took in).
    std::string RepairLine(long added) const;
    // After the pages of a change were written (`pagesWritten`, else a failure): the header says
    // the file covers the table as its header now stands. 0 or the write error.
    int Covered(bool pagesWritten);
    bool LoadHeader(const unsigned char* fixed, size_t have);
    bool Reopen();
    bool WriteHeader();
    unsigned char* Page(uint32_t page);
    // The page as a node of a tag whose entries are `e` bytes: one whose count does not fit in the
    // page (its type byte sound, its count damaged) marks the index damaged and reads as an empty
    // leaf, as an unreadable page does, so that nothing is read or written past the page.
    Node NodeAt(uint32_t page, int e);
    // A descent met a damaged tree (a child that leads back to a page above it): nothing more is
    // written through the index, which a rebuild mends. False, for the caller to return.
    bool DamagedTree();
    unsigned char* Keep(uint32_t page, std::unique_ptr<unsigned char[]> buf);
    void DropCache();
    void TrimCache();
    uint32_t NewPage(unsigned char type);
    // Whether the mapping reaches the first `pages` pages, mapping the file afresh when it does not.
    bool Mapped(uint32_t pages);
    void Unmap();
    // Writes `n` bytes at `at` of the file through the mapping, handing the bytes they replace to
    // an open journal first. False when the journal could not take them, or when the file was cut
    // short under the mapping by another program (CutShort).
    bool WriteMapped(size_t at, const unsigned char* bytes, size_t n);
    // The file was cut short under the mapping: the mapping is let go, and the index taken as
    // damaged (a rebuild mends it). False, for the caller to return.
    bool CutShort();
    // Writes a cached page. Of one the file holds whole the first `used` bytes are enough, and
    // beyond the 8 bytes of its head only those from `changedFrom` on changed.
    bool WritePage(uint32_t page, size_t used = kPageSize, size_t changedFrom = 0);
    bool Insert(Tag4& tag, const std::string& entry);
    bool Remove(Tag4& tag, const std::string& entry);
};

namespace {

// ---- building a whole file

// A thread that runs the tasks given it one after another, in the order given. A run of builds
// keeps its threads (see Crew): on a virtual machine a thread's start and end cost more than the
// build of a small table.
class Worker {
  public:
    Worker() = default;
    ~Worker() { Stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    // Whether the thread runs, started at the first call; false when there is no thread to spare.
    bool Ready() {
        if (thread_.joinable()) return true;
        if (refused_) return false;
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            refused_ = true;
        }
        return thread_.joinable();
    }
    // Runs `task` after the tasks given before; the future tells when it has ended. Only when Ready.
    template <class Task> std::future<void> Give(Task task) {
        std::packaged_task<void()> job(std::move(task));
        std::future<void> ended = job.get_future();
        {
            std::lock_guard<std::mutex> hold(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
        return ended;
    }
    // Runs the tasks given, then ends the thread.
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> hold(mutex_);
        for (;;) {
            wake_.wait(hold, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            std::packaged_task<void()> job = std::move(queue_.front());
            queue_.pop_front();
            hold.unlock();
            job();
            job = {}; // what the task held is let go here, on this thread
            hold.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<void()>> queue_;
    bool stop_ = false;
    bool refused_ = false;
    std::thread thread_;
};

// The threads kept while builds are left behind (an IndexBuildsBehind lives): the second thread of
// every build, the syncs that end the builds, and the work in the background (the old files' page
// check, their closing).
struct Crew {
    std::vector<unsigned char> checkRoom; // the page check's reads, on the background thread
    Worker helper, syncs, background;     // after the room, so that they end before it goes
};
thread_local std::optional<Crew> crew;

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
        level.push_back({out.Next(), i});
        Node leaf{out.Add(kLeaf), e};
        size_t end = std::min(n, i + leafCapacity);
        for (size_t j = i; j < end; ++j) {
            t.Prefetch(j + kKeysAhead);
            t.PutEntry(j, leaf.entry(static_cast<int>(j - i)));
        }
        leaf.setCount(static_cast<int>(end - i));
    }
    const size_t fanout = static_cast<size_t>(Node{nullptr, e}.internalCapacity()) + 1;
    while (level.size() > 1) {
        std::vector<Child> up;
        for (size_t i = 0; i < level.size(); i += fanout) {
            up.push_back({out.Next(), level[i].first});
            Node node{out.Add(kInternal), e};
            PutU32(node.childAt(0), level[i].page);
            size_t end = std::min(level.size(), i + fanout);
            for (size_t j = i + 1; j < end; ++j) {
                int k = node.count();
                t.PutEntry(level[j].first, node.sep(k));
                PutU32(node.childAt(k + 1), level[j].page);
                node.setCount(k + 1);
            }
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

std::string Field(const unsigned char* p, size_t width) {
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, width));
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

// WriteIndexTemp's answer when it was to pack the table and met a record to drop.
constexpr int kMustPack = -2;

// Writes a whole new index file for `defs` over the table's records into the temporary file
// `temp` beside `path`, not yet synced; its descriptor, or -1 when it could not be written (no file
// is left). The caller holds the data lock. `packing`: the table is packed as it lies once its
// records are read and none is to be dropped, before the file's header says what it covers; when
// one is (kMustPack), nothing is written.
int WriteIndexTemp(Data4* d, const std::string& path, const std::vector<TagDefinition>& defs, std::string& temp,
                   bool packing = false) {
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

// Opens an existing index file of ours for the table and reads its tags; nullptr when it is
// missing, foreign, of another version or damaged. The caller holds the table's data lock.
// `unreadable` tells a file that opened but is not an index of ours from one that did not open.
// `missing` tells a file that is not there.
std::unique_ptr<Index4> OpenIndexFileLocked(Data4* d, const std::string& path, bool* unreadable = nullptr,
                                            bool* missing = nullptr) {
    auto ix = std::make_unique<Index4>();
    ix->data = d;
    ix->path = path;
    ix->mapRefused = !d->mapped;
    ix->fd = Io().open(path.c_str(), O_RDWR, 0);
    if (missing) *missing = ix->fd < 0 && errno == ENOENT;
    if (unreadable) *unreadable = false;
    if (ix->fd < 0 || !ReadHeadLocked(d)) return nullptr;
    if (int rc = ix->Refresh(); rc != r4success) {
        if (unreadable) *unreadable = rc == e4data;
        return nullptr;
    }
    return ix;
}

TagCatalogue catalogue = nullptr;

// The tags the catalogue gives for the table; false when it knows none.
bool CatalogueTags(const Data4* d, std::vector<TagInfo>& infos) {
    return catalogue && catalogue(d->alias, infos) && !infos.empty();
}

// What the log says of an index made from the catalogue, by what was wrong with the file.
const std::string kMadeAnew = "index made anew: there was no index file";
const std::string kUnreadable = "index rebuilt: the index file was not readable";

// Writes the index file anew from the tag definitions the catalogue gives for the table, when the
// file under that name is missing or cannot be read as an index (`what` the log line). The caller
// holds the exclusive data lock and has read the header.
std::unique_ptr<Index4> RebuildFromCatalogue(Data4* d, const std::string& path, const std::string& what) {
    std::vector<TagInfo> infos;
    if (!CatalogueTags(d, infos)) return nullptr;
    std::vector<TagDefinition> defs;
    for (const TagInfo& info : infos) {
        TagDefinition def;
        if (!Define(info, d, def)) return nullptr;
        defs.push_back(def);
    }
    // The counter moves first, so that every handle drops what it held of the old file.
    if (!CountChangeLocked(d) || !WriteIndexFile(d, path, defs)) return nullptr;
    TableWritten(d);
    ForgetAsRead(d);
    ReportRepair(d, what);
    return OpenIndexFileLocked(d, path);
}

// Opens the index file on the table, bringing it up to date first when it has fallen behind the
// table or cannot be trusted. A clean open costs the header reads only; a repair takes the
// exclusive lock, and an index that cannot be repaired is not opened.
std::unique_ptr<Index4> OpenIndexFile(Data4* d, const std::string& path) {
    std::unique_ptr<Index4> ix;
    bool unreadable = false, missing = false;
    {
        DataLock lock(d, false);
        if (!lock) {
            SetError(d, e4lock);
            return nullptr;
        }
        ix = OpenIndexFileLocked(d, path, &unreadable, &missing);
        if (ix && ix->Current()) return ix;
        std::vector<TagInfo> known;
        if (!ix && !unreadable && !(missing && CatalogueTags(d, known))) return nullptr;
    }
    DataLock lock(d, true);
    if (!lock) {
        SetError(d, e4lock);
        return nullptr;
    }
    if (!ReadHeadLocked(d)) return nullptr;
    // A file missing before the lock may have been made by another desk meanwhile.
    if (!ix && missing) ix = OpenIndexFileLocked(d, path, &unreadable, &missing);
    if (!ix || ix->Refresh() != r4success) {
        if (!ix && !unreadable && !missing) return nullptr;
        ix = RebuildFromCatalogue(d, path, ix || unreadable ? kUnreadable : kMadeAnew);
        if (!ix) SetError(d, e4data);
        return ix;
    }
    if (!ix->Current())
        if (int rc = ix->CatchUp(); rc != r4success) {
            SetError(d, rc);
            return nullptr;
        }
    return ix;
}

} // namespace

// ---- one open index file

// The part of the header page that a change can touch: the fixed part and the tag records.
size_t HeaderBytes(size_t tagCount) {
    return kFixedHeader + std::min(tagCount, kMaxTags) * kTagRecord;
}

// Takes in the header read into `fixed` (`have` bytes of the header page, at least the fixed part):
// the tags anew, the cached pages dropped. Called under the data lock.
bool Index4::LoadHeader(const unsigned char* fixed, size_t have) {
    if (std::memcmp(fixed, kMagic, sizeof kMagic) != 0 || GetU32(fixed + 8) != kVersion ||
        GetU32(fixed + 12) != kPageSize)
        return false;
    uint32_t pages = GetU32(fixed + 24);
    size_t tagCount = GetU32(fixed + 28);
    std::vector<unsigned char> h(kPageSize);
    if (have >= HeaderBytes(tagCount)) {
        std::memcpy(h.data(), fixed, HeaderBytes(tagCount));
    } else if (!ReadAt(fd, h.data(), h.size(), 0) || std::memcmp(h.data(), fixed, kFixedHeader) != 0) {
        return false;
    }
    struct stat st;
    if (tagCount == 0 || tagCount > kMaxTags || Io().fstat(fd, &st) != 0) return false;
    bool broken = pages == 0 || static_cast<uint64_t>(st.st_size) < uint64_t(pages) * kPageSize;
    std::vector<std::unique_ptr<Tag4>> fresh;
    for (size_t i = 0; i < tagCount; ++i) {
        const unsigned char* r = h.data() + kFixedHeader + i * kTagRecord;
        const unsigned char* n = r + kNameField + kExpressionField + kFilterField;
        TagInfo info{Field(r, kNameField), Field(r + kNameField, kExpressionField),
                     Field(r + kNameField + kExpressionField, kFilterField), static_cast<int>(GetU32(n + 8)),
                     static_cast<int>(GetU32(n + 12))};
        auto tag = std::make_unique<Tag4>();
        tag->index = this;
        tag->root = GetU32(n + 4);
        if (!Define(info, data, tag->def) || tag->def.keyWidth != static_cast<int>(GetU32(n))) return false;
        if (tag->root == 0 || tag->root >= pages) broken = true;
        fresh.push_back(std::move(tag));
    }
    // Tag handles given out stay valid: a tag keeps its object, matched by name. The tags take the
    // order of the file's tag records, those it no longer has going last.
    std::vector<std::unique_ptr<Tag4>> ordered;
    for (auto& f : fresh) {
        auto same = std::find_if(tags.begin(), tags.end(),
                                 [&](auto& t) { return t && t->def.info.name == f->def.info.name; });
        if (same == tags.end()) {
            ordered.push_back(std::move(f));
        } else {
            (*same)->def = f->def;
            (*same)->root = f->root;
            (*same)->gone = false;
            ordered.push_back(std::move(*same));
        }
    }
    for (auto& tag : tags)
        if (tag) {
            tag->gone = true;
            ordered.push_back(std::move(tag));
        }
    tags = std::move(ordered);
    rootsChanged = false;
    coveredCount = GetU32(h.data() + kCoveredCountAt);
    madeFor = GetU32(h.data() + kMadeForAt);
    coveredChanges = GetU64(h.data() + kCoveredChangesAt);
    damaged = broken;
    header = std::move(h);
    pageCount = headerPageCount = pages;
    DropCache();
    return true;
}

// Follows the name to the file that replaced ours.
bool Index4::Reopen() {
    int newFd = Io().open(path.c_str(), O_RDWR, 0);
    if (newFd < 0) return false;
    Unmap();
    mapRefused = !data->mapped;
    Io().close(fd);
    fd = newFd;
    header.clear();
    return true;
}

// Writes the header: the fixed part with what the file covers, and the tag records when a root
// moved.
bool Index4::WriteHeader() {
    PutU32(header.data() + 24, pageCount);
    PutU32(header.data() + kCoveredCountAt, coveredCount);
    PutU32(header.data() + kMadeForAt, madeFor);
    PutU64(header.data() + kCoveredChangesAt, coveredChanges);
    size_t live = 0;
    for (size_t i = 0; i < tags.size(); ++i)
        if (!tags[i]->gone) {
            PutU32(header.data() + kFixedHeader + i * kTagRecord + kNameField + kExpressionField +
                       kFilterField + 4,
                   tags[i]->root);
            live = i + 1;
        }
    size_t bytes = rootsChanged ? HeaderBytes(live) : kFixedHeader;
    rootsChanged = false;
    headerPageCount = pageCount;
    if (Mapped(headerPageCount)) return WriteMapped(0, header.data(), bytes);
    return WriteAt(fd, header.data(), bytes, 0);
}

unsigned char* Index4::Page(uint32_t page) {
    if (page < cache.size() && cache[page]) return cache[page].get();
    auto buf = std::make_unique_for_overwrite<unsigned char[]>(kPageSize);
    const bool outside = page == 0 || page >= pageCount;
    const ssize_t got = outside ? -1 : ReadUpTo(fd, buf.get(), kPageSize, off_t(page) * off_t(kPageSize));
    const bool read = got == static_cast<ssize_t>(kPageSize);
    if (!read || (buf[0] != kLeaf && buf[0] != kInternal)) {
        // A damaged page reads as an empty leaf: the scan goes on and a rebuild mends it. One that
        // read but is no tree page (zeroed, overwritten), lies outside the file, or past its end (the
        // file cut short under us), marks the whole index damaged: it is rebuilt before anything else
        // is read or written through it.
        if (outside || got >= 0) damaged = true;
        readFailed = true;
        unreadable.assign(kPageSize, 0);
        unreadable[0] = kLeaf;
        return unreadable.data();
    }
    return Keep(page, std::move(buf));
}

Node Index4::NodeAt(uint32_t page, int e) {
    Node n{Page(page), e};
    if (n.count() <= (n.leaf() ? n.leafCapacity() : n.internalCapacity())) return n;
    if (page < cache.size() && cache[page]) {
        cache[page].reset();
        --cachedPages;
    }
    DamagedTree();
    unreadable.assign(kPageSize, 0);
    unreadable[0] = kLeaf;
    return Node{unreadable.data(), e};
}

bool Index4::DamagedTree() {
    damaged = true;
    readFailed = true;
    return false;
}

unsigned char* Index4::Keep(uint32_t page, std::unique_ptr<unsigned char[]> buf) {
    if (page >= cache.size()) cache.resize(std::max<size_t>(page + 1, pageCount));
    if (!cache[page]) ++cachedPages;
    cache[page] = std::move(buf);
    return cache[page].get();
}

void Index4::DropCache() {
    cache.clear();
    cachedPages = 0;
}

// Drops the leaves, which are many, and keeps the inner pages, which every search passes.
void Index4::TrimCache() {
    for (auto& p : cache)
        if (p && p[0] == kLeaf) {
            p.reset();
            --cachedPages;
        }
}

uint32_t Index4::NewPage(unsigned char type) {
    uint32_t page = pageCount++;
    auto buf = std::make_unique<unsigned char[]>(kPageSize);
    buf[0] = type;
    Keep(page, std::move(buf));
    return page;
}

bool Index4::Mapped(uint32_t pages) {
    const size_t need = size_t(pages) * kPageSize;
    if (map && need <= mapBytes) return true;
    if (mapRefused) return false;
    Unmap();
    // Room to grow, so that a growing file is seldom mapped again; only pages the file holds are
    // ever touched.
    const size_t want = std::max(2 * need, size_t(256) * kPageSize);
    void* p = Io().mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        mapRefused = true;
        return false;
    }
    map = static_cast<unsigned char*>(p);
    mapBytes = want;
    return true;
}

void Index4::Unmap() {
    if (map) Io().munmap(map, mapBytes);
    map = nullptr;
    mapBytes = 0;
}

bool Index4::WriteMapped(size_t at, const unsigned char* bytes, size_t n) {
    unsigned char was[kPageSize];
    if (!MappedCopy(was, map + at, n)) return CutShort();
    if (!BeforeMappedChange(fd, static_cast<off_t>(at), n, was)) return false;
    return MappedCopy(map + at, bytes, n) || CutShort();
}

bool Index4::CutShort() {
    Unmap();
    mapRefused = true;
    damaged = true;
    return false;
}

bool Index4::WritePage(uint32_t page, size_t used, size_t changedFrom) {
    if (readFailed) return false;
    const unsigned char* p = Page(page);
    const off_t at = off_t(page) * off_t(kPageSize);
    // A new page is written whole, by a call, so that the file holds every page its header counts.
    if (page >= headerPageCount) return WriteAt(fd, p, kPageSize, at);
    // One the file holds whole needs only its bytes in use (nothing past a leaf's count is read);
    // in the mapping, only its head and what changed.
    const size_t bytes = std::min(used, kPageSize);
    if (Mapped(headerPageCount)) {
        const size_t head = std::min<size_t>(8, bytes), start = std::clamp(changedFrom, head, bytes);
        unsigned char* to = map + at;
        unsigned char was[kPageSize];
        if (!MappedCopy(was, to, bytes)) return CutShort();
        if (!BeforeMappedChange(fd, at, head, was) ||
            !BeforeMappedChange(fd, at + off_t(start), bytes - start, was + start))
            return false;
        return (MappedCopy(to, p, head) && MappedCopy(to + start, p + start, bytes - start)) || CutShort();
    }
    return WriteAt(fd, p, bytes, at);
}

bool Index4::Insert(Tag4& tag, const std::string& entry) {
    const int e = tag.entryWidth();
    const auto* x = reinterpret_cast<const unsigned char*>(entry.data());
    std::vector<std::pair<uint32_t, int>> path; // internal page, child taken
    uint32_t page = tag.root;
    for (Node n = NodeAt(page, e); !n.leaf(); n = NodeAt(page, e)) {
        int i = n.rank(x, true);
        path.push_back({page, i});
        page = n.child(i);
        if (path.size() >= kMaxDepth ||
            std::any_of(path.begin(), path.end(), [&](const auto& step) { return step.first == page; }))
            return DamagedTree();
    }
    Node leaf = NodeAt(page, e);
    int at = leaf.rank(x, false);
    if (at < leaf.count() && std::memcmp(leaf.entry(at), x, static_cast<size_t>(e)) == 0) return true;

    std::string up;     // separator to insert into the parent
    uint32_t right = 0; // page to its right
    if (leaf.count() < leaf.leafCapacity()) {
        std::memmove(leaf.entry(at + 1), leaf.entry(at), static_cast<size_t>(leaf.count() - at) * e);
        std::memcpy(leaf.entry(at), x, static_cast<size_t>(e));
        leaf.setCount(leaf.count() + 1);
        return WritePage(page, LeafBytes(leaf), static_cast<size_t>(leaf.entry(at) - leaf.p));
    }
    {
        std::string all(reinterpret_cast<char*>(leaf.entry(0)), static_cast<size_t>(leaf.count()) * e);
        all.insert(static_cast<size_t>(at) * e, entry);
        int total = leaf.count() + 1, half = total / 2;
        right = NewPage(kLeaf);
        leaf = NodeAt(page, e);
        Node r = NodeAt(right, e);
        std::memcpy(leaf.entry(0), all.data(), static_cast<size_t>(half) * e);
        leaf.setCount(half);
        std::memcpy(r.entry(0), all.data() + static_cast<size_t>(half) * e,
                    static_cast<size_t>(total - half) * e);
        r.setCount(total - half);
        up.assign(all, static_cast<size_t>(half) * e, static_cast<size_t>(e));
        if (!WritePage(page) || !WritePage(right)) return false;
    }
    while (!path.empty()) {
        auto [parent, i] = path.back();
        path.pop_back();
        Node n = NodeAt(parent, e);
        const size_t pair = static_cast<size_t>(e) + 4;
        if (n.count() < n.internalCapacity()) {
            unsigned char* from = n.sep(i);
            unsigned char* end = n.childAt(n.count()) + 4;
            std::memmove(from + pair, from, static_cast<size_t>(end - from));
            std::memcpy(n.sep(i), up.data(), static_cast<size_t>(e));
            PutU32(n.childAt(i + 1), right);
            n.setCount(n.count() + 1);
            return WritePage(parent);
        }
        // Split the internal node: the middle separator goes up.
        std::vector<std::string> seps;
        std::vector<uint32_t> kids;
        for (int k = 0; k < n.count(); ++k)
            seps.emplace_back(reinterpret_cast<char*>(n.sep(k)), static_cast<size_t>(e));
        for (int k = 0; k <= n.count(); ++k)
            kids.push_back(n.child(k));
        seps.insert(seps.begin() + i, up);
        kids.insert(kids.begin() + i + 1, right);
        int mid = static_cast<int>(seps.size()) / 2;
        uint32_t newPage = NewPage(kInternal);
        auto fill = [&](uint32_t pg, int from, int to) { // separators [from, to), children [from, to]
            Node t{Page(pg), e};
            std::memset(t.p, 0, kPageSize);
            t.p[0] = kInternal;
            PutU32(t.childAt(0), kids[static_cast<size_t>(from)]);
            for (int k = from; k < to; ++k) {
                std::memcpy(t.sep(k - from), seps[static_cast<size_t>(k)].data(), static_cast<size_t>(e));
                PutU32(t.childAt(k - from + 1), kids[static_cast<size_t>(k) + 1]);
            }
            t.setCount(to - from);
        };
        fill(parent, 0, mid);
        fill(newPage, mid + 1, static_cast<int>(seps.size()));
        up = seps[static_cast<size_t>(mid)];
        right = newPage;
        if (!WritePage(parent) || !WritePage(newPage)) return false;
    }
    // The root split: a new root above the two halves.
    uint32_t root = NewPage(kInternal);
    Node n{Page(root), e};
    PutU32(n.childAt(0), tag.root);
    std::memcpy(n.sep(0), up.data(), static_cast<size_t>(e));
    PutU32(n.childAt(1), right);
    n.setCount(1);
    tag.root = root;
    rootsChanged = true;
    return WritePage(root);
}

bool Index4::Remove(Tag4& tag, const std::string& entry) {
    const int e = tag.entryWidth();
    const auto* x = reinterpret_cast<const unsigned char*>(entry.data());
    uint32_t page = tag.root;
    std::vector<uint32_t> path; // the internal pages passed
    for (Node n = NodeAt(page, e); !n.leaf(); n = NodeAt(page, e)) {
        path.push_back(page);
        page = n.child(n.rank(x, true));
        if (path.size() >= kMaxDepth || std::find(path.begin(), path.end(), page) != path.end())
            return DamagedTree();
    }
    // Leaves may run empty; nodes are not merged. A rebuild compacts the file.
    Node leaf = NodeAt(page, e);
    int at = leaf.rank(x, false);
    if (at >= leaf.count() || std::memcmp(leaf.entry(at), x, static_cast<size_t>(e)) != 0) return true;
    std::memmove(leaf.entry(at), leaf.entry(at + 1), static_cast<size_t>(leaf.count() - at - 1) * e);
    leaf.setCount(leaf.count() - 1);
    return WritePage(page, LeafBytes(leaf), static_cast<size_t>(leaf.entry(at) - leaf.p));
}

// When the table changed since the header and cached pages were known good, reads the header
// anew and drops the pages, following the file's name when a rebuild replaced it. Called under the
// data lock, the table's change counter read in this hold of it.
int Index4::Refresh() {
    // No page pointer lives across calls, so the cache can be cut here when large.
    if (cachedPages > kMaxCachedPages) TrimCache();
    if (!header.empty() && seen == data->changes) return r4success;
    for (int attempt = 0; attempt < kRereadAttempts; ++attempt) {
        unsigned char fixed[kPageSize];
        size_t want = HeaderBytes(header.empty() ? kMaxTags : tags.size());
        ssize_t got = ReadUpTo(fd, fixed, want, 0);
        if (got < 0) return e4read;
        if (got < static_cast<ssize_t>(kFixedHeader) || std::memcmp(fixed, kMagic, sizeof kMagic) != 0) {
            header.clear();
            return e4data; // not an index file of ours, whatever its flags seem to say
        }
        if ((GetU32(fixed + 32) & kReplaced) == 0) {
            if (!LoadHeader(fixed, static_cast<size_t>(got))) {
                header.clear();
                return e4data;
            }
            seen = data->changes;
            return r4success;
        }
        if (!Reopen()) return e4open;
    }
    return e4open;
}

bool Index4::Affected(const std::string& before, const std::string& after) const {
    for (auto& tag : tags) {
        if (tag->gone) continue;
        bool wasIn = InTag(tag->def, before), isIn = InTag(tag->def, after);
        if (wasIn != isIn) return true;
        if (!isIn) continue;
        for (const KeyPiece& p : tag->def.pieces)
            if (before.compare(static_cast<size_t>(p.offset), static_cast<size_t>(p.length), after,
                               static_cast<size_t>(p.offset), static_cast<size_t>(p.length)) != 0)
                return true;
    }
    return false;
}

int Index4::RecordChanged(const std::string* before, const std::string& after, long recNo) {
    readFailed = false;
    bool ok = true;
    for (auto& tag : tags) {
        if (tag->gone) continue;
        bool wasIn = before && InTag(tag->def, *before);
        bool isIn = InTag(tag->def, after);
        std::string oldEntry = wasIn ? Entry(BuildKey(tag->def.pieces, *before), recNo) : std::string();
        std::string newEntry = isIn ? Entry(BuildKey(tag->def.pieces, after), recNo) : std::string();
        if (oldEntry == newEntry) continue;
        if (wasIn) ok = Remove(*tag, oldEntry) && ok;
        if (isIn) ok = Insert(*tag, newEntry) && ok;
    }
    return Covered(ok);
}

// The index covers the table as it now stands: said last, after the pages, so that a writer killed
// before this leaves the counter ahead of the index and the next open rebuilds it.
int Index4::Covered(bool pagesWritten) {
    coveredCount = static_cast<uint32_t>(data->count);
    coveredChanges = data->changes;
    bool ok = pagesWritten && WriteHeader();
    seen = data->changes;
    if (!ok) {
        // What is cached may now differ from the file: read it all again next time.
        DropCache();
        header.clear();
        return SetError(data, e4write);
    }
    return r4success;
}

namespace {

// Writes the new file for `defs` and, when the old file is open as `old`, marks it replaced, so
// every handle on it (in any process) follows the name to the new file. The caller holds the data
// lock, so no record changes meanwhile.
bool ReplaceIndexFile(Data4* d, Index4* old, const std::string& path,
                      const std::vector<TagDefinition>& defs) {
    bool current = old && old->Refresh() == r4success;
    bool ok = WriteIndexFile(d, path, defs);
    if (current && ok) {
        PutU32(old->header.data() + 32, GetU32(old->header.data() + 32) | kReplaced);
        old->WriteHeader();
    }
    return ok;
}

// Moves an open index onto the file now under its name; its tag handles stay valid. The caller
// holds the data lock.
bool FollowToNewFile(Index4& ix) {
    return ix.Reopen() && ix.Refresh() == r4success;
}

} // namespace

bool Index4::Current() const {
    return !damaged && madeFor == data->fingerprint && coveredChanges == data->changes &&
           coveredCount == static_cast<uint32_t>(data->count);
}

bool Index4::OnlyBehind() const {
    return !damaged && madeFor == data->fingerprint && coveredChanges == data->changes &&
           coveredCount < static_cast<uint32_t>(data->count);
}

namespace {

std::string AppendedLine(long added) {
    return std::to_string(added) + (added == 1 ? " record" : " records") + " appended without the index added to it";
}

} // namespace

std::string Index4::RepairLine(long added) const {
    if (OnlyBehind()) return AppendedLine(added);
    return std::string("index rebuilt: ") +
           (damaged                                             ? "the index file is damaged"
            : madeFor != data->fingerprint                      ? "the index file was not made for this table"
            : coveredCount > static_cast<uint32_t>(data->count) ? "the table holds fewer records than the index covers"
                                                                : "the table was changed without its index");
}

int Index4::CatchUp() {
    if (OnlyBehind()) return AddAppended();
    const std::string line = RepairLine(0);
    // The counter moves first, so that every handle drops what it held of the old file.
    if (!CountChangeLocked(data)) return SetError(data, e4write);
    TableWritten(data);
    ForgetAsRead(data);
    int rc = Rebuild();
    if (rc == r4success) ReportRepair(data, line);
    return rc;
}

int Index4::AddAppended() {
    const long from = static_cast<long>(coveredCount) + 1, to = data->count;
    // The counter moves before any page does: a writer killed halfway leaves the index to be
    // rebuilt, never half added and taken as whole.
    if (!CountChangeLocked(data)) return SetError(data, e4write);
    TableWritten(data);
    ForgetAsRead(data);
    readFailed = false;
    const size_t w = static_cast<size_t>(data->recordWidth);
    const long per = static_cast<long>(std::max<size_t>(1, kStreamBytes / w));
    std::string chunk;
    bool ok = true;
    long added = 0;
    for (long first = from; ok && first <= to; first += per) {
        long got = ReadRunLocked(data, first, std::min(per, to - first + 1), chunk);
        if (got < 0) {
            ok = false;
            break;
        }
        for (long i = 0; ok && i < got; ++i, ++added) {
            std::string_view rec(chunk.data() + static_cast<size_t>(i) * w, w);
            for (auto& tag : tags)
                if (!tag->gone && InTag(tag->def, rec))
                    ok = Insert(*tag, Entry(BuildKey(tag->def.pieces, rec), first + i)) && ok;
        }
        if (got < std::min(per, to - first + 1)) break;
    }
    if (int rc = Covered(ok); rc != r4success) return rc;
    ReportRepair(data, AppendedLine(added));
    return r4success;
}

int Index4::Rebuild() {
    std::vector<TagDefinition> defs;
    for (auto& tag : tags)
        if (!tag->gone) defs.push_back(tag->def);
    if (!ReplaceIndexFile(data, this, path, defs) || !FollowToNewFile(*this)) return SetError(data, e4write);
    return r4success;
}

void CarryIndexCover(const std::string& path, long count, uint64_t was, uint64_t now) {
    const int fd = Io().open(IndexPath(std::string_view(path).substr(0, path.size() - 4)).c_str(), O_RDWR, 0);
    if (fd < 0) return;
    unsigned char fixed[kFixedHeader];
    // Nothing else is ever taken for current: an index that does not cover the table so is
    // rebuilt at its next use.
    if (ReadAt(fd, fixed, sizeof fixed, 0) && std::memcmp(fixed, kMagic, sizeof kMagic) == 0 &&
        GetU32(fixed + 8) == kVersion && (GetU32(fixed + 32) & kReplaced) == 0 &&
        GetU32(fixed + kCoveredCountAt) == static_cast<uint32_t>(count) &&
        GetU64(fixed + kCoveredChangesAt) == was) {
        PutU64(fixed + kCoveredChangesAt, now);
        WriteAt(fd, fixed + kCoveredChangesAt, 8, kCoveredChangesAt);
    }
    Io().close(fd);
}

// ---- the calls

Index4* i4open(Data4* d, std::string_view folderAndName) {
    if (!d) return nullptr;
    std::string path = IndexPath(folderAndName);
    for (auto& o : d->observers)
        if (auto* ix = static_cast<Index4*>(o.get()); ix->path == path) return ix;
    std::unique_ptr<Index4> ix = OpenIndexFile(d, path);
    if (!ix) {
        SetError(d, e4open);
        return nullptr;
    }
    Index4* raw = ix.get();
    d->observers.push_back(std::move(ix));
    ForgetAsRead(d);
    return raw;
}

int i4close(Index4* index) {
    if (!index) return e4parameter;
    Data4* d = index->data;
    if (d->selected && d->selected->index == index) d->selected = nullptr;
    d->ahead.Drop();
    ForgetAsRead(d);
    auto& obs = d->observers;
    obs.erase(std::remove_if(obs.begin(), obs.end(), [&](auto& o) { return o.get() == index; }), obs.end());
    return r4success;
}

namespace {

// The definitions of `tags` over the table, and whether an index file is at `path` already; the
// error is set when a definition is not understood or safety forbids writing over the file.
bool DefineTags(Data4* d, const std::vector<TagInfo>& tags, const std::string& path,
                std::vector<TagDefinition>& defs, bool& exists) {
    for (const TagInfo& info : tags) {
        TagDefinition def;
        bool duplicate =
            std::any_of(defs.begin(), defs.end(), [&](auto& t) { return t.info.name == Upper(info.name); });
        if (duplicate || !Define(info, d, def)) {
            SetError(d, e4expression);
            return false;
        }
        defs.push_back(def);
    }
    if (defs.empty() || defs.size() > kMaxTags) {
        SetError(d, e4parameter);
        return false;
    }
    struct stat st;
    exists = ::stat(path.c_str(), &st) == 0;
    if (exists && d->code->safety) {
        SetError(d, e4exists);
        return false;
    }
    return true;
}

// The pages a piece of AllTreePages reads.
size_t CheckPiecePages(uint32_t pageCount) {
    return std::min<size_t>(kStreamBytes / kPageSize, std::max<uint32_t>(1, pageCount - 1));
}

// Whether every page of the index file open as `fd` after its header (pages 1 to pageCount - 1)
// is a tree page: only each page's first byte tells. The file is read a piece at a time into
// `room` (CheckPiecePages), memory kept for the run rather than touched afresh for every table,
// and not mapped (see GatherEntries). Pages a read could not give are not held against the file.
bool AllTreePages(int fd, uint32_t pageCount, unsigned char* room) {
    const auto tree = [](const unsigned char* page) { return page[0] == kLeaf || page[0] == kInternal; };
    const size_t perPiece = CheckPiecePages(pageCount);
    for (uint32_t first = 1; room && first < pageCount; first += static_cast<uint32_t>(perPiece)) {
        const size_t n = std::min<size_t>(perPiece, pageCount - first);
        if (!ReadAt(fd, room, n * kPageSize, off_t(first) * off_t(kPageSize))) break;
        for (size_t i = 0; i < n; ++i)
            if (!tree(room + i * kPageSize)) return false;
    }
    return true;
}

// The same on this thread, in the run's memory (a ScratchHold).
bool AllTreePages(const Index4& ix) {
    Scratch room(CheckPiecePages(ix.pageCount) * kPageSize);
    return AllTreePages(ix.fd, ix.pageCount, room.As<unsigned char>());
}

// A table whose new index file is written and waits, the table held (its data lock taken), for the
// file's last sync and its rename into place.
struct PendingBuild {
    Data4* d = nullptr;
    int fd = -1;
    std::string temp, path;
    std::string logAs;           // the table's folder + name, as the log names it
    std::unique_ptr<Index4> old; // the file it replaces, when there was one
    bool oldCurrent = false;     // the old file was whole: it is marked replaced
    std::function<void(int)> done;
    // The file's last sync, made on the run's sync thread so that the next builds go on meanwhile;
    // `synced` is its result once it has ended.
    std::future<void> flush;
    bool synced = false;
    bool Synced() const {
        return flush.valid() && flush.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // The old file's page check, when one was left to the background (see IndexRepairDue); its
    // answer once it has ended.
    std::future<void> check;
    bool allTreePages = true;
};

// Builds written and not yet finished, oldest first. Several may wait at once: the disk takes a big
// table's file while the small tables after it are built, and their syncs, made in turn, end only
// after its own (with four waiting, the run stopped for a big table's sync twice; eight took 5 %
// off the run).
thread_local int buildsBehind = 0;
thread_local std::deque<std::unique_ptr<PendingBuild>> pending;
constexpr size_t kMostBehind = 8;

// The table whose old index file's page check IndexRepairDue left to its build, in the background.
thread_local const Data4* checkLeftToBuild = nullptr;

// An index file replaced by a build left behind is let go of in the background: the close that
// drops the last reference to a replaced file frees its pages and its blocks, which cost the
// building thread a sixth of a millisecond a table. A replaced file is marked so before it comes
// here, and nothing else holds it.
void Dispose(std::unique_ptr<Index4> old) {
    if (old && crew && crew->background.Ready())
        crew->background.Give([old = std::move(old)]() mutable { old.reset(); });
}

// Finishes a build left waiting: waits for its sync and puts the file in place, then lets go of
// its table and closes it, and tells the result, after the log's line for an old file whose page
// check found a page that is no tree page.
void Finish(std::unique_ptr<PendingBuild> p) {
    if (p->flush.valid())
        p->flush.wait();
    else
        p->synced = Io().fsync(p->fd) == 0; // no thread to spare
    if (p->check.valid()) p->check.wait();
    const bool ok = PutSyncedInPlace(p->fd, p->synced, p->temp, p->path);
    std::string damaged;
    if (ok && !p->allTreePages) {
        p->old->damaged = true;
        damaged = p->old->RepairLine(0);
    }
    if (ok && p->oldCurrent) {
        PutU32(p->old->header.data() + 32, GetU32(p->old->header.data() + 32) | kReplaced);
        // By a call: a mapping of the whole file for its first bytes cost two calls more, and its
        // undoing a flush of every processor's address cache.
        p->old->mapRefused = true;
        p->old->WriteHeader();
    }
    Dispose(std::move(p->old));
    if (ok) {
        TableWritten(p->d);
        ForgetAsRead(p->d);
    }
    UnlockByte(p->d->fd, kDataLock);
    const int rc = ok ? r4success : SetError(p->d, e4write);
    d4close(p->d);
    if (!damaged.empty()) ReportTableRepair(p->logAs, damaged);
    if (p->done) p->done(rc);
}

void FinishOldest() {
    std::unique_ptr<PendingBuild> p = std::move(pending.front());
    pending.pop_front();
    Finish(std::move(p));
}

void FinishPending() {
    while (!pending.empty())
        FinishOldest();
}

// Finishes every build whose sync has ended, and the oldest beyond the most that may wait: the
// small tables built while a big table's file is synced need not wait for it.
void FinishSynced() {
    for (auto it = pending.begin(); it != pending.end();) {
        if (!(*it)->Synced()) {
            ++it;
            continue;
        }
        std::unique_ptr<PendingBuild> p = std::move(*it);
        it = pending.erase(it);
        Finish(std::move(p));
    }
    while (pending.size() > kMostBehind)
        FinishOldest();
}

} // namespace

IndexBuildsBehind::IndexBuildsBehind() {
    if (buildsBehind++ == 0) crew.emplace();
}

IndexBuildsBehind::~IndexBuildsBehind() {
    if (--buildsBehind > 0) return;
    FinishPending();
    checkLeftToBuild = nullptr;
    crew.reset(); // the background ends once it has closed the files given it
}

namespace {

bool IndexOpen(const Data4* d, const std::string& path) {
    return std::any_of(d->observers.begin(), d->observers.end(),
                       [&](auto& o) { return static_cast<Index4*>(o.get())->path == path; });
}

// Whether i4createAndClose of the index file `path` on the table leaves its build behind.
bool BuildLeftBehind(const Data4* d, const std::string& path) {
    return buildsBehind > 0 && !IndexOpen(d, path);
}

// i4createAndClose's build under a scope, the table packed as it lies first when `packing`
// (i4packCreateAndClose): r4success with the build left waiting; an error with the table closed
// and `done` told; or, packing, kMustPack when the table has a record to drop (or a tag cannot be
// defined), nothing written and the table still open.
int LeaveBuildBehind(Data4* d, std::string_view folderAndName, const std::string& path,
                     const std::vector<TagInfo>& tags, bool packing, std::function<void(int)>& done) {
    const auto fail = [&](int rc) {
        if (checkLeftToBuild == d) checkLeftToBuild = nullptr;
        SetError(d, rc);
        d4close(d);
        FinishPending();
        if (done) done(rc);
        return rc;
    };
    std::vector<TagDefinition> defs;
    bool exists = false;
    const int errorBefore = d->code->errorCode;
    if (!DefineTags(d, tags, path, defs, exists)) {
        if (!packing) return fail(d->code->errorCode);
        // The pack goes on; the build after it fails as this one would.
        d->code->errorCode = errorBefore;
        return kMustPack;
    }
    // Held from here until the new file is in place: taken and let go by hand, not for a scope.
    if (!LockByte(d->fd, kDataLock, true, true)) return fail(e4lock);
    auto build = std::make_unique<PendingBuild>();
    build->d = d;
    build->path = path;
    build->logAs = folderAndName;
    if (!ReadHeadLocked(d)) {
        UnlockByte(d->fd, kDataLock);
        return fail(e4read);
    }
    if (packing && !EndsAfterLast(d, d->count)) {
        UnlockByte(d->fd, kDataLock);
        return kMustPack;
    }
    build->old = exists ? OpenIndexFileLocked(d, path) : nullptr;
    build->oldCurrent = build->old && build->old->Refresh() == r4success;
    // The change is counted before the file is written, which says it covers the counter (packing,
    // once the records are read and the table is known to be kept as it lies).
    if (packing || CountChangeLocked(d)) build->fd = WriteIndexTemp(d, path, defs, build->temp, packing);
    if (build->fd < 0) {
        build->old.reset();
        UnlockByte(d->fd, kDataLock);
        return build->fd == kMustPack ? kMustPack : fail(e4write);
    }
    build->done = std::move(done);
    if (crew && crew->syncs.Ready())
        build->flush = crew->syncs.Give([p = build.get()] {
            p->synced = Io().fsync(p->fd) == 0;
        });
    // Otherwise the sync is made when the build is finished.
    if (checkLeftToBuild == d) {
        checkLeftToBuild = nullptr;
        // The old file is read through its own descriptor, which stays open until the build is
        // finished; nothing writes to it meanwhile.
        if (build->old && crew && crew->background.Ready())
            build->check = crew->background.Give([p = build.get(), room = &crew->checkRoom] {
                const uint32_t pages = p->old->pageCount;
                try {
                    room->resize(std::max(room->size(), CheckPiecePages(pages) * kPageSize));
                } catch (const std::bad_alloc&) {
                    return;
                }
                p->allTreePages = AllTreePages(p->old->fd, pages, room->data());
            });
        else if (build->old)
            build->allTreePages = AllTreePages(*build->old);
    }
    pending.push_back(std::move(build));
    FinishSynced();
    return r4success;
}

} // namespace

int i4createAndClose(Data4* d, std::string_view folderAndName, const std::vector<TagInfo>& tags,
                     std::function<void(int)> done) {
    if (!d) return e4parameter;
    const std::string path = IndexPath(folderAndName);
    if (BuildLeftBehind(d, path)) return LeaveBuildBehind(d, folderAndName, path, tags, false, done);
    FinishPending();
    const int rc = i4create(d, folderAndName, tags) ? r4success : d->code->errorCode;
    d4close(d);
    if (done) done(rc);
    return rc;
}

int i4packCreateAndClose(Data4* d, std::string_view folderAndName, const std::vector<TagInfo>& tags,
                         std::function<void(int)> done) {
    if (!d) return e4parameter;
    const std::string path = IndexPath(folderAndName);
    // As d4pack: only a deny-write pack may leave the file as it lies untouched but its header.
    if (BuildLeftBehind(d, path) && d->code->accessMode == 1) {
        const int rc = LeaveBuildBehind(d, folderAndName, path, tags, true, done);
        if (rc != kMustPack) return rc;
    }
    const int packed = d4pack(d);
    i4createAndClose(d, folderAndName, tags, std::move(done));
    return packed;
}

Index4* i4create(Data4* d, std::string_view folderAndName, const std::vector<TagInfo>& tags) {
    if (!d) return nullptr;
    std::vector<TagDefinition> defs;
    std::string path = IndexPath(folderAndName);
    bool exists = false;
    if (!DefineTags(d, tags, path, defs, exists)) return nullptr;
    // An index of that file already open on this table is moved onto the new file.
    Index4* open = nullptr;
    for (auto& o : d->observers)
        if (auto* ix = static_cast<Index4*>(o.get()); ix->path == path) open = ix;
    // Records do not change while the new file is built from them, and the change is counted, so
    // that other handles take up the new file: the data lock is held exclusively throughout.
    {
        DataLock lock(d, true);
        if (!lock) {
            SetError(d, e4lock);
            return nullptr;
        }
        if (!ReadHeadLocked(d)) {
            SetError(d, e4read);
            return nullptr;
        }
        std::unique_ptr<Index4> other = !open && exists ? OpenIndexFileLocked(d, path) : nullptr;
        // The change is counted before the file is written, which says it covers the counter.
        if (!CountChangeLocked(d) || !ReplaceIndexFile(d, open ? open : other.get(), path, defs)) {
            SetError(d, e4write);
            return nullptr;
        }
        TableWritten(d);
        ForgetAsRead(d);
        if (open && !FollowToNewFile(*open)) {
            SetError(d, e4open);
            return nullptr;
        }
    }
    return open ? open : i4open(d, folderAndName);
}

bool AutoOpenIndex(Data4* d) {
    std::string folder, name;
    SplitPath(d->path, folder, name);
    name = d->alias + kExtension;
    std::string path = ResolveDataFile(folder, name);
    struct stat st;
    std::vector<TagInfo> known;
    if (::stat(path.c_str(), &st) != 0 && !CatalogueTags(d, known)) return true;
    if (auto ix = OpenIndexFile(d, path)) {
        d->observers.push_back(std::move(ix));
        return true;
    }
    // An index that could not be locked to be brought up to date is never used stale.
    return d->code->errorCode != e4lock;
}

void SetTagCatalogue(TagCatalogue given) {
    catalogue = given;
}

std::string IndexRepairDue(Data4* d, std::string_view folderAndName) {
    if (!d) return "";
    const std::string path = IndexPath(folderAndName);
    bool unreadable = false, missing = false;
    DataLock lock(d, false);
    if (!lock) return "";
    std::unique_ptr<Index4> ix = OpenIndexFileLocked(d, path, &unreadable, &missing);
    if (!ix) return missing ? kMadeAnew : unreadable ? kUnreadable : "";
    if (!ix->Current()) return ix->RepairLine(ix->OnlyBehind() ? d->count - static_cast<long>(ix->coveredCount) : 0);
    // The headers agree: a page that is no tree page is what a read would have met. A build left
    // behind checks the old file in the background, and logs what it finds when it is finished.
    if (BuildLeftBehind(d, path)) {
        checkLeftToBuild = d;
        return "";
    }
    if (AllTreePages(*ix)) return "";
    ix->damaged = true;
    return ix->RepairLine(0);
}

Tag4* d4tag(Data4* d, std::string_view name) {
    if (!d) return nullptr;
    std::string wanted = Upper(name);
    for (auto& o : d->observers)
        for (auto& tag : static_cast<Index4*>(o.get())->tags)
            if (!tag->gone && tag->def.info.name == wanted) return tag.get();
    SetError(d, e4tagName);
    return nullptr;
}

int d4tagSelect(Data4* d, Tag4* tag) {
    if (!d) return e4parameter;
    if (tag && tag->index->data != d) return SetError(d, e4parameter);
    d->selected = tag;
    NoteRecordPosition(d);
    return r4success;
}

Tag4* d4tagSelected(Data4* d) {
    return d ? d->selected : nullptr;
}

bool TagKeyOf(const Tag4* tag, std::string_view record, std::string& key) {
    if (!tag || !InTag(tag->def, record)) return false;
    key.resize(static_cast<size_t>(tag->def.keyWidth));
    BuildKeyInto(tag->def.pieces, record, key.data());
    return true;
}

void NoteRecordPosition(Data4* d) {
    if (d->selected && !d->eof && d->recNo >= 1) d->tagKey = BuildKey(d->selected->def.pieces, d->record);
}

// ---- navigation along the selected tag

namespace {

enum class Find { AtLeast, After, Before, Last };

// Takes the shared data lock into `lock` with the header read and `ix` in step with its file and
// covering the table: an index that has fallen behind is brought up to date first, under the
// exclusive lock, so that no reader ever sees it stale.
int LockForReading(Data4* d, Index4& ix, std::optional<DataLock>& lock) {
    for (int round = 0; round < 3; ++round) {
        lock.emplace(d, false);
        if (!*lock) return e4lock;
        if (!ReadHeadLocked(d)) return e4read;
        if (int rc = ix.Refresh(); rc != r4success) return rc;
        if (ix.Current()) return r4success;
        lock.reset();
        if (int rc = CatchUpObservers(d); rc != r4success) return rc;
    }
    return e4data;
}

// The pages a walk down the tree may still read: in a sound tree a search reaches each page once
// at most, so one that reads more than the file holds, or goes deeper than a tree can be, is going
// round a damaged one and stops there, the index marked damaged.
struct PageBudget {
    explicit PageBudget(const Index4& ix) : left(ix.pageCount) {}
    bool Take(size_t depth) { return depth < kMaxDepth && left-- > 0; }
    uint32_t left;
};

// Searches the subtree for the first entry >= x (AtLeast) or > x (After), or the last entry < x
// (Before) or of all (Last). Leaves emptied by deletions are passed over.
bool Search(Index4& ix, uint32_t page, int e, const unsigned char* x, Find how, std::string& out,
            PageBudget& budget, size_t depth = 0) {
    if (!budget.Take(depth)) return ix.DamagedTree();
    Node n = ix.NodeAt(page, e);
    bool forward = how == Find::AtLeast || how == Find::After;
    if (n.leaf()) {
        int i = how == Find::Last ? n.count() : n.rank(x, how == Find::After);
        if (forward && i < n.count()) {
            out.assign(reinterpret_cast<char*>(n.entry(i)), static_cast<size_t>(e));
            return true;
        }
        if (!forward && i > 0) {
            out.assign(reinterpret_cast<char*>(n.entry(i - 1)), static_cast<size_t>(e));
            return true;
        }
        return false;
    }
    if (forward) {
        for (int j = n.rank(x, true); j <= n.count(); ++j)
            if (Search(ix, ix.NodeAt(page, e).child(j), e, x, how, out, budget, depth + 1)) return true;
    } else {
        for (int j = how == Find::Last ? n.count() : n.rank(x, false); j >= 0; --j)
            if (Search(ix, ix.NodeAt(page, e).child(j), e, x, how, out, budget, depth + 1)) return true;
    }
    return false;
}

// Appends to `out` (entries of `e` bytes laid end to end) the entries after x in tag order until it
// holds `max`; true once it does.
bool CollectAfter(Index4& ix, uint32_t page, int e, const unsigned char* x, size_t max, std::string& out,
                  PageBudget& budget, size_t depth = 0) {
    if (!budget.Take(depth)) return ix.DamagedTree();
    const size_t ew = static_cast<size_t>(e);
    Node n = ix.NodeAt(page, e);
    if (n.leaf()) {
        for (int i = n.rank(x, true); i < n.count() && out.size() / ew < max; ++i)
            out.append(reinterpret_cast<char*>(n.entry(i)), ew);
        return out.size() / ew >= max;
    }
    for (int j = n.rank(x, true); j <= n.count(); ++j)
        if (CollectAfter(ix, ix.NodeAt(page, e).child(j), e, x, max, out, budget, depth + 1)) return true;
    return false;
}

// Entries of a run along a tag from which its records are kept.
constexpr size_t kFirstKeptRun = 8;

// Reads the records of the run's entries (a.entries, in tag order, `e` bytes each) into a.records,
// one record width per entry in the same order, the caller holding the data lock. Records close
// together in the file come in one read. a.held says which entries' records the table still
// holds (the slot of one it does not is left as it was). In the second way of working records
// kept from an earlier hold (kept_records.h) are served without a read, and those read are kept.
// False on a read error.
bool ReadEntryRecords(Data4* d, ReadAhead& a, size_t e) {
    const size_t w = static_cast<size_t>(d->recordWidth);
    const size_t count = a.entries.size() / e;
    // Reading a gap costs less than another call while it stays this small; on a file server a
    // call costs what some 16 KB more of a read do.
    const long gapRecords = std::max<long>(1, static_cast<long>((d->mapped ? 4096 : 16384) / w));
    // A run of a few records, as a save's look-ups make, is not worth the call of the check.
    KeptRecords* kept = CheckedKeptRecords(d, count >= kFirstKeptRun);
    a.records.resize(count * w);
    a.held.assign(count, 0);
    a.order.clear();
    for (size_t i = 0; i < count; ++i) {
        const long recNo = EntryRecNoAt(a.entries.data() + (i + 1) * e);
        if (recNo <= d->count && KeptRecord(kept, recNo, a.records.data() + i * w))
            a.held[i] = 1;
        else
            a.order.emplace_back(recNo, i);
    }
    std::sort(a.order.begin(), a.order.end());
    const auto& order = a.order;
    if (!order.empty() && order.back().first > d->count && !ReadHeadLocked(d)) return false;
    for (size_t i = 0; i < order.size();) {
        long first = order[i].first;
        size_t j = i + 1;
        while (j < order.size() && order[j].first - order[j - 1].first <= gapRecords &&
               static_cast<size_t>(order[j].first - first + 1) * w <= kAheadBytes)
            ++j;
        long last = order[j - 1].first;
        if (first >= 1 && first <= d->count) {
            // Under a ReadHold the table may be read whole now, and the run served from it.
            if (KeptRecords* whole = ReadWholeIfDue(d)) {
                kept = whole;
                size_t served = 0;
                for (size_t k = i; k < j; ++k)
                    if (KeptRecord(kept, order[k].first, a.records.data() + order[k].second * w)) {
                        a.held[order[k].second] = 1;
                        ++served;
                    }
                if (served == j - i) {
                    i = j;
                    continue;
                }
            }
            long got = ReadRunLocked(d, first, last - first + 1, a.span);
            if (got < 0) return false;
            KeepRecords(kept, first, a.span.data(), got);
            for (size_t k = i; k < j; ++k)
                if (long at = order[k].first - first; at < got) {
                    a.span.copy(a.records.data() + order[k].second * w, w, static_cast<size_t>(at) * w);
                    a.held[order[k].second] = 1;
                }
        }
        i = j;
    }
    return true;
}

// Moves to the entry found from `x` and reads its record, both under one shared data lock, passing
// over entries whose record is no longer there. The record found starts a run along the tag.
int MoveToOnce(Data4* d, std::string x, Find how) {
    Find next = how == Find::AtLeast ? Find::After : how == Find::Last ? Find::Before : how;
    Tag4* tag = d->selected;
    Index4& ix = *tag->index;
    ReadAhead& a = d->ahead;
    a.Drop();
    std::optional<DataLock> lock;
    if (int rc = LockForReading(d, ix, lock); rc != r4success) return SetError(d, rc);
    for (;;) {
        std::string entry;
        PageBudget budget(ix);
        if (tag->gone || !Search(ix, tag->root, tag->entryWidth(),
                                 reinterpret_cast<const unsigned char*>(x.data()), how, entry, budget))
            return r4eof;
        // A sound tag finds an entry on the asked side of x; a damaged one could send the walk
        // back over entries it has passed, round and round.
        if (!x.empty() && (how == Find::After     ? entry <= x
                           : how == Find::AtLeast ? entry < x
                           : how == Find::Before  ? entry >= x
                                                  : false))
            return SetError(d, e4data);
        long recNo = EntryRecNo(entry);
        KeptRecords* kept = CheckedKeptRecords(d, false);
        Got got = Got::Record;
        a.records.resize(static_cast<size_t>(d->recordWidth));
        if (recNo > d->count || !KeptRecord(kept, recNo, a.records.data())) {
            if (KeptRecords* whole = recNo <= d->count ? ReadWholeIfDue(d) : nullptr) kept = whole;
            if (!KeptRecord(kept, recNo, a.records.data())) {
                got = ReadRecordLocked(d, recNo, a.records);
                if (got == Got::Record) KeepRecords(kept, recNo, a.records.data(), 1);
            }
        }
        if (got == Got::Error) return SetError(d, e4read);
        if (got == Got::Record) {
            a.tag = tag;
            a.recNos.assign(1, recNo);
            a.keys.assign(entry, 0, entry.size() - 4);
            a.at = 0;
            a.readAt = AheadClock::now();
            a.valid = true;
            a.next = 1;
            a.changes = d->changes;
            MakeCurrent(d, recNo, a.records.data(), a.changes);
            d->tagKey = a.keys;
            return r4success;
        }
        x = entry;
        how = next;
    }
}

// A walk that met a damaged page of the index (which marked it so) gets the index rebuilt under
// the exclusive lock, logged, and is made again on the new file.
template <typename Walk>
int WalkMended(Data4* d, Index4& ix, Walk walk) {
    const int rc = walk();
    if (!ix.damaged) return rc;
    if (int r = CatchUpObservers(d); r != r4success) return SetError(d, r);
    return walk();
}

int MoveTo(Data4* d, std::string x, Find how) {
    return WalkMended(d, *d->selected->index, [&] { return MoveToOnce(d, x, how); });
}

// Records along a tag that a run holds at most.
size_t TagRunCapacity(const Data4* d) {
    return AheadRecords(d);
}

// Serves the entry at `place` of the run along the selected tag.
void ServeTagRun(Data4* d, size_t place) {
    ReadAhead& a = d->ahead;
    const size_t w = static_cast<size_t>(d->recordWidth);
    const size_t kw = static_cast<size_t>(d->selected->def.keyWidth);
    a.at = place;
    MakeCurrent(d, a.recNos[place], a.records.data() + place * w, a.changes);
    d->tagKey.assign(a.keys, place * kw, kw);
}

// Whether the run along the selected tag is fresh and the handle still on its current entry.
bool OnTagRun(const Data4* d) {
    const ReadAhead& a = d->ahead;
    return a.valid && a.tag == d->selected && !d->eof && a.at < a.recNos.size() &&
           a.recNos[a.at] == d->recNo &&
           d->tagKey.compare(0, std::string::npos, a.keys,
                             a.at * static_cast<size_t>(d->selected->def.keyWidth),
                             static_cast<size_t>(d->selected->def.keyWidth)) == 0 &&
           a.Fresh();
}

// One step forward along the selected tag: from the run when it holds the next entry, else a new
// run of the entries that follow and their records, read under one shared data lock.
int TagStepForwardOnce(Data4* d) {
    ReadAhead& a = d->ahead;
    bool onRun = OnTagRun(d);
    if (onRun && a.at + 1 < a.recNos.size()) {
        ServeTagRun(d, a.at + 1);
        return r4success;
    }
    // The run grows while the walk uses each one up.
    size_t want = onRun ? std::min(TagRunCapacity(d), 2 * std::max<size_t>(1, a.next)) : 1;
    Tag4* tag = d->selected;
    Index4& ix = *tag->index;
    const size_t kw = static_cast<size_t>(tag->def.keyWidth);
    const size_t w = static_cast<size_t>(d->recordWidth);
    std::string x = Entry(d->tagKey, d->recNo);
    a.Drop();
    std::optional<DataLock> lock;
    if (int rc = LockForReading(d, ix, lock); rc != r4success) return SetError(d, rc);
    const size_t e = static_cast<size_t>(tag->entryWidth());
    for (;;) {
        a.entries.clear();
        if (tag->gone) return r4eof;
        PageBudget budget(ix);
        CollectAfter(ix, tag->root, tag->entryWidth(), reinterpret_cast<const unsigned char*>(x.data()), want,
                     a.entries, budget);
        const size_t count = a.entries.size() / e;
        if (count == 0) return r4eof;
        // Each entry must lie beyond the one before, the first beyond x: otherwise the tag is
        // damaged and going on could lead the walk round the same entries for ever.
        for (size_t i = 0; i < count; ++i) {
            std::string_view entry(a.entries.data() + i * e, e);
            if (entry <= (i == 0 ? std::string_view(x) : std::string_view(a.entries.data() + (i - 1) * e, e)))
                return SetError(d, e4data);
        }
        if (!ReadEntryRecords(d, a, e)) return SetError(d, e4read);
        // The entries whose records are held, in order, their records moved up over any gone.
        a.recNos.clear();
        a.keys.clear();
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            if (!a.held[i]) continue;
            const char* entry = a.entries.data() + i * e;
            a.recNos.push_back(EntryRecNoAt(entry + e));
            a.keys.append(entry, kw);
            if (kept != i) std::memmove(a.records.data() + kept * w, a.records.data() + i * w, w);
            ++kept;
        }
        a.records.resize(kept * w);
        if (kept > 0) break;
        // Every entry's record is gone: go on after them.
        x.assign(a.entries, (count - 1) * e, e);
    }
    a.tag = tag;
    a.readAt = AheadClock::now();
    a.valid = true;
    a.next = want;
    a.changes = d->changes;
    ServeTagRun(d, 0);
    return r4success;
}

int TagStepForward(Data4* d) {
    // The step starts from the current entry, which a walk made again needs as it was.
    const std::string key = d->tagKey;
    const long recNo = d->recNo;
    return WalkMended(d, *d->selected->index, [&] {
        d->tagKey = key;
        d->recNo = recNo;
        return TagStepForwardOnce(d);
    });
}

// One step back along the selected tag: from the run when it holds the entry before, else afresh.
int TagStepBack(Data4* d) {
    ReadAhead& a = d->ahead;
    if (d->eof) return MoveTo(d, std::string(), Find::Last);
    if (OnTagRun(d) && a.at > 0) {
        ServeTagRun(d, a.at - 1);
        return r4success;
    }
    return MoveTo(d, Entry(d->tagKey, d->recNo), Find::Before);
}

} // namespace

int TagTop(Data4* d) {
    int rc = MoveTo(d, std::string(static_cast<size_t>(d->selected->entryWidth()), '\0'), Find::AtLeast);
    if (rc == r4eof) SetEndOfFile(d);
    return rc;
}

int TagBottom(Data4* d) {
    int rc = MoveTo(d, std::string(), Find::Last);
    if (rc == r4eof) SetEndOfFile(d);
    return rc;
}

int TagSkip(Data4* d, long n) {
    for (; n > 0; --n) {
        if (d->eof) return r4eof;
        int rc = TagStepForward(d);
        if (rc != r4success) {
            if (rc == r4eof) SetEndOfFile(d);
            return rc;
        }
    }
    for (; n < 0; ++n) {
        int rc = TagStepBack(d);
        if (rc == r4eof) {
            // Before the first entry: stay on the first.
            rc = TagTop(d);
            return rc == r4success ? r4bof : rc;
        }
        if (rc != r4success) return rc;
    }
    return r4success;
}

int d4seek(Data4* d, std::string_view key) {
    if (!d) return e4parameter;
    if (!d->selected) return SetError(d, e4noTag);
    Tag4* tag = d->selected;
    std::string text(key.substr(0, std::min(key.size(), static_cast<size_t>(tag->def.keyWidth))));
    // The smallest entry whose key begins with the text: the text followed by zero bytes.
    std::string x = text;
    x.resize(static_cast<size_t>(tag->entryWidth()), '\0');
    int rc = MoveTo(d, x, Find::AtLeast);
    if (rc == r4eof) SetEndOfFile(d);
    if (rc != r4success) return rc;
    return d->tagKey.compare(0, text.size(), text) == 0 ? r4success : r4after;
}

// ---- integrity check

namespace {

std::string Printable(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes)
        out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    return out;
}

// Walks one tag's tree from its root, checking page kinds, counts and separator bounds, and collects
// its entries in tree order.
class TreeWalk {
  public:
    TreeWalk(int fd, uint32_t pageCount, int e, std::string name, std::vector<std::string>& problems)
        : fd_(fd), pageCount_(pageCount), e_(e), name_(std::move(name)), problems_(problems) {}

    void Walk(uint32_t page, const std::string* low, const std::string* high, int depth) {
        if (depth > 64) return Problem("the tree is more than 64 levels deep");
        if (page == 0 || page >= pageCount_) {
            badPage = true;
            return Problem("page " + std::to_string(page) + " is outside the file");
        }
        if (!seen_.insert(page).second) return Problem("page " + std::to_string(page) + " is reached twice");
        std::vector<unsigned char> buf(kPageSize);
        if (!ReadAt(fd_, buf.data(), kPageSize, off_t(page) * off_t(kPageSize)))
            return Problem("page " + std::to_string(page) + " cannot be read");
        Node n{buf.data(), e_};
        bool leaf = buf[0] == kLeaf;
        if (!leaf && buf[0] != kInternal) {
            badPage = true;
            return Problem("page " + std::to_string(page) + " is not a tree page");
        }
        if (n.count() > (leaf ? n.leafCapacity() : n.internalCapacity()))
            return Problem("page " + std::to_string(page) + " holds more entries than fit");
        auto inBounds = [&](const std::string& x) { return (!low || x >= *low) && (!high || x < *high); };
        const size_t e = static_cast<size_t>(e_);
        if (leaf) {
            for (int i = 0; i < n.count(); ++i) {
                std::string x(reinterpret_cast<char*>(n.entry(i)), e);
                if (!inBounds(x))
                    Problem("page " + std::to_string(page) + " holds an entry outside its range");
                entries.push_back(std::move(x));
            }
            return;
        }
        std::vector<std::string> seps;
        for (int i = 0; i < n.count(); ++i)
            seps.emplace_back(reinterpret_cast<char*>(n.sep(i)), e);
        for (size_t i = 0; i < seps.size(); ++i)
            if (!inBounds(seps[i]) || (i > 0 && seps[i] <= seps[i - 1]))
                Problem("page " + std::to_string(page) + " has separators out of order");
        for (int i = 0; i <= n.count(); ++i)
            Walk(n.child(i), i > 0 ? &seps[static_cast<size_t>(i) - 1] : low,
                 i < n.count() ? &seps[static_cast<size_t>(i)] : high, depth + 1);
    }

    std::vector<std::string> entries;
    // A page reached is outside the file or no tree page: what a read through it takes for damage.
    bool badPage = false;

  private:
    void Problem(const std::string& text) { problems_.push_back("index tag " + name_ + ": " + text); }

    int fd_;
    uint32_t pageCount_;
    int e_;
    std::string name_;
    std::vector<std::string>& problems_;
    std::unordered_set<uint32_t> seen_;
};

// Compares a tag's entries with those its records call for.
void CheckEntries(const TagDefinition& def, std::vector<std::string> found, const std::string& data,
                  long count, int width, std::vector<std::string>& problems) {
    const std::string prefix = "index tag " + def.info.name + ": ";
    const size_t w = static_cast<size_t>(width);
    for (size_t i = 1; i < found.size(); ++i)
        if (found[i] <= found[i - 1]) {
            problems.push_back(prefix + "entries are not in (key, record number) order");
            break;
        }
    std::sort(found.begin(), found.end());
    std::vector<std::string> wanted;
    for (long r = 0; r < count; ++r) {
        std::string_view rec(data.data() + static_cast<size_t>(r) * w, w);
        if (InTag(def, rec)) wanted.push_back(Entry(BuildKey(def.pieces, rec), r + 1));
    }
    std::sort(wanted.begin(), wanted.end());
    std::vector<std::string> extra, missing;
    std::set_difference(found.begin(), found.end(), wanted.begin(), wanted.end(), std::back_inserter(extra));
    std::set_difference(wanted.begin(), wanted.end(), found.begin(), found.end(),
                        std::back_inserter(missing));
    const size_t kShown = 20;
    size_t shown = 0;
    auto key = [](const std::string& e) {
        return "\"" + Printable(std::string_view(e).substr(0, e.size() - 4)) + "\"";
    };
    for (const std::string& x : extra) {
        if (shown++ == kShown) break;
        long r = EntryRecNo(x);
        std::string what;
        if (r < 1 || r > count)
            what = "an entry for record " + std::to_string(r) + ", which does not exist";
        else if (!InTag(def, std::string_view(data.data() + static_cast<size_t>(r - 1) * w, w)))
            what = "an entry for record " + std::to_string(r) + ", which is deleted";
        else
            what = "record " + std::to_string(r) + " is under key " + key(x) + ", not its current key";
        problems.push_back(prefix + what);
    }
    for (const std::string& x : missing) {
        if (shown++ == kShown) break;
        problems.push_back(prefix + "record " + std::to_string(EntryRecNo(x)) + " is missing (key " + key(x) +
                           ")");
    }
    if (extra.size() + missing.size() > kShown)
        problems.push_back(prefix + std::to_string(extra.size() + missing.size() - kShown) +
                           " more wrong entries");
}

} // namespace

void CheckIndexFile(Data4* d, const std::string& data, long count, uint64_t changes,
                    std::vector<std::string>& problems, std::string& repair) {
    std::string folder, name;
    SplitPath(d->path, folder, name);
    std::string path = ResolveDataFile(folder, d->alias + kExtension);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        std::vector<TagInfo> known;
        if (CatalogueTags(d, known)) {
            problems.push_back("index: the index file is missing");
            repair = "the next open makes the index anew from the catalogue";
        }
        return;
    }
    int fd = Io().open(path.c_str(), O_RDONLY, 0);
    if (fd < 0) {
        problems.push_back("index: the file cannot be opened");
        return;
    }
    std::vector<unsigned char> h(kPageSize);
    if (!ReadAt(fd, h.data(), kPageSize, 0) || std::memcmp(h.data(), kMagic, sizeof kMagic) != 0 ||
        GetU32(h.data() + 8) != kVersion || GetU32(h.data() + 12) != kPageSize) {
        problems.push_back("index: the header is not that of an index file of this version");
        repair = "the next open rebuilds the index from the catalogue (the file is not an index)";
    } else {
        uint32_t pages = GetU32(h.data() + 24);
        size_t tagCount = GetU32(h.data() + 28);
        const uint32_t covered = GetU32(h.data() + kCoveredCountAt);
        const uint64_t coveredChanges = GetU64(h.data() + kCoveredChangesAt);
        const bool shortFile =
            Io().fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) < uint64_t(pages) * kPageSize;
        if (shortFile)
            problems.push_back("index: the header counts " + std::to_string(pages) +
                               " pages, the file is shorter");
        // What the next open does, as it decides it: from the two headers alone.
        const std::string rebuild = "the next open rebuilds the index (";
        if (shortFile)
            repair = rebuild + "the index file is damaged)";
        else if (GetU32(h.data() + kMadeForAt) != d->fingerprint)
            repair = rebuild + "the index file was not made for this table)";
        else if (covered > static_cast<uint32_t>(count))
            repair = rebuild + "the table holds fewer records than the index covers)";
        else if (coveredChanges != changes)
            repair = rebuild + "the table was changed without its index)";
        else if (covered < static_cast<uint32_t>(count))
            repair = "the next open adds " +
                     (covered + 1 == static_cast<uint32_t>(count)
                          ? "record " + std::to_string(count)
                          : "records " + std::to_string(covered + 1) + " to " + std::to_string(count)) +
                     " to the index (appended without it)";
        if (tagCount == 0 || tagCount > kMaxTags)
            problems.push_back("index: the header counts " + std::to_string(tagCount) + " tags");
        for (size_t i = 0; i < tagCount && i < kMaxTags; ++i) {
            const unsigned char* r = h.data() + kFixedHeader + i * kTagRecord;
            const unsigned char* n = r + kNameField + kExpressionField + kFilterField;
            TagInfo info{Field(r, kNameField), Field(r + kNameField, kExpressionField),
                         Field(r + kNameField + kExpressionField, kFilterField),
                         static_cast<int>(GetU32(n + 8)), static_cast<int>(GetU32(n + 12))};
            TagDefinition def;
            if (!Define(info, d, def) || def.keyWidth != static_cast<int>(GetU32(n))) {
                problems.push_back("index tag " + std::to_string(i + 1) + " (" + Printable(info.name) +
                                   "): the definition \"" + Printable(info.expression) +
                                   "\" does not fit the table");
                continue;
            }
            if (repair.empty() && (GetU32(n + 4) == 0 || GetU32(n + 4) >= pages))
                repair = rebuild + "the index file is damaged)";
            const size_t problemsBefore = problems.size();
            TreeWalk walk(fd, pages, def.keyWidth + 4, def.info.name, problems);
            walk.Walk(GetU32(n + 4), nullptr, nullptr, 0);
            if (repair.empty() && walk.badPage)
                repair = "the first read that meets the damaged page rebuilds the index (the index file is damaged)";
            const size_t treeProblems = problems.size() - problemsBefore;
            CheckEntries(def, std::move(walk.entries), data, count, d->recordWidth, problems);
            if (repair.empty() && treeProblems == 0 && problems.size() > problemsBefore)
                repair = "the open does not see wrong entries: the index rebuild (Rebuild Indexes) mends them";
        }
    }
    Io().close(fd);
}

int MoveTableInto(std::string_view from, std::string_view name, std::string_view to) {
    const FileOps& io = Io();
    const std::string base(name);
    const std::string fromData = std::string(from) + base + ".dbf";
    const std::string toData = ResolveDataFile(to, base + ".dbf");
    if (io.rename(fromData.c_str(), toData.c_str()) != 0) return e4write;
    const std::string fromIndex = std::string(from) + base + kExtension;
    const std::string toIndex = ResolveDataFile(to, base + kExtension);
    if (io.rename(fromIndex.c_str(), toIndex.c_str()) != 0) return e4write;
    const std::string folder = to.empty() ? std::string(".") : std::string(to);
    const int dir = io.open(folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
    if (dir >= 0) {
        io.fsync(dir);
        io.close(dir);
    }
    return r4success;
}

} // namespace table
