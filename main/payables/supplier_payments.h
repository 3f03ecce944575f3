#pragma once
// Saving and deleting supplier payments: plain functions over the payments screen's open tables
// (payables_slots.h). Each takes the update lock for its writes and releases it before
// returning; the caller shows the message afterwards.
#include <string>
#include <string_view>
#include <vector>

#include "core/answers.h"

namespace payables {

// What the payments screen's boxes hold when the save runs.
struct PaymentEntry {
    std::string searchKey; // the supplier box
    std::string date;      // dd-mm-yyyy as shown
    std::string cheque;
    std::string amount; // as typed
    int period = 3;     // the bucket paid, 0 current .. 3 ninety days
    std::string details;
    std::string reference;
    int type = 1; // 0 cash .. 5 other
};

struct PaymentSaveResult {
    bool saved = false;
    std::string message; // the refusal, or "Supplier payment Saved!"
};

// The checks (the last failing one's message), then under the lock: the supplier read afresh by
// its code, the payment appended, its amount off the chosen bucket, the supplier rewritten and
// the amount taken off 3110 and 2110. MasterRecord holds the supplier as written when saved.
PaymentSaveResult SaveSupplierPayment(const PaymentEntry& entry);

// The record a save appends (68 characters, deletion flag first).
std::string SpaymentRecord(const PaymentEntry& entry, std::string_view date, std::string_view supplierCode);

struct PaymentDeleteResult {
    bool deleted = false;
    bool lineStale = false; // the line's payment is no longer stored as listed: nothing changed
    std::string message;    // empty when the question was answered No
};

// Deletes the payment of a list line (PaymentLines) for the supplier of the box: the checks,
// each stopping the delete, then the question through `answers` (No stops silently), then under
// the lock the line's record, still live and still the line's payment, is deleted and its amount
// given back to its own supplier's bucket and to 3110 and 2110 at its date. An empty `line`: no
// line selected. MasterRecord holds the supplier as written when deleted.
PaymentDeleteResult DeleteSupplierPayment(std::string_view searchKey, std::string_view line,
                                          const core::Answers& answers);

// The supplier's newest payments, newest first, as the screen lists them: at most `count`, all
// when `count` is 0 or less; each line ends with the record number from its 64th character.
std::vector<std::string> PaymentLines(std::string_view supplierCode, int count);

} // namespace payables
