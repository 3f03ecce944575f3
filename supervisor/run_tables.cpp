#include "run_tables.h"

#include <algorithm>
#include <chrono>

#include "core/run_failures.h"
#include "platform/table/read_hold.h"
#include "core/table_access.h"

namespace supervisor {

RunTable::RunTable(int slot, std::string_view name, Keep keep)
    : slot_(slot), name_(name), keep_(std::move(keep)) {}

bool RunTable::Refresh() {
    readNow_ = false;
    table::Data4* d = core::Slot(slot_);
    if (!d) return true;
    if (read_) {
        const std::optional<bool> followed = Follow();
        if (!followed) return false;
        if (*followed) {
            stampedForRead_ = false;
            return true;
        }
    }
    table::TableStamp now;
    if (stampedForRead_) {
        now = stampForRead_;
        stampedForRead_ = false;
    } else if (table::d4stamp(d, now) != table::r4success) {
        core::EndAfterFailure("Could Not Read " + name_);
        return false;
    }
    if (read_ && now == stamp_ && !table::d4stampDue(stamp_)) return true;
    // Taken before the read: a write after it moves it, whatever the read saw.
    stamp_ = now;
    readNow_ = true;
    if (Read()) return true;
    core::EndAfterFailure("Could Not Read " + name_);
    return false;
}

std::optional<bool> RunTable::Follow() {
    readNow_ = false;
    table::Data4* d = core::Slot(slot_);
    if (!d) return true;
    if (!read_) return false;
    table::TableStamp now;
    std::vector<long> changed;
    bool followed = false;
    if (table::d4changedSince(d, stamp_, now, changed, followed) != table::r4success) {
        core::EndAfterFailure("Could Not Read " + name_);
        return std::nullopt;
    }
    if (!followed) return false;
    // Taken before the records are read again: a write after it moves it, whatever they show.
    stamp_ = now;
    if (changed.empty()) return true;
    table::Tag4* tag = table::d4tagSelected(d);
    if (!tag) return false;
    {
        // One hold of the table's lock for all the records read again.
        table::ReadHold held({d});
        std::string key;
        for (long recordNo : changed) {
            const bool there = recordNo <= now.count && table::d4go(d, recordNo) == table::r4success;
            if (!there && recordNo <= now.count) {
                core::EndAfterFailure("Could Not Read " + name_);
                return std::nullopt;
            }
            const std::string& record = table::d4recordLow(d);
            const bool inTag = there && table::TagKeyOf(tag, record, key);
            if (touched_) {
                const std::size_t at = entries_.OfRecord(recordNo);
                was_.assign(at < entries_.size() ? Kept(at) : std::string_view());
            }
            const std::size_t i = entries_.Update(recordNo, inTag ? &key : nullptr);
            if (i < entries_.added()) KeepOf(record, i);
            if (touched_)
                touched_(was_, i < entries_.added() ? std::string_view(kept_).substr(keptAt_[i], keptLength_[i])
                                                    : std::string_view());
        }
    }
    readNow_ = true;
    ++reads_;
    return true;
}

std::optional<bool> RunTable::Moved() {
    table::Data4* d = core::Slot(slot_);
    if (!d) return false;
    table::TableStamp now;
    if (table::d4stamp(d, now) != table::r4success) {
        core::EndAfterFailure("Could Not Read " + name_);
        return std::nullopt;
    }
    return !read_ || !(now == stamp_) || table::d4stampDue(stamp_);
}

bool RunTable::StampForRead() {
    table::Data4* d = core::Slot(slot_);
    if (!d) return true;
    if (table::d4stamp(d, stampForRead_) == table::r4success) {
        stampedForRead_ = true;
        return true;
    }
    core::EndAfterFailure("Could Not Read " + name_);
    return false;
}

bool RunTable::Restamp() {
    if (!written_) return true;
    written_ = false;
    table::Data4* d = core::Slot(slot_);
    if (!d || table::d4restamp(d, stamp_) == table::r4success) return true;
    core::EndAfterFailure("Could Not Read " + name_);
    return false;
}

void RunTable::KeepOf(std::string_view record, std::size_t i) {
    if (i == keptAt_.size()) {
        keptAt_.push_back(kept_.size());
        keep_(record, kept_);
        keptLength_.push_back(static_cast<std::uint32_t>(kept_.size() - keptAt_.back()));
        return;
    }
    scratch_.clear();
    keep_(record, scratch_);
    if (scratch_.size() == keptLength_[i]) {
        kept_.replace(keptAt_[i], scratch_.size(), scratch_);
    } else {
        // Of another length now: kept anew at the end (the old bytes stay unused).
        keptAt_[i] = kept_.size();
        keptLength_[i] = static_cast<std::uint32_t>(scratch_.size());
        kept_ += scratch_;
    }
}

bool RunTable::Read() {
    read_ = false;
    entries_.Clear();
    kept_.clear();
    keptAt_.clear();
    keptLength_.clear();
    const int rc =
        core::ReadAlongTag(slot_, [this](const std::string& record, std::string_view key, long recordNo) {
            entries_.Add(key, recordNo);
            KeepOf(record, keptAt_.size());
            return true;
        });
    if (rc != table::r4eof) return false;
    entries_.Sort();
    read_ = true;
    ++reads_;
    ++wholeReads_;
    return true;
}

bool ReadStamped(const std::vector<RunTable*>& tables) {
    return std::all_of(tables.begin(), tables.end(), [](RunTable* t) { return t->Refresh(); });
}

bool HeldAndCurrent(const std::vector<RunTable*>& tables, core::RunUpdateHold& hold,
                    const std::function<void()>& readAgain, RunTable* rows, bool& rowsRead) {
    // The tables that moved since they were read (another desk saved) are read again with the lock
    // let go, so that no desk waits for the reading, and checked once more when it is held again.
    // Only when desks have gone on saving during every reading for seconds are they read under the
    // lock, so that the run gets on however busy the desks are: a count of rounds would have a desk
    // wait for the reading whenever saves come faster than a reading.
    constexpr auto kReadsLetGoFor = std::chrono::seconds(10);
    const auto since = std::chrono::steady_clock::now();
    for (;;) {
        if (!hold.Held()) return false; // the lock could not be taken: nothing is counted without it
        // Followed by the change record under the lock, which costs about a call a record
        // another desk wrote; read whole only where it does not reach back, stamped here under
        // the lock so that the change record follows it from that stamp at the next hold.
        bool moved = false;
        for (RunTable* t : tables) {
            const std::optional<bool> current = t->Follow();
            if (!current) return false;
            if (!*current && !t->StampForRead()) return false;
            moved = moved || !*current;
            rowsRead = rowsRead || (t == rows && rows->readNow());
        }
        if (!moved) return true;
        const bool letGo = std::chrono::steady_clock::now() - since < kReadsLetGoFor;
        if (letGo) hold.Release();
        if (!ReadStamped(tables)) return false;
        rowsRead = rowsRead || (rows && rows->readNow());
        if (!letGo) return true;
        if (readAgain) readAgain();
        hold.Take();
    }
}

RestampOnLettingGo::RestampOnLettingGo(const std::vector<RunTable*>& tables, core::RunUpdateHold& hold,
                                       const std::function<bool()>& before)
    : hold_(hold) {
    // Under the lock no other desk writes: the stamps taken as the hold lets go are those of the
    // tables as they were read or checked, with the run's own writes.
    hold.BeforeLettingGo([this, tables, before] {
        ok_ = ok_ && (!before || before()) &&
              std::all_of(tables.begin(), tables.end(), [](RunTable* t) { return t->Restamp(); });
    });
}

RestampOnLettingGo::~RestampOnLettingGo() {
    hold_.BeforeLettingGo({});
}

bool WalkHeld(RunTable& rows, const std::vector<RunTable*>& tables, core::RunUpdateHold& hold,
              const std::function<void(std::string_view kept)>& show,
              const std::function<bool(std::size_t at)>& work, const std::function<bool()>& beforeLettingGo,
              const std::function<void()>& readAgain) {
    auto heldAndCurrent = [&](bool& rowsRead) {
        return HeldAndCurrent(tables, hold, readAgain, &rows, rowsRead);
    };
    const RestampOnLettingGo restamped(tables, hold, beforeLettingGo);
    bool rowsRead = false;
    if (hold.Held()) {
        // The caller's hold has begun an update of its own (a check list emptied): read under it.
        if (!ReadStamped(tables)) return false;
    } else {
        // Only those not read yet: what moved since the others were read is followed under the
        // lock, which reaches back into a save that was under way as they were read; followed
        // without it, a save under way now could not be, and the table would be read whole again.
        if (!std::all_of(tables.begin(), tables.end(), [](RunTable* t) { return t->read() || t->Refresh(); }))
            return false;
        hold.Take();
        if (!heldAndCurrent(rowsRead)) return false;
    }
    for (std::size_t at = 0; at < rows.size();) {
        const long recordNo = rows.RecordNo(at);
        const std::string key(rows.KeyAt(at));
        show(rows.Kept(at));
        if (hold.Take()) {
            rowsRead = false;
            if (!heldAndCurrent(rowsRead)) return false;
            if (rowsRead) {
                at = rows.OfRecord(recordNo);
                if (at == rows.size()) {
                    at = rows.After(key, recordNo);
                    continue;
                }
            }
        } else if (!hold.Held()) {
            return false; // the lock could not be taken: nothing is counted without it
        }
        if (!restamped.ok()) return false;
        if (!work(at)) return false;
        ++at;
    }
    return true;
}

bool QueuedWrites::Put(long recordNo, int position, std::string_view bytes) {
    if (!rewrite_) rewrite_.emplace(core::Slot(slot_));
    if (rewrite_->Add(recordNo)) recordNos_.push_back(recordNo);
    fields_.push_back({recordNo, position, bytes_.size(), bytes.size()});
    bytes_ += bytes;
    return (recordNos_.size() < most_ && rewrite_->Calls() < calls_) || Flush();
}

bool QueuedWrites::Flush() {
    if (recordNos_.empty()) return true;
    // The fields by record, each record's in the order put.
    std::stable_sort(fields_.begin(), fields_.end(),
                     [](const Field& a, const Field& b) { return a.recordNo < b.recordNo; });
    std::vector<long> written;
    core::RewriteRecords(
        slot_, recordNos_,
        [&](long recordNo, std::string& record) {
            auto it = std::lower_bound(fields_.begin(), fields_.end(), recordNo,
                                       [](const Field& f, long n) { return f.recordNo < n; });
            for (; it != fields_.end() && it->recordNo == recordNo; ++it)
                records::Put(record, it->position, std::string_view(bytes_).substr(it->at, it->length));
        },
        &written);
    recordNos_.clear();
    if (rewrite_) rewrite_->Clear();
    fields_.clear();
    bytes_.clear();
    if (!core::Slot(slot_)) return false; // the write failed: the program has ended
    if (!written.empty()) table_.Wrote();
    return true;
}

KeptFields::KeptFields(const records::Layout& layout, const std::vector<std::string_view>& names)
    : layout_(layout) {
    for (std::string_view name : names) {
        const records::Field& f = layout.field(name);
        spans_.push_back({f.position, f.length});
    }
    Place();
}

void KeptFields::Place() {
    std::size_t at = 1;
    for (const Span& s : spans_) {
        at_.push_back(at);
        at += static_cast<std::size_t>(s.length);
    }
}

void KeptFields::Keep(std::string_view record, std::string& kept) const {
    kept += record.empty() ? ' ' : record[0];
    for (const Span& s : spans_) {
        const std::size_t from = std::min(record.size(), static_cast<std::size_t>(s.position - 1));
        const std::string_view bytes = record.substr(from, static_cast<std::size_t>(s.length));
        kept += bytes;
        kept.append(static_cast<std::size_t>(s.length) - bytes.size(), ' ');
    }
}

std::string_view KeptFields::Get(std::string_view kept, std::size_t i) const {
    return kept.substr(std::min(at_[i], kept.size()), static_cast<std::size_t>(spans_[i].length));
}

std::string KeptFields::Record(std::string_view kept) const {
    std::string record = layout_.blankRecord();
    record[0] = kept.empty() ? ' ' : kept[0];
    for (std::size_t i = 0; i < spans_.size(); ++i)
        records::Put(record, spans_[i].position, Get(kept, i));
    return record;
}

} // namespace supervisor
