/*
 * Runs two supplier payments and then two expenses through the payables saves, so that the demo
 * rows come from the program's own logic. SaveDemoPayables sets up the run and the date; each
 * helper then opens its tables, fills its entries, saves them in order and closes the tables. The
 * first failure stops the run and puts the entry's date and the save's message in the error text.
 */
#include "demo_payables.h"

#include "demo_run_state.h"
#include "main/payables/expenses.h"
#include "main/payables/supplier_payments.h"

namespace tools {
namespace {

bool SavePayments(std::string& error) {
    core::OpenTable("supplier", 1, "CODE", 1);
    core::OpenTable("spayment", 3, "CODE", 3);
    core::OpenTable("GENLED", 15, "CODE", 15);
    if (!core::TakeTag(1, "SEARCHKEY", 21) || !core::TakeTag(3, "CHEQNUM", 23)) {
        error = "cannot open the tables of the demo payments";
        return false;
    }
    // Clearview Glass is paid by cheque ahead of its bills.
    payables::PaymentEntry payments[2];
    payments[0].date = "05-12-2026";
    payments[0].cheque = "000812";
    payments[0].amount = "250.00";
    payments[0].period = 3;
    payments[0].details = "September statement";
    payments[1].date = "12-12-2026";
    payments[1].cheque = "000815";
    payments[1].amount = "180.00";
    payments[1].period = 2;
    payments[1].details = "October statement";
    payments[1].reference = "A";
    for (payables::PaymentEntry& p : payments) {
        // The supplier is named by search key, not by code: CLEARVIEW is supplier 000002 of the
        // demo suppliers, which must be in the folder first.
        p.searchKey = "CLEARVIEW";
        const auto saved = payables::SaveSupplierPayment(p);
        if (!saved.saved) {
            error = "cannot save the demo payment of " + p.date + ": " + saved.message;
            return false;
        }
    }
    core::CloseAllTables();
    return true;
}

bool SaveExpenses(std::string& error) {
    core::OpenTable("supplier", 1, "CODE", 1);
    // The ledger table goes into slot 7 here but slot 15 for the payments, so each helper opens
    // its own set after the other has closed.
    core::OpenTable("genled", 7, "CODE", 17);
    core::OpenTable("Expense", 9, "CODE", 19);
    if (!core::TakeTag(1, "SEARCHKEY", 21)) {
        error = "cannot open the tables of the demo expenses";
        return false;
    }
    // What the expense reports list in December: a courier run and packing materials.
    payables::ExpenseEntry expenses[2];
    expenses[0] = {"SWIFTFRT", "SF20871", "08-12-2026", "6160", "82.50", "7.50", "Courier run to Geelong"};
    expenses[1] = {"HERITAGE", "HF1193", "11-12-2026", "6150", "44.00", "4.00", "Packing tape and labels"};
    for (const payables::ExpenseEntry& e : expenses) {
        const auto saved = payables::SaveExpense(e);
        if (!saved.saved) {
            error = "cannot save the demo expense of " + e.date + ": " + saved.message;
            return false;
        }
    }
    core::CloseAllTables();
    return true;
}

} // namespace

bool SaveDemoPayables(const std::string& prefix, std::string& error) {
    RunStateKept kept;
    std::string shown;
    StartDemoSaves(prefix, shown);
    // Set before either helper runs, because both work under this one date.
    core::Today = "20261214";
    // The && keeps the order: expenses are tried once the payments are in, and a payment's error
    // text is not overwritten.
    return SavePayments(error) && SaveExpenses(error);
}

} // namespace tools
