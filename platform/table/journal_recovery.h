#pragma once
// Recovering the rollback journal an update left in a data folder (journal.h writes it). The journal
// of a dead holder is rolled back: every file it names put back as it was before the update, under
// the tables' locks. One that is torn, damaged, of another data folder or names what is no file of
// the folder is set aside, not applied. What was done is written to the data folder's log.
#include <string>

namespace table {

// The journal's name in the data folder; what it keeps aside is named after it.
inline constexpr const char* kJournalName = "Update.jnl";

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
