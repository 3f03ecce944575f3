// Many records rewritten at once: a run's writes of a hold in one hold of the table's locks.

#include <algorithm>

#include "change_record.h"
#include "file_io.h"
#include "journal.h"
#include "table_internal.h"
#include "table_sources.h"

namespace table {

namespace {

// Records close together read by one call: a run of at most kStreamBytes, with gaps of at most
// kAheadBytes between the records asked for.
struct Run {
    size_t from, to;  // the records of `numbers` it holds, [from, to)
    long first;       // the first record number it holds
    std::string was;  // the records as they stood
    std::string now;  // as rewritten
    // The bytes written back, each span by one call: from a record changed to the end of the last
    // one changed within `bridged` bytes of the one before.
    std::vector<std::pair<size_t, size_t>> spans;
};

} // namespace

int d4rewriteRecords(Data4* d, const std::vector<long>& recNos,
                     const std::function<void(long recNo, std::string& record)>& change, std::vector<long>* written) {
    if (written) written->clear();
    if (!d) return e4parameter;
    if (recNos.empty()) return r4success;
    if (int rc = RefuseOutsideUpdate(d); rc != r4success) return rc;
    std::vector<long> numbers(recNos);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const long first = numbers.front(), last = numbers.back();
    if (first < 1) return SetError(d, e4record);
    // The records' locks in one call, then the data lock, as a write takes them for one: those of the
    // records between them too, which are written back as they stand where they lie between two
    // that change.
    if (!LockRange(d->fd, RecordLock(first), RecordLock(last), true, true)) return SetError(d, e4lock);
    const size_t w = static_cast<size_t>(d->recordWidth);
    int rc = r4success;
    std::vector<Run> runs;
    if (!LockByte(d->fd, kDataLock, true, true)) {
        rc = e4lock;
    } else if (!ReadHeadLocked(d)) {
        rc = e4read;
    } else if (last > d->count) {
        rc = e4record;
    } else {
        rc = RefreshObservers(d);
        for (size_t i = 0; rc == r4success && i < numbers.size();) {
            size_t j = i + 1;
            while (j < numbers.size() && static_cast<size_t>(numbers[j] - numbers[i] + 1) * w <= kStreamBytes &&
                   static_cast<size_t>(numbers[j] - numbers[j - 1] - 1) * w <= kAheadBytes)
                ++j;
            Run run{i, j, numbers[i], std::string(static_cast<size_t>(numbers[j - 1] - numbers[i] + 1) * w, ' '), {}};
            if (!ReadAt(d->fd, run.was.data(), run.was.size(), RecordOffset(d, run.first))) rc = e4read;
            run.now = run.was;
            runs.push_back(std::move(run));
            i = j;
        }
    }
    // Each record changed as asked; those whose bytes moved are written.
    std::vector<long> changed;
    std::vector<std::pair<size_t, size_t>> affected; // the run, the record's place in it
    // Where a call costs a round trip to a file server, the records between two changed ones are
    // written back with them, as they stand, rather than make a call more; on a local disk, where
    // calls are cheap, only the records changed are written.
    const size_t bridged = d->mapped ? 0 : kAheadBytes;
    if (rc == r4success) {
        std::string record;
        for (size_t r = 0; r < runs.size(); ++r) {
            Run& run = runs[r];
            for (size_t k = run.from; k < run.to; ++k) {
                const size_t at = static_cast<size_t>(numbers[k] - run.first) * w;
                record.assign(run.now, at, w);
                change(numbers[k], record);
                record.resize(w, ' ');
                if (run.now.compare(at, w, record) == 0) continue;
                const std::string before = run.now.substr(at, w);
                bool moved = false;
                for (auto& o : d->observers)
                    moved = moved || o->Affected(before, record);
                if (moved) affected.emplace_back(r, at);
                run.now.replace(at, w, record);
                if (run.spans.empty() || at > run.spans.back().second + bridged)
                    run.spans.emplace_back(at, at + w);
                else
                    run.spans.back().second = at + w;
                changed.push_back(numbers[k]);
            }
        }
    }
    if (rc == r4success && !changed.empty()) {
        // The counters moved as that many writes would move them, before any record is written.
        const off_t from = affected.empty() ? kWritesOffset : kChangesOffset;
        unsigned char was[kHeadMapBytes];
        PutU64(was + kChangesOffset, d->changes);
        PutU32(was + kWritesOffset, d->writes);
        if (!(d->head || BeforeMappedChange(d->fd, from, kHeadMapBytes - static_cast<size_t>(from), was + from)) ||
            ![&] {
                const NotedRecords noted(changed.data(), changed.size());
                return CountWritesLocked(d, affected.size(), static_cast<uint32_t>(changed.size()));
            }()) {
            ForgetAsRead(d);
            rc = e4write;
        }
        // What the writes cover, saved into an open journal by one write.
        if (rc == r4success) {
            std::vector<BytesBefore> ranges;
            for (const Run& run : runs)
                for (auto [lo, hi] : run.spans)
                    ranges.push_back({RecordOffset(d, run.first) + static_cast<off_t>(lo), hi - lo, run.was.data() + lo});
            if (!BeforeMappedChanges(d->fd, ranges)) rc = e4write;
        }
        for (const Run& run : runs)
            for (auto [lo, hi] : run.spans)
                if (rc == r4success &&
                    !WriteAt(d->fd, run.now.data() + lo, hi - lo, RecordOffset(d, run.first) + static_cast<off_t>(lo)))
                    rc = e4write;
        if (rc == r4success) {
            TableWritten(d);
            ForgetAsRead(d);
            if (!affected.empty()) {
                std::vector<std::string> befores, afters;
                befores.reserve(affected.size());
                afters.reserve(affected.size());
                std::vector<RecordObserver::Change> changes;
                for (auto [r, at] : affected) {
                    befores.push_back(runs[r].was.substr(at, w));
                    afters.push_back(runs[r].now.substr(at, w));
                }
                for (size_t i = 0; i < affected.size(); ++i)
                    changes.push_back({&befores[i], &afters[i], runs[affected[i].first].first +
                                                                   static_cast<long>(affected[i].second / w)});
                for (auto& o : d->observers)
                    if (int r = o->RecordsChanged(changes); r != r4success) {
                        if (!o->Current()) r = o->CatchUp();
                        if (r != r4success) rc = r;
                    }
            }
        }
    }
    UnlockRange(d->fd, kDataLock, RecordLock(last));
    if (rc != r4success) return SetError(d, rc);
    // The handle standing on a record written holds it as written.
    if (d->recNo >= first && d->recNo <= last)
        for (const Run& run : runs)
            if (d->recNo >= run.first && static_cast<size_t>(d->recNo - run.first) * w < run.now.size() &&
                std::binary_search(changed.begin(), changed.end(), d->recNo))
                d->record.assign(run.now, static_cast<size_t>(d->recNo - run.first) * w, w);
    if (written) *written = std::move(changed);
    return r4success;
}

} // namespace table
