// An open index kept in step with its table: entries inserted and removed as records change, and the catching
// up of an index that fell behind.

#include <algorithm>
#include <cstring>
#include <map>

#include "file_io.h"
#include "index_internal.h"
#include "journal.h"
#include "mapped_copy.h"

namespace table {

bool Index4::Insert(Tag4& tag, const std::string& entry) {
    const int e = tag.entryWidth();
    const auto* x = reinterpret_cast<const unsigned char*>(entry.data());
    std::vector<std::pair<uint32_t, int>> path; // internal page, child taken
    uint32_t page = tag.root;
    Reach reach = Reach::RootOf();
    for (Node n = NodeAt(page, e, reach); !n.leaf(); n = NodeAt(page, e, reach)) {
        int i = n.rank(x, true);
        path.push_back({page, i});
        page = n.child(i);
        reach = reach.Child(n, i);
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
        return WritePage(page, e, LeafBytes(leaf), static_cast<size_t>(leaf.entry(at) - leaf.p));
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
        if (!WritePage(page, e) || !WritePage(right, e)) return false;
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
            return WritePage(parent, e);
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
        if (!WritePage(parent, e) || !WritePage(newPage, e)) return false;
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
    return WritePage(root, e);
}

uint32_t Index4::LeafFor(const Tag4& tag, const unsigned char* x) {
    const int e = tag.entryWidth();
    uint32_t page = tag.root;
    std::vector<uint32_t> path; // the internal pages passed
    Reach reach = Reach::RootOf();
    for (Node n = NodeAt(page, e, reach); !n.leaf(); n = NodeAt(page, e, reach)) {
        path.push_back(page);
        const int i = n.rank(x, true);
        page = n.child(i);
        reach = reach.Child(n, i);
        if (path.size() >= kMaxDepth || std::find(path.begin(), path.end(), page) != path.end()) {
            DamagedTree();
            return 0;
        }
    }
    return page;
}

bool Index4::TakeOut(uint32_t page, int e, const unsigned char* x, size_t& changedFrom, size_t& used) {
    // Leaves may run empty; nodes are not merged. A rebuild compacts the file.
    Node leaf = NodeAt(page, e);
    int at = leaf.rank(x, false);
    if (at >= leaf.count() || std::memcmp(leaf.entry(at), x, static_cast<size_t>(e)) != 0) return false;
    std::memmove(leaf.entry(at), leaf.entry(at + 1), static_cast<size_t>(leaf.count() - at - 1) * e);
    leaf.setCount(leaf.count() - 1);
    changedFrom = static_cast<size_t>(leaf.entry(at) - leaf.p);
    used = LeafBytes(leaf);
    return true;
}

bool Index4::Remove(Tag4& tag, const std::string& entry) {
    const auto* x = reinterpret_cast<const unsigned char*>(entry.data());
    const uint32_t page = LeafFor(tag, x);
    if (page == 0) return false;
    size_t changedFrom = 0, used = 0;
    return !TakeOut(page, tag.entryWidth(), x, changedFrom, used) ||
           WritePage(page, tag.entryWidth(), used, changedFrom);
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

int Index4::RecordsChanged(const std::vector<Change>& changes) {
    // Entries are taken out a leaf at a time in the cache and each leaf written once; a change that
    // puts an entry in goes as alone, in order.
    for (const Change& c : changes)
        for (auto& tag : tags)
            if (!tag->gone && InTag(tag->def, *c.after) &&
                (!c.before || !InTag(tag->def, *c.before) ||
                 BuildKey(tag->def.pieces, *c.before) != BuildKey(tag->def.pieces, *c.after))) {
                for (const Change& one : changes)
                    if (int rc = RecordChanged(one.before, *one.after, one.recNo); rc != r4success) return rc;
                return r4success;
            }
    readFailed = false;
    bool ok = true;
    // The entries taken out, by tag.
    std::vector<std::vector<std::string>> entries(tags.size());
    for (size_t t = 0; t < tags.size(); ++t) {
        const Tag4& tag = *tags[t];
        if (tag.gone) continue;
        for (const Change& c : changes)
            if (c.before && InTag(tag.def, *c.before) && !InTag(tag.def, *c.after))
                entries[t].push_back(Entry(BuildKey(tag.def.pieces, *c.before), c.recNo));
    }
    ReadPagesAhead(entries);
    std::map<uint32_t, LeafWrite> leaves;
    for (size_t t = 0; t < tags.size(); ++t) {
        Tag4* tag = tags[t].get();
        const int e = tag->entryWidth();
        for (const std::string& entry : entries[t]) {
            const auto* x = reinterpret_cast<const unsigned char*>(entry.data());
            const uint32_t page = LeafFor(*tag, x);
            if (page == 0) {
                ok = false;
                continue;
            }
            auto [at, first] = leaves.try_emplace(page);
            LeafWrite& leaf = at->second;
            if (first) {
                leaf.e = e;
                const unsigned char* p = Page(page);
                leaf.was.assign(p, p + kPageSize);
            }
            size_t changedFrom = 0, used = 0;
            if (TakeOut(page, e, x, changedFrom, used)) {
                leaf.changedFrom = std::min(leaf.changedFrom, changedFrom);
                leaf.used = std::max(leaf.used, used);
            }
        }
    }
    return Covered(WriteLeaves(leaves) && ok);
}

void Index4::ReadPagesAhead(const std::vector<std::vector<std::string>>& entries) {
    // Only where a call costs a round trip: a mapped file is read as the pages are met.
    if (!mapRefused) return;
    // A level of the trees at a time: for each entry the first page its descent needs that the
    // cache lacks, those read together, until every descent reaches its leaf in the cache.
    for (size_t level = 0; level < kMaxDepth; ++level) {
        std::map<uint32_t, int> missing; // page, the entry width of its tag
        for (size_t t = 0; t < tags.size(); ++t) {
            const int e = tags[t]->entryWidth();
            for (const std::string& entry : entries[t]) {
                const auto* x = reinterpret_cast<const unsigned char*>(entry.data());
                uint32_t page = tags[t]->root;
                for (size_t depth = 0; depth < kMaxDepth; ++depth) {
                    if (page == 0 || page >= pageCount) break; // a damaged tree: met as it is walked
                    if (page >= cache.size() || !cache[page]) {
                        missing.emplace(page, e);
                        break;
                    }
                    const Node n{cache[page].get(), e};
                    if (n.leaf() || n.count() > n.internalCapacity()) break;
                    page = n.child(n.rank(x, true));
                }
            }
        }
        if (missing.empty()) return;
        // Pages close together in the file by one read, the pages between them read with them and
        // left aside. Each page is checked as a page read alone is; one that fails is left for the
        // walk to meet (NodeAt), which reads it again and takes the index as damaged.
        size_t kept = 0;
        std::vector<unsigned char> run;
        for (auto at = missing.begin(); at != missing.end();) {
            const uint32_t first = at->first;
            auto end = std::next(at);
            uint32_t last = first;
            while (end != missing.end() && size_t(end->first - last - 1) * kPageSize <= kAheadBytes &&
                   size_t(end->first - first + 1) * kPageSize <= kStreamBytes)
                last = (end++)->first;
            run.resize(size_t(last - first + 1) * kPageSize);
            const ssize_t got = ReadUpTo(fd, run.data(), run.size(), off_t(first) * off_t(kPageSize));
            for (; at != end; ++at) {
                const size_t from = size_t(at->first - first) * kPageSize;
                if (got < 0 || size_t(got) < from + kPageSize) continue;
                const Node n{run.data() + from, at->second};
                if ((n.p[0] != kLeaf && n.p[0] != kInternal) ||
                    n.count() > (n.leaf() ? n.leafCapacity() : n.internalCapacity()) ||
                    (sealed && !PageSealed(n.p, at->first, at->second)))
                    continue;
                auto buf = std::make_unique_for_overwrite<unsigned char[]>(kPageSize);
                std::memcpy(buf.get(), n.p, kPageSize);
                Keep(at->first, std::move(buf), true);
                ++kept;
            }
        }
        if (kept == 0) return;
    }
}

bool Index4::WriteNewLeaves(const std::map<uint32_t, LeafWrite>& leaves) {
    // A page the file's header does not count yet is written whole, as alone.
    for (const auto& [page, leaf] : leaves)
        if (leaf.used != 0 && page >= headerPageCount && !WritePage(page, leaf.e)) return false;
    return true;
}

bool Index4::WriteLeaves(const std::map<uint32_t, LeafWrite>& leaves) {
    if (readFailed) return false;
    if (!Mapped(headerPageCount)) return WriteLeavesByCalls(leaves);
    // What each leaf's writes one after another would have saved into an open journal and written:
    // its head and, in the mapping, its bytes from the first that changed. The bytes saved are
    // taken from the mapping, which is what the file holds.
    std::vector<BytesBefore> ranges;
    std::vector<std::vector<unsigned char>> fromMap;
    for (const auto& [page, leaf] : leaves) {
        if (leaf.used == 0 || page >= headerPageCount) continue;
        const off_t at = off_t(page) * off_t(kPageSize);
        const size_t bytes = std::min(leaf.used, kPageSize);
        const size_t head = std::min<size_t>(8, bytes), start = std::clamp(leaf.changedFrom, head, bytes);
        std::vector<unsigned char>& was = fromMap.emplace_back(bytes);
        if (!MappedCopy(was.data(), map + at, bytes)) return CutShort();
        ranges.push_back({at, head, was.data()});
        if (start < bytes) ranges.push_back({at + off_t(start), bytes - start, was.data() + start});
    }
    if (!BeforeMappedChanges(fd, ranges) || !WriteNewLeaves(leaves)) return false;
    for (const auto& [page, leaf] : leaves) {
        if (leaf.used == 0 || page >= headerPageCount) continue;
        const off_t at = off_t(page) * off_t(kPageSize);
        unsigned char* p = Page(page);
        SealPage(p, page, leaf.e);
        const size_t bytes = std::min(leaf.used, kPageSize);
        const size_t head = std::min<size_t>(8, bytes), start = std::clamp(leaf.changedFrom, head, bytes);
        if (!MappedCopy(map + at, p, head) || !MappedCopy(map + at + start, p + start, bytes - start))
            return CutShort();
    }
    return true;
}

bool Index4::WriteLeavesByCalls(const std::map<uint32_t, LeafWrite>& leaves) {
    // Where a call costs a round trip to a file server, leaves that lie together in the file go by
    // one write: those next to each other, and those apart by a few pages the cache holds, the
    // pages between written back as they stand. A cached page is the file's page byte for byte (it
    // is read whole, every write puts its bytes at their place, and the cache is dropped when
    // another handle writes), so what is written between the leaves changes nothing and has
    // nothing to save: the journal saves the leaves alone.
    struct Span {
        uint32_t first, last;
        size_t lastBytes; // of the last page: a leaf needs only its bytes in use
    };
    std::vector<Span> spans;
    auto cached = [&](uint32_t page) { return page < cache.size() && cache[page] != nullptr; };
    for (const auto& [page, leaf] : leaves) {
        if (leaf.used == 0 || page >= headerPageCount) continue;
        const size_t bytes = std::min(leaf.used, kPageSize);
        if (!spans.empty()) {
            Span& s = spans.back();
            bool joins = size_t(page - s.last - 1) * kPageSize <= kAheadBytes &&
                         size_t(page - s.first + 1) * kPageSize <= kStreamBytes;
            for (uint32_t between = s.last + 1; joins && between < page; ++between)
                joins = cached(between);
            if (joins) {
                s.last = page;
                s.lastBytes = bytes;
                continue;
            }
        }
        spans.push_back({page, page, bytes});
    }
    // Each leaf a span writes, as it was cached before it changed: the bytes the span writes of it.
    std::vector<BytesBefore> ranges;
    for (const Span& s : spans)
        for (uint32_t page = s.first; page <= s.last; ++page)
            if (const auto leaf = leaves.find(page); leaf != leaves.end())
                ranges.push_back({off_t(page) * off_t(kPageSize), page == s.last ? s.lastBytes : kPageSize,
                                  leaf->second.was.data()});
    if (!BeforeMappedChanges(fd, ranges) || !WriteNewLeaves(leaves)) return false;
    for (const auto& [page, leaf] : leaves)
        if (leaf.used != 0 && page < headerPageCount) SealPage(Page(page), page, leaf.e);
    auto spanBytes = [](const Span& s) { return size_t(s.last - s.first) * kPageSize + s.lastBytes; };
    std::string out;
    for (const Span& s : spans) {
        if (s.first == s.last) {
            if (!WriteAt(fd, Page(s.first), s.lastBytes, off_t(s.first) * off_t(kPageSize))) return false;
            continue;
        }
        out.resize(spanBytes(s));
        for (uint32_t page = s.first; page <= s.last; ++page) {
            const size_t at = size_t(page - s.first) * kPageSize;
            std::memcpy(out.data() + at, Page(page), std::min(kPageSize, out.size() - at));
        }
        if (!WriteOverUnchanged(fd, out.data(), out.size(), off_t(s.first) * off_t(kPageSize))) return false;
    }
    return true;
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

// Writes the new file for `defs` and, when the old file is open as `old`, marks it replaced, so
// every handle on it (in any process) follows the name to the new file. The caller holds the data
// lock, so no record changes meanwhile.
bool ReplaceIndexFile(Data4* d, Index4* old, const std::string& path,
                      const std::vector<TagDefinition>& defs) {
    bool current = old && old->Refresh() == r4success;
    bool ok = WriteIndexFile(d, path, defs);
    if (ok) NoteIndexBuilt(d);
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

bool Index4::Current() const {
    return !damaged && sealed && foreignRecord == 0 && madeFor == data->fingerprint &&
           coveredChanges == data->changes && coveredCount == static_cast<uint32_t>(data->count);
}

bool Index4::OnlyBehind() const {
    return !damaged && sealed && foreignRecord == 0 && madeFor == data->fingerprint &&
           coveredChanges == data->changes && coveredCount < static_cast<uint32_t>(data->count);
}

namespace {

std::string AppendedLine(long added) {
    return std::to_string(added) + (added == 1 ? " record" : " records") +
           " appended without the index added to it";
}

} // namespace

std::string Index4::RepairLine(long added) const {
    if (OnlyBehind()) return AppendedLine(added);
    if (foreignRecord != 0 && !damaged)
        return "index rebuilt: the index " +
               (foreignHeld ? "held record " + std::to_string(foreignRecord) + " under a " + foreignTag +
                                  " key the record no longer has"
                            : "did not hold record " + std::to_string(foreignRecord) + " under its " +
                                  foreignTag + " key") +
               " (the table was written by another program)";
    return std::string("index rebuilt: ") + (damaged   ? "the index file is damaged"
                                             : !sealed ? "the index file's pages carry no checksums"
                                             : madeFor != data->fingerprint
                                                 ? "the index file was not made for this table"
                                             : coveredCount > static_cast<uint32_t>(data->count)
                                                 ? "the table holds fewer records than the index covers"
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

} // namespace table
