// Many records written at once in one hold of the table's locks: a run's rewrites of a hold, and
// deletions made together.

#include <algorithm>

#include "change_record.h"
#include "file_io.h"
#include "journal.h"
#include "table_internal.h"
#include "table_sources.h"

namespace table {

namespace {

// The records asked for, ascending and once each, in `numbers`. False when nothing is to be written:
// none asked (`rc` r4success), or they cannot be (`rc` the error).
bool Asked(Data4* d, const std::vector<long>& recNos, std::vector<long>& numbers, int& rc) {
    rc = r4success;
    if (!d) {
        rc = e4parameter;
        return false;
    }
    if (recNos.empty()) return false;
    if ((rc = RefuseOutsideUpdate(d)) != r4success) return false;
    numbers = recNos;
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (numbers.front() < 1) {
        rc = SetError(d, e4record);
        return false;
    }
    return true;
}

// The frame of a write of many records: the records' locks in one call, then the data lock, as a
// write takes them for one (those of the records between them too); the header read, the records
// found within the table and the observers brought in step. Then the counters moved once for all
// the writes, before any record is written, and the bytes the writes replace saved into an open
// journal by one write; once the records are written, the observers told of them once. The locks
// go with the hold.
class RecordsHold {
  public:
    RecordsHold(Data4* d, long first, long last) : d_(d), last_(last) {
        if (!LockRange(d->fd, RecordLock(first), RecordLock(last), true, true)) {
            rc_ = e4lock;
            return;
        }
        locked_ = true;
        if (!LockByte(d->fd, kDataLock, true, true))
            rc_ = e4lock;
        else if (!ReadHeadLocked(d))
            rc_ = e4read;
        else if (last > d->count)
            rc_ = e4record;
        else
            rc_ = RefreshObservers(d);
    }
    ~RecordsHold() { Release(); }
    RecordsHold(const RecordsHold&) = delete;
    RecordsHold& operator=(const RecordsHold&) = delete;

    // r4success once held; else why not, and nothing is to be read or written.
    int rc() const { return rc_; }

    // The counters moved as writes of `written` would move them, `affected` of them changing what an
    // observer holds (the change record names those records), and then the bytes `ranges` saved
    // into an open journal. False when either failed: nothing may be written.
    bool BeforeWrites(const std::vector<long>& written, size_t affected,
                      const std::vector<BytesBefore>& ranges) {
        // Written by a call, the counters are handed to an open journal as the header read in this
        // hold has them, so that it need not read them again.
        const off_t from = affected == 0 ? kWritesOffset : kChangesOffset;
        unsigned char was[kHeadMapBytes];
        PutU64(was + kChangesOffset, d_->changes);
        PutU32(was + kWritesOffset, d_->writes);
        if (!(d_->head ||
              BeforeMappedChange(d_->fd, from, kHeadMapBytes - static_cast<size_t>(from), was + from)) ||
            ![&] {
                const NotedRecords noted(written.data(), written.size());
                return CountWritesLocked(d_, affected, static_cast<uint32_t>(written.size()));
            }()) {
            ForgetAsRead(d_);
            return false;
        }
        return BeforeMappedChanges(d_->fd, ranges);
    }

    // The records are written: whatever a handle of this process kept of the table is read again,
    // and the observers are told of `changes`, the records whose keys moved, at once. What an
    // observer could not take.
    int Written(const std::vector<RecordObserver::Change>& changes) {
        TableWritten(d_);
        ForgetAsRead(d_);
        int rc = r4success;
        if (changes.empty()) return rc;
        for (auto& o : d_->observers)
            if (int r = o->RecordsChanged(changes); r != r4success) {
                if (!o->Current()) r = o->CatchUp();
                if (r != r4success) rc = r;
            }
        return rc;
    }

    // Lets the locks go; `rc` set on the handle when it is an error.
    int Release(int rc = r4success) {
        if (locked_) UnlockRange(d_->fd, kDataLock, RecordLock(last_));
        locked_ = false;
        return rc == r4success ? rc : SetError(d_, rc);
    }

  private:
    Data4* d_;
    long last_;
    bool locked_ = false;
    int rc_ = r4success;
};

// Records close together read by one call: a run of at most kStreamBytes, with gaps of at most
// kAheadBytes between the records asked for. Where the run that begins at numbers[i] ends: it
// holds [i, end).
size_t RunEnd(const Data4* d, const std::vector<long>& numbers, size_t i) {
    const size_t w = static_cast<size_t>(d->recordWidth);
    size_t j = i + 1;
    while (j < numbers.size() && static_cast<size_t>(numbers[j] - numbers[i] + 1) * w <= kStreamBytes &&
           static_cast<size_t>(numbers[j] - numbers[j - 1] - 1) * w <= kAheadBytes)
        ++j;
    return j;
}

// A run read for a rewrite.
struct Run {
    size_t from, to; // the records of `numbers` it holds, [from, to)
    long first;      // the first record number it holds
    std::string now; // the records read, as rewritten
    // The records changed, each range of neighbours by its place in `now` and the place of its
    // old bytes in `was`, where they lie one after another.
    struct Changed {
        size_t lo, hi, was;
    };
    std::vector<Changed> changed;
    std::string was;
};

} // namespace

int d4rewriteRecords(Data4* d, const std::vector<long>& recNos,
                     const std::function<void(long recNo, std::string& record)>& change, std::vector<long>* written) {
    if (written) written->clear();
    std::vector<long> numbers;
    if (int rc; !Asked(d, recNos, numbers, rc)) return rc;
    const long first = numbers.front(), last = numbers.back();
    const size_t w = static_cast<size_t>(d->recordWidth);
    RecordsHold hold(d, first, last);
    int rc = hold.rc();
    std::vector<Run> runs;
    for (size_t i = 0; rc == r4success && i < numbers.size();) {
        const size_t j = RunEnd(d, numbers, i);
        Run run{i,  j, numbers[i], std::string(static_cast<size_t>(numbers[j - 1] - numbers[i] + 1) * w, ' '),
                {}, {}};
        if (!ReadAt(d->fd, run.now.data(), run.now.size(), RecordOffset(d, run.first))) rc = e4read;
        runs.push_back(std::move(run));
        i = j;
    }
    // Each record changed as asked; those whose bytes moved are written.
    std::vector<long> changed;
    // The records whose keys moved: the run, the record's place in it, its old bytes' in `was`.
    struct Affected {
        size_t run, at, was;
    };
    std::vector<Affected> affected;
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
                if (moved) affected.push_back({r, at, run.was.size()});
                if (run.changed.empty() || at != run.changed.back().hi)
                    run.changed.push_back({at, at + w, run.was.size()});
                else
                    run.changed.back().hi = at + w;
                run.was += before;
                run.now.replace(at, w, record);
                changed.push_back(numbers[k]);
            }
        }
    }
    if (rc == r4success && !changed.empty()) {
        // The records changed, saved into an open journal by one write; the records a span of the
        // writes passes over go back as they stand, and have nothing to lose.
        std::vector<BytesBefore> ranges;
        for (const Run& run : runs)
            for (const Run::Changed& c : run.changed)
                ranges.push_back({RecordOffset(d, run.first) + static_cast<off_t>(c.lo), c.hi - c.lo,
                                  run.was.data() + c.was});
        if (!hold.BeforeWrites(changed, affected.size(), ranges)) rc = e4write;
        // Each span by one call: from a record changed to the end of the last one changed within
        // `bridged` bytes of the one before.
        for (const Run& run : runs)
            for (size_t c = 0; rc == r4success && c < run.changed.size();) {
                const size_t lo = run.changed[c].lo;
                size_t hi = run.changed[c].hi;
                while (++c < run.changed.size() && run.changed[c].lo <= hi + bridged)
                    hi = run.changed[c].hi;
                if (!WriteOverUnchanged(d->fd, run.now.data() + lo, hi - lo,
                                        RecordOffset(d, run.first) + static_cast<off_t>(lo)))
                    rc = e4write;
            }
        if (rc == r4success) {
            std::vector<std::string> befores, afters;
            befores.reserve(affected.size());
            afters.reserve(affected.size());
            std::vector<RecordObserver::Change> changes;
            for (const Affected& a : affected) {
                befores.push_back(runs[a.run].was.substr(a.was, w));
                afters.push_back(runs[a.run].now.substr(a.at, w));
            }
            for (size_t i = 0; i < affected.size(); ++i)
                changes.push_back({&befores[i], &afters[i],
                                   runs[affected[i].run].first + static_cast<long>(affected[i].at / w)});
            rc = hold.Written(changes);
        }
    }
    if (int released = hold.Release(rc); released != r4success) return released;
    // The handle standing on a record written holds it as written.
    if (d->recNo >= first && d->recNo <= last)
        for (const Run& run : runs)
            if (d->recNo >= run.first && static_cast<size_t>(d->recNo - run.first) * w < run.now.size() &&
                std::binary_search(changed.begin(), changed.end(), d->recNo))
                d->record.assign(run.now, static_cast<size_t>(d->recNo - run.first) * w, w);
    if (written) *written = std::move(changed);
    return r4success;
}

RewriteCalls::RewriteCalls(const Data4* d)
    : width_(d ? static_cast<size_t>(std::max(1, d->recordWidth)) : 1),
      readGap_(static_cast<long>(kAheadBytes / width_)), writeGap_(d && !d->mapped ? readGap_ : 0) {}

bool RewriteCalls::Add(long recNo) {
    const auto [it, added] = records_.insert(recNo);
    if (!added) return false;
    const bool first = it == records_.begin(), last = std::next(it) == records_.end();
    const long before = first ? 0 : *std::prev(it), after = last ? 0 : *std::next(it);
    // Records `gap` apart or closer go by one call.
    auto close = [](long a, long b, long gap) { return b - a - 1 <= gap; };
    // The record falls inside a span, or begins one of its own, or joins the one on either side
    // (or both) to it; `grown`: by how many records the spans grew.
    auto place = [&](long gap, size_t& spans, long& grown) {
        if (!first && !last && close(before, after, gap)) return;
        const bool toBefore = !first && close(before, recNo, gap),
                   toAfter = !last && close(recNo, after, gap);
        spans = spans + 1 - toBefore - toAfter;
        grown = (toBefore ? recNo - before : 0) + (toAfter ? after - recNo : 0);
    };
    long grown = 0;
    place(writeGap_, writes_, grown);
    grown = 0;
    place(readGap_, reads_, grown);
    readSpans_ += static_cast<unsigned long long>(grown);
    return true;
}

size_t RewriteCalls::Calls() const {
    // A read spans at most kStreamBytes: a run longer is read, and written, in more calls, each
    // but the last spanning more than kStreamBytes less a gap and a record.
    const size_t spanBytes = static_cast<size_t>(readSpans_ + reads_) * width_;
    const size_t more = spanBytes / (kStreamBytes - kAheadBytes - width_);
    return reads_ + writes_ + 2 * more;
}

void RewriteCalls::Clear() {
    records_.clear();
    reads_ = writes_ = 0;
    readSpans_ = 0;
}

int d4deleteRecords(Data4* d, const std::vector<long>& recNos) {
    std::vector<long> numbers;
    if (int rc; !Asked(d, recNos, numbers, rc)) return rc;
    const long first = numbers.front(), last = numbers.back();
    const size_t w = static_cast<size_t>(d->recordWidth);
    // The records as they stand, in record order: read once, runs of them close together in one read.
    std::string images(numbers.size() * w, ' ');
    auto imageOf = [&](long recNo) {
        const size_t i =
            static_cast<size_t>(std::lower_bound(numbers.begin(), numbers.end(), recNo) - numbers.begin());
        return images.data() + i * w;
    };
    // Where a call costs a round trip to a file server, the flags of a run read together are written
    // by one call, from the first to the last, the bytes between them as they stand (as a rewrite
    // writes its records); on a local disk, each flag alone.
    struct Bridge {
        size_t from, to; // the records of `numbers` it spans, [from, to)
        std::string was; // the bytes from the first flag to the last, as they stood
    };
    const bool bridged = !d->mapped;
    std::vector<Bridge> bridges;
    RecordsHold hold(d, first, last);
    int rc = hold.rc();
    std::string run;
    for (size_t i = 0; rc == r4success && i < numbers.size();) {
        if (!d->observers.empty() && d->asReadRecNo == numbers[i] && d->asReadChanges == d->changes) {
            d->asRead.copy(images.data() + i * w, w);
            ++i;
            continue;
        }
        const size_t j = RunEnd(d, numbers, i);
        run.resize(static_cast<size_t>(numbers[j - 1] - numbers[i] + 1) * w);
        if (!ReadAt(d->fd, run.data(), run.size(), RecordOffset(d, numbers[i]))) {
            rc = e4read;
            break;
        }
        for (size_t k = i; k < j; ++k)
            run.copy(images.data() + k * w, w, static_cast<size_t>(numbers[k] - numbers[i]) * w);
        if (bridged && j - i > 1)
            bridges.push_back(
                {i, j, run.substr(0, static_cast<size_t>(numbers[j - 1] - numbers[i]) * w + 1)});
        i = j;
    }
    if (rc == r4success) {
        // Each deletion in the order given, over the record as the ones before it left it; the
        // counters moved as that many writes would move them, before any record is written.
        const std::string flags = [&] {
            std::string f(numbers.size(), ' ');
            for (size_t i = 0; i < numbers.size(); ++i)
                f[i] = images[i * w];
            return f;
        }();
        std::vector<std::string> befores;
        befores.reserve(recNos.size());
        std::vector<std::pair<size_t, long>> affected; // the record's before, its number
        for (long recNo : recNos) {
            char* image = imageOf(recNo);
            std::string before(image, w);
            image[0] = '*';
            const std::string_view after(image, w);
            bool moved = false;
            for (auto& o : d->observers)
                moved = moved || o->Affected(before, std::string(after));
            befores.push_back(std::move(before));
            if (moved) affected.emplace_back(befores.size() - 1, recNo);
        }
        // The flags, their old bytes saved into an open journal by one write; the bytes a bridge
        // passes over go back as they stand, and have nothing to lose.
        std::vector<bool> alone(numbers.size(), true);
        for (const Bridge& b : bridges)
            for (size_t k = b.from; k < b.to; ++k)
                alone[k] = false;
        std::vector<BytesBefore> ranges;
        for (size_t i = 0; i < numbers.size(); ++i)
            ranges.push_back({RecordOffset(d, numbers[i]), 1, flags.data() + i});
        if (!hold.BeforeWrites(recNos, affected.size(), ranges)) rc = e4write;
        for (size_t b = 0; rc == r4success && b < bridges.size(); ++b) {
            std::string now = bridges[b].was;
            for (size_t k = bridges[b].from; k < bridges[b].to; ++k)
                now[static_cast<size_t>(numbers[k] - numbers[bridges[b].from]) * w] = images[k * w];
            if (!WriteOverUnchanged(d->fd, now.data(), now.size(), RecordOffset(d, numbers[bridges[b].from])))
                rc = e4write;
        }
        for (size_t i = 0; rc == r4success && i < numbers.size(); ++i)
            if (alone[i] && !WriteAt(d->fd, images.data() + i * w, 1, RecordOffset(d, numbers[i])))
                rc = e4write;
        if (rc == r4success) {
            std::vector<std::string> afters;
            afters.reserve(affected.size());
            std::vector<RecordObserver::Change> changes;
            for (auto [b, recNo] : affected) {
                afters.push_back(befores[b]);
                afters.back()[0] = '*';
            }
            for (size_t i = 0; i < affected.size(); ++i)
                changes.push_back({&befores[affected[i].first], &afters[i], affected[i].second});
            rc = hold.Written(changes);
        }
    }
    if (int released = hold.Release(rc); released != r4success) return released;
    if (std::binary_search(numbers.begin(), numbers.end(), d->recNo)) d->record.assign(imageOf(d->recNo), w);
    return r4success;
}

} // namespace table
