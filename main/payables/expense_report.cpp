/*
 * Prints the supplier expenses of a date range with their GST and total sums. BeginExpenseReport
 * opens the report file and checks the criteria, and WriteExpenseReport then writes into that open
 * file, so it runs only after an empty message. The writer walks the expense table along one tag
 * picked by the filters and looks up the supplier and account names as it goes. The period, the
 * supplier record and the record buffer are shared core state that a run overwrites.
 */
#include "expense_report.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/purge_cut_offs.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "payables_slots.h"
#include "platform/table/table.h"
#include "records/expense.h"
#include "records/genled.h"
#include "records/supplier.h"
#include "supplier_lookup.h"

namespace payables {
namespace {

using namespace expense_report_slots;

// Compared whole, leading blanks included, with the chosen ledger line, and also printed in the
// heading.
constexpr const char* kAnyLedger = "     Any Ledger";

// An empty result means no account filter; otherwise the code is the first 4 characters of the
// chosen line.
std::string AccountCode(const ExpenseReportChoice& choice) {
    return choice.ledger.empty() || choice.ledger == kAnyLedger ? std::string() : choice.ledger.substr(0, 4);
}

} // namespace

std::string BeginExpenseReport(const ExpenseReportChoice& choice) {
    std::string message;
    if (core::OpenReportFile(kExpenseReport) != 0) message = core::ReportFileRefusal();
    if (core::Trim(choice.dateFrom).empty() || core::Trim(choice.dateTo).empty())
        message = "You must specify a Valid Date!";
    // WriteExpenseReport treats a supplier it can't find as no filter, so without this refusal a
    // mistyped supplier would list the expenses of every supplier.
    if (!core::Trim(choice.supplier).empty() && !FindSupplierByKey(choice.supplier))
        message = "Customer Not Found!";
    return message;
}

void WriteExpenseReport(const ExpenseReportChoice& choice,
                        const std::function<void(const std::string&)>& progress) {
    core::ReportWriter& out = core::ReportOutput();
    const records::Layout& e = records::Expense;
    const std::string account = AccountCode(choice);
    std::string supplierCode;
    if (!core::Trim(choice.supplier).empty()) {
        const auto supplier = FindSupplierByKey(choice.supplier);
        if (supplier) {
            core::MasterRecord = *supplier;
            supplierCode = records::Supplier.get(*supplier, "CODE");
        }
    }
    core::PeriodFrom = core::DateToKey(choice.dateFrom);
    core::PeriodTo = core::DateToKey(choice.dateTo);
    out.PrintLine(" 7148  210 13 8 2230 5337 90111011211432");
    out.PrintLine("Expenses " + choice.dateFrom + " to " + choice.dateTo + ".");
    out.PrintLine("# 1 For Ledger " + (account.empty() ? std::string(kAnyLedger) : choice.ledger));
    // As wide as the lines, so that "Details" stands where the details start.
    out.PrintLine(" Date       Invoice# Supplier" + std::string(23, ' ') + " Ledger" + std::string(35, ' ') +
                  "G.S.T.   Total Inc Details" + std::string(25, ' '));
    for (const std::string& line :
         core::PurgedPeriodLines({core::PurgedDocuments::Supplier}, core::PeriodFrom))
        out.PrintLine(line);

    // The tag and start key of the filters in force; the run ends at another supplier (or
    // account), or at the end of the table.
    table::Data4* expenses = core::Slot(kExpense);
    // Left empty when neither filter is set, which turns off the stop test in the loop.
    std::string stopField;
    std::string stopValue;
    int rc = 0;
    if (!supplierCode.empty()) {
        core::SelectTag(kExpense, kCodeTag);
        // The key starts with the supplier code and then the date, so the seek lands on the
        // supplier's first expense in the period.
        rc = table::d4seek(expenses, supplierCode + core::PeriodFrom);
        stopField = "SUPPCODE";
        stopValue = supplierCode;
    } else if (!account.empty()) {
        core::SelectTag(kExpense, kGlcodeTag);
        // Account 4100 from 01-07-2024 seeks "410020240701".
        rc = table::d4seek(expenses, account + core::PeriodFrom);
        stopField = "GLCODE";
        stopValue = account;
    } else {
        core::SelectTag(kExpense, kDateTag);
        rc = table::d4seek(expenses, core::PeriodFrom);
    }

    double gstSum = 0;
    double totalSum = 0;
    // Only the end of the table stops the run here: a seek that finds no exact key stands on the
    // next higher one, which is a valid start.
    for (; rc != table::r4eof; rc = table::d4skip(expenses, 1)) {
        const std::string r = core::GetRecord(kExpense);
        if (!stopField.empty() && e.get(r, stopField) != stopValue) break;
        // Keys are yyyymmdd, so comparing them as text follows date order.
        if (e.get(r, "DATE") > core::PeriodTo) continue;
        // Needed when a supplier is chosen too: the run then follows the supplier tag, which mixes
        // accounts.
        if (!account.empty() && e.get(r, "GLCODE") != account) continue;
        if (supplierCode.empty()) {
            core::FindRecord(e.get(r, "SUPPCODE"), kSupplierSlot);
            // The supplier is copied out because the account lookup below reuses RecordBuffer.
            // With one supplier chosen, MasterRecord was filled before the loop.
            core::MasterRecord = core::RecordBuffer;
        }
        const std::string name = records::Supplier.get(core::MasterRecord, "NAME");
        progress(name);
        core::FindRecord(e.get(r, "GLCODE"), kGenled);
        // The account's whole name: the page has the room.
        const std::string accountName = records::Genled.get(core::RecordBuffer, "NAME");
        const double gst = core::FieldVal10(r, e.field("GST").position);
        const double total = core::FieldVal10(r, e.field("TOTAL").position);
        gstSum += gst;
        totalSum += total;
        out.PrintLine(" " + core::DateToDisplay(e.get(r, "DATE")) + " " + e.get(r, "INVNUM") + " " + name +
                      " " + e.get(r, "GLCODE") + " " + core::PadRight(accountName, 32) +
                      core::FormatMoney(gst, 11) + core::FormatMoney(total, 12) + " " + e.get(r, "DETAILS"));
    }
    out.PrintLine("# 1" + std::string(150, '_'));
    // The 89 blanks span the line up to the GST: 1 + 10 date + 1 + 8 invoice + 1 + 30 name + 1 + 4
    // account + 1 + 32 account name.
    out.PrintLine(std::string(89, ' ') + core::FormatMoney(gstSum, 11) + core::FormatMoney(totalSum, 12));
}

} // namespace payables
