#pragma once
// The stock commitment counters of prodmore that quotes and unfinished and proforma invoices
// keep: the quote save, delete and conversions move them.
#include <string_view>

namespace sales {

// Adds `delta` to the 8-character money counter at record position `position` of the product's
// prodmore record (slot 16, its CODE tag selected) and rewrites the record in place; a result
// below 0 becomes 0 when `floorAtZero` (a give-back never leaves a negative commitment). A
// product without a prodmore record commits nothing: nothing happens. The caller holds the
// update lock. RecordBuffer is overwritten.
void AdjustCommitment(std::string_view code, int position, double delta, bool floorAtZero);

} // namespace sales
