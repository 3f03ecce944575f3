#pragma once
// The four age buckets of a customer or supplier balance (current, 30, 60, 90 days and older) in
// MasterRecord, where the party's side places them; a blank or non-numeric one counting 0.
#include <string_view>

#include "party.h"

namespace core {

class HeldTags;

// The balance of a customer or supplier record: its four age buckets added, current first.
double AccountBalance(std::string_view record, const Party& party);

// Adds `amount` to bucket `bucket` (0..3) of the `party` buckets. When the amount or a bucket was negative,
// credits meet the oldest balances first: each negative bucket from the oldest to the 30-day one moves into
// the next newer one, and a negative current bucket moves into the oldest for one more such pass.
void AgeBuckets(double amount, int bucket, const Party& party);

// Applies `amount` to the bucket of the month of `date` (yyyymmdd): this month 0, the month before
// 1, two months before 2, any other month 3. Then rewrites MasterRecord over the record of its code
// (positions 2-7) in table slot 1, found along the selected code tag; a code not found writes
// nothing. RecordBuffer is overwritten.
void UpdateAgeing(double amount, std::string_view date, const Party& party);

// The balance of the customer in MasterRecord before PeriodFrom (its brought-forward): its
// adjustments (slot 3) and receipts (slot 5) under its own code, and the invoices (slot 4) of its
// account (the head office's code when it has one) that its transactions listing would list:
// standard, finished, and for the customer at the listing column (24 when the invoice names no
// branch, else CustomerCodeColumn). Each table is read along its code + date tag, or along the
// tag `held` holds for its slot.
double CustomerBroughtForward(const HeldTags* held = nullptr);

// The balance of the supplier in MasterRecord before PeriodFrom (its brought-forward): its
// adjustments (slot 3), invoices (slot 4) and expenses (slot 6) added, its payments (slot 5)
// taken off, each table read along its code + date tag (or the tag `held` holds for its slot).
double SupplierBroughtForward(const HeldTags* held = nullptr);

} // namespace core
