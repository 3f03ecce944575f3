// Appends of an update gathered: while this process holds an update with its journal open, the
// records a handle appends to a table of the update's folder wait in the handle and go out together
// (neighbours by one write, the count, date and counters once, the journal and the change record
// told once, the indexes told of them all) when anything else looks at the table: an operation of any
// handle of the same file in this process (each first takes the table's lock, which flushes them), a
// close, the update's commit. Until then nothing of them is in the file, so another desk never sees
// a record half written or a count past what is written; a kill before the commit takes the whole
// update back with the journal.

#include <pthread.h>

#include <atomic>

#include "journal.h"
#include "table_sources.h"

namespace table {

namespace {

// Handles of this process holding gathered records; the lock path looks further only when some do.
std::atomic<int> gatheringHandles{0};
// Set while gathered records are written: their own locks must not flush again.
thread_local bool flushing = false;

void Forget(Data4* d) {
    if (d->gatheredCount == 0) return;
    d->gathered.clear();
    d->gatheredCount = 0;
    gatheringHandles.fetch_sub(1, std::memory_order_relaxed);
}

// Whether the handle's appends are to be gathered now: an update of this process is open over the
// table's folder, whose journal takes back whatever a kill leaves half written.
// A child forked while handles hold gathered records is another process: the update and what it
// gathered are the parent's, which writes them.
void ForgetInChild() {
    if (gatheringHandles.load(std::memory_order_relaxed) == 0) return;
    for (Data4* h : OpenHandles()) {
        h->gathered.clear();
        h->gatheredCount = 0;
    }
    gatheringHandles.store(0);
}
[[maybe_unused]] const bool forkHandled = [] {
    pthread_atfork(nullptr, nullptr, ForgetInChild);
    return true;
}();

bool Gathers(const Data4* d) {
    if (!JournalOpen() || JournalFailed()) return false;
    std::string folder, name;
    SplitPath(d->path, folder, name);
    return !folder.empty() && folder == JournalFolder();
}

} // namespace

bool GatherAppend(Data4* d, int& rc) {
    if (d->gatheredCount == 0) {
        if (!Gathers(d)) return false;
        // The first of a gathering: its number follows the count as it stands.
        if (!RefreshCount(d)) {
            rc = SetError(d, e4read);
            return true;
        }
        d->gatheredFirst = d->count + 1;
        gatheringHandles.fetch_add(1, std::memory_order_relaxed);
        // A read hold of this process over the file goes on without taking the lock again: let go,
        // its next read takes it, and the gathered records are written first.
        for (const Data4* h : OpenHandles())
            if (h != d && h->held.taken && h->device == d->device && h->inode == d->inode)
                LetGoReadHold(h->fd);
    }
    d->gathered += d->record;
    ++d->gatheredCount;
    // Whatever a handle of this process kept of the table is read again, which flushes first.
    TableWritten(d);
    d->recNo = d->gatheredFirst + d->gatheredCount - 1;
    d->eof = false;
    NoteRecordPosition(d);
    rc = r4success;
    if (d->gathered.size() >= kStreamBytes) rc = FlushGathered(d);
    return true;
}

int FlushGathered(Data4* d) {
    if (d->gatheredCount == 0) return r4success;
    std::string records;
    records.swap(d->gathered);
    const long n = d->gatheredCount;
    const long provisional = d->gatheredFirst;
    Forget(d);
    const bool wasFlushing = flushing;
    flushing = true;
    struct Done {
        bool was;
        ~Done() { flushing = was; }
    } done{wasFlushing};
    // The update cannot be whole without them: it is undone at its end.
    auto failed = [&](int code) {
        FailJournal(EIO);
        return SetError(d, code);
    };
    DataLock lock(d, true);
    if (!lock) return failed(e4lock);
    unsigned char fixed[kHeadMapBytes];
    if (int rc = ReadAppendHead(d, fixed); rc != r4success) return failed(rc);
    // Under an update no other desk appends; a program that writes without one may have, and the
    // records then go after its.
    const long first = d->count + 1;
    if (first != provisional && d->recNo >= provisional && d->recNo < provisional + n)
        d->recNo += first - provisional;
    if (!AppendLocked(d, fixed, records, n)) return failed(e4write);
    int rc = r4success;
    const size_t w = static_cast<size_t>(d->recordWidth);
    std::string record;
    for (auto& o : d->observers)
        for (long i = 0; i < n && rc == r4success; ++i) {
            record.assign(records, static_cast<size_t>(i) * w, w);
            if (int r = o->RecordChanged(nullptr, record, first + i); r != r4success) {
                // An index found damaged on the way is made again from the records, these written.
                if (!o->Current()) r = o->CatchUp();
                if (r != r4success) rc = r;
            }
        }
    ForgetAsRead(d);
    return rc == r4success ? rc : failed(rc);
}

void FlushGatheredOf(int fd) {
    if (gatheringHandles.load(std::memory_order_relaxed) == 0 || flushing) return;
    const Data4* locking = nullptr;
    for (const Data4* h : OpenHandles())
        if (h->fd == fd) locking = h;
    if (!locking) return;
    for (Data4* h : OpenHandles())
        if (h->gatheredCount && h->device == locking->device && h->inode == locking->inode) FlushGathered(h);
}

bool FlushGatheredAppends(std::string* failedTable) {
    if (gatheringHandles.load(std::memory_order_relaxed) == 0) return true;
    bool ok = true;
    for (Data4* h : OpenHandles())
        if (h->gatheredCount && FlushGathered(h) != r4success) {
            if (ok && failedTable) *failedTable = h->alias;
            ok = false;
        }
    return ok;
}

void DropGatheredAppends() {
    if (gatheringHandles.load(std::memory_order_relaxed) == 0) return;
    for (Data4* h : OpenHandles())
        if (h->gatheredCount) {
            Forget(h);
            h->recNo = h->count + 1;
            h->eof = true;
        }
}

void EndGathering(Data4* d) {
    FlushGathered(d);
    Forget(d);
}

} // namespace table
