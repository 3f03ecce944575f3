// Creating index files: at once, or a run of builds left behind to end while the next is built.

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <future>

#include "file_io.h"
#include "index_build.h"
#include "scratch.h"

namespace table {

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
// is a tree page and, in a file whose pages carry checksums (`sealed`), passes its own: what a read
// that reached it would have found. The file is read a piece at a time into `room`
// (CheckPiecePages), memory kept for the run rather than touched afresh for every table, and not
// mapped (see GatherEntries). Pages a read could not give are not held against the file.
bool AllTreePages(int fd, uint32_t pageCount, bool sealed, unsigned char* room) {
    const auto sound = [&](const unsigned char* p, uint32_t page) {
        if (p[0] != kLeaf && p[0] != kInternal) return false;
        if (!sealed) return true;
        const Node n{const_cast<unsigned char*>(p), p[1]};
        return n.e > 4 && n.count() <= (n.leaf() ? n.leafCapacity() : n.internalCapacity()) &&
               PageSealed(p, page, n.e);
    };
    const size_t perPiece = CheckPiecePages(pageCount);
    for (uint32_t first = 1; room && first < pageCount; first += static_cast<uint32_t>(perPiece)) {
        const size_t n = std::min<size_t>(perPiece, pageCount - first);
        if (!ReadAt(fd, room, n * kPageSize, off_t(first) * off_t(kPageSize))) break;
        for (size_t i = 0; i < n; ++i)
            if (!sound(room + i * kPageSize, first + static_cast<uint32_t>(i))) return false;
    }
    return true;
}

// The same on this thread, in the run's memory (a ScratchHold).
bool AllTreePages(const Index4& ix) {
    Scratch room(CheckPiecePages(ix.pageCount) * kPageSize);
    return AllTreePages(ix.fd, ix.pageCount, ix.sealed, room.As<unsigned char>());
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
                p->allTreePages = AllTreePages(p->old->fd, pages, p->old->sealed, room->data());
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
    // The build's result goes to `done`; the pack's is returned.
    (void)i4createAndClose(d, folderAndName, tags, std::move(done));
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

std::string IndexRepairDue(Data4* d, std::string_view folderAndName) {
    if (!d) return "";
    const std::string path = IndexPath(folderAndName);
    bool unreadable = false, missing = false;
    DataLock lock(d, false);
    if (!lock) return "";
    std::unique_ptr<Index4> ix = OpenIndexFileLocked(d, path, &unreadable, &missing);
    if (!ix) return missing ? kMadeAnew : unreadable ? kUnreadable : "";
    if (!ix->Current()) return ix->RepairLine(ix->OnlyBehind() ? d->count - static_cast<long>(ix->coveredCount) : 0);
    // The headers agree: a page that is no tree page, or fails its checksum, is what a read would
    // have met. A build left behind checks the old file in the background, and logs what it finds
    // when it is finished.
    if (BuildLeftBehind(d, path)) {
        checkLeftToBuild = d;
        return "";
    }
    if (AllTreePages(*ix)) return "";
    ix->damaged = true;
    return ix->RepairLine(0);
}

} // namespace table
