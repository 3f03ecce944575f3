#pragma once
// Saving and deleting customer receipts: plain functions over the receipts screen's open tables
// (receipt_slots.h). Each takes the update lock for its writes and releases it before returning;
// the caller shows the message afterwards.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace receivables {

// What the screen's boxes hold when the save runs.
struct ReceiptEntry {
    std::string searchKey;              // the customer box
    std::string date;                   // dd-mm-yyyy as shown
    std::array<std::string, 4> amounts; // 90+, 60+, 30+, current, as typed
    std::string details;
    std::string reference;
    int type = 0;                      // 0 cash .. 5 other
    std::array<std::string, 4> cheque; // number, bank, branch, drawer
    int cardType = 0;                  // 0 not specified, n the n-th card type
    std::string cardName, cardNumber, cardExpiry;
    bool deposit = false; // taken for a quote or invoice, whose DEPOSIT field receives the total
};

struct ReceiptSaveResult {
    bool saved = false;
    std::string number; // the receipt number taken
    double total = 0;
    std::string message; // the refusal, or "Receipt Number ... Saved!"
};

// The checks (the last failing one's message; "Amount too large!" when a paid field, or a
// deposit's total in the document's DEPOSIT field, would not hold its amount whole), then under
// the lock: the customer read afresh, a number not stored yet, the receipt appended, its amounts
// as the record holds them off the customer's buckets (90+ first), the customer rewritten and the
// total posted from 2140 to 2110. MasterRecord is left holding the customer as written.
ReceiptSaveResult SaveReceipt(const ReceiptEntry& entry);

enum class ReceiptDeleteOutcome {
    Deleted,
    Gone,            // no longer stored: nothing changed
    CustomerMissing, // the receipt's customer is not there: nothing changed
};

// Deletes receipt `number` under the lock and gives its amounts back to its own customer's
// buckets, reversing the postings at the receipt's date. MasterRecord holds the customer as
// written when Deleted.
ReceiptDeleteOutcome DeleteReceipt(std::string_view number);

// The record a save appends (152 characters, deletion flag first), from the entry, the number,
// the date (yyyymmdd) and the customer code.
std::string ReceiptRecord(const ReceiptEntry& entry, std::string_view number, std::string_view date,
                          std::string_view customerCode);

// The customer's newest receipts, newest first, as the screen lists them: at most `count`, all
// when `count` is 0 or less. Slot 3 on its CODE tag.
std::vector<std::string> ReceiptLines(std::string_view customerCode, int count);

// The total of a receipt record: its four paid amounts.
double ReceiptTotal(std::string_view record);

} // namespace receivables
