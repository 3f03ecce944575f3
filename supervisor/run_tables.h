#pragma once
// The tables a supervisor's run over every account or product reads, held in memory for the run.
// Seeking and walking each account's records along tags whose records lie scattered costs a hundred
// calls and more an account; a table read whole in record order costs a few calls a megabyte.
//
// A table is read with its stamp (platform/table: write counter, change counter, count, size and
// time) taken first, and only what the run needs of each record is kept, in the order of the tag
// selected on its slot. At each new hold of the update lock the run checks every stamp (a few calls
// a table): a table that moved is followed by the data folder's change record, the records other
// desks' updates wrote read again and their entries moved to their new places, under the lock; only
// when the change record does not reach back is the table read again whole, with the lock let go
// so that no desk waits for the reading, and the stamps checked again under it. What another desk
// saved between two holds is in what the run reckons with before it writes anything. A table is
// read whole with its stamp taken first, without the lock (ReadStamped): a stamp that falls in the
// middle of another desk's save is followed from that save's start (table::d4changedSince), every
// record it wrote read again, so that a run's reading never waits for a save. What a
// table's stamp cannot show (a write of another program in the same tick of the file's time, or
// made while one of our updates, the run's own hold among them, had it open) is caught by reading
// the table whole at the first hold after that time has settled (table::d4stampDue), before the
// run reckons anything with it: a run never writes from a copy that misses such a write longer.
//
// A run works out what it writes from what it holds before it takes the lock (the other desks go on
// saving meanwhile); under the lock it works out again only what the records other desks wrote
// touch (OnTouched), and its writes of a hold are made together (QueuedWrites).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/held_tags.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/layout.h"

namespace supervisor {

class RunTable {
  public:
    // What the run keeps of a record (full width, deletion flag first): appended to `kept`.
    using Keep = std::function<void(std::string_view record, std::string& kept)>;

    // `name`: the table's name in a message when it cannot be read.
    RunTable(int slot, std::string_view name, Keep keep);

    // Reads the table when it has not been read yet or its stamp has moved since (what it read
    // stands once Moved, under the update lock, finds the stamp where it was): by the change record
    // when it reaches back, else whole. A slot with no table holds nothing. False when the table
    // could not be read (the program has then ended).
    bool Refresh();
    // Brings what is held up to the table by the change record: true when it is current now
    // (unmoved, or followed), false when the table is to be read whole (Refresh), empty when it
    // could not be read (the program has then ended).
    std::optional<bool> Follow();
    // Whether the table has moved since it was read (or was never read): its stamp taken and
    // compared, a few calls. Empty when it could not be read (the program has then ended).
    std::optional<bool> Moved();
    // Whether the table has been read (a slot with no table never is).
    bool read() const { return read_; }
    // Whether the last Refresh or Follow changed the entries: their places may have moved.
    bool readNow() const { return readNow_; }
    // How many times the entries have changed (read, or followed): what a run works out of them is
    // worked out again when this moves.
    std::size_t reads() const { return reads_; }
    // How many times the table was read whole: what a run worked out ahead of its holds from the
    // entries of before is all to be worked out again when this moves.
    std::size_t wholeReads() const { return wholeReads_; }
    // Called by Follow for each record another desk wrote, with what was kept of it before and what
    // is kept now (empty where the tag held or holds no entry of it): a run that worked out ahead
    // what depends on a record works that out again.
    using Touched = std::function<void(std::string_view was, std::string_view now)>;
    void OnTouched(Touched touched) { touched_ = std::move(touched); }
    // Under a hold of the update lock the run has anyway: the stamp the next whole read (Refresh,
    // with the lock let go) takes as its own, the table then standing between updates, so that
    // what other desks write from here on is followed by the change record from an update's end.
    // False when the table could not be read (the program has then ended).
    bool StampForRead();
    // The run wrote the table under this hold: its stamp is taken again before the lock is let go
    // (WalkHeld), once a hold rather than once a write. The run itself knows which of its entries
    // are older than its own writes.
    void Wrote() { written_ = true; }
    // The stamp taken again when the run has written the table since it was last taken. False when
    // the table could not be read (the program has then ended).
    bool Restamp();

    // The entries in the tag's order, as core::TagEntries gives them.
    std::size_t size() const { return entries_.size(); }
    std::size_t Seek(std::string_view key) const { return entries_.Seek(key); }
    bool Begins(std::size_t at, std::string_view key) const { return entries_.Begins(at, key); }
    std::size_t After(std::string_view key, long recordNo) const { return entries_.After(key, recordNo); }
    std::size_t OfRecord(long recordNo) const { return entries_.OfRecord(recordNo); }
    std::string_view KeyAt(std::size_t at) const { return entries_.KeyAt(at); }
    long RecordNo(std::size_t at) const { return entries_.RecordNo(at); }
    std::string_view Kept(std::size_t at) const {
        const std::uint32_t i = entries_.AddedAt(at);
        return std::string_view(kept_).substr(keptAt_[i], keptLength_[i]);
    }

    // What is kept of every record read, in the order read (not the tag's; records the tag left out
    // since among them): the quickest way through all of it.
    template <class Each> void EachKept(Each each) const {
        for (std::size_t i = 0; i < keptAt_.size(); ++i)
            each(std::string_view(kept_).substr(keptAt_[i], keptLength_[i]));
    }

  private:
    bool Read();
    // Keeps what the run needs of `record` for the entry added as `i` (a new one when it is
    // keptAt_.size()).
    void KeepOf(std::string_view record, std::size_t i);

    int slot_;
    std::string name_;
    Keep keep_;
    bool read_ = false;
    bool readNow_ = false;
    bool written_ = false;
    bool stampedForRead_ = false;
    table::TableStamp stampForRead_;
    std::size_t reads_ = 0;
    std::size_t wholeReads_ = 0;
    Touched touched_;
    table::TableStamp stamp_;
    core::TagEntries entries_;
    std::string kept_;
    std::vector<std::size_t> keptAt_;
    std::vector<std::uint32_t> keptLength_;
    std::string scratch_;
    std::string was_;
};

// Reads `tables` without the update lock, each stamped before it is read (RunTable::Refresh): what a
// run reads before its walk, while other desks go on saving. What they save meanwhile, a save under
// way at a stamp among it, is followed at the run's first hold. False when a table could not be
// read (the program has ended).
bool ReadStamped(const std::vector<RunTable*>& tables);

// With a new hold of the lock (`hold` held): every table of `tables` brought up to the table as it
// stands, followed by the change record under the lock; those it cannot follow are read whole with
// the lock let go and checked again under it (under it only once desks have saved during every
// reading for ten seconds). True with the lock held; `rowsRead` set when `rows` was read anew (its
// entries' places may have moved). `readAgain` is called, with the lock let go, after tables were
// read whole again. False when a table could not be read or the lock taken (the program has ended).
bool HeldAndCurrent(const std::vector<RunTable*>& tables, core::RunUpdateHold& hold,
                    const std::function<void()>& readAgain, RunTable* rows, bool& rowsRead);

// For as long as it lives: whenever `hold` is about to let the lock go, `before` (writes the run
// keeps for then), when there is one, then every table of `tables` restamped (RunTable::Restamp).
// ok() turns false for good once one of them failed (the program has then ended).
class RestampOnLettingGo {
  public:
    RestampOnLettingGo(const std::vector<RunTable*>& tables, core::RunUpdateHold& hold,
                       const std::function<bool()>& before = {});
    ~RestampOnLettingGo();
    RestampOnLettingGo(const RestampOnLettingGo&) = delete;
    RestampOnLettingGo& operator=(const RestampOnLettingGo&) = delete;
    bool ok() const { return ok_; }

  private:
    core::RunUpdateHold& hold_;
    bool ok_ = true;
};

// Walks the entries of `rows` (a run's accounts or products) in their tag's order, one at a time
// under the update lock as a run by record does: `show(kept)` before the hold is taken (the
// screen's progress: the hold may be let go there), then `work(at)` under it. Every table of
// `tables` (`rows` among them) is read when the walk begins and again when it moved, found at a new
// hold (read with the lock let go, then checked under it; at the start under the caller's hold when
// it has one); an entry of `rows` read anew is found again by its record number (or the walk goes
// on after its place, when the tag leaves it out now). The tables `work` wrote (RunTable::Wrote) are
// restamped whenever the hold lets the lock go during the walk, after `beforeLettingGo` (writes the
// run keeps for then) when there is one. False when a table could not be read or `work` or
// `beforeLettingGo` returned false (the program has ended). `readAgain` is called, with the lock let
// go, after tables were read whole again: a run works out again there what it worked out ahead.
bool WalkHeld(RunTable& rows, const std::vector<RunTable*>& tables, core::RunUpdateHold& hold,
              const std::function<void(std::string_view kept)>& show,
              const std::function<bool(std::size_t at)>& work,
              const std::function<bool()>& beforeLettingGo = {},
              const std::function<void()>& readAgain = {});

// The writes of a run to one table, kept and made together under the update lock: each a record's
// fields set, written by one rewrite of the table (core::RewriteRecords: the records read as they
// stand under the table's lock, those whose bytes change written, records close together by one
// call) once `most` records wait, or the rewrite would take `calls` reads and writes of records
// (table::RewriteCalls), and whenever the run's hold is about to let the lock go (Flush). The table
// written is then marked on `table` (RunTable::Wrote). A rewrite holds the table's lock from its
// first read to its last write: bounded by its calls, a save at another desk reading the table
// waits for a few dozen calls at most, and the run's hand-over comes between rewrites, however far
// apart the records written lie.
class QueuedWrites {
  public:
    QueuedWrites(int slot, RunTable& table, std::size_t most = 1024, std::size_t calls = 64)
        : slot_(slot), table_(table), most_(most), calls_(calls) {}
    // `bytes` at `position` (1 the deletion flag) of record `recordNo` when it is written. False when
    // a write made because the queue was full failed (the program has then ended).
    bool Put(long recordNo, int position, std::string_view bytes);
    // Writes what waits. False when the write failed (the program has then ended).
    bool Flush();

  private:
    int slot_;
    RunTable& table_;
    std::size_t most_, calls_;
    std::vector<long> recordNos_;
    // What a rewrite of the records queued would cost, from their first Put.
    std::optional<table::RewriteCalls> rewrite_;
    // Each record's fields in the order put: its number, position, and the bytes' place in bytes_.
    struct Field {
        long recordNo;
        int position;
        std::size_t at, length;
    };
    std::vector<Field> fields_;
    std::string bytes_;
};

// Some fields of a layout (or spans of its records), kept of each record one after another after
// its deletion flag, and given back one by one or in a record of blanks of the full width.
class KeptFields {
  public:
    KeptFields(const records::Layout& layout, const std::vector<std::string_view>& names);
    struct Span {
        int position, length;
    };
    KeptFields(const records::Layout& layout, std::vector<Span> spans) : layout_(layout), spans_(std::move(spans)) {
        Place();
    }
    void Keep(std::string_view record, std::string& kept) const;
    RunTable::Keep Keeper() const {
        return [this](std::string_view record, std::string& kept) { Keep(record, kept); };
    }
    // The `i`th field (or span) of what was kept of a record.
    std::string_view Get(std::string_view kept, std::size_t i) const;
    bool Deleted(std::string_view kept) const { return !kept.empty() && kept[0] == '*'; }
    std::string Record(std::string_view kept) const;

  private:
    void Place();
    const records::Layout& layout_;
    std::vector<Span> spans_;
    std::vector<std::size_t> at_; // where each span begins in what is kept
};

} // namespace supervisor
