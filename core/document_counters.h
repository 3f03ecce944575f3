#pragma once
// Document counters: the twenty 4-byte counters of number.dat (1 invoices, 2 jobs, 3 worksheets,
// 4 purchase orders, 5 expense references, 7 receipts, 8 quotes, 11 customer adjustments,
// 12 supplier adjustments).
#include <string>

namespace core {

// The next number of `counter` (1..20) as 8 digits with leading zeros; after 99999999 it starts
// again at 1. With `take` non-zero the number is issued (written back), with 0 only shown.
// Re-read from the file at every call; safe against other workstations only under the update
// lock. Empty when number.dat cannot be opened (the program has then been ended).
std::string NextNumber(int counter, int take);

} // namespace core
