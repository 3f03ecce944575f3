// Invoices whose discounts leave fractions of a cent, saved one after another: the customer's
// balance moves by the total the invoice stores and prints, the ledger by its stored nett and GST,
// and the supervisor's balance recompute and ledger rebuild find nothing to change afterwards.
#include <cmath>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/genled_fixture.h"
#include "invoice_fixture.h"
#include "main/sales/document_totals.h"
#include "main/sales/invoice_save.h"
#include "main/sales/invoice_slots.h"
#include "records/adjust.h"
#include "records/expense.h"
#include "records/posting.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/spayment.h"
#include "records/supplier.h"
#include "supervisor/balance_runs.h"
#include "supervisor/ledger_rebuild.h"

using sales_tests::CustomerRecord;
using sales_tests::ProductLine;
using sales_tests::ProductRecord;
using sales_tests::Row;

namespace {

// Rounds to whole cents, so that differences of doubles compare exactly: 1.10 - 1.00 is not quite
// 0.10 in binary, but gives 10 here.
long Cents(double amount) {
    return std::lround(amount * 100);
}

// One customer, one product and a set of jobs, with helpers that read the balance and ledger back
// from disk. Rows are first gathered in `tables`, then written, and only then are the invoice
// tables opened, so a row added after MakeTables would not reach the files.
class InvoiceRounding : public sales_tests::InvoiceFolderTest {
  protected:
    void SetUp() override {
        InvoiceFolderTest::SetUp();
        StartInvoiceYear();
        tables["customer"] = {CustomerRecord("000003", "HARBOURSID", {{"NAME", "Harbourside Galleries"}})};
        tables["Product"] = {ProductRecord("MAT-WHT", "White mat board", 5, 1000)};
        for (const char* code : kLedgerCodes)
            tables["genled"].push_back(core_tests::Account(code));
        for (const char* code : {"1010", "1020", "2110", "3110", "5010", "5020"})
            tables["genled"].push_back(core_tests::Account(code));
        // A job worked for each invoice with a job discount.
        for (int n = 501; n <= 600; ++n)
            tables["Job"].push_back(Row(
                records::Job, {{"JOBNUM", JobNumber(n)}, {"CUSTCODE", "000003"}, {"WKSHTNUM", "00000009"}}));
        MakeTables();
        // These layouts are not in Layouts(), so MakeTables does not write them; they are made
        // here, empty.
        for (const records::Layout* layout :
             {&records::Adjust, &records::Sinvoice, &records::SinvProd, &records::SinvServ, &records::Expense,
              &records::Sadjust, &records::Spayment, &records::Receipt, &records::Posting,
              &records::Supplier})
            core_tests::MakeCatalogueTable(folder.prefix(), *layout, {});
        ASSERT_TRUE(sales::invoice_slots::OpenInvoiceTables());
    }

    static std::string JobNumber(int n) { return core::ZeroPad(std::to_string(n), 8); }
    // Adds up all the customer's balance buckets, so the result does not depend on which one a
    // save posts to.
    double Balance() {
        const std::string c = Stored(records::Customer, 2, "000003");
        double sum = 0;
        for (int p : records::kCustomerBucketPositions)
            sum += core::FieldVal10(c, p);
        return sum;
    }
};

// Saves 100 amounts under 5 discounts for the same customer, checking each save by how far it
// moves the balance and ledger, then runs the supervisor's recompute and rebuild over the 500
// stored invoices.
TEST_F(InvoiceRounding, TheBalanceAndTheLedgerMoveByTheStoredAndPrintedFigures) {
    struct Discount {
        const char* what;
        std::string invoiceDiscount;
        std::string jobDiscount; // with a job priced at the amount as well
    };
    const Discount discounts[] = {
        {"10%", "10%", ""},        {"12.5%", "12.5%", ""},           {"33.33%", "33.33%", ""},
        {"an amount", "3.37", ""}, {"a job's 33.33%", "", "33.33%"},
    };
    int saved = 0;
    // 1.00, 11.01, 21.02 ... 991.99: every cent once, over the whole range.
    for (int step = 0; step < 100; ++step) {
        // Worked in whole cents until the division, so no error builds up: step 1 is 1101 / 100 =
        // 11.01. The first amount, 1.00, is less than the 3.37 discount, so a discount larger than
        // the goods is tried too.
        const double amount = (100 + 1001 * step) / 100.0;
        for (const Discount& d : discounts) {
            SCOPED_TRACE(core::FormatMoney(amount, 8) + " less " + d.what);
            sales::InvoiceEntry e;
            e.number = "00000000";
            e.customerCode = "000003";
            e.deposit = "0.00";
            e.discount = d.invoiceDiscount;
            sales::DocumentFigures figures;
            figures.date = "20240614";
            figures.productLines = {ProductLine("MAT-WHT", 1, amount, false, 5)};
            if (!d.jobDiscount.empty()) {
                // Steps 0 to 99 take jobs 501 to 600, the ones SetUp made, so no job is invoiced
                // twice.
                figures.jobNumber = JobNumber(501 + step);
                figures.jobCharges = {figures.jobNumber, "20240601", "20240620", d.jobDiscount};
                figures.jobTaskTotals[2] = amount;
            }
            // Balance and ledger build up over all the saves, so both are read afresh just before
            // each one.
            const double balanceBefore = Balance();
            const std::vector<double> ledgerBefore = Ledger();

            const sales::InvoiceSaveResult result = sales::SaveInvoice(e, figures);
            ASSERT_EQ(result.outcome, sales::InvoiceSaveResult::Saved) << result.message;
            ++saved;

            const core::StoredDocumentTotals stored = core::StoredInvoiceTotals(result.header);
            // The tolerance allows only for binary error: 12.5% off 11.01 leaves 9.63375, and
            // storing that unrounded would give 963.375 against 963.
            EXPECT_NEAR(stored.nett * 100, Cents(stored.nett), 1e-6) << "the nett is to the cent";
            // What the printed invoice shows as its total and its GST.
            core::DocumentKind = 0;
            const core::StoredDocumentTotals printed = sales::StoredInvoiceTotals(result.header);
            const std::string printedTotal = core::FormatMoney(printed.nett + printed.gst, 11);
            EXPECT_EQ(printedTotal, core::FormatMoney(stored.nett + stored.gst, 11));
            EXPECT_EQ(core::FormatMoney(printed.gst, 10),
                      core::FormatMoney(core::FieldVal8(result.header, 127), 10));

            // The printed text is turned back into a number, so the balance is held to the rounded
            // figure on paper, not to an unrounded sum behind it.
            EXPECT_EQ(Cents(Balance() - balanceBefore), Cents(core::NumericValue(printedTotal)));
            const std::vector<double> ledger = Ledger(); // 4010, 2140, 6510, 3120, 2160, 4910
            // A stored nett of 9.91 with GST of 0.99 has to move 4010 and 2140 by 10.90 each, and
            // 6510 and 3120 by 0.99 each.
            EXPECT_EQ(Cents(ledger[0] - ledgerBefore[0]), Cents(stored.nett + stored.gst));
            EXPECT_EQ(Cents(ledger[1] - ledgerBefore[1]), Cents(stored.nett + stored.gst));
            EXPECT_EQ(Cents(ledger[2] - ledgerBefore[2]), Cents(stored.gst));
            EXPECT_EQ(Cents(ledger[3] - ledgerBefore[3]), Cents(stored.gst));
            if (HasFatalFailure()) return;
        }
    }
    // 100 amounts times 5 discounts; the checks below would mean little over fewer invoices.
    ASSERT_EQ(saved, 500);

    // The supervisor's runs over what was saved.
    core::CloseAllTables();
    core::CloseFile(core::kGstRateFile);
    // Both snapshots are taken after the last save and before either run, as what the runs must
    // leave unchanged.
    const std::string customerBefore = Stored(records::Customer, 2, "000003");
    const auto ledgerBefore = core_tests::StoredLedgerCells(folder.prefix());
    core::OpenTable("customer", 1, "CODE", 1);
    ASSERT_TRUE(core::TakeTag(1, "SEARCHKEY", 21));
    core::OpenTable("Supplier", 2, "CODE", 2);
    std::vector<std::string> listed;
    supervisor::BalanceRunHooks hooks;
    hooks.checkLine = [&listed](const std::string& line) { listed.push_back(line); };
    EXPECT_EQ(supervisor::RecomputeCustomerBalances("", false, hooks), "");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(listed.empty()) << listed.front();
    core::CloseAllTables();
    EXPECT_EQ(Stored(records::Customer, 2, "000003"), customerBefore);
    supervisor::RebuildLedger(core::Today, [](const std::string&) {});
    // Compares all six accounts, including 2160 and 4910, which the loop above reads but does not
    // check.
    core_tests::ExpectSameLedgerCells(core_tests::StoredLedgerCells(folder.prefix()), ledgerBefore,
                                      {"2140", "4010", "6510", "3120", "2160", "4910"});
}

} // namespace
