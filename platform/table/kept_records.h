#pragma once
// Records a process keeps of a table between holds of its data lock, in the second way of working
// (sharing.h), where every read is a round trip to the file server: a pick list typed into again,
// or a search made again, finds the records it read the last time in memory. What is kept is
// served only under a hold of the data lock in which the table was found as it was when the
// records were read: the same write counter (moved by every write of ours), change counter and
// record count in the header, read in that hold, and the same size and modification time of the
// file (for programs that write the table without moving the counter), which costs one call a
// hold. When the table was written since by updates of ours, the change record of the data folder
// (change_record.h) names the records they wrote: those kept are read again, one call each, and
// the rest stays. Records read within two seconds of the file's last change are not trusted
// beyond their hold (a change made in the same tick of the file system's clock would leave the
// time as it was), unless that change was an update of ours that the change record names; records
// kept or followed so (by a file time that had not settled) are read again once it has settled
// (change_record.h), so that a write of another program hidden in that tick or in our update is
// seen within two seconds.
#include <sys/types.h>

#include <cstddef>

namespace table {

struct Data4;
struct KeptRecords;

// The records kept of the table, checked against its file in this hold of the data lock, the
// header having been read in it (ReadHeadLocked); everything kept is dropped when the table is
// not as it was. Null in the first way of working, or when the header was not read in this hold;
// null too, without the call the check costs, when nothing is kept of the table and the caller
// does not mean to keep what it reads (`keep`: a run of several records, not a seek's one).
KeptRecords* CheckedKeptRecords(Data4* d, bool keep);
// Copies record `recNo` (full width) to `to` when it is kept.
bool KeptRecord(const KeptRecords* k, long recNo, char* to);
// Keeps `n` full-width records from `first` on, read in this hold; what would pass the memory
// given to kept records is not kept.
void KeepRecords(KeptRecords* k, long first, const char* records, long n);
// Forgets the records kept of the table `d` (a write of this process changed it).
void ForgetKeptRecords(const Data4* d);
// Forgets every record kept, as when every table changed (benchmarks of a first read; tests). As
// whenever kept records are forgotten, the memory they took stays with the process for the next
// read (kKeptBytes at most in all), unless another table needs it.
void ForgetAllKeptRecords();

} // namespace table
