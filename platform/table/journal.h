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

#include "journal_recovery.h"

namespace table {

// What an update's journal tells the data folder's change record (change_record.h), given to it by
// the change record: an update begun, committed or given up, so that what it noted is forgotten
// (`forget`), and one being committed, its journal still open and sound, so that its entries are
// written under the journal like every other change of the update (`record`).
struct UpdateHook {
    void (*forget)() = nullptr;
    void (*record)() = nullptr;
};
void SetUpdateHook(const UpdateHook& hook);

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
// Writes `length` bytes at `offset` of the file open as `fd`, of which only ranges saved first
// (BeforeMappedChange(s)) differ from what the file holds: the bytes between, read by the caller
// under the lock it still holds and written back as they stand, so that one call writes records
// apart, are not saved, nor taken as saved (a later change of them saves them then). False when
// the write failed.
bool WriteOverUnchanged(int fd, const void* bytes, size_t length, off_t offset);

// Undoes the open update from its journal (an update that failed half way) and removes the journal.
JournalRecovery AbandonJournal();

} // namespace table
