#pragma once
// The rollback journal of an update. While one is open (the holder of the update lock opens it), the
// first change of any byte of a file of the data folder saves the byte as it was into the journal
// before the change is made: a record, header or index page written over, the length of a file
// before it grows, a file made, and a file replaced by a rename or removed kept aside under a name
// of the journal's. Ending the update removes the journal (the commit). A program that dies in the
// middle leaves the journal behind, and whoever holds the lock next puts every file back as it was.
//
// Every change reaches the journal through the I/O seam (file_io.h), which consults it; bytes
// changed through a shared mapping are announced by the table layer (BeforeMappedChange). The
// journal's own calls go through the seam too, so that they are counted and can be made to fail.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace table {

// The journal's name in the data folder; what it keeps aside is named after it.
inline constexpr const char* kJournalName = "Update.jnl";

// Opens the journal of a new update in `folder` (a prefix ending in "/"), written into its header
// with who holds the update (host, process, a random number) and which folder it is. False, with
// the reason in `error`, when it cannot be made: a journal is already there (errno EEXIST), the
// disk is full, no rights. Nothing has changed then.
bool BeginJournal(const std::string& folder, std::string& error);
// Whether this process has an update's journal open.
bool JournalOpen();
// The data folder of the open update's journal, or empty when none is open.
std::string JournalFolder();
// Whether a change of the open update could not be saved into its journal (the change was refused
// with an error, and so is every later one): the update must be undone, not committed.
bool JournalFailed();
// A change of the open update could not be made whole (gathered appends that could not be written):
// the update is marked failed, to be undone rather than committed.
void FailJournal(int error);
// The update is complete: what it gathered is written (FlushGatheredAppends), then the journal and
// what it kept aside are removed. False when the journal could not be removed; it is then marked
// complete, so that it is never rolled back. Also false when the gathered records could not be
// written: the update has then been undone (AbandonJournal).
bool CommitJournal();

// The bytes the journal of the last update this process ended reached (header and records).
uint64_t LastJournalBytes();

// Bytes [offset, offset + length) of the file open as `fd` are about to change through a shared
// mapping, or by a write whose caller read them under the lock it still holds; `current` holds
// them as they stand (the journal then need not read them). False when the journal could not
// save them: the change must not be made.
bool BeforeMappedChange(int fd, off_t offset, size_t length, const void* current);
// The same for several ranges of one file, apart from each other, saved by one write of the journal.
struct BytesBefore {
    off_t offset;
    size_t length;
    const void* current;
};
bool BeforeMappedChanges(int fd, const std::vector<BytesBefore>& ranges);

struct JournalRecovery {
    enum Outcome {
        None,       // no journal, or one of an update that was complete
        RolledBack, // the files are as they were before the interrupted update
        SetAside,   // torn, damaged or of another data folder: renamed aside, not applied
        Failed,     // the rollback could not finish: the journal stays for the next attempt
    };
    Outcome outcome = None;
    std::string message; // what happened, as written to the data folder's log
};

// Undoes the open update from its journal (an update that failed half way) and removes the journal.
JournalRecovery AbandonJournal();

// Rolls back the journal a dead holder left in `folder`, then removes it; the caller holds the update
// lock, so no live update owns it. Every undone file is synced before the journal goes. What was
// done is also written to the data folder's log. A torn or foreign journal is renamed aside.
JournalRecovery RecoverJournal(const std::string& folder);
// Whether `folder` holds a journal (one call).
bool JournalPresent(const std::string& folder);

// A rollback done when its line could not be written to the data folder's log (a full disk) leaves
// its journal under this name, for the line alone: the next recovery (RecoverJournal, also when no
// journal is there) writes the line and removes the file.
inline constexpr const char* kUnloggedName = "Update.jnl.unlogged";
// Whether `folder` holds a rollback's line still owed to the log (one call).
bool UnloggedRollbackPresent(const std::string& folder);

} // namespace table
