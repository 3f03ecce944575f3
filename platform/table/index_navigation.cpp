// Moving along the selected tag: seek, top, bottom and skip, reading ahead along the tag.

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "file_io.h"
#include "index_internal.h"
#include "journal_recovery.h"
#include "kept_records.h"

namespace table {

// ---- navigation along the selected tag

namespace {

enum class Find { AtLeast, After, Before, Last };

int CheckAgainstOtherPrograms(Data4* d, Index4& ix, bool evenInUpdate = false);

// Takes the shared data lock into `lock` with the header read and `ix` in step with its file and
// covering the table: an index that has fallen behind, or that another program's write to the
// table left without a record's keys, is brought up to date first, under the exclusive lock, so
// that no reader ever sees it stale. With `evenInUpdate` a comparison of the table with its index
// that is due is made under the update lock too (CheckAgainstOtherPrograms).
int LockForReading(Data4* d, Index4& ix, std::optional<DataLock>& lock, bool evenInUpdate = false) {
    for (int round = 0; round < 3; ++round) {
        lock.emplace(d, false);
        if (!*lock) return e4lock;
        if (!ReadHeadLocked(d)) return e4read;
        if (int rc = ix.Refresh(); rc != r4success) return rc;
        if (ix.Current())
            if (int rc = CheckAgainstOtherPrograms(d, ix, evenInUpdate); rc != r4success) return rc;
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
    bool Take(size_t depth) {
        if (depth >= kMaxDepth || left == 0) return false;
        --left;
        return true;
    }
    uint32_t left;
};

// Whether the entry names a record the table holds: one of a current index that names none is
// damage, as an entry out of order is.
bool NamesHeldRecord(const Data4* d, long recNo) {
    return recNo >= 1 && recNo <= d->count;
}

// Whether the record read for an entry (`keyWidth` bytes of key) belongs under it: in the tag, with
// that key. A current index holds no other; one that does holds the record under a key another
// program rewrote (or deleted) since, on pages that passed every check, and is mended before the
// read answers, so that no record is served under a key it does not have, nor passed over where
// its own entry should be.
bool RecordUnderEntry(Index4& ix, const Tag4& tag, const char* entry, const char* record, size_t width,
                      std::string& key) {
    if (TagKeyOf(&tag, std::string_view(record, width), key) &&
        std::memcmp(key.data(), entry, key.size()) == 0)
        return true;
    ix.ForeignEntry(EntryRecNoAt(entry + tag.entryWidth()), true, tag.def.info.name);
    return false;
}

// Searches the subtree for the first entry >= x (AtLeast) or > x (After), or the last entry < x
// (Before) or of all (Last). Leaves emptied by deletions are passed over.
bool Search(Index4& ix, uint32_t page, int e, const unsigned char* x, Find how, std::string& out,
            PageBudget& budget, const Reach& reach, size_t depth = 0) {
    if (!budget.Take(depth)) return ix.DamagedTree();
    Node n = ix.NodeAt(page, e, reach);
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
    // Once the walk met damage it goes no further: a tree that leads round itself could otherwise
    // send it down every path the damage makes.
    auto down = [&](int j) {
        const Node at = ix.NodeAt(page, e);
        return Search(ix, at.child(j), e, x, how, out, budget, reach.Child(at, j), depth + 1);
    };
    if (forward) {
        for (int j = n.rank(x, true); j <= n.count() && !ix.damaged; ++j)
            if (down(j)) return true;
    } else {
        for (int j = how == Find::Last ? n.count() : n.rank(x, false); j >= 0 && !ix.damaged; --j)
            if (down(j)) return true;
    }
    return false;
}

// Appends to `out` (entries of `e` bytes laid end to end) the entries after x in tag order until it
// holds `max`; true once it does.
bool CollectAfter(Index4& ix, uint32_t page, int e, const unsigned char* x, size_t max, std::string& out,
                  PageBudget& budget, const Reach& reach, size_t depth = 0) {
    if (!budget.Take(depth)) return ix.DamagedTree();
    const size_t ew = static_cast<size_t>(e);
    Node n = ix.NodeAt(page, e, reach);
    if (n.leaf()) {
        for (int i = n.rank(x, true); i < n.count() && out.size() / ew < max; ++i)
            out.append(reinterpret_cast<char*>(n.entry(i)), ew);
        return out.size() / ew >= max;
    }
    for (int j = n.rank(x, true); j <= n.count() && !ix.damaged; ++j) {
        const Node at = ix.NodeAt(page, e);
        if (CollectAfter(ix, at.child(j), e, x, max, out, budget, reach.Child(at, j), depth + 1)) return true;
    }
    return false;
}

// In the second way of working, brings the index file's pages into its cache in pieces of a
// megabyte, so that a walk over every leaf (IndexHoldsTable) costs a call a megabyte, not a call a
// page. A page that fails its checks is left to be read, and found damaged, by the walk.
void PrefetchPages(Index4& ix) {
    if (ix.data->mapped || ix.pageCount <= 1) return;
    constexpr uint32_t kPagesAPiece = static_cast<uint32_t>(kStreamBytes / kPageSize);
    std::vector<unsigned char> piece(static_cast<size_t>(kPagesAPiece) * kPageSize);
    for (uint32_t first = 1; first < ix.pageCount; first += kPagesAPiece) {
        const uint32_t n = std::min(kPagesAPiece, ix.pageCount - first);
        const ssize_t got = ReadUpTo(ix.fd, piece.data(), static_cast<size_t>(n) * kPageSize,
                                     static_cast<off_t>(first) * static_cast<off_t>(kPageSize));
        if (got < 0) return;
        for (uint32_t i = 0; i < n && static_cast<size_t>(i + 1) * kPageSize <= static_cast<size_t>(got);
             ++i) {
            const uint32_t page = first + i;
            const unsigned char* p = piece.data() + static_cast<size_t>(i) * kPageSize;
            if ((page < ix.cache.size() && ix.cache[page]) || (p[0] != kLeaf && p[0] != kInternal) ||
                (ix.sealed && !PageSealed(p, page, p[1])))
                continue;
            auto buf = std::make_unique_for_overwrite<unsigned char[]>(kPageSize);
            std::memcpy(buf.get(), p, kPageSize);
            ix.Keep(page, std::move(buf), true);
        }
    }
}

// Reads the table whole, a megabyte a call, handing each record to `each` (its number and bytes)
// until it answers false, the caller holding the data lock with the header read. False on a read
// error. In the second way of working the records read are kept (kept_records.h), so that the
// reads after find them.
template <typename Each> bool ReadTableWhole(Data4* d, Each each) {
    const size_t w = static_cast<size_t>(d->recordWidth);
    const long count = d->count;
    KeptRecords* kept = CheckedKeptRecords(d, true);
    const long per = static_cast<long>(std::max<size_t>(1, kStreamBytes / w));
    std::string chunk;
    for (long first = 1; first <= count; first += per) {
        const long asked = std::min(per, count - first + 1);
        const long got = ReadRunLocked(d, first, asked, chunk);
        if (got < 0) return false;
        KeepRecords(kept, first, chunk.data(), got);
        for (long i = 0; i < got; ++i)
            if (!each(first + i, std::string_view(chunk.data() + static_cast<size_t>(i) * w, w))) return true;
        if (got < asked) break;
    }
    return true;
}

// Reads the table whole and compares every tag's entries with the keys of its records, the caller
// holding the data lock with the header read. False on a read error. When a tag lacks a record's
// entry, or holds one its record does not have (`held`), `wrong` is that record and `tagName` the
// tag; a damaged page met marks the index so, as any walk does. Each record's keys are kept by its
// number and the tree's entries held against them in the tree's order, so nothing is sorted.
bool IndexHoldsTable(Data4* d, Index4& ix, long& wrong, bool& held, std::string& tagName) {
    wrong = 0;
    const long count = d->count;
    const size_t records = static_cast<size_t>(std::max(0L, count));
    // A tag's key of each record, by record number, led by a byte saying whether the tag holds the
    // record at all.
    struct Want {
        Tag4* tag;
        size_t kw;
        std::string keys;
        size_t inTag = 0;
    };
    std::vector<Want> wants;
    for (auto& tag : ix.tags)
        if (!tag->gone) {
            const size_t kw = static_cast<size_t>(tag->def.keyWidth);
            wants.push_back({tag.get(), kw, std::string(records * (kw + 1), '\0')});
        }
    const bool read = ReadTableWhole(d, [&](long recNo, std::string_view record) {
        const size_t at = static_cast<size_t>(recNo - 1);
        for (Want& want : wants) {
            if (!InTag(want.tag->def, record)) continue;
            char* slot = want.keys.data() + at * (want.kw + 1);
            slot[0] = 1;
            BuildKeyInto(want.tag->def.pieces, record, slot + 1);
            ++want.inTag;
        }
        return true;
    });
    if (!read) return false;
    // The pages the walk brings in are let go after it: what the handle holds of the file stays
    // what its own reads and writes brought, so that a write through it meets a file another
    // program cut short (a page it must read is not there) whether or not a check came first.
    struct LetGoWalkedPages {
        Index4& ix;
        std::vector<bool> cached;
        ~LetGoWalkedPages() {
            for (size_t page = 0; page < ix.cache.size(); ++page)
                if (ix.cache[page] && (page >= cached.size() || !cached[page])) {
                    ix.cache[page].reset();
                    --ix.cachedPages;
                }
        }
    } letGo{ix, std::vector<bool>(ix.cache.size())};
    for (size_t page = 0; page < ix.cache.size(); ++page)
        letGo.cached[page] = ix.cache[page] != nullptr;
    PrefetchPages(ix);
    std::string inIndex;
    for (Want& want : wants) {
        const size_t kw = want.kw, e = kw + 4;
        inIndex.clear();
        PageBudget budget(ix);
        const std::string x(e, '\0');
        CollectAfter(ix, want.tag->root, static_cast<int>(e),
                     reinterpret_cast<const unsigned char*>(x.data()), SIZE_MAX, inIndex, budget,
                     Reach::RootOf(want.tag));
        if (ix.damaged) return true;
        // Every entry names a record the tag holds under that key, each record once, and as many
        // as the tag holds: the tag holds every record's key and nothing else.
        tagName = want.tag->def.info.name;
        std::vector<bool> seen(records);
        const size_t m = inIndex.size() / e;
        for (size_t i = 0; i < m; ++i) {
            const char* entry = inIndex.data() + i * e;
            const long r = EntryRecNoAt(entry + e);
            if (!NamesHeldRecord(d, r)) {
                ix.DamagedTree();
                return true;
            }
            const char* slot = want.keys.data() + static_cast<size_t>(r - 1) * (kw + 1);
            if (!slot[0] || seen[static_cast<size_t>(r - 1)] || std::memcmp(slot + 1, entry, kw) != 0) {
                wrong = r;
                held = true;
                return true;
            }
            seen[static_cast<size_t>(r - 1)] = true;
        }
        if (m == want.inTag) continue;
        for (size_t at = 0; at < records; ++at)
            if (want.keys[at * (kw + 1)] && !seen[at]) {
                wrong = static_cast<long>(at + 1);
                held = false;
                return true;
            }
    }
    return true;
}

// Whether an update of another process is under way in the table's folder: its journal is there
// (a call). One that died leaves its journal too, until the next update rolls it back.
bool UpdateUnderwayElsewhere(const Data4* d) {
    const size_t slash = d->path.rfind('/');
    return JournalPresent(slash == std::string::npos ? std::string() : d->path.substr(0, slash + 1));
}

// Whether a comparison of the table with `ix`, which reads under the update lock leave to the next
// read outside one (CheckAgainstOtherPrograms), is due under the update lock now open: a write of
// another program hidden from the table file's time may have rewritten a key since the index was
// last compared. No call.
bool ComparisonLeft(const Index4& ix) {
    return OpenUpdateSerial() != 0 && ix.vouchKnown && ix.foreignRecord == 0 && ix.vouchUnsettled != 0 &&
           Settled(ix.vouchUnsettled);
}

// Whether the check kept in the index file (Index4::ReadCheck) compared the table `d` whole with the
// index as it stands now: its counters, and its file stamped `now` (a call).
bool CheckedAsItStands(const Data4* d, Index4& ix, const FileStamp& now) {
    IndexCheck kept;
    return ix.ReadCheck(kept) && kept.writes == d->writes && kept.changes == d->changes && kept.stamp == now;
}

// Whether another program may have written the table since the index was last known to hold its
// keys (Index4::vouchKnown), checked by the file's size and time (a call) once a hold of the data
// lock, and at most once an update of ours or once every kRecheckNanoseconds outside one: when
// only updates of ours (which keep the index) wrote it since, as the change record follows them,
// or writes of this process that no update noted (a table no other desk shares, a scratch table),
// or writes of another desk's update still under way, the index stands;
// otherwise the table is read whole and its keys compared with the index's (IndexHoldsTable). An
// index that lacks a record's keys is marked so (Index4::foreignRecord), and the caller has it
// rebuilt before it answers; one that holds them is vouched for at the file's new stamp.
//
// A write of another program in the tick of a file time an update of ours left, or during such an
// update, shows in no stamp (change_record.h): once that time has settled, the next read of the
// table outside an update of ours in any program, a seek as much as a walk, compares it whole,
// unless the index file says that another program did so since (Index4::ReadCheck); a check made
// once the table's time had settled is kept in the file, so that one read in one program pays for
// each such time.
int CheckAgainstOtherPrograms(Data4* d, Index4& ix, bool evenInUpdate) {
    const bool left = evenInUpdate && ComparisonLeft(ix);
    if (!left && d->headHold != 0 && ix.vouchHold == d->headHold) return r4success;
    // Within an update of ours, once: another program's write during it is one the file's stamp
    // need not show, found once its time has settled, as any such write is. Outside one, once
    // every kRecheckNanoseconds.
    const uint64_t update = OpenUpdateSerial();
    const long long checkedAt = SettleNow();
    if (!left && ix.vouchKnown && ix.foreignRecord == 0 &&
        (update != 0 ? ix.vouchUpdate == update
                     : ix.vouchUpdate == 0 && checkedAt >= ix.vouchCheckedAt &&
                           checkedAt - ix.vouchCheckedAt < kRecheckNanoseconds))
        return r4success;
    ix.vouchUpdate = update;
    ix.vouchCheckedAt = checkedAt;
    struct stat st;
    if (Io().fstat(d->fd, &st) != 0) return e4read;
    const FileStamp now = StampOfFile(st);
    const long long time = std::max<long long>(1, TimeOf(now));
    const uint64_t unnoted = UnnotedWrites(d);
    if (!ix.vouchKnown) {
        // At the first read: from where this process built the index (a write of another program
        // in the tick the build left is looked for once it has settled), from a check of another
        // program that the index file keeps, or from the file as updates of ours left it. A table
        // the change record holds no entry of is taken as it stands, as before there was a check:
        // nothing tells when it was last written, and a program reading every table of the folder
        // whole at its start would take seconds.
        if (IndexBuiltAt(d, ix.vouchWrites, ix.vouchStamp, ix.vouchUnnoted)) {
            ix.vouchKnown = true;
            if (const long long built = TimeOf(ix.vouchStamp); !Settled(built))
                ix.vouchUnsettled = EarlierUnsettled(ix.vouchUnsettled, std::max<long long>(1, built));
        } else if (const int left = LeftByUpdates(d, now); left >= 0 || CheckedAsItStands(d, ix, now)) {
            ix.vouchKnown = true;
            ix.vouchWrites = d->writes;
            ix.vouchStamp = now;
            ix.vouchUnnoted = unnoted;
            // Left so by an update of ours: a write of another program in its tick, or during it or
            // an update before, is looked for once that time has settled (at once when it has),
            // unless another program's check kept in the index file vouches for the table since.
            if (left == 1) ix.vouchUnsettled = EarlierUnsettled(ix.vouchUnsettled, time);
        }
    }
    ix.vouchHold = d->headHold;
    long long endedAt = 0;
    bool inOpenUpdate = false;
    const bool same = ix.vouchKnown && ix.vouchWrites == d->writes && ix.vouchStamp == now;
    if (ix.vouchKnown &&
        (same || UpdatesOnlySince(d, ix.vouchWrites, ix.vouchStamp, now, endedAt, inOpenUpdate) ||
         unnoted != ix.vouchUnnoted)) {
        // Within an open update of ours the file's stamp is that of its last write, which no entry
        // names yet: the vouch stays where the update began.
        if (!inOpenUpdate) {
            ix.vouchWrites = d->writes;
            ix.vouchStamp = now;
        }
        ix.vouchUnnoted = unnoted;
        ix.vouchUnsettled = EarlierUnsettled(ix.vouchUnsettled, endedAt);
        // Due once that time has settled; a read under the update lock leaves it to the first
        // read outside one, as a comparison of a whole table there would hold every desk's save
        // (one that finds nothing looks where it found nothing, and a run of them compares:
        // FoundOrLookedFor).
        if (ix.vouchUnsettled == 0 || !Settled(ix.vouchUnsettled) || (update != 0 && !left)) return r4success;
        // Unless another program compared the table as it now stands since.
        if (CheckedAsItStands(d, ix, now)) {
            ix.vouchUnsettled = 0;
            return r4success;
        }
    } else if (update == 0 && UpdateUnderwayElsewhere(d)) {
        // Written by another desk's update still under way: its writes keep the index, as every
        // update's do, and no entry names them until it commits. The vouch stays where it was, to
        // be followed through that update's entry once it is in; until then the index stands.
        return r4success;
    }
    long wrong = 0;
    bool held = false;
    std::string tagName;
    if (!IndexHoldsTable(d, ix, wrong, held, tagName)) return e4read;
    if (ix.damaged) return r4success;
    if (wrong != 0) {
        ix.ForeignEntry(wrong, held, tagName);
        ix.vouchHold = 0;
        ix.vouchUpdate = 0;
        return r4success;
    }
    ix.vouchKnown = true;
    ix.vouchWrites = d->writes;
    ix.vouchStamp = now;
    ix.vouchUnnoted = unnoted;
    // Compared before the file's time settled, a write in the rest of its tick is looked for once
    // it has; compared after, the check is kept for every program.
    ix.vouchUnsettled = Settled(time) ? 0 : time;
    if (ix.vouchUnsettled == 0) ix.WriteCheck({d->writes, d->changes, now});
    return r4success;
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
    // One read may span what the run holds: on a file server a walk along a tag whose records
    // lie in file order (a whole table's search) then reads a run in one call, not one per 64 KB.
    const size_t spanBytes = d->mapped ? kAheadBytes : kAheadBytesByCalls;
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
               static_cast<size_t>(order[j].first - first + 1) * w <= spanBytes)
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
        if (tag->gone ||
            !Search(ix, tag->root, tag->entryWidth(), reinterpret_cast<const unsigned char*>(x.data()), how,
                    entry, budget, Reach::RootOf(tag)))
            return r4eof;
        // A sound tag finds an entry on the asked side of x, naming a record the table holds; a
        // damaged one could send the walk back over entries it has passed, round and round. Either
        // is damage, mended as a damaged page is.
        long recNo = EntryRecNo(entry);
        if ((!x.empty() && (how == Find::After     ? entry <= x
                            : how == Find::AtLeast ? entry < x
                            : how == Find::Before  ? entry >= x
                                                   : false)) ||
            !NamesHeldRecord(d, recNo)) {
            ix.DamagedTree();
            return e4data;
        }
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
        if (got == Got::Record &&
            !RecordUnderEntry(ix, *tag, entry.data(), a.records.data(), a.records.size(), a.keys))
            return e4data;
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

// A walk that met a damaged page of the index (which marked it so), or that a check against the
// table found without a record's keys (CheckAgainstOtherPrograms), gets the index rebuilt under the
// exclusive lock, logged, and is made again on the new file.
template <typename Walk> int WalkMended(Data4* d, Index4& ix, Walk walk) {
    const int rc = walk();
    if (!ix.damaged && ix.foreignRecord == 0) return rc;
    if (int r = CatchUpObservers(d); r != r4success) return SetError(d, r);
    return walk();
}

int MoveTo(Data4* d, std::string x, Find how) {
    return WalkMended(d, *d->selected->index, [&] { return MoveToOnce(d, x, how); });
}

// Whether the table holds a record of the tag whose entry (its key and number) `inGap` says lies
// where a read found none, the caller holding the shared data lock with the header read: the first
// such record in `recNo`, else 0. The table is read whole (ReadTableWhole) and the tag's key built
// for each record; no page of the index is read. False on a read error.
template <typename InGap> bool RecordWhereNoneWasFound(Data4* d, const Tag4& tag, InGap inGap, long& recNo) {
    recNo = 0;
    const size_t kw = static_cast<size_t>(tag.def.keyWidth);
    std::string entry(kw + 4, '\0');
    return ReadTableWhole(d, [&](long r, std::string_view record) {
        if (!InTag(tag.def, record)) return true;
        BuildKeyInto(tag.def.pieces, record, entry.data());
        for (size_t k = 0; k < 4; ++k)
            entry[kw + k] = static_cast<char>((r >> (24 - 8 * k)) & 0xFF);
        if (!inGap(std::string_view(entry))) return true;
        recNo = r;
        return false;
    });
}

// A read under the update lock that found nothing (`read` answering r4eof, or r4after from a seek)
// on a table whose comparison with its index is due (ComparisonLeft) looks first whether the table
// holds a record the index should have led it to (the entries `gapOf` tells, asked only then, with
// the handle where the read left it: RecordWhereNoneWasFound): when it
// does, another program gave that record its key unseen by the file's time, and the index is
// rebuilt, logged, and the read made again. A save that stores a new record when its key is not
// found would otherwise store a second one under a key a record has. Only where the read found
// nothing is looked at, not the whole index: a save's read under the lock holds every desk up.
// A read that found its record needs nothing: the record under the entry has been checked
// (RecordUnderEntry). From the kLooksBeforeComparing-th such read of one update on, the table is
// compared whole instead, once, which ends the comparison's being due: a run that seeks many keys
// it does not find under one hold of the lock (an import's new codes) reads the table a few times,
// not at each of them.
constexpr int kLooksBeforeComparing = 4;
template <typename Read, typename GapOf> int FoundOrLookedFor(Data4* d, Read read, GapOf gapOf) {
    const int rc = read();
    Tag4* tag = d->selected;
    if ((rc != r4eof && rc != r4after) || !ComparisonLeft(*tag->index)) return rc;
    Index4& ix = *tag->index;
    if (const uint64_t update = OpenUpdateSerial(); ix.lookedUpdate != update) {
        ix.lookedUpdate = update;
        ix.lookedTimes = 0;
    }
    if (++ix.lookedTimes >= kLooksBeforeComparing) {
        {
            std::optional<DataLock> lock;
            if (int r = LockForReading(d, ix, lock, true); r != r4success) return SetError(d, r);
        }
        return read();
    }
    long recNo = 0;
    {
        std::optional<DataLock> lock;
        if (int r = LockForReading(d, ix, lock); r != r4success) return SetError(d, r);
        if (tag->gone || !RecordWhereNoneWasFound(d, *tag, gapOf(), recNo)) return SetError(d, e4read);
        if (recNo == 0) return rc;
        ix.ForeignEntry(recNo, false, tag->def.info.name);
    }
    if (int r = CatchUpObservers(d); r != r4success) return SetError(d, r);
    return read();
}

// Every entry: where a tag was found empty.
auto Anywhere() {
    return [](std::string_view) { return true; };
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
                     a.entries, budget, Reach::RootOf(tag));
        if (ix.damaged) return e4data;
        const size_t count = a.entries.size() / e;
        if (count == 0) return r4eof;
        // Each entry must lie beyond the one before, the first beyond x, and name a record the
        // table holds: otherwise the tag is damaged (going on could lead the walk round the same
        // entries for ever, or pass over records) and is mended as a damaged page is.
        for (size_t i = 0; i < count; ++i) {
            std::string_view entry(a.entries.data() + i * e, e);
            if (entry <=
                    (i == 0 ? std::string_view(x) : std::string_view(a.entries.data() + (i - 1) * e, e)) ||
                !NamesHeldRecord(d, EntryRecNoAt(entry.data() + e))) {
                ix.DamagedTree();
                return e4data;
            }
        }
        if (!ReadEntryRecords(d, a, e)) return SetError(d, e4read);
        // The entries whose records are held, in order, their records moved up over any gone.
        std::string key;
        a.recNos.clear();
        a.keys.clear();
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            if (!a.held[i]) continue;
            const char* entry = a.entries.data() + i * e;
            if (!RecordUnderEntry(ix, *tag, entry, a.records.data() + i * w, w, key)) return e4data;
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
    int rc = FoundOrLookedFor(
        d,
        [&] {
            return MoveTo(d, std::string(static_cast<size_t>(d->selected->entryWidth()), '\0'),
                          Find::AtLeast);
        },
        Anywhere);
    if (rc == r4eof) SetEndOfFile(d);
    return rc;
}

int TagBottom(Data4* d) {
    int rc = FoundOrLookedFor(
        d, [&] { return MoveTo(d, std::string(), Find::Last); }, Anywhere);
    if (rc == r4eof) SetEndOfFile(d);
    return rc;
}

int TagSkip(Data4* d, long n) {
    for (; n > 0; --n) {
        if (d->eof) return r4eof;
        // Past the last entry: a record whose entry lies beyond the current one was passed over.
        int rc = FoundOrLookedFor(
            d, [&] { return TagStepForward(d); },
            [&] { return [from = Entry(d->tagKey, d->recNo)](std::string_view e) { return e > from; }; });
        if (rc != r4success) {
            if (rc == r4eof) SetEndOfFile(d);
            return rc;
        }
    }
    for (; n < 0; ++n) {
        // Before the first entry, or from the end of the file with none.
        int rc = FoundOrLookedFor(
            d, [&] { return TagStepBack(d); },
            [&] {
                return [atEnd = d->eof, from = Entry(d->tagKey, d->recNo)](std::string_view e) {
                    return atEnd || e < from;
                };
            });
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
    return FoundOrLookedFor(
        d,
        [&] {
            int rc = MoveTo(d, x, Find::AtLeast);
            if (rc == r4eof) SetEndOfFile(d);
            if (rc != r4success) return rc;
            return d->tagKey.compare(0, text.size(), text) == 0 ? r4success : r4after;
        },
        // No entry begins with the text: a record whose key does was passed over.
        [&] { return [&](std::string_view e) { return e.substr(0, text.size()) == text; }; });
}

} // namespace table
