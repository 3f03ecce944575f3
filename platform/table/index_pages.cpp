// An open index file: its header, its pages (cached and mapped) and their writing.

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <unordered_set>

#include "file_io.h"
#include "index_internal.h"
#include "journal.h"
#include "mapped_copy.h"

namespace table {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string IndexPath(std::string_view folderAndName) {
    std::string folder, name;
    SplitPath(folderAndName, folder, name);
    return ResolveDataFile(folder, name + kExtension);
}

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

std::string Field(const unsigned char* p, size_t width) {
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, width));
}

// ---- checksums

namespace {

// A 64-bit hash of `n` bytes (the xxHash64 algorithm, little-endian loads): some 10 GB/s, so that
// a page costs a fraction of a microsecond against the microseconds of a call.
constexpr uint64_t kP1 = 11400714785074694791ULL, kP2 = 14029467366897019727ULL, kP3 = 1609587929392839161ULL,
                   kP4 = 9650029242287828579ULL, kP5 = 2870177450012600261ULL;

uint64_t Load64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

uint64_t Load32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

uint64_t Round(uint64_t acc, uint64_t in) {
    return std::rotl(acc + in * kP2, 31) * kP1;
}

uint64_t Merge(uint64_t acc, uint64_t v) {
    return (acc ^ Round(0, v)) * kP1 + kP4;
}

uint64_t Hash64(const unsigned char* p, size_t n, uint64_t seed) {
    const unsigned char* end = p + n;
    uint64_t h;
    if (n >= 32) {
        uint64_t v1 = seed + kP1 + kP2, v2 = seed + kP2, v3 = seed, v4 = seed - kP1;
        for (; end - p >= 32; p += 32) {
            v1 = Round(v1, Load64(p));
            v2 = Round(v2, Load64(p + 8));
            v3 = Round(v3, Load64(p + 16));
            v4 = Round(v4, Load64(p + 24));
        }
        h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
        h = Merge(Merge(Merge(Merge(h, v1), v2), v3), v4);
    } else {
        h = seed + kP5;
    }
    h += n;
    for (; end - p >= 8; p += 8)
        h = std::rotl(h ^ Round(0, Load64(p)), 27) * kP1 + kP4;
    if (end - p >= 4) {
        h = std::rotl(h ^ (Load32(p) * kP1), 23) * kP2 + kP3;
        p += 4;
    }
    for (; p < end; ++p)
        h = std::rotl(h ^ (*p * kP5), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
}

uint32_t Fold(uint64_t h) {
    return static_cast<uint32_t>(h ^ (h >> 32));
}

} // namespace

uint32_t PageSum(const unsigned char* p, uint32_t page, int e) {
    const Node n{const_cast<unsigned char*>(p), e};
    const size_t used =
        n.leaf() ? LeafBytes(n) : 8 + static_cast<size_t>(n.count()) * (static_cast<size_t>(e) + 4) + 4;
    // The head's type, width and count are in the seed; its checksum is not summed.
    const uint64_t seed =
        uint64_t(page) << 32 | uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | p[3];
    return Fold(Hash64(p + 8, std::min(used, kPageSize) - 8, seed));
}

uint32_t TagsSum(const unsigned char* h) {
    const size_t tagCount = GetU32(h + 28);
    return Fold(Hash64(h + kFixedHeader, HeaderBytes(tagCount) - kFixedHeader, tagCount));
}

bool Index4::ReadCheck(IndexCheck& check) {
    unsigned char b[kCheckBytes];
    if (!ReadAt(fd, b, sizeof b, kCheckAt) ||
        GetU32(b + kCheckBytes - 4) != Fold(Hash64(b, kCheckBytes - 4, kCheckAt)))
        return false;
    check.writes = GetU32(b);
    check.changes = GetU64(b + 4);
    check.stamp = {static_cast<long long>(GetU64(b + 12)), static_cast<long long>(GetU64(b + 20)),
                   static_cast<long>(GetU64(b + 28))};
    return true;
}

void Index4::WriteCheck(const IndexCheck& check) {
    unsigned char b[kCheckBytes];
    PutU32(b, check.writes);
    PutU64(b + 4, check.changes);
    PutU64(b + 12, static_cast<uint64_t>(check.stamp.size));
    PutU64(b + 20, static_cast<uint64_t>(check.stamp.seconds));
    PutU64(b + 28, static_cast<uint64_t>(check.stamp.nanoseconds));
    PutU32(b + kCheckBytes - 4, Fold(Hash64(b, kCheckBytes - 4, kCheckAt)));
    // Nothing depends on it but the checks of other programs, which a write that fails leaves to
    // compare the table again.
    (void)WriteAt(fd, b, sizeof b, kCheckAt);
}

void SealIndexImage(std::string& tix) {
    auto* h = reinterpret_cast<unsigned char*>(tix.data());
    if (tix.size() < kPageSize) return;
    const size_t tagCount = std::min<size_t>(GetU32(h + 28), kMaxTags);
    const size_t pages = tix.size() / kPageSize;
    std::unordered_set<uint32_t> sealed;
    for (size_t i = 0; i < tagCount; ++i) {
        const unsigned char* n =
            h + kFixedHeader + i * kTagRecord + kNameField + kExpressionField + kFilterField;
        const int e = static_cast<int>(std::min<uint32_t>(GetU32(n), kMaxKeyWidth)) + 4;
        std::vector<uint32_t> left{GetU32(n + 4)};
        while (!left.empty()) {
            const uint32_t page = left.back();
            left.pop_back();
            if (page == 0 || page >= pages || !sealed.insert(page).second) continue;
            Node node{h + size_t(page) * kPageSize, e};
            if (node.p[0] != kLeaf && node.p[0] != kInternal) continue;
            if (node.count() > (node.leaf() ? node.leafCapacity() : node.internalCapacity())) continue;
            SealPage(node.p, page, e);
            if (!node.leaf())
                for (int c = 0; c <= node.count(); ++c)
                    left.push_back(node.child(c));
        }
    }
    PutU32(h + kFlagsAt, GetU32(h + kFlagsAt) | kSealed);
    PutU32(h + kTagsSumAt, TagsSum(h));
}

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
    // A count the file cannot hold is damage; it sizes nothing beyond the pages the file has.
    if (broken)
        pages =
            static_cast<uint32_t>(std::min<uint64_t>(pages, static_cast<uint64_t>(st.st_size) / kPageSize));
    // Tag records that fail their checksum may name a wrong root: the pages cannot be trusted.
    const bool withSums = (GetU32(h.data() + kFlagsAt) & kSealed) != 0;
    if (withSums && GetU32(h.data() + kTagsSumAt) != TagsSum(h.data())) broken = true;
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
    sealed = withSums;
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
    // Another file: what was known of the old one says nothing of it.
    vouchKnown = false;
    vouchHold = vouchUpdate = 0;
    foreignRecord = 0;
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
    if (rootsChanged) PutU32(header.data() + kTagsSumAt, TagsSum(header.data()));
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
    return Keep(page, std::move(buf), true);
}

Node Index4::NodeAt(uint32_t page, int e, const Reach& reach) {
    Node n{Page(page), e};
    // A page is checked as it comes from the file; what the cache holds was checked for this tag's
    // width or made here. (An unreadable page stands in uncached, an empty leaf.)
    const bool check = page < cache.size() && cache[page] && checkedAs[page] != kMadeHere &&
                       checkedAs[page] != static_cast<unsigned char>(e);
    if (!check ? n.count() <= (n.leaf() ? n.leafCapacity() : n.internalCapacity())
               : PageSound(n, page, reach)) {
        if (check) checkedAs[page] = static_cast<unsigned char>(e);
        return n;
    }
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

unsigned char* Index4::Keep(uint32_t page, std::unique_ptr<unsigned char[]> buf, bool fromFile) {
    if (page >= cache.size()) {
        cache.resize(std::max<size_t>(page + 1, pageCount));
        checkedAs.resize(cache.size());
    }
    if (!cache[page]) ++cachedPages;
    cache[page] = std::move(buf);
    checkedAs[page] = fromFile ? 0 : kMadeHere;
    return cache[page].get();
}

void Index4::DropCache() {
    cache.clear();
    checkedAs.clear();
    cachedPages = 0;
}

bool Index4::PageSound(const Node& n, uint32_t page, const Reach& reach) {
    const int count = n.count();
    if (count > (n.leaf() ? n.leafCapacity() : n.internalCapacity())) return false;
    if (sealed && !PageSealed(n.p, page, n.e)) return false;
    // The keys (a leaf's entries, an inner page's separators) rise from each to the next, and lie
    // within what the separators above lead here: at or above the one before, below the one after.
    const size_t e = static_cast<size_t>(n.e);
    auto key = [&](int i) -> const unsigned char* { return n.leaf() ? n.entry(i) : n.sep(i); };
    for (int i = 1; i < count; ++i)
        if (std::memcmp(key(i - 1), key(i), e) >= 0) return false;
    if (count > 0 && ((reach.low && std::memcmp(key(0), reach.low, e) < 0) ||
                      (reach.high && std::memcmp(key(count - 1), reach.high, e) >= 0)))
        return false;
    // A root over other pages leads to two at least; every page the writers make does.
    if (reach.root && !n.leaf() && count == 0) return false;
    if (!reach.read || !n.leaf()) return true;
    // A read of an index that covers the table: a leaf names records the table holds, and a root
    // leaf holds its tag whole: every record (a tag of every record), or some record when the
    // table has a record in the tag.
    const long records = data->count;
    if (count > records) return false;
    for (int i = 0; i < count; ++i)
        if (const long r = EntryRecNoAt(reinterpret_cast<const char*>(n.entry(i)) + e); r < 1 || r > records)
            return false;
    if (!reach.root) return true;
    if (!reach.read->def.liveOnly) return count == records;
    return count > 0 || records == 0 || !TagHoldsARecord(*reach.read);
}

bool Index4::TagHoldsARecord(const Tag4& tag) {
    const size_t w = static_cast<size_t>(data->recordWidth);
    const long per = static_cast<long>(std::max<size_t>(1, kStreamBytes / w));
    std::string chunk;
    for (long first = 1; first <= data->count; first += per) {
        const long got = ReadRunLocked(data, first, std::min(per, data->count - first + 1), chunk);
        // Unread, the table is not taken as holding none: the empty root is then no answer to give.
        if (got < 0) return true;
        if (got == 0) return false; // the file ends before its count says
        for (long i = 0; i < got; ++i)
            if (InTag(tag.def, std::string_view(chunk.data() + static_cast<size_t>(i) * w, w))) return true;
    }
    return false;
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

bool Index4::WritePage(uint32_t page, int e, size_t used, size_t changedFrom) {
    if (readFailed) return false;
    unsigned char* p = Page(page);
    SealPage(p, page, e);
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

} // namespace table
