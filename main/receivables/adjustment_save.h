#pragma once
// Saving and deleting customer adjustments: plain functions over the adjustments screen's open
// tables (customer in slot 1 on tag slots 1 and 21, Adjust in slot 3 on tag slots 3 and 13,
// genled in slot 7). Each takes the update lock for its writes and releases it before
// returning; the caller shows the message afterwards.
#include <string>
#include <string_view>
#include <vector>

#include "core/adjustments.h"

namespace receivables {

inline constexpr int kAdjustCustomerSlot = 1;
inline constexpr int kAdjustCustomerSearchTag = 21;
inline constexpr int kAdjustSlot = 3;
inline constexpr int kAdjustNumberTag = 13;
inline constexpr int kAdjustGenledSlot = 7;

using AdjustmentEntry = core::AdjustmentEntry;
using AdjustmentSaveResult = core::AdjustmentSaveResult;

// The checks (the last failing one's message), then under the lock: a number of counter 11, the
// record appended, the total added to the chosen bucket of the customer read afresh, and the
// postings (2140, and 4010 or for an opening balance 1010; 6510 and 3120 for the GST of a normal
// adjustment). MasterRecord is left holding the customer as written.
AdjustmentSaveResult SaveCustomerAdjustment(const AdjustmentEntry& entry);

enum class AdjustmentDeleteOutcome { Deleted, ReferenceError };

// Deletes the adjustment of a line of the screen's list under the lock, when it is still stored
// for `customerCode`: its total comes off the bucket the record names, its postings are reversed
// at its date.
AdjustmentDeleteOutcome DeleteCustomerAdjustment(std::string_view line, std::string_view customerCode);

// The customer's adjustments as the screen lists them, oldest first.
std::vector<std::string> AdjustmentLines(std::string_view customerCode);

} // namespace receivables
