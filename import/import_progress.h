#pragma once
// How far each import file got. ImportProgress.dat in the data folder keeps, for every import file
// by name, which file it was (its size and digest), the last line of it handled, whether the run
// reached its end, and when. A run writes it inside the same update as the lines it handles, so a
// run cut short (the program killed, the machine off) leaves it naming exactly the lines that are in
// the tables; a later run of the same file can go on after them, and no line is applied twice.
#include <functional>
#include <optional>
#include <string>

#include "core/update_lock.h"

namespace data_import {

// An import file as a run reads it.
struct FileIdentity {
    std::string name; // without its folder
    unsigned long long size = 0, digest = 0;
};

// What the last run of a file of the same name left.
struct EarlierRun {
    bool sameFile = false; // the same bytes as the file about to be run
    bool complete = false; // it reached the end of its file
    long lastLine = 0;     // the last line of its file it handled
    std::string when;      // "dd-mm-yyyy hh:mm"
};

enum class EarlierRunChoice { GoOn, StartAgain, Cancel };
// Asked before a run whose file has an earlier run on record, before anything is opened.
using AskAboutEarlierRun =
    std::function<EarlierRunChoice(const std::string& name, const EarlierRun& earlier)>;

// The earlier run of `file`'s name, read under the update lock (so that an update a dead run left
// half done is rolled back first); nothing when none is on record, or when no question is due: the
// last run was of another file and reached its end.
std::optional<EarlierRun> FindEarlierRun(const FileIdentity& file);

// The question a screen asks about an earlier run, as a message box: go on after its last line,
// start again, or import nothing (going on is offered only where the same file stopped part-way).
EarlierRunChoice AskWithMessageBox(const std::string& name, const EarlierRun& earlier);

// The line a run starts after: 0 from the start; -1 when nothing is to be imported.
long StartAfter(const FileIdentity& file, const AskAboutEarlierRun& ask);

// The updates a run's lines are handled in: the update lock kept across lines until a desk waits
// for it (core::RunUpdateHold), the file's progress written inside it after each line. A
// line whose writes cannot all be made is undone with the lines before it in the same hold, back to
// the last progress kept, so that the tables and the progress always agree.
class RunProgress {
  public:
    static constexpr const char* kFileName = "ImportProgress.dat";

    RunProgress() = default;
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // Opens the progress file of the data folder for a run of `file` that starts after line
    // `startAfter`; false when it cannot be made.
    bool Open(const FileIdentity& file, long startAfter);
    // Before a line's progress is shown: lets the lock go when the events are due and a desk waits
    // for it, or the update has lasted its span (core::RunUpdateHold::Yield).
    void Yield() { hold_.Yield(); }
    // Before a line is handled: the lock; false when the program is ending instead.
    bool Take();
    // After a line: every line up to `lastLine` is handled; `complete` once the file has been read
    // to its end. False when the progress could not be written: the hold is undone.
    bool Done(long lastLine, bool complete = false);
    // Undoes every line of this hold, and lets the lock go.
    void Undo();
    // Commits and lets the lock go.
    void Release() { hold_.Release(); }
    // The last line whose effects stay in the tables (after an Undo, the last one kept).
    long Kept() const { return written_; }

  private:
    bool Write(long lastLine, bool complete);

    core::RunUpdateHold hold_;
    int fd_ = -1;
    long long at_ = -1; // the offset of this file's record, found at the first write
    FileIdentity file_;
    long written_ = 0;   // the last line whose progress is written
    long holdStart_ = 0; // written_ when the hold began
};

class LeftOutLines;

// Opens NotFound.txt with its reasons file (kept when the run goes on after `startAfter`) and the
// progress of a run of `file`; the name of a file that could not be opened, or "".
std::string OpenRunFiles(const FileIdentity& file, long startAfter, LeftOutLines& leftOut, RunProgress& progress);

} // namespace data_import
