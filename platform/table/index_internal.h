#pragma once
// The page layout of an index file and the inner state of an open one, shared by the index sources.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "change_record.h"
#include "file_io.h"
#include "index.h"
#include "key_expression.h"
#include "table_internal.h"

namespace table {

// File layout. Page 0 is the header: magic, version, page size, a counter (1; the table's header
// counts the changes), page count, tag count, flags, the checksum of the tag records, what of the
// table the index covers (record count, the table's fingerprint, its change counter), then one
// record per tag, and at its end the last check of the index against the whole table (IndexCheck).
// Every other page is a B+tree node: its first 8 bytes hold its type, its entry width, its count
// and its checksum; leaves hold entries (key bytes, then the record number big-endian, so entries
// compare with memcmp); internal nodes hold children and separators, child 0 first, then
// (separator i, child i + 1) pairs.
constexpr size_t kPageSize = 4096;
constexpr char kMagic[8] = {'C', 'V', 'T', 'I', 'X', '\r', '\n', 0x1A};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kReplaced = 1; // header flag: a newer file has taken this one's name
// Header flag: every page carries its checksum and the header one of its tag records. A file
// without it (written before the checksums, and still readable by that code) is rebuilt once.
constexpr uint32_t kSealed = 2;
constexpr size_t kFixedHeader = 64;

constexpr size_t kFlagsAt = 32, kTagsSumAt = 36;
constexpr size_t kCoveredCountAt = 40, kMadeForAt = 44, kCoveredChangesAt = 48;
constexpr size_t kPageSumAt = 4;
constexpr size_t kTagRecord = 256;
constexpr size_t kMaxTags = (kPageSize - kFixedHeader) / kTagRecord;
constexpr size_t kNameField = 12, kExpressionField = 160, kFilterField = 60;
constexpr int kMaxKeyWidth = 240;
constexpr unsigned char kLeaf = 1, kInternal = 2;
constexpr const char* kExtension = kIndexExtension;
constexpr size_t kMaxCachedPages = 4096;
constexpr int kRereadAttempts = 8;
// How long after a check of an index against another program's writes (CheckAgainstOtherPrograms)
// a read outside an update goes on without another: a seek a call dearer on a file server.
constexpr long long kRecheckNanoseconds = 25'000'000;
// A page holds 16 children at least (the widest key), so a sound tree is never this deep: a descent
// that goes deeper has met a damaged one.
constexpr size_t kMaxDepth = 64;

std::string Upper(std::string_view s);

inline std::string Entry(const std::string& key, long recNo) {
    std::string e = key;
    for (int shift = 24; shift >= 0; shift -= 8)
        e.push_back(static_cast<char>((recNo >> shift) & 0xFF));
    return e;
}
// The record number at the end of an entry.
inline long EntryRecNoAt(const char* entryEnd) {
    const auto* p = reinterpret_cast<const unsigned char*>(entryEnd - 4);
    return long(p[0]) << 24 | long(p[1]) << 16 | long(p[2]) << 8 | long(p[3]);
}
inline long EntryRecNo(const std::string& e) {
    return EntryRecNoAt(e.data() + e.size());
}

std::string IndexPath(std::string_view folderAndName);
// A text field of the header, ending at its first zero byte.
std::string Field(const unsigned char* p, size_t width);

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
inline size_t LeafBytes(const Node& leaf) {
    return 8 + static_cast<size_t>(leaf.count()) * static_cast<size_t>(leaf.e);
}

// Checksums: a page's over its head and the bytes in use (a leaf's entries, an inner page's
// children and separators; what lies beyond is never read), seeded with its page number, so that a
// page written in another's place fails too. A sealed page keeps its entry width in its head (byte
// 1), so that a scan of the file can check every page without its tag.
uint32_t PageSum(const unsigned char* p, uint32_t page, int e);
inline void SealPage(unsigned char* p, uint32_t page, int e) {
    p[1] = static_cast<unsigned char>(e);
    PutU32(p + kPageSumAt, PageSum(p, page, e));
}
inline bool PageSealed(const unsigned char* p, uint32_t page, int e) {
    return p[1] == e && GetU32(p + kPageSumAt) == PageSum(p, page, e);
}
// The header's over its tag count and tag records (`h` the header page, its tag count within bounds).
uint32_t TagsSum(const unsigned char* h);
// Puts right every checksum of an index file's image: its header's, and those of the pages each
// tag's tree reaches, with the sealed flag set. For the tests and the fuzz target, which damage a
// file on purpose and want the walks, not the checksums, to meet what they did.
void SealIndexImage(std::string& tix);

// A check of an index against the whole table that found it holding every record's keys (see
// CheckAgainstOtherPrograms), made once the table file's time had settled, so that no write of
// another program can have hidden from it since: the table's write and change counters and its
// file's size and time then. Kept in the header page past the tag records, with a checksum, so
// that every program finds it: while the table stands so, no program compares it again.
struct IndexCheck {
    uint32_t writes = 0;
    uint64_t changes = 0;
    FileStamp stamp;
};
constexpr size_t kCheckAt = kPageSize - 64;
constexpr size_t kCheckBytes = 4 + 8 + 3 * 8 + 4; // the fields, then the checksum
static_assert(kFixedHeader + kMaxTags * kTagRecord <= kCheckAt);

struct TagDefinition {
    TagInfo info;
    std::vector<KeyPiece> pieces;
    bool liveOnly = false;
    int keyWidth = 0;
};

// Checks a tag definition against the table; false when it is not one we can build.
bool Define(const TagInfo& info, const Data4* d, TagDefinition& def);

inline bool InTag(const TagDefinition& def, std::string_view record) {
    return !def.liveOnly || record.empty() || record[0] != '*';
}

struct Tag4 {
    Index4* index = nullptr;
    TagDefinition def;
    uint32_t root = 0;
    bool gone = false; // the rebuilt file no longer has this tag
    int entryWidth() const { return def.keyWidth + 4; }
};

// What a descent knows of a page it reaches, which the page's keys must agree with: the
// separators either side of it in the page above (null at an end of the tree), whether it is its
// tag's root, and, for a read of an index that covers the table, the tag read, so that counts are
// held against the table's records.
struct Reach {
    const unsigned char* low = nullptr;  // no key below it
    const unsigned char* high = nullptr; // every key below it
    bool root = false;
    const Tag4* read = nullptr;

    static Reach RootOf(const Tag4* read = nullptr) { return {nullptr, nullptr, true, read}; }
    // The reach of child `i` of the inner page `n` that this reaches.
    Reach Child(const Node& n, int i) const {
        return {i > 0 ? n.sep(i - 1) : low, i < n.count() ? n.sep(i) : high, false, read};
    }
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
    // For each cached page, the entry width of the tag a descent checked it for as it came from
    // the file (NodeAt): 0 when none has yet, kMadeHere for a page this handle made.
    std::vector<unsigned char> checkedAs;
    static constexpr unsigned char kMadeHere = 0xFF;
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
    // The file's pages and tag records carry checksums (kSealed): one written before them is
    // rebuilt once rather than used.
    bool sealed = false;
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
    // Another program writes the table without its index, so that a record's keys may no longer be
    // those the index holds. What this process knows the index holds: every record's keys as the
    // table stood with its write counter at `vouchWrites` and its file stamped `vouchStamp`, found
    // at its first read (the file as an update of ours left it, or a check against the table),
    // then followed on by the change record, with this process's writes that no update noted then
    // (`vouchUnnoted`).
    bool vouchKnown = false;
    uint32_t vouchWrites = 0;
    FileStamp vouchStamp;
    uint64_t vouchUnnoted = 0;
    uint64_t vouchHold = 0;       // the hold of the data lock in which the vouch was last checked
    uint64_t vouchUpdate = 0;     // the update of ours (OpenUpdateSerial) in which it was, or 0
    long long vouchCheckedAt = 0; // when (SettleNow) it was, outside an update
    // The earliest file time, not settled when the vouch was followed on by it, that a write of
    // another program may hide in (change_record.h): once it has settled, the next read compares
    // the table with the index again. 0: none.
    long long vouchUnsettled = 0;
    // Reads under the update of ours `lookedUpdate` that found nothing on the table while its
    // comparison was due and looked at the table where they found nothing (FoundOrLookedFor).
    uint64_t lookedUpdate = 0;
    int lookedTimes = 0;
    // A record whose keys the index does not hold under the tag `foreignTag` (or holds under a key
    // the record no longer has: `foreignHeld`), found by a check against the table or by a read
    // that met its entry (another program changed it): the index is not current until it is
    // rebuilt. 0: none.
    long foreignRecord = 0;
    bool foreignHeld = false;
    std::string foreignTag;
    void ForeignEntry(long recNo, bool held, const std::string& tag) {
        foreignRecord = recNo;
        foreignHeld = held;
        foreignTag = tag;
    }
    // The check of the index against the whole table kept in the header page (kCheckAt) for every
    // program, made by whichever read of any program came first once the table's file time had
    // settled: false when the file holds none (or one that fails its checksum). A call each.
    bool ReadCheck(IndexCheck& check);
    void WriteCheck(const IndexCheck& check);

    ~Index4() override {
        Unmap();
        if (fd >= 0) Io().close(fd);
    }

    int Refresh() override;
    bool Affected(const std::string& before, const std::string& after) const override;
    int RecordChanged(const std::string* before, const std::string& after, long recNo) override;
    int RecordsChanged(const std::vector<Change>& changes) override;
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
    // The page, from the cache or else read from the file.
    unsigned char* Page(uint32_t page);
    // The page as a node of a tag whose entries are `e` bytes, reached as `reach` says. One whose
    // count does not fit in the page (its type byte sound, its count damaged), or that comes from
    // the file failing its checks (PageSound), marks the index damaged and reads as an empty leaf,
    // as an unreadable page does, so that nothing is read or written past the page and no answer
    // is given from it. A page is checked once, as it comes from the file, for the entry width of
    // the tag whose descent reaches it (reached through a tag of another width, it is checked again):
    // a descent passes the reach of each page it goes down to, a page visited again needs none.
    Node NodeAt(uint32_t page, int e, const Reach& reach = {});
    // What a read relies on of a page that came from the file, beyond its type: its checksum, its
    // keys in order, within the separators that lead to it, and its count within the page and,
    // for a read, within the table (a root counting what its tag must hold). Damage with a right
    // checksum, as a fault of a writer would leave it, is so met by the read that reaches it.
    bool PageSound(const Node& n, uint32_t page, const Reach& reach);
    // Whether a record of the table is in the tag (a filtered tag holds none when every record is
    // deleted); the caller holds the data lock with the header read. True on a read error, so that
    // an empty root is not taken as sound on what could not be read.
    bool TagHoldsARecord(const Tag4& tag);
    // A descent met a damaged tree (a child that leads back to a page above it): nothing more is
    // written through the index, which a rebuild mends. False, for the caller to return.
    bool DamagedTree();
    // Puts the page into the cache; `fromFile`: read from the file, to be checked by the first
    // descent that reaches it.
    unsigned char* Keep(uint32_t page, std::unique_ptr<unsigned char[]> buf, bool fromFile = false);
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
    // Writes a cached page of a tag whose entries are `e` bytes, its checksum first put right. Of
    // one the file holds whole the first `used` bytes are enough, and beyond the 8 bytes of its
    // head (the checksum among them) only those from `changedFrom` on changed.
    bool WritePage(uint32_t page, int e, size_t used = kPageSize, size_t changedFrom = 0);
    bool Insert(Tag4& tag, const std::string& entry);
    bool Remove(Tag4& tag, const std::string& entry);
    // The leaf of `tag` where the entry `x` belongs; 0 when the descent met a damaged tree.
    uint32_t LeafFor(const Tag4& tag, const unsigned char* x);
    // Takes the entry `x` (`e` bytes) out of the leaf `page` in the cache, unwritten: false when
    // the leaf does not hold it; else where its bytes changed from and how many are in use now.
    bool TakeOut(uint32_t page, int e, const unsigned char* x, size_t& changedFrom, size_t& used);
    // A leaf changed by several entries taken out: the page as it was before, where its bytes
    // first changed and the most of them its writes one after another would have written.
    struct LeafWrite {
        int e = 0; // the entry width of its tag
        std::vector<unsigned char> was;
        size_t changedFrom = kPageSize;
        size_t used = 0;
    };
    // Reads into the cache, by few calls, the pages the descents to `entries` (by tag) will need.
    void ReadPagesAhead(const std::vector<std::vector<std::string>>& entries);
    // Writes the leaves, each once, the bytes they replace saved into an open journal by one write.
    bool WriteLeaves(const std::map<uint32_t, LeafWrite>& leaves);
    // Those of the leaves that the file's header does not count yet, each written whole.
    bool WriteNewLeaves(const std::map<uint32_t, LeafWrite>& leaves);
    // The same where the file is written by calls (not mapped): leaves close together by one write.
    bool WriteLeavesByCalls(const std::map<uint32_t, LeafWrite>& leaves);
};

// The open file (index_pages.cpp, index.cpp).
size_t HeaderBytes(size_t tagCount);
std::unique_ptr<Index4> OpenIndexFileLocked(Data4* d, const std::string& path, bool* unreadable = nullptr,
                                            bool* missing = nullptr);
bool CatalogueTags(const Data4* d, std::vector<TagInfo>& infos);
extern const std::string kMadeAnew;
extern const std::string kUnreadable;
// A new file in place of the old (index_update.cpp, index_build.cpp).
bool ReplaceIndexFile(Data4* d, Index4* old, const std::string& path, const std::vector<TagDefinition>& defs);
bool FollowToNewFile(Index4& ix);
bool WriteIndexFile(Data4* d, const std::string& path, const std::vector<TagDefinition>& defs);

} // namespace table
