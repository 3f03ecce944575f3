/*
 * Saves, deletes and lists supplier expenses while keeping three things in step: the expense
 * record, the supplier's age buckets and the ledger. A save or delete runs its checks first, then
 * takes the update lock, reads the supplier afresh, writes and releases the lock. The list lines
 * double as the handle for a delete, which reads the record number from the line's end and
 * rebuilds the line to prove that the record is still the same. MasterRecord and RecordBuffer are
 * shared core state that these steps overwrite.
 */
#include "expenses.h"

#include "core/ageing.h"
#include "core/dates.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/message_answers.h"
#include "core/money_width.h"
#include "core/newest_records.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "payables_slots.h"
#include "platform/table/table.h"
#include "records/config1.h"
#include "records/expense.h"
#include "records/supplier.h"
#include "supplier_lookup.h"

namespace payables {
namespace {

using namespace expense_slots;

// The document counter that numbers an expense saved without an invoice number.
constexpr int kExpenseCounter = 5;
constexpr const char* kCreditorsAccount = "3110";
constexpr const char* kGstAccount = "3120";
// Counted from 1, so 72 characters stand before the record number.
constexpr int kLineRecordNumber = 73;

// DeleteExpense rebuilds this text and compares its first 72 characters, so a change of layout
// must keep the record number at the 73rd and the date in the first 10.
std::string ExpenseLine(const core::NumberedRecord& n) {
    const records::Layout& e = records::Expense;
    return core::DateToDisplay(e.get(n.record, "DATE")) + " " + e.get(n.record, "TOTAL") + " " +
           e.get(n.record, "GST") + " " + e.get(n.record, "GLCODE") + " " + e.get(n.record, "DETAILS") +
           "  " + std::to_string(n.recordNo);
}

// Accounts such as 4000 and 4100 are headings, while 4110 can be posted to. A code shorter than 4
// characters, as when no ledger line is chosen, counts as a heading and is refused too.
bool HeadingAccount(std::string_view account) {
    return account.size() < 4 || account.substr(1, 3) == "000" || account.substr(1, 3) == "100";
}

} // namespace

// Goes by calendar months and ignores the day: 30-11-2023 seen on 01-02-2024 gives 2 - 11 + 12 =
// 3.
std::optional<int> ExpenseBucket(std::string_view date, std::string_view today) {
    const int year = core::ParseInt(date.substr(0, 4));
    const int month = core::ParseInt(date.substr(4, 2));
    const int thisYear = core::ParseInt(today.substr(0, 4));
    const int thisMonth = core::ParseInt(today.substr(4, 2));
    if (thisYear - year >= 2) return std::nullopt;
    // A bill dated ahead of this month is current.
    if (year * 12 + month > thisYear * 12 + thisMonth) return 0;
    // The returns above leave the same year or the one before and no later month, so the result
    // can't be negative and one added 12 is enough.
    const int months = thisMonth - month + (thisYear > year ? 12 : 0);
    return months > 3 ? 3 : months;
}

// The checks don't stop at the first failure: each one overwrites the message, so their order
// decides which refusal is shown.
ExpenseSaveResult SaveExpense(const ExpenseEntry& entry) {
    ExpenseSaveResult result;
    const auto supplier = FindSupplierByKey(SupplierBoxKey(entry.searchKey));
    if (!supplier) result.message = "No Supplier specified!";
    const std::string account = entry.account.substr(0, 4);
    if (HeadingAccount(account)) result.message = "Heading Account Only!";
    const std::string date = core::DateToKey(core::Trim(entry.date));
    if (core::Trim(entry.date).empty())
        result.message = "You must specify a Valid Date!";
    else if (date < core::EarliestOpenDate)
        result.message = "Closed Period!";
    const double total = core::NumericValue(entry.total);
    const double gst = core::NumericValue(entry.gst);
    if (total == 0) result.message = "Zero Amount specified!";
    // The record is built from fixed-width fields, so an amount must fit its width before it is
    // written. The width of TOTAL serves for the GST as well.
    const int width = records::Expense.field("TOTAL").length;
    if (!core::MoneyFitsWidth(total, width) || !core::MoneyFitsWidth(gst, width))
        result.message = "Amount too large!";
    if (!core::UserLevelAllows(core::UserAction::Save))
        result.message = "You have No Access to this function!";
    // Past this point the supplier is known to be found, which makes the dereference below valid.
    if (!result.message.empty()) return result;
    const auto bucket = ExpenseBucket(date, core::Today);
    if (!bucket) {
        result.message = "Invalid Date!";
        return result;
    }
    core::MasterRecord = *supplier;
    const std::string code = records::Supplier.get(*supplier, "CODE");

    // Read again under the lock, since the balance may have changed after the lookup above, and
    // ageing an old copy would lose that change.
    const auto stored = LockAndReadSupplier(code);
    if (!stored) {
        result.message = "No Supplier specified!";
        return result;
    }
    core::MasterRecord = stored->record;
    AgeSupplier(total, *bucket, stored->recordNo);
    // The number is drawn only after the last refusal, so a refused save uses none up.
    const std::string invoice = core::Trim(entry.invoice).empty() ? core::NextNumber(kExpenseCounter, 1)
                                                                  : core::PadRight(entry.invoice, 8);
    // The fields are joined in record order with no separators, so each must have its exact width.
    // The leading blank marks the record as live, which DeleteExpense tests.
    core::RecordBuffer = " " + code + invoice + date + account + core::FormatMoney(total, width) +
                         core::FormatMoney(gst, width) + core::PadRight(entry.details, 32) + " ";
    core::WriteRecord(kExpense, 0);
    // A total of 110 with 10 GST posts 110 to 3110, 100 to the expense account and -10 to 3120.
    core::PostToLedger(kCreditorsAccount, date, kGenled, total);
    core::PostToLedger(account, date, kGenled, total - gst);
    if (gst != 0) core::PostToLedger(kGstAccount, date, kGenled, -gst);
    ReleaseUpdateLock();
    result.saved = true;
    result.message = "Expense saved!";
    return result;
}

ExpenseDeleteResult DeleteExpense(std::string_view searchKey, std::string_view line) {
    ExpenseDeleteResult result;
    if (!core::UserLevelAllows(core::UserAction::Delete)) {
        result.message = "You have No Access to this function!";
        return result;
    }
    if (line.empty()) {
        result.message = "No Expense has been selected!";
        return result;
    }
    if (!FindSupplierByKey(SupplierBoxKey(searchKey))) {
        result.message = "Supplier not selected!";
        return result;
    }
    // The part of the line that describes the expense, without the record number; the closed
    // period check reads its date from here.
    const std::string lineText = core::PadRight(line, kLineRecordNumber - 1);
    if (core::DateToKey(lineText.substr(0, 10)) < core::EarliestOpenDate) {
        result.message = "Closed Period!";
        return result;
    }
    const long recordNo = static_cast<long>(core::NumericValue(
        line.size() >= kLineRecordNumber ? line.substr(kLineRecordNumber - 1) : std::string_view()));

    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    // Nothing is written without the lock; the result goes back with `deleted` still false.
    if (!core::IsFileOpen(core::kUpdateLockFile)) return result;
    // The line may be old: the record must still be live and hold the expense the line shows.
    const records::Layout& e = records::Expense;
    table::Data4* expenses = core::Slot(kExpense);
    std::string expense;
    if (recordNo > 0 && table::d4go(expenses, recordNo) == table::r4success)
        expense = core::GetRecord(kExpense);
    // The record number alone isn't proof, so the record must carry the blank live mark and also
    // give the same line text.
    const bool sameLine = !expense.empty() && expense[0] == ' ' &&
                          ExpenseLine({recordNo, expense}).substr(0, kLineRecordNumber - 1) == lineText;
    if (!sameLine) {
        ReleaseUpdateLock();
        result.lineStale = true;
        result.message = "Expense not found! Expense not deleted!";
        return result;
    }
    // The total comes off the expense's own supplier as stored now.
    const auto stored = FindSupplierByCode(e.get(expense, "SUPPCODE"));
    if (!stored) {
        ReleaseUpdateLock();
        result.message = "Supplier not selected!";
        return result;
    }
    core::MasterRecord = stored->record;
    // `expense` is a copy, so its date, account and amounts can still be read after the record is
    // deleted.
    core::DeleteRecord(kExpense, recordNo);
    const std::string date = e.get(expense, "DATE");
    const std::string account = e.get(expense, "GLCODE");
    const double total = core::FieldVal10(expense, e.field("TOTAL").position);
    const double gst = core::FieldVal10(expense, e.field("GST").position);
    core::SelectTag(kSupplierSlot, kSupplierCodeTag);
    core::UpdateAgeing(-total, date, core::kSupplierParty);
    core::PostToLedger(kCreditorsAccount, date, kGenled, -total);
    // Minus the net amount that the save posted: for 110 with 10 GST the three postings are -110,
    // -100 and 10.
    core::PostToLedger(account, date, kGenled, gst - total);
    if (gst != 0) core::PostToLedger(kGstAccount, date, kGenled, gst);
    ReleaseUpdateLock();
    result.deleted = true;
    return result;
}

std::vector<std::string> ExpenseLines(std::string_view supplierCode, int count) {
    std::vector<std::string> lines;
    // This tag's key is supplier code, date and invoice number, so one supplier's expenses lie
    // together in date order.
    core::SelectTag(kExpense, kExpenseCodeTag);
    for (const core::NumberedRecord& n : core::NewestRecords(
             kExpense, supplierCode, "99999", records::Expense.field("SUPPCODE").position, count))
        lines.push_back(ExpenseLine(n));
    return lines;
}

int MaxListItems() {
    return core::ParseInt(records::BusinessDetails.get(core::ConfigRecord1, "MaxListItems"));
}

} // namespace payables
