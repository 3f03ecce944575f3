#pragma once
// Codes for new customers and reps, drawn by saves that hold the update lock, and the free record
// ("000000", "000") that a new record overwrites before anything is appended.
#include <string>
#include <string_view>

namespace customers {

// The record number of a record of the slot whose key along the slot's selected tag is
// `freeCode`, or 0 when there is none. RecordBuffer is left alone.
long FreeRecordNumber(int slot, std::string_view freeCode);

struct NewCustomerCode {
    std::string code;      // 6 digits; empty when every code 000001..999999 is taken
    long freeRecordNo = 0; // the free "000000" record to overwrite, or 0 to append
};

// The code of a new customer of `customer` in slot 1 (selects its code tag, tag slot 1): the last
// code plus 1; past 999999 the first code from 000001 up that no live customer has.
NewCustomerCode NextCustomerCode();

// The first rep code 1..999, right-aligned in 3 characters, that no rep of `reps` in `slot` (its
// code tag selected) has; empty when all are taken.
std::string NextRepCode(int slot);

} // namespace customers
