#pragma once
// What the customer and the supplier adjustment screens share: the order of their save checks,
// the record they append, the list line they show, the lookup of a list line's adjustment for a
// delete, and the update of the adjusted party's age bucket. The tables are the screens': the
// party (customer or Supplier) in slot 1, the adjustments in slot 3, genled in slot 7.
#include <functional>
#include <string>
#include <string_view>

#include "party.h"

namespace core {

inline constexpr int kAdjustmentPartySlot = 1;
inline constexpr int kAdjustmentPartySearchTag = 21;
inline constexpr int kAdjustmentSlot = 3;
inline constexpr int kAdjustmentNumberTag = 13;
inline constexpr int kAdjustmentGenledSlot = 7;
inline constexpr int kAdjustmentOpeningBalance = 1;

// Opens an adjustment screen's tables: the party table in slot 1 (CODE tag, SEARCHKEY in tag slot
// 21), the adjustments in slot 3 (CODE tag, NUMBER in tag slot 13), the ledger in slot 7 (CODE
// tag). False when a tag cannot be had.
bool OpenAdjustmentTables(const char* party, const char* adjustments, const char* ledger);

// What an adjustment screen holds when its save runs.
struct AdjustmentEntry {
    std::string code; // the code label: the party looked up
    std::string date; // dd-mm-yyyy as shown
    std::string taxInvoice;
    std::string amount; // as typed: ex GST for a customer, including it for a supplier
    std::string gst;    // as typed or worked out
    std::string details;
    int type = 0;        // 0 normal adjustment, 1 opening balance
    int period = 0;      // the age bucket, 0 current .. 3 90 days and older
    std::string account; // the ledger account chosen (suppliers); "" when none
};

struct AdjustmentSaveResult {
    bool saved = false;
    std::string number;
    std::string message; // the refusal, or "Adjustment recorded"
};

// The refusal of a save, the last failing check's message: a user above level 3; the party not
// found (`partyMissing`); an empty date box; a date before EarliestOpenDate (`closedPeriod`);
// amount and GST as typed adding up to 0; an amount, GST or total too large for the record's
// 10-character money fields ("Amount too large!"). Empty when the save may go on.
std::string AdjustmentRefusal(bool partyFound, std::string_view partyMissing, std::string_view dateBox,
                              std::string_view closedPeriod, double amount, double gst, double total);

// An amount rounded to cents as a 10-character money field holds it.
double AdjustmentMoney(double amount);

// The record of an adjustment: a blank, the party code, the date (yyyymmdd), the tax invoice
// number (8), total and GST (money, 10 each), the details (32), type and period (a digit each),
// the ledger account when the table keeps one (`account` empty: none), the number, three blanks.
std::string AdjustmentRecord(std::string_view code, std::string_view date, std::string_view taxInvoice,
                             double total, double gst, std::string_view details, int type, int period,
                             std::string_view account, std::string_view number);

// A line of a screen's adjustment list: 1-10 the date (dd-mm-yyyy), 12-21 the total, 22-31 the
// GST, 33-40 the number, 42-73 the details, then, when the table keeps one, a blank and the
// ledger account, then the record number right-aligned in 8.
std::string AdjustmentListLine(std::string_view date, std::string_view total, std::string_view gst,
                               std::string_view number, std::string_view details, std::string_view account,
                               long recordNo);

// The parts of a list line a delete reads back.
struct AdjustmentListEntry {
    std::string date;  // dd-mm-yyyy
    std::string total; // as listed
    double totalValue = 0;
    double gstValue = 0;
    std::string number;
};
AdjustmentListEntry ReadAdjustmentLine(std::string_view line);

// Under the update lock (hourglass shown): finds the party `partyCode` afresh, takes the next number
// of document counter `counter`, appends AdjustmentRecord's text built by `record` from it to slot 3
// and runs `apply`. Returns the number, or "" when the lock could not be had or the party was
// deleted at another desk meanwhile (nothing written).
std::string AppendAdjustment(int counter, std::string_view partyCode,
                             const std::function<std::string(const std::string& number)>& record,
                             const std::function<void()>& apply);

// Under the update lock: the adjustment `number` (NUMBER tag) whose party code at 2-7 is `code`
// is deleted, the CODE tag selected again and `reverse` run with its record. False, nothing
// changed, when there is no such adjustment. The lock is released before returning.
bool DeleteAdjustment(std::string_view number, std::string_view code,
                      const std::function<void(const std::string& record)>& reverse);

// Reads the party `code` afresh (slot 1, CODE tag), adds `amount` to its bucket `period` and writes
// it back; MasterRecord holds it. Nothing when the party is not found.
void AddToAdjustedBalance(std::string_view code, double amount, int period, const Party& party);

// Runs `each` over the party's adjustments, oldest first, from a seek of its code and a blank on
// the CODE tag of slot 3, with each record's number in the table.
void ForEachAdjustment(std::string_view code,
                       const std::function<void(const std::string& record, long recordNo)>& each);

} // namespace core
