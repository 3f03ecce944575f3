#pragma once
// The update lock: Update.tst of the data folder held open for output, with no sharing, as file
// number 10. Whoever holds it may change several tables and files as one update (a document
// save, a counter draw, the month end, the scheduled pack). Released by closing file 10
// (CloseFile(kUpdateLockFile)), and by the OS when the process ends in any way.
//
// The update is all or nothing: taking the lock opens a rollback journal (platform/table/journal.h)
// that saves what every change of a file of the data folder overwrites; closing file 10 removes it
// (the commit). A program that ends holding the lock, or dies, leaves it behind, and the update is
// rolled back by the next holder, or by the start-up of any program, before anything else.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace core {

inline constexpr int kUpdateLockFile = 10;

// Returns when the lock is held: held elsewhere, it waits its turn without polling, a run's hold
// letting it in at the next hand-over (core/lock_file.h). Calling it while this program holds the
// lock is a programming error (the program aborts). A folder where Update.tst cannot be opened, the
// journal written or an interrupted update rolled back, is reported and ends the program.
void LockUpdates();

// The update lock of one save, held from construction until Release or the end of the scope, so
// that no way out of the save leaves it held. Take takes it again after a Release.
class UpdateLockHold {
  public:
    UpdateLockHold();
    ~UpdateLockHold() { Release(); }
    UpdateLockHold(const UpdateLockHold&) = delete;
    UpdateLockHold& operator=(const UpdateLockHold&) = delete;
    void Release();
    void Take();

  private:
    bool held_ = true;
};

// Called when LockUpdates or a run's hold finds the lock held elsewhere and has its turn, before
// it waits for the lock itself: lets a test know that this desk is the next one in. Empty: none.
void SetLockWaitObserver(std::function<void()> observer);

// One attempt: with the lock free, file 10 is open and the lock held on return; otherwise, after
// a pause of 500 ms, it returns without it. Nothing is reported either way (a journal that cannot
// be written or rolled back leaves the lock untaken).
void TryLockUpdates();

// File 10 is being closed while held: `complete` when its holder closes it after the update (the
// journal is removed, unless a change could not be saved into it: then the update is undone), false
// when the program ends holding it (the update is undone). Called by the numbered files.
void EndUpdate(bool complete);

// What became of the update under way when a table it needs is held by a run at another desk (a
// pack, an index rebuild, a purge): the load or control's run `opener` under way (table_access.h)
// is to be given up and the program go on.
enum class UpdateGivenUp {
    None,      // no update under way
    Undone,    // begun within the opener: rolled back, the files it opened closed, the lock let go
    Committed, // a run's hold whose screen events were being handled: the run stands between records
    Kept,      // begun before the opener, by what cannot be cut short here: still held
};
UpdateGivenUp GiveUpUpdate(long opener);

// The purge writes its copies of the tables into a folder of the data folder named so, with its
// process number, and only while it holds the update lock: whoever holds the lock and finds one has
// found what a run that died left (a process number alone could be another machine's).
inline constexpr std::string_view kPurgeCopyPrefix = ".purge-";
// With the update lock held: removes every purge copy folder, each with a line in the data folder's
// log.
void RemoveLeftPurgeCopies();

// At the start of a program, once the data folder is known: an update that a program which died
// left half done is rolled back now and a dead purge's copy folders are removed, unless another
// desk holds the lock (its update, a purge perhaps, is under way); the line of a rollback that the
// log could not take then is written. Costs two calls and a look at the folder's names when there is
// nothing to do.
void RollBackInterruptedUpdate();

// The last line of the data folder's log (an interrupted update rolled back, a journal set aside,
// a rollback that could not finish, a table or index the open repaired), when it was written at
// most `days` days before `today` (yyyymmdd); empty otherwise. The supervisor's menu shows it.
std::string RecentRepairReport(const std::string& today, int days = 7);

// The update lock kept across a run's records (a balance or status rebuild). Each record is still
// read (or proven unchanged) and written under the lock, so saves at other desks fall between holds.
// When the screen's events are due (every events' pace), the run asks with one call whether a desk
// waits for the lock: one that does gets in then (the update committed and the lock let go), and
// Take (true when a new hold begins) waits until it is through, so that a save waits at most a pace
// plus its own time. With none waiting the lock is kept, and the events are handled under it (an
// update this program starts meanwhile takes the lock from the run); the update is committed and
// the lock let go once it has been held for kRunUpdateSpanMs, so that a run that dies loses little.
class RunUpdateHold {
  public:
    RunUpdateHold() = default;
    RunUpdateHold(const RunUpdateHold&) = delete;
    RunUpdateHold& operator=(const RunUpdateHold&) = delete;
    ~RunUpdateHold() { Release(); }

    // Before a record: takes the lock unless this hold has it. True when this call took it: a new
    // hold begins, and what other desks saved since the last one is in the tables.
    bool Take();
    // Before the run's progress: once the events are due, lets the lock go if a desk waits for it
    // or the update has lasted its span, and otherwise lets the events be handled until Take.
    void Yield();
    // Commits and lets go now.
    void Release();
    // Whether this hold has the lock: false after a Take that could not take it.
    bool Held() const { return held_; }
    // Called under the lock whenever this hold is about to let it go (a run takes its own writes
    // into what it knows of the tables there); empty: nothing.
    void BeforeLettingGo(std::function<void()> call) { beforeLettingGo_ = std::move(call); }

  private:
    bool held_ = false;
    int fd_ = -1; // Update.tst while held
    std::chrono::steady_clock::time_point since_, paced_;
    std::function<void()> beforeLettingGo_;
};

// How long a run's hold keeps one update open when no desk waits for the lock.
inline constexpr int kRunUpdateSpanMs = 1000;

} // namespace core
