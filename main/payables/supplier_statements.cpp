/*
 * Prints supplier statements into the open report file, for one supplier or for the whole supplier
 * table in code order. BeginSupplierStatements opens the file and checks the criteria, and
 * WriteSupplierStatements then writes the heading and one statement for each supplier that passes
 * the balance option. The supplier at hand travels in core::MasterRecord and the period in
 * core::PeriodFrom and core::PeriodTo, so these have to be set before a statement is written. Each
 * statement starts from the balance brought forward, adds adjustments, invoices and expenses,
 * takes off payments, and ends with the resulting balance owing.
 */
#include "supplier_statements.h"

#include "core/ageing.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/held_tags.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/transaction_merge.h"
#include "payables_slots.h"
#include "platform/table/table.h"
#include "records/expense.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "records/supplier.h"
#include "supplier_lookup.h"

namespace payables {
namespace {

using namespace statement_slots;

void Write(const std::string& line) {
    core::ReportOutput().PrintLine(line);
}

std::string Field(const records::Layout& layout, const std::string& record, const char* name) {
    return layout.get(record, name);
}

// The transaction lines of the supplier in MasterRecord from `balance` on; the closing balance.
double WriteTransactions(double balance, const core::HeldTags* held) {
    const std::string code = Field(records::Supplier, core::MasterRecord, "CODE");
    // These values are the positions of the sources in the list given to the merge below, because
    // Next answers with a position. Both orders have to change together, or a record would be read
    // with another table's layout.
    enum { kAdjustmentSource, kInvoiceSource, kPaymentSource, kExpenseSource };
    core::TransactionMerge merge({{kAdjustment, &records::Sadjust, "SUPPCODE", code, {}},
                                  {kInvoice, &records::Sinvoice, "SUPPCODE", code, {}},
                                  {kPayment, &records::Spayment, "CODE", code, {}},
                                  {kExpense, &records::Expense, "SUPPCODE", code, {}}},
                                 held);
    merge.Start();
    // A negative answer from Next ends the loop, so a supplier with no transactions writes no
    // lines and the balance brought forward is returned unchanged.
    for (int source = merge.Next(); source >= 0; source = merge.Next()) {
        const std::string& r = merge.Record(source);
        const std::string& date = merge.Date(source);
        if (source == kAdjustmentSource) {
            const double total = core::NumericValue(Field(records::Sadjust, r, "TOTAL"));
            balance += total;
            // The amount is printed without its sign and the flag carries the direction instead: a
            // total of -25 prints as 25 with the flag set, as a payment does, and the balance
            // falls by 25.
            Write(core::TransactionLine(date, "ADJ", Field(records::Sadjust, r, "NUMBER"),
                                        total < 0 ? -total : total, total < 0, balance,
                                        Field(records::Sadjust, r, "DETAILS")));
        } else if (source == kInvoiceSource) {
            // An invoice stores its total without GST, so both fields are needed: 100.00 and 10.00
            // raise the balance by 110.00.
            const double total = core::NumericValue(Field(records::Sinvoice, r, "TOTALEX")) +
                                 core::NumericValue(Field(records::Sinvoice, r, "GST"));
            balance += total;
            // The details and the pending flag after them.
            Write(core::TransactionLine(date, "INV", Field(records::Sinvoice, r, "INVNUM"), total, false, balance,
                                        Field(records::Sinvoice, r, "DETAIL") +
                                            Field(records::Sinvoice, r, "PENDING")));
        } else if (source == kPaymentSource) {
            const double amount = core::NumericValue(Field(records::Spayment, r, "AMOUNT"));
            balance -= amount;
            Write(core::TransactionLine(date, "PAY", Field(records::Spayment, r, "CHEQNUM"), amount, true, balance,
                                        Field(records::Spayment, r, "DETAILS")));
        } else {
            // Unlike an invoice, an expense is taken from TOTAL alone, with no GST added to it.
            const double total = core::NumericValue(Field(records::Expense, r, "TOTAL"));
            balance += total;
            Write(core::TransactionLine(date, "EXP", Field(records::Expense, r, "INVNUM"), total, false, balance,
                                        Field(records::Expense, r, "GLCODE") + " " +
                                            Field(records::Expense, r, "DETAILS")));
        }
        // Just the source that was written moves on; the others keep their waiting record for the
        // next comparison. This comes last because r and date still refer to the merge's current
        // record.
        merge.Advance(source);
    }
    return balance;
}

void WriteStatement(const SupplierStatementChoice& choice, bool allSuppliers, const core::HeldTags* held) {
    const std::string s = core::MasterRecord;
    Write("");
    Write(core::StyledReportLine(false, false, 10, 6, "Period from " + choice.dateFrom + " to " + choice.dateTo));
    Write("");
    Write(core::StyledReportLine(true, false, 10, 15,
                                 Field(records::Supplier, s, "NAME") + "          Code:" +
                                     Field(records::Supplier, s, "CODE")));
    Write(core::StyledReportLine(true, false, 10, 15,
                                 core::TrimRight(Field(records::Supplier, s, "ADDR2")) + " " +
                                     Field(records::Supplier, s, "POSTCODE")));
    Write("");
    Write(" Date       Typ Number           Cr           Dr      Balance    Reference" + std::string(20, ' '));
    // Neither the supplier nor the dates are passed here, so the result rests on MasterRecord and
    // the period keys the caller has set. The same figure is printed and then used as the start of
    // the running balance.
    const double broughtForward = core::SupplierBroughtForward(held);
    Write(core::BroughtForwardLine(broughtForward));
    const double owing = WriteTransactions(broughtForward, held);
    Write("# 1" + std::string(135, '_'));
    Write(core::StyledReportLine(true, false, 12, 10, "Balance Owing  $" + core::Trim(core::FormatMoney(owing, 12))));
    // The page break follows each statement of a run over all suppliers, the last one included; a
    // single statement gets none.
    if (allSuppliers) Write("NeNewPage");
}

} // namespace

std::string BeginSupplierStatements(const SupplierStatementChoice& choice) {
    std::string message;
    // The file is opened before the criteria are looked at, and a later check replaces an earlier
    // message: a blank date together with an unknown supplier gives the supplier message.
    if (core::OpenReportFile(kSupplierStatementReport) != 0) message = core::ReportFileRefusal();
    if (core::Trim(choice.dateFrom).empty() || core::Trim(choice.dateTo).empty())
        message = "You must specify a Valid Date!";
    if (!core::Trim(choice.supplier).empty() && !FindSupplierByKey(choice.supplier))
        message = "Customer Not Found!";
    return message;
}

bool SupplierBalancePasses(const std::string& supplier, int balanceOption) {
    // Options outside 1 to 4 let the supplier through whatever it owes, which covers 0 for no
    // check.
    if (balanceOption < 1 || balanceOption > 4) return true;
    double owing = 0;
    // Option 2 adds buckets 3, 2 and 1, option 4 takes bucket 3 alone and option 1 adds all four.
    // The buckets are summed before the test, so a credit in one offsets a debt in another.
    for (int bucket = 3; bucket >= balanceOption - 1; --bucket)
        owing += core::FieldVal10(supplier, records::kSupplierBucketPositions[bucket]);
    return owing >= 0.005;
}

void WriteSupplierStatements(const SupplierStatementChoice& choice,
                             const std::function<void(const std::string&)>& progress) {
    Write(" 8 94  210 13 3 17 8 2612 3812 5012 6232");
    Write("Supplier Transactions " + choice.dateFrom + " to " + choice.dateTo + ".");
    Write("# 1   ");
    Write("");
    core::PeriodFrom = core::DateToKey(choice.dateFrom);
    core::PeriodTo = core::DateToKey(choice.dateTo);

    auto statement = [&choice, &progress](bool allSuppliers, const core::HeldTags* held) {
        // The name is reported before the balance check, so progress also moves for suppliers that
        // get no statement.
        progress(Field(records::Supplier, core::MasterRecord, "NAME"));
        if (SupplierBalancePasses(core::MasterRecord, choice.balanceOption))
            WriteStatement(choice, allSuppliers, held);
    };
    if (!core::Trim(choice.supplier).empty()) {
        const auto supplier = FindSupplierByKey(choice.supplier);
        // The supplier is looked up anew here, and if it is not found the report keeps just its
        // heading lines.
        if (!supplier) return;
        core::MasterRecord = *supplier;
        statement(false, nullptr);
        return;
    }
    // Every supplier: the four tables are read once and held rather than sought twice a supplier.
    const core::HeldTags held({kAdjustment, kInvoice, kPayment, kExpense});
    // The tag is chosen before d4top so that top and skip follow the supplier codes.
    core::SelectTag(kSupplierSlot, kSupplierCodeTag);
    table::Data4* suppliers = core::Slot(kSupplierSlot);
    for (int rc = table::d4top(suppliers); rc != table::r4eof && core::Positioned(rc);
         rc = table::d4skip(suppliers, 1)) {
        // MasterRecord is replaced on each round before the statement reads it, and it still holds
        // the last supplier read when the loop ends.
        core::MasterRecord = core::GetRecord(kSupplierSlot);
        statement(true, &held);
    }
}

} // namespace payables
