#pragma once
// A run of reads of some tables under one hold of each table's shared data lock, for a report that
// seeks record by record: without it every seek is a hold of its own (a lock, the header read
// again, an unlock), which on a file server is three round trips more than the seek itself. The
// lock of a table is taken at its first read under the hold and kept for the reads that follow;
// the header is read once a hold. So that writers at other desks are kept waiting only briefly,
// the lock is let go and taken again (the header read afresh) once it has been held for
// kReadHoldFor, and whenever this process would otherwise wait for a lock: it never waits with a
// table held, so no other desk can be waiting on it at the same time. A write of this process to a
// held table lets the hold go first.
//
// In the second way of working, a table the seeks (and short steps along a tag) keep coming back
// to under the hold is read whole, in large pieces, once the record reads they made would have
// cost as many calls as reading it whole; seeks, steps and walks in record order are then served
// from memory (kept_records.h) for as long as the table stays unchanged.
#include <chrono>
#include <vector>

#include "table.h"

namespace table {

// How long a hold keeps a table's lock before it lets go and takes it again.
inline constexpr auto kReadHoldFor = std::chrono::milliseconds(25);

class ReadHold {
  public:
    // Null handles, and handles already under another hold (which keeps them), are passed over.
    explicit ReadHold(const std::vector<Data4*>& tables);
    ~ReadHold();
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;
};

// Lets go of the lock of every held table (it is taken again at the next read): before this
// process waits for anything another desk may hold, or hands control to the user.
void LetGoReadHolds();

} // namespace table
