#pragma once
// Recovering the rollback journal an update left in a data folder (journal.h writes it). The journal
// of a dead holder is rolled back: every file it names put back as it was before the update, under
// the tables' locks. One that is torn, damaged, of another data folder, names what is no file of
// the folder or asks what no rollback can do (a length or an offset beyond what its file could have
// held before the update, a file that is not there) is set aside, not applied. What was done is
// written to the data folder's log.
#include <string>

namespace table {

// The journal's name in the data folder; what it keeps aside is named after it.
inline constexpr const char* kJournalName = "Update.jnl";

struct JournalRecovery {
    enum Outcome {
        None,       // no journal, or one of an update that was complete
        RolledBack, // the files are as they were before the interrupted update
        SetAside,   // unfit (torn, damaged, of another data folder, asking what cannot be done):
                    // renamed aside, not applied
        Failed,     // a failure of the system (a full disk, no rights) stopped the rollback: the
                    // journal stays for the next attempt
    };
    Outcome outcome = None;
    std::string message; // what happened, as written to the data folder's log
};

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
