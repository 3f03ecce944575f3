#pragma once
// Saving and deleting supplier adjustments: plain functions over the supplier adjustments
// screen's open tables (Supplier in slot 1 on tag slots 1 and 21, Sadjust in slot 3 on tag slots
// 3 and 13, genled in slot 7; core/adjustments.h). Each takes the update lock for its writes and
// releases it before returning; the caller shows the message afterwards.
#include <string>
#include <string_view>
#include <vector>

#include "core/adjustments.h"
#include "core/ledger_posting.h"

namespace purchasing {

using SupplierAdjustmentEntry = core::AdjustmentEntry;
using SupplierAdjustmentResult = core::AdjustmentSaveResult;

// -1 for the accounts whose balance an adjustment lowers by its amount (credit nature), else 1.
using core::AccountSign;

// The checks (the last failing one's message), then under the lock: a number of counter 12, the
// record appended, the amount added to the chosen bucket of the supplier read afresh, and the
// postings (3110 the amount; 3120 less the GST of a normal adjustment; the account the amount
// less GST, signed by AccountSign; an opening balance 1010 less the amount).
SupplierAdjustmentResult SaveSupplierAdjustment(const SupplierAdjustmentEntry& entry);

// Deletes the adjustment of a line of the screen's list under the lock, when it is still stored
// for `supplierCode`: its total comes off the bucket the record names, its postings are reversed
// at its date. False when it is not (the data reference error), nothing changed.
bool DeleteSupplierAdjustment(std::string_view line, std::string_view supplierCode);

// The supplier's adjustments as the screen lists them, oldest first.
std::vector<std::string> SupplierAdjustmentLines(std::string_view supplierCode);

} // namespace purchasing
