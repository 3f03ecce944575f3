#pragma once
// Saving and deleting supplier expenses: plain functions over the expense screen's open tables
// (payables_slots.h). Each takes the update lock for its writes and releases it before
// returning; the caller shows the message afterwards.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace payables {

// What the expense screen's boxes hold when the save runs.
struct ExpenseEntry {
    std::string searchKey; // the supplier box
    std::string invoice;   // the supplier's invoice number as typed; blank: the next of counter 5
    std::string date;      // dd-mm-yyyy as shown
    std::string account;   // the chosen ledger line (its first 4 characters are the code)
    std::string total;     // including GST, as typed
    std::string gst;       // as the GST box holds it
    std::string details;
};

struct ExpenseSaveResult {
    bool saved = false;
    std::string message; // the refusal, or "Expense saved!"
};

// The age bucket of an expense of `date` (yyyymmdd) seen on `today`: the months between them,
// 3 for anything older, 0 for a later month; nothing when `today`'s year is two or more calendar
// years after the expense's.
std::optional<int> ExpenseBucket(std::string_view date, std::string_view today);

// The checks (the last failing one's message), the bucket, then under the lock: the supplier
// read afresh by its code and the total added to its bucket, the expense appended and posted
// (3110 + total, the account + total less GST, 3120 - GST). MasterRecord holds the supplier as
// written when saved.
ExpenseSaveResult SaveExpense(const ExpenseEntry& entry);

struct ExpenseDeleteResult {
    bool deleted = false;
    bool lineStale = false; // the line's expense is no longer stored as listed: nothing changed
    std::string message;    // the refusal; empty when deleted
};

// Deletes the expense of a list line (ExpenseLines) for the supplier of the box: the checks, each
// stopping the delete, then under the lock the line's record, still live and still the line's
// expense, is deleted, its total taken off its own supplier (by its calendar month) and its
// postings reversed. An empty `line`: no line selected.
ExpenseDeleteResult DeleteExpense(std::string_view searchKey, std::string_view line);

// The supplier's expenses, newest first, as the screen lists them: at most `count` (all when 0
// or less); each line ends with the record number from its 73rd character.
std::vector<std::string> ExpenseLines(std::string_view supplierCode, int count);

// "Max ListBox Items" of the business details: the longest list a screen fills (0: no bound).
int MaxListItems();

} // namespace payables
