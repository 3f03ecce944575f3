// The integrity check of an index file against its table.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "file_io.h"
#include "index_internal.h"

namespace table {

// ---- integrity check

namespace {

// Bytes outside 0x20 to 0x7E become '?', one for one, so the length stays the same and a binary
// key cannot break a report line: the bytes 41 00 42 give "A?B".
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
    // `owners`: the tag whose tree reached each page, over the file's tags.
    // `sealed`: the pages carry checksums.
    TreeWalk(int fd, uint32_t pageCount, int e, bool sealed, std::string name,
             std::vector<std::string>& problems, std::unordered_map<uint32_t, std::string>& owners)
        : fd_(fd), pageCount_(pageCount), e_(e), sealed_(sealed), name_(std::move(name)), problems_(problems),
          owners_(owners) {}

    // Each call checks one page and then recurses into its children from left to right, which is
    // what puts `entries` in tree order. `low` and `high` bound what the page may hold, null
    // meaning no bound on that side. A fault that makes the page's content unusable ends this
    // branch only; the other branches are still walked.
    void Walk(uint32_t page, const std::string* low, const std::string* high, int depth) {
        if (depth > 64) return Problem("the tree is more than 64 levels deep");
        // Page 0 is the file's header, so a link to it is as wrong as one past the last page.
        if (page == 0 || page >= pageCount_) {
            badPage = true;
            return Problem("page " + std::to_string(page) + " is outside the file");
        }
        // This stops a loop of child links, and it comes before the test of `owners_`, which would
        // otherwise name this same tag as the other owner.
        if (!seen_.insert(page).second) return Problem("page " + std::to_string(page) + " is reached twice");
        // try_emplace leaves the first owner in place, so the message can name it. The page is not
        // walked again, so entries beneath it are not collected for this tag.
        if (auto [owner, first] = owners_.try_emplace(page, name_); !first)
            return Problem("page " + std::to_string(page) + " is also in the tree of tag " + owner->second);
        std::vector<unsigned char> buf(kPageSize);
        if (!ReadAt(fd_, buf.data(), kPageSize, off_t(page) * off_t(kPageSize)))
            return Problem("page " + std::to_string(page) + " cannot be read");
        Node n{buf.data(), e_};
        bool leaf = buf[0] == kLeaf;
        if (!leaf && buf[0] != kInternal) {
            badPage = true;
            return Problem("page " + std::to_string(page) + " is not a tree page");
        }
        // Tested before an entry or separator is touched: a damaged count would lead the loops
        // below past the end of `buf`.
        if (n.count() > (leaf ? n.leafCapacity() : n.internalCapacity()))
            return Problem("page " + std::to_string(page) + " holds more entries than fit");
        // What the page holds is still walked, for what else it shows.
        if (sealed_ && !PageSealed(buf.data(), page, e_)) {
            badPage = true;
            Problem("page " + std::to_string(page) + " fails its checksum");
        }
        // The range is half open: with separators B and D, the child between them may hold B
        // itself but not D.
        auto inBounds = [&](const std::string& x) { return (!low || x >= *low) && (!high || x < *high); };
        const size_t e = static_cast<size_t>(e_);
        if (depth == 0) rootLeafEntries = leaf ? n.count() : -1;
        // An internal page with n separators has n + 1 children, so a count of 0 means a single
        // child.
        if (depth == 0 && !leaf && n.count() == 0) {
            badPage = true;
            Problem("page " + std::to_string(page) + ", the root, leads to one page only");
        }
        if (leaf) {
            for (int i = 0; i < n.count(); ++i) {
                std::string x(reinterpret_cast<char*>(n.entry(i)), e);
                if (!inBounds(x))
                    Problem("page " + std::to_string(page) + " holds an entry outside its range");
                // An entry outside its range is collected all the same, so that CheckEntries can
                // still match it with its record.
                entries.push_back(std::move(x));
            }
            return;
        }
        // The separators are copied out in full before the recursion, because the children get
        // pointers into this vector; it must not grow once the first child is walked.
        std::vector<std::string> seps;
        for (int i = 0; i < n.count(); ++i)
            seps.emplace_back(reinterpret_cast<char*>(n.sep(i)), e);
        // Equal separators count as out of order too, since the child between them could hold
        // nothing.
        for (size_t i = 0; i < seps.size(); ++i)
            if (!inBounds(seps[i]) || (i > 0 && seps[i] <= seps[i - 1]))
                Problem("page " + std::to_string(page) + " has separators out of order");
        // Child i lies between separators i - 1 and i, and the outermost two take over this page's
        // own bounds. With separators B and D the children get low to B, B to D, and D to high.
        for (int i = 0; i <= n.count(); ++i)
            Walk(n.child(i), i > 0 ? &seps[static_cast<size_t>(i) - 1] : low,
                 i < n.count() ? &seps[static_cast<size_t>(i)] : high, depth + 1);
    }

    std::vector<std::string> entries;
    // A page reached is outside the file or no tree page, or one a read takes for damage (a root
    // that cannot be one): what a read through it takes for damage.
    bool badPage = false;
    // The entries of the root when it is a leaf, else -1.
    int rootLeafEntries = -1;

  private:
    void Problem(const std::string& text) { problems_.push_back("index tag " + name_ + ": " + text); }

    int fd_;
    uint32_t pageCount_;
    // The bytes of one entry: the key and the 4 bytes of the record number after it.
    int e_;
    bool sealed_;
    std::string name_;
    std::vector<std::string>& problems_;
    // Pages reached in this tag's tree alone, while `owners_` is shared by the walks of the file's
    // tags.
    std::unordered_set<uint32_t> seen_;
    std::unordered_map<uint32_t, std::string>& owners_;
};

// Compares a tag's entries with those its records call for; true when it holds entries out of order
// or entries no record calls for, which a read that meets one takes for damage.
bool CheckEntries(const TagDefinition& def, std::vector<std::string> found, const std::string& data,
                  long count, int width, std::vector<std::string>& problems) {
    const std::string prefix = "index tag " + def.info.name + ": ";
    const size_t w = static_cast<size_t>(width);
    bool outOfOrder = false;
    // Looks at tree order, so it must run before the sort below. Equal neighbours count as
    // disorder, and only the first break is reported.
    for (size_t i = 1; i < found.size() && !outOfOrder; ++i)
        if (found[i] <= found[i - 1]) {
            problems.push_back(prefix + "entries are not in (key, record number) order");
            outOfOrder = true;
        }
    // set_difference needs both lists sorted, and a damaged tree may not give its entries in
    // order.
    std::sort(found.begin(), found.end());
    std::vector<std::string> wanted;
    for (long r = 0; r < count; ++r) {
        // Records lie end to end in `data`, so it must hold at least count * width bytes. Offsets
        // count from 0 and record numbers from 1, hence r + 1 in the entry.
        std::string_view rec(data.data() + static_cast<size_t>(r) * w, w);
        if (InTag(def, rec)) wanted.push_back(Entry(BuildKey(def.pieces, rec), r + 1));
    }
    std::sort(wanted.begin(), wanted.end());
    std::vector<std::string> extra, missing;
    // A record whose key changed without the index shows up twice: if record 7 went from A to B,
    // (A, 7) is extra here and (B, 7) is missing below.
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
        // The range is tested first, because the next test reads the record's bytes, which a
        // number below 1 or above `count` would place outside `data`.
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
    // Missing entries do not count here: a read has nothing to meet where one is absent, so the
    // caller gives them a different repair text.
    return outOfOrder || !extra.empty();
}

} // namespace

// Adds what it finds to `problems` and puts in `repair` what will mend it. The header's causes are
// decided first, and later ones fill `repair` only while it is empty, so it should come in empty.
void CheckIndexFile(Data4* d, const std::string& data, long count, uint64_t changes,
                    std::vector<std::string>& problems, std::string& repair) {
    std::string folder, name;
    SplitPath(d->path, folder, name);
    std::string path = ResolveDataFile(folder, d->alias + kExtension);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        std::vector<TagInfo> known;
        // A missing file is a problem only when the catalogue lists tags for the table; otherwise
        // the table simply has no index.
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
    // Nothing else in the header is read unless magic, version and page size all match, since the
    // offsets used below hold only for that layout.
    if (!ReadAt(fd, h.data(), kPageSize, 0) || std::memcmp(h.data(), kMagic, sizeof kMagic) != 0 ||
        GetU32(h.data() + 8) != kVersion || GetU32(h.data() + 12) != kPageSize) {
        problems.push_back("index: the header is not that of an index file of this version");
        repair = "the next open rebuilds the index from the catalogue (the file is not an index)";
    } else {
        uint32_t pages = GetU32(h.data() + 24);
        size_t tagCount = GetU32(h.data() + 28);
        const uint32_t covered = GetU32(h.data() + kCoveredCountAt);
        const uint64_t coveredChanges = GetU64(h.data() + kCoveredChangesAt);
        // The product is taken in 64 bits, as a 32-bit one could wrap for a large page count. A
        // file longer than the header says is accepted.
        const bool shortFile =
            Io().fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) < uint64_t(pages) * kPageSize;
        if (shortFile)
            problems.push_back("index: the header counts " + std::to_string(pages) +
                               " pages, the file is shorter");
        const bool sealed = (GetU32(h.data() + kFlagsAt) & kSealed) != 0;
        const bool tagsSumBad = sealed && GetU32(h.data() + kTagsSumAt) != TagsSum(h.data());
        if (!sealed)
            problems.push_back("index: the pages carry no checksums (an index file of an earlier version)");
        if (tagsSumBad) problems.push_back("index: the tag records fail their checksum");
        // What the next open does, as it decides it: from the two headers alone.
        const std::string rebuild = "the next open rebuilds the index (";
        // The first cause that fits wins, so the order matters: records count as merely appended
        // only when the change counters agree. With 8 covered of 10 the text says records 9 to 10;
        // with 9 of 10, record 10.
        if (shortFile || tagsSumBad)
            repair = rebuild + "the index file is damaged)";
        else if (!sealed)
            repair = rebuild + "the index file's pages carry no checksums)";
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
        // Kept outside the loop, so that a page shared by two tags' trees is noticed at the
        // second.
        std::unordered_map<uint32_t, std::string> owners;
        // The bound by kMaxTags holds even when the header's count is wrong, which keeps the reads
        // within the room for tag records.
        for (size_t i = 0; i < tagCount && i < kMaxTags; ++i) {
            const unsigned char* r = h.data() + kFixedHeader + i * kTagRecord;
            const unsigned char* n = r + kNameField + kExpressionField + kFilterField;
            TagInfo info{Field(r, kNameField), Field(r + kNameField, kExpressionField),
                         Field(r + kNameField + kExpressionField, kFilterField),
                         static_cast<int>(GetU32(n + 8)), static_cast<int>(GetU32(n + 12))};
            TagDefinition def;
            // The stored key width must equal the one worked out from the definition, since the
            // walk cuts its pages into entries by that width.
            if (!Define(info, d, def) || def.keyWidth != static_cast<int>(GetU32(n))) {
                problems.push_back("index tag " + std::to_string(i + 1) + " (" + Printable(info.name) +
                                   "): the definition \"" + Printable(info.expression) +
                                   "\" does not fit the table");
                continue;
            }
            // Set before the walk, which finds the same bad root but would give the text about the
            // first read.
            if (repair.empty() && (GetU32(n + 4) == 0 || GetU32(n + 4) >= pages))
                repair = rebuild + "the index file is damaged)";
            // `problems` is shared by all tags, so this tag's own faults are told by how far the
            // list has grown.
            const size_t problemsBefore = problems.size();
            TreeWalk walk(fd, pages, def.keyWidth + 4, sealed, def.info.name, problems, owners);
            walk.Walk(GetU32(n + 4), nullptr, nullptr, 0);
            // A root leaf holds the whole tag, as a read that meets it checks: every record, or, of
            // a tag of live records, some record when the table has one.
            if (walk.rootLeafEntries >= 0) {
                const size_t w = static_cast<size_t>(d->recordWidth);
                long inTag = 0;
                for (long r = 0; r < count; ++r)
                    if (InTag(def, std::string_view(data.data() + static_cast<size_t>(r) * w, w))) ++inTag;
                // With 5 records in the tag, a root leaf of 4 entries is damage for an ordinary
                // tag; for a live-only tag just 0 is, and CheckEntries reports the one that is
                // missing.
                if (def.liveOnly ? walk.rootLeafEntries == 0 && inTag > 0 : walk.rootLeafEntries != inTag) {
                    walk.badPage = true;
                    problems.push_back("index tag " + def.info.name + ": the root counts " +
                                       std::to_string(walk.rootLeafEntries) + " entries, the tag holds " +
                                       std::to_string(inTag) + " records");
                }
            }
            // Taken before CheckEntries adds its lines, so that wrong entries are not mistaken for
            // faults of the tree.
            const size_t treeProblems = problems.size() - problemsBefore;
            if (repair.empty() && (walk.badPage || treeProblems > 0))
                repair = "the first read that meets the damaged page rebuilds the index (the index file is damaged)";
            const bool metByReads = CheckEntries(def, std::move(walk.entries), data, count, d->recordWidth, problems);
            if (repair.empty() && metByReads)
                repair = "the first read that meets a wrong entry rebuilds the index (the index file is damaged)";
            // Reached with `repair` still empty only when the tree is sound and no entry is extra
            // or out of order, so what was reported is missing entries.
            if (repair.empty() && problems.size() > problemsBefore)
                repair = "the open does not see missing entries: the index rebuild (Rebuild Indexes) mends them";
        }
    }
    Io().close(fd);
}

} // namespace table
