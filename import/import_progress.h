#pragma once
// How far each import file got, and which run writes the not-found lists. ImportProgress.dat in the
// data folder keeps, for every import file by name, which file it was (its size and digest), the
// option and mode it ran with, the last line of it handled with the counts of the lines up to it,
// whether the run reached its end, and when. A run writes it inside the same update as the lines it
// handles, so a run cut short (the program killed, the machine off) leaves it naming exactly the
// lines that are in the tables; a later run of the same file can go on after them, as it began, and
// no line is applied twice.
//
// One more record names the run whose lines NotFound.txt and its reasons file hold, and the desk
// whose import is under way. One import at a time writes those lists: a run claims them for its
// whole length (a lock that dies with its program), and a second one is told who has them.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/update_lock.h"
#include "import/import_file.h"
#include "import/import_options.h"

namespace data_import {

// An import file as a run reads it.
struct FileIdentity {
    std::string name; // without its folder
    unsigned long long size = 0, digest = 0;
};

// The identity of the file at `path` that `file` has open.
FileIdentity IdentityOf(const std::string& path, const ImportFileReader& file);

// A run's file opened and read through before anything is touched, its fields ending at
// `separator`. Its identity when it is text; otherwise none, `outcome` (RunOutcome,
// WebImportOutcome) saying why: Unreadable with the system's words, or NotText with the message.
template <class Outcome>
std::optional<FileIdentity> OpenRunFile(ImportFileReader& file, const std::string& path, char separator,
                                        Outcome& outcome) {
    if (!file.Open(path, separator)) {
        outcome.kind = Outcome::Unreadable;
        outcome.cause = file.Error();
        return std::nullopt;
    }
    FileIdentity identity = IdentityOf(path, file);
    if (file.content() != ImportFileReader::Content::Text) {
        outcome.kind = Outcome::NotText;
        outcome.cause = NotTextMessage(identity.name, file.content(), separator);
        return std::nullopt;
    }
    return identity;
}

// What a run counts of its lines, kept with its progress, so that a run gone on ends with the counts
// of the whole file. Each kind of run gives the five their meaning.
using RunCounts = std::array<long, 5>;

// What the last run of a file of the same name left.
struct EarlierRun {
    bool sameFile = false; // the same bytes as the file about to be run
    bool complete = false; // it reached the end of its file
    long lastLine = 0;     // the last line of its file it handled
    std::string when;      // "dd-mm-yyyy hh:mm"
    int option = 0;        // the import option it ran (0: web quotes)
    OrderMode mode = OrderMode::Replace;
    RunCounts counts{};    // of its lines up to lastLine
    std::string stamp;     // tells this run from every other
    // NotFound.txt and its reasons file still hold what it wrote; otherwise `listsTakenBy` names
    // the import file of the run that emptied them since ("" when none is on record), on
    // `listsTakenWhen`. Kept, but `listsEdited`: they are no longer as it left them (emptied or
    // edited by hand since).
    bool listsKept = false, listsEdited = false;
    std::string listsTakenBy, listsTakenWhen;
    // Not of the earlier run: the mode a run from the first line takes, the one ticked now.
    OrderMode modeNow = OrderMode::Replace;
};

enum class EarlierRunChoice { GoOn, StartAgain, Cancel };
// Asked before a run whose file has an earlier run on record, before anything is written.
using AskAboutEarlierRun =
    std::function<EarlierRunChoice(const std::string& name, const EarlierRun& earlier)>;

// The import under way at another desk (or another program of this desk).
struct RunningImport {
    std::string desk;  // the machine's name
    std::string name;  // its import file
    std::string since; // "dd-mm-yyyy hh:mm"
};
// Asked when another import has the not-found lists: true to wait until it ends, false to import
// nothing.
using AskAboutRunningImport = std::function<bool(const RunningImport& other)>;
// Called between looks while a run waits for that import to end: the screen handles its window
// events meanwhile. False: the clerk stopped waiting, and the run imports nothing.
using WhileWaiting = std::function<bool()>;

// A question of the import as its screen asks it: the text and the message box's buttons.
struct ImportQuestion {
    std::string text;
    int buttons = 0;
};
// The question about the earlier run: go on after its last line (in its mode), start again (in
// the mode ticked now, which it names), or import nothing (going on is offered only where the same
// file stopped part-way); and what an answer to it chooses.
ImportQuestion EarlierRunQuestion(const std::string& name, const EarlierRun& earlier);
EarlierRunChoice EarlierRunChoiceOf(const EarlierRun& earlier, int answer);
// The question about the other import: wait for it (Yes), or import nothing.
ImportQuestion RunningImportQuestion(const RunningImport& other);

// "Waiting for the import of NAME at desk DESK (since ...) to end ...": the progress while waiting.
std::string WaitingCaption(const RunningImport& other);

class LeftOutLines;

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

    // How a run begins.
    struct Start {
        enum Kind {
            Go,         // the run goes on: after `startAfter` (0: from its first line)
            Cancelled,  // the clerk chose to import nothing
            Unwritable, // `unwritable` could not be opened or written
            Ending,     // the program is ending
            Changed,    // the run's file changed since it was read through (`cause` says so)
        } kind = Go;
        long startAfter = 0;
        OrderMode mode = OrderMode::Replace; // a run gone on keeps the mode it began in
        RunCounts counts{};                  // of the lines up to startAfter
        // Going on, the not-found lines of the first part were replaced by those of another run
        // (the import file `listsTakenBy`, "" when unknown, on `listsTakenWhen`).
        bool listsLost = false;
        std::string listsTakenBy, listsTakenWhen;
        // Going on, the not-found lists were no longer as the first part left them.
        bool listsEdited = false;
        std::string unwritable; // the file's name, and why when that can be told
        std::string cause;
    };

    // Asks `ask` about an earlier run of the file (empty: every run starts at the top), holding
    // nothing while it asks; then claims the not-found lists for a run of option `option` (0: web
    // quotes) over `file` in `mode`, waiting for (or leaving to) an import under way elsewhere as
    // `busy` says (empty: waits; `waiting` is called while it waits and may stop it). Where the
    // earlier run's record changed meanwhile, the claim is let go and the question asked again.
    // A run whose file `reader` (when given) changed meanwhile, while it waited, is refused there,
    // as one whose file changed while it was first read: the lists another run left stay as they
    // are. Then opens `leftOut` (emptied, or kept where the run goes on after lines whose not-found
    // lines are still there) and this run's progress. The claim is held until this object ends.
    Start Begin(const FileIdentity& file, int option, OrderMode mode, const AskAboutEarlierRun& ask,
                const AskAboutRunningImport& busy, LeftOutLines& leftOut, const WhileWaiting& waiting = {},
                ImportFileReader* reader = nullptr);

    // Before a line's progress is shown: lets the lock go when the events are due and a desk waits
    // for it, or the update has lasted its span (core::RunUpdateHold::Yield).
    void Yield() { hold_.Yield(); }
    // Before a line is handled: the lock; false when the program is ending instead.
    bool Take();
    // After a line: every line up to `lastLine` is handled, `counts` counting them all (those of
    // the first part of a run gone on included); `complete` once the file has been read to its
    // end. False when the progress could not be written: the hold is undone.
    bool Done(long lastLine, const RunCounts& counts, bool complete = false);
    // Undoes every line of this hold, and lets the lock go.
    void Undo();
    // Commits and lets the lock go.
    void Release() { hold_.Release(); }
    // The last line whose effects stay in the tables (after an Undo, the last one kept).
    long Kept() const { return written_; }

  private:
    bool Write(long lastLine, const RunCounts& counts, bool complete);
    // Under the update lock: the claim, and the record that names this desk's import as under
    // way; the import under way elsewhere when it is not free.
    enum class Claim { Taken, Busy, Failed, Ending };
    Claim TryClaim(RunningImport& other);

    core::RunUpdateHold hold_;
    const LeftOutLines* leftOut_ = nullptr; // its state is kept with each progress write
    LeftOutLines::State listsKept_{-1, -1, 0, 0};
    std::string listsField_; // listsKept_ as the record holds it
    int fd_ = -1;
    long long at_ = -1; // the offset of this file's record, found at the first write
    FileIdentity file_;
    int option_ = 0;
    OrderMode mode_ = OrderMode::Replace;
    std::string stamp_;
    long written_ = 0;   // the last line whose progress is written
    long holdStart_ = 0; // written_ when the hold began
};

// The outcome of a run (RunOutcome, WebImportOutcome) that Begin did not let begin: false then,
// `outcome` saying why.
template <class Outcome>
bool Began(const RunProgress::Start& start, Outcome& outcome) {
    switch (start.kind) {
    case RunProgress::Start::Go:
        return true;
    case RunProgress::Start::Cancelled:
        outcome.kind = Outcome::Cancelled;
        break;
    case RunProgress::Start::Unwritable:
        outcome.kind = Outcome::NotFoundUnwritable;
        outcome.unwritable = start.unwritable;
        break;
    case RunProgress::Start::Ending:
        outcome.kind = Outcome::Stopped;
        break;
    case RunProgress::Start::Changed:
        outcome.kind = Outcome::Unreadable;
        outcome.cause = start.cause;
        break;
    }
    return false;
}

// What the end message of a run says when it went on after an earlier run of its file: that the
// counts are those of the whole file, and whether NotFound.txt lost the first part's lines; "" for a
// run from the top.
std::string WentOnNote(const RunProgress::Start& start);

} // namespace data_import
