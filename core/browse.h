#pragma once
// The record browse buttons of the editing screens (first, last, next, previous).
namespace table {
struct Data4;
}

namespace core {

enum class BrowseStep { First, Last, Next, Previous };

// Moves the table one browse step along its selected order. Past the last record the last stays
// current and before the first the first, so a button never leaves a screen on no record.
// Returns the table layer's result of the move that settled it: r4success when a record is
// current (r4eof for an empty table).
int BrowseTable(table::Data4* data, BrowseStep step);

} // namespace core
