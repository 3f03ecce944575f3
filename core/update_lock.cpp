#include "update_lock.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "dates.h"
#include "lock_file.h"
#include "numbered_files.h"
#include "platform/table/file_io.h"
#include "platform/table/folder_files.h"
#include "platform/table/journal.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/sharing.h"
#include "run_failures.h"
#include "run_state.h"
#include "screen_seams.h"

namespace core {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(500);
constexpr const char* kLockFileName = "Update.tst";

// Whether another open of the file holds the byte at `offset` (one call, nothing taken).
bool LockedElsewhere(int fd, off_t offset) {
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    return table::Io().lock(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

ExclusiveOpen HeldOrNot(bool taken) {
    if (taken) return ExclusiveOpen::Held;
    return errno == EAGAIN || errno == EACCES ? ExclusiveOpen::HeldElsewhere : ExclusiveOpen::Failed;
}

// One attempt at the update lock, no waiting.
ExclusiveOpen TryUpdateByte(int fd) {
    return HeldOrNot(table::LockByte(fd, kUpdateLockByte, true, false));
}

std::function<void()>& LockWaitObserver() {
    static std::function<void()> observer;
    return observer;
}

void NoteWaiting() {
    if (LockWaitObserver()) LockWaitObserver()();
}

// Waits for the update lock in turn: the turn first, behind whoever waits already, then the lock,
// which its holder lets go at its end or, a run, at its next hand-over.
ExclusiveOpen WaitInTurn(int fd) {
    if (!table::LockByte(fd, kUpdateTurnByte, true, true)) return ExclusiveOpen::Failed;
    NoteWaiting();
    return table::LockByte(fd, kUpdateLockByte, true, true) ? ExclusiveOpen::Held : ExclusiveOpen::Failed;
}

// A save, or an update as short: with the lock held elsewhere it waits in turn and keeps the turn
// until its update ends (closing file 10 lets both go), so that a run waits for the whole update.
// Free, it costs what one attempt costs.
ExclusiveOpen TakeForUpdate(int fd) {
    const ExclusiveOpen tried = TryUpdateByte(fd);
    return tried == ExclusiveOpen::HeldElsewhere ? WaitInTurn(fd) : tried;
}

// A run's hold: whoever waits for the lock goes first (the run waits in turn behind them, until
// their update is through), and so does the run itself when the lock is held elsewhere. The turn is
// let go once the lock is held, so that others may wait in it for the run's next hand-over.
ExclusiveOpen TakeForRun(int fd) {
    const ExclusiveOpen tried =
        LockedElsewhere(fd, kUpdateTurnByte) ? ExclusiveOpen::HeldElsewhere : TryUpdateByte(fd);
    if (tried != ExclusiveOpen::HeldElsewhere) return tried;
    const ExclusiveOpen taken = WaitInTurn(fd);
    if (taken == ExclusiveOpen::Held) table::UnlockByte(fd, kUpdateTurnByte);
    return taken;
}

// The run's hold whose screen events are being handled while it keeps the lock: an update this
// program starts meanwhile (an event's work) takes the lock from it, the run taking it anew after.
RunUpdateHold*& EventsUnderHold() {
    static RunUpdateHold* hold = nullptr;
    return hold;
}

// The screen load or control's run under way when the lock was last taken: an update begun within
// the one that meets a held table is its own to give up.
long updateOpener = 0;

ExclusiveOpen OpenLockFile(const std::function<ExclusiveOpen(int fd)>& take) {
    if (EventsUnderHold()) EventsUnderHold()->Release();
    const ExclusiveOpen opened =
        OpenLockedFile(kUpdateLockFile, table::ResolveDataFile(DataFolder, kLockFileName), take);
    if (opened == ExclusiveOpen::Held) updateOpener = std::max(ScreenLoadUnderWay(), ControlRunUnderWay());
    return opened;
}

// With the lock just taken: an update a dead holder left is rolled back first, then this update's
// journal is opened. False, file 10 closed again and the reason in `message`, when the update must
// not start.
bool OpenJournal(std::string& message) {
    std::string error;
    table::TakeWriteFailure();
    bool open = table::BeginJournal(DataFolder, error);
    if (!open && table::JournalPresent(DataFolder)) {
        const table::JournalRecovery recovery = table::RecoverJournal(DataFolder);
        if (recovery.outcome == table::JournalRecovery::Failed) {
            message = recovery.message + ". No update can be saved until it is done.";
            message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
            CloseFile(kUpdateLockFile);
            return false;
        }
        open = table::BeginJournal(DataFolder, error);
    }
    if (!open) {
        message =
            std::string("Could Not Write ") + table::kJournalName +
            (table::DiskFull(table::TakeWriteFailure()) ? ": the disk is full. " : " (" + error + "). ");
        message += kNothingWasSaved;
        CloseFile(kUpdateLockFile);
    }
    return open;
}

// Returns with the lock held, or ends the program.
void TakeLock(const std::function<ExclusiveOpen(int fd)>& take) {
    if (OpenLockFile(take) != ExclusiveOpen::Held) {
        // Waiting would never end: the folder is gone or the file may not be written.
        const int error = errno; // before the path is resolved again
        EndAfterFailure(std::string("Could Not Open ") + kLockFileName +
                        FileFailureCause(table::ResolveDataFile(DataFolder, kLockFileName), error));
        return;
    }
    std::string message;
    if (!OpenJournal(message)) EndAfterFailure(message);
}

} // namespace

void SetLockWaitObserver(std::function<void()> observer) {
    LockWaitObserver() = std::move(observer);
}

void LockUpdates() {
    TakeLock(TakeForUpdate);
}

void TryLockUpdates() {
    if (OpenLockFile(TryUpdateByte) != ExclusiveOpen::Held) {
        std::this_thread::sleep_for(kRetryPause);
        return;
    }
    std::string message;
    OpenJournal(message);
}

void EndUpdate(bool complete) {
    if (!table::JournalOpen()) return;
    if (complete && !table::JournalFailed())
        table::CommitJournal();
    else
        table::AbandonJournal(); // what it did is in the data folder's log
}

UpdateGivenUp GiveUpUpdate(long opener) {
    if (!IsFileOpen(kUpdateLockFile)) return UpdateGivenUp::None;
    if (RunUpdateHold* run = EventsUnderHold()) {
        // The run let its screen's events in between two records: what it wrote is whole.
        run->Release();
        return UpdateGivenUp::Committed;
    }
    if (updateOpener < opener) return UpdateGivenUp::Kept;
    EndUpdate(false);
    // A number drawn, a record read: whatever the update had open goes with it, unwritten.
    CloseFilesOpenedAfter(kUpdateLockFile);
    CloseFile(kUpdateLockFile);
    return UpdateGivenUp::Undone;
}

namespace {

std::vector<std::filesystem::path> PurgeCopyFolders() {
    std::vector<std::filesystem::path> folders;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder, ec))
        if (entry.path().filename().string().starts_with(kPurgeCopyPrefix) && !entry.is_symlink(ec) &&
            entry.is_directory(ec))
            folders.push_back(entry.path());
    return folders;
}

void RemovePurgeCopies(const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders) {
        std::error_code ec;
        size_t files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
            if (entry.is_regular_file(ec)) ++files;
        if (std::filesystem::remove_all(folder, ec) == static_cast<std::uintmax_t>(-1) || ec) continue;
        table::ReportTableRepair(folder.string(), "removed what a purge that did not finish left (" +
                                                      std::to_string(files) + (files == 1 ? " file)" : " files)"));
    }
}

} // namespace

void RemoveLeftPurgeCopies() {
    RemovePurgeCopies(PurgeCopyFolders());
}

void RollBackInterruptedUpdate() {
    const bool owed = table::JournalPresent(DataFolder) || table::UnloggedRollbackPresent(DataFolder);
    const std::vector<std::filesystem::path> copies = PurgeCopyFolders();
    if (!owed && copies.empty()) return;
    // Held elsewhere: another desk's update is under way, a purge's copies perhaps among it.
    if (OpenLockFile(TryUpdateByte) != ExclusiveOpen::Held) return;
    if (owed) table::RecoverJournal(DataFolder);
    RemovePurgeCopies(copies);
    CloseFile(kUpdateLockFile);
}

std::string RecentRepairReport(const std::string& today, int days) {
    // The log only grows: its last line lies in its tail, which is all that is read.
    constexpr size_t kTail = 64 * 1024;
    std::string tail;
    // One byte more tells a longer log, whose tail begins within a line.
    table::ReadFileTail(table::ResolveDataFile(DataFolder, table::kRepairLogName), tail, kTail + 1);
    const bool longer = tail.size() > kTail;
    std::istringstream log(longer ? tail.substr(1) : tail);
    std::string line, last;
    if (longer) std::getline(log, line); // the rest of a line begun before the tail
    while (std::getline(log, line))
        if (line.size() > 19 && line.find_first_not_of("\r") != std::string::npos) last = line;
    if (!last.empty() && last.back() == '\r') last.pop_back();
    // "yyyy-mm-dd hh:mm:ss ..."
    const std::string day = last.size() > 19 ? last.substr(0, 4) + last.substr(5, 2) + last.substr(8, 2) : "";
    if (day.empty() || day < AddDays(today, -days)) return "";
    return last;
}

bool RunUpdateHold::Take() {
    if (held_) {
        if (EventsUnderHold() == this) {
            EventsUnderHold() = nullptr;
            HoldRunEvents(true);
        }
        return false;
    }
    TakeLock([this](int fd) {
        fd_ = fd;
        return TakeForRun(fd);
    });
    held_ = IsFileOpen(kUpdateLockFile);
    if (!held_) return false; // the program has ended
    HoldRunEvents(true);
    since_ = paced_ = std::chrono::steady_clock::now();
    return true;
}

void RunUpdateHold::Yield() {
    if (!held_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - paced_ < std::chrono::milliseconds(kRunEventsPaceMs)) return;
    paced_ = now;
    // File 10 closed behind the hold: the program is ending.
    if (!IsFileOpen(kUpdateLockFile) || LockedElsewhere(fd_, kUpdateTurnByte) ||
        now - since_ >= std::chrono::milliseconds(kRunUpdateSpanMs)) {
        Release();
        return;
    }
    // No desk waits: nobody else can have saved meanwhile, so the run goes on in the same hold.
    EventsUnderHold() = this;
    HoldRunEvents(false);
}

void RunUpdateHold::Release() {
    if (!held_) return;
    if (beforeLettingGo_ && IsFileOpen(kUpdateLockFile)) beforeLettingGo_();
    held_ = false;
    if (EventsUnderHold() == this) EventsUnderHold() = nullptr;
    HoldRunEvents(false);
    CloseFile(kUpdateLockFile);
}

UpdateLockHold::UpdateLockHold() {
    LockUpdates();
}

void UpdateLockHold::Release() {
    if (held_) CloseFile(kUpdateLockFile);
    held_ = false;
}

void UpdateLockHold::Take() {
    if (!held_) LockUpdates();
    held_ = true;
}

} // namespace core
