// One document of every kind saved by its own save on the demo's day, beside the demo's own: a
// consignment, a proforma, an unfinished invoice then finished, a quote converted then finished, a
// standard invoice edited and another emptied, a supplier invoice with a fractional quantity, a
// line without a product and a service on a liability account, a supplier adjustment on it too, an
// expense, a payment, an adjustment, a receipt and postings, those to stock on hand (2160) and to
// closing stock (4910) in this and the last financial year. The supervisor's ledger rebuild then
// gives every ledger cell the saves left; and after the year's end, with an adjustment and stock
// postings entered into the year just ended and the new one, the rebuild, and the purge of that
// year followed by the rebuild, give every cell of the rolled ledger.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/adjustments.h"
#include "core/formats.h"
#include "core/formula_file.h"
#include "core/gst_rates.h"
#include "core/tests/genled_fixture.h"
#include "main/jobs/task_state.h"
#include "main/ledger/ledger_accounts.h"
#include "main/ledger/manual_postings.h"
#include "main/payables/expenses.h"
#include "main/payables/supplier_payments.h"
#include "main/purchasing/invoice_save.h"
#include "main/purchasing/order_lines.h"
#include "main/purchasing/sadjustment_save.h"
#include "main/receivables/adjustment_save.h"
#include "main/receivables/receipt_save.h"
#include "main/sales/document_lines.h"
#include "main/sales/invoice_save.h"
#include "main/sales/invoice_slots.h"
#include "main/sales/quote_conversion.h"
#include "main/sales/quote_slots.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/invserv.h"
#include "records/product.h"
#include "testing/stored_records.h"
#include "tools/mkdata/demo_invoices.h"
#include "tools/mkdata/demo_run_state.h"
#include "tools/mkdata/tests/demo_year_fixture.h"

namespace {

using mkdata_tests::Cells;
using mkdata_tests::ExpectEveryCell;

// The invoice editor's save of `d` on the demo's day; the number it drew.
std::string SaveNew(const tools::DemoInvoice& d, const std::string& shown) {
    std::string header;
    const std::string error = tools::SaveEnteredInvoice(d, shown, header);
    EXPECT_EQ(error, "") << d.reference;
    return header.empty() ? std::string() : records::Invoice.get(header, "INVNUM");
}

// Stored invoice `number` loaded as the invoice editor holds it, saved again with `edit` applied
// to what the editor shows (its entry and figures); the save's message.
template <class Edit> std::string SaveStored(const std::string& number, Edit edit) {
    using namespace sales::invoice_slots;
    core::SelectTag(kInvoice, kInvoice);
    if (core::FindRecord(number, kInvoice) != 0) return "no invoice " + number;
    const std::string h = core::RecordBuffer;
    const auto& i = records::Invoice;
    sales::DocumentFigures figures;
    figures.priceLevel = core::ParseInt(i.get(h, "TRADE"));
    figures.date = i.get(h, "DATE");
    for (int rc = core::FindRecord(number, kInvprod); rc == 0; rc = table::d4skip(core::Slot(kInvprod), 1)) {
        const std::string stored = core::GetRecord(kInvprod);
        if (records::Invprod.get(stored, "INVNUM") != number) break;
        const bool found = core::FindRecord(records::Invprod.get(stored, "PRODCODE"), kProduct) == 0;
        figures.productLines.push_back(
            sales::LoadedInvoiceProductLine(stored, found, core::RecordBuffer, figures.priceLevel));
    }
    for (int rc = core::FindRecord(number, kInvserv); rc == 0; rc = table::d4skip(core::Slot(kInvserv), 1)) {
        const std::string stored = core::GetRecord(kInvserv);
        if (records::Invserv.get(stored, "INVNUM") != number) break;
        figures.serviceLines.push_back(sales::RebuildServiceLine(stored));
    }
    sales::InvoiceEntry entry;
    entry.number = number;
    // The customer entered: the branch of an invoice made out to its head office.
    const std::string branch = i.get(h, "BRANCHCODE");
    entry.customerCode = core::Trim(branch).empty() ? i.get(h, "CUSTCODE") : branch;
    entry.reference = i.get(h, "REFERENCE");
    entry.deposit = i.get(h, "DEPOSIT");
    entry.discount = core::Trim(i.get(h, "DISCOUNT"));
    entry.taxIndex = core::ParseInt(i.get(h, "TAXCODE"));
    entry.consignment = i.get(h, "INVTYPE2") == "1";
    entry.proforma = i.get(h, "INVTYPE2") == "2";
    entry.unfinished = i.get(h, "UNFINISHED") == "1";
    edit(entry, figures);
    const sales::InvoiceSaveResult r = sales::SaveInvoice(entry, figures);
    return r.message;
}

// An ordinary adjustment as the customer or supplier adjustments screen takes it.
core::AdjustmentEntry Adjustment(const char* code, const char* date, const char* amount, const char* gst,
                                 const char* details, const char* account = "") {
    core::AdjustmentEntry a;
    a.code = code;
    a.date = date;
    a.amount = amount;
    a.gst = gst;
    a.details = details;
    a.account = account;
    return a;
}

class EveryDocumentRebuild : public mkdata_tests::DemoYearTest {
  protected:
    // The invoices: new ones of each kind, stored ones finished, edited and emptied.
    void SaveInvoices(const std::string& prefix) {
        tools::RunStateKept kept;
        std::string shown;
        tools::StartDemoSaves(prefix, shown);
        core::Today = mkdata_tests::kDemoDay;
        core::DocumentKind = 0;
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        core::LoadFormulaRecord();
        ASSERT_TRUE(sales::invoice_slots::OpenInvoiceTables());

        // Fitzroy Art Studio takes black mat board on consignment; the stock leaves with it.
        tools::DemoInvoice consignment{kDay, "000005", "On consignment",
                                       "",   false,    {{"MAT-BLK", "1", "14.60"}}};
        consignment.consignment = true;
        SaveNew(consignment, shown);
        tools::DemoInvoice proforma{kDay, "000005", "Proforma", "", false, {{"MLD-OAK20", "2", "7.50"}}};
        proforma.proforma = true;
        SaveNew(proforma, shown);
        // An unfinished invoice, then finished on the same day.
        const std::string unfinished =
            SaveNew({kDay, "000002", "Glass to follow", "", true, {{"GLS-2MM", "3", "18.70"}}}, shown);
        EXPECT_EQ(SaveStored(unfinished,
                             [](sales::InvoiceEntry& e, sales::DocumentFigures&) { e.unfinished = false; }),
                  "Invoice saved!");
        // The demo's first invoice edited: its glass taken off, a 10% discount given.
        EXPECT_EQ(SaveStored("00010479",
                             [](sales::InvoiceEntry& e, sales::DocumentFigures& f) {
                                 f.productLines.erase(f.productLines.begin() + 2);
                                 e.discount = "10%";
                             }),
                  "Invoice saved!");
        // A standard invoice saved and then emptied: deleted, its effects given back.
        const std::string emptied =
            SaveNew({kDay, "000002", "Saved in error", "", false, {{"BCK-MDF3", "2", "5.40"}}}, shown);
        EXPECT_EQ(SaveStored(emptied,
                             [](sales::InvoiceEntry&, sales::DocumentFigures& f) { f.productLines.clear(); }),
                  "Invoice deleted!");

        // Gallery One's quote of two mouldings converted whole, then finished.
        core::CloseAllTables();
        ASSERT_TRUE(sales::quote_slots::OpenQuoteTables());
        sales::QuoteConversion conversion;
        conversion.quoteNumber = "00002275";
        sales::ConvertQuote(conversion);
        ASSERT_TRUE(conversion.converted) << conversion.message;
        core::CloseAllTables();
        ASSERT_TRUE(sales::invoice_slots::OpenInvoiceTables());
        EXPECT_EQ(SaveStored(conversion.invoiceNumber,
                             [](sales::InvoiceEntry& e, sales::DocumentFigures&) { e.unfinished = false; }),
                  "Invoice saved!");
        EXPECT_EQ(shown, "");
    }

    // Purchasing, payables, receivables and the ledger, one document each.
    void SaveOthers(const std::string& prefix) {
        tools::RunStateKept kept;
        std::string shown;
        tools::StartDemoSaves(prefix, shown);
        core::Today = mkdata_tests::kDemoDay;
        ASSERT_TRUE(purchasing::OpenSupplierInvoiceTables());
        // 12.5 metres at 5.87 (73.375 ex GST), a code no product has (the line editor adds it
        // without one: purchases, not stock) and an equipment loan repayment billed with them.
        purchasing::SupplierInvoiceEntry invoice;
        invoice.numberBox = "AM50388 ";
        invoice.supplierCode = "000001";
        invoice.documentDate = kDay;
        invoice.detail = "Moulding and loan instalment";
        invoice.productLines = {
            purchasing::BuildOrderProductLine("MLD-BLK35", "Black Gloss Moulding 35mm", 12.5, 5.87, 0.587),
            purchasing::BuildOrderProductLine("", "", 2, 5, 0.5)};
        invoice.serviceLines = {purchasing::BuildOrderServiceLine("Loan instalment", "1", "3310", 120, 0)};
        const purchasing::LineTotals t =
            purchasing::TotalsOfLines(invoice.productLines, invoice.serviceLines);
        invoice.totalEx = core::FormatMoney(t.Ex(), 8);
        invoice.totalInc = core::FormatMoney(t.Inc(), 8);
        const purchasing::SupplierInvoiceResult saved =
            purchasing::SaveSupplierInvoice(invoice, tools::NoToEveryQuestion());
        EXPECT_TRUE(saved.done) << saved.message;
        core::CloseAllTables();

        ASSERT_TRUE(core::OpenAdjustmentTables("supplier", "SAdjust", "genled"));
        EXPECT_TRUE(purchasing::SaveSupplierAdjustment(
                        Adjustment("000001", "15-12-2026", "-55.00", "0", "Loan interest waived", "3310"))
                        .saved);
        core::CloseAllTables();

        core::OpenTable("supplier", 1, "CODE", 1);
        core::OpenTable("genled", 7, "CODE", 17);
        core::OpenTable("Expense", 9, "CODE", 19);
        ASSERT_TRUE(core::TakeTag(1, "SEARCHKEY", 21));
        EXPECT_TRUE(
            payables::SaveExpense({"SWIFTFRT", "SF20955", "15-12-2026", "6160", "33.00", "3.00", "Courier"})
                .saved);
        core::CloseAllTables();

        core::OpenTable("supplier", 1, "CODE", 1);
        core::OpenTable("spayment", 3, "CODE", 3);
        core::OpenTable("GENLED", 15, "CODE", 15);
        ASSERT_TRUE(core::TakeTag(1, "SEARCHKEY", 21) && core::TakeTag(3, "CHEQNUM", 23));
        payables::PaymentEntry payment;
        payment.searchKey = "SWIFTFRT";
        payment.date = "15-12-2026";
        payment.cheque = "000820";
        payment.amount = "100.00";
        payment.details = "On account";
        EXPECT_TRUE(payables::SaveSupplierPayment(payment).saved);
        core::CloseAllTables();

        ASSERT_TRUE(core::OpenAdjustmentTables("customer", "Adjust", "genled"));
        EXPECT_TRUE(receivables::SaveCustomerAdjustment(
                        Adjustment("000005", "15-12-2026", "10.00", "1.00", "Delivery charge"))
                        .saved);
        core::OpenTable("receipt", 3, "CODE", 3);
        core::OpenTable("genled", 15, "CODE", 15);
        ASSERT_TRUE(core::TakeTag(3, "RECEIPTNUM", 23));
        receivables::ReceiptEntry receipt;
        receipt.searchKey = "FITZROYART";
        receipt.date = "15-12-2026";
        receipt.amounts = {"", "", "", "11.00"};
        receipt.details = "Delivery charge paid";
        EXPECT_TRUE(receivables::SaveReceipt(receipt).saved);
        core::CloseAllTables();

        core::OpenTable("genled", ledger::kGenledSlot, "CODE", ledger::kGenledCodeTagSlot);
        core::OpenTable("posting", ledger::kPostingSlot, "CODE1", ledger::kCode1TagSlot);
        core::TakeTag(ledger::kPostingSlot, "CODE2", ledger::kCode2TagSlot);
        EXPECT_EQ(ledger::SaveManualPosting("15-12-2026", "F", "3310", "2110", "200.00", "Loan repayment"),
                  "Information Saved!");
        // Stock counted in this and the last financial year: stock on hand written down, closing
        // stock raised, each against purchases alone.
        PostStock({{"15-03-2026", "100.00", "30.00"}, {"15-12-2026", "25.00", "12.00"}});
        core::CloseAllTables();
        EXPECT_EQ(shown, "");
    }

    // For each day, a posting that takes the first amount off 2160 and one that adds the second
    // to 4910, each against 5020, with the ledger tables open.
    static void PostStock(const std::vector<std::array<const char*, 3>>& days) {
        for (const auto& [day, stock, closing] : days) {
            EXPECT_EQ(ledger::SaveManualPosting(day, "F", "2160", "5020", stock, "Stock count"),
                      "Information Saved!");
            EXPECT_EQ(ledger::SaveManualPosting(day, "T", "4910", "5020", closing, "Stock count"),
                      "Information Saved!");
        }
    }

    // After the year's end, an adjustment of June entered before June is closed, and stock postings
    // of June and of the new year: each of June posted into last year and carried into this year's
    // opening.
    void SaveIntoLastYear(const std::string& prefix) {
        tools::RunStateKept kept;
        std::string shown;
        tools::StartDemoSaves(prefix, shown);
        core::Today = mkdata_tests::kNewYearDay;
        core::FinYearStart = "20270701";
        core::PrevFinYearStart = core::EarliestOpenDate = "20260701";
        ASSERT_TRUE(core::OpenAdjustmentTables("customer", "Adjust", "genled"));
        EXPECT_TRUE(receivables::SaveCustomerAdjustment(
                        Adjustment("000005", "28-06-2027", "50.00", "5.00", "June framing, late"))
                        .saved);
        core::CloseAllTables();
        core::OpenTable("genled", ledger::kGenledSlot, "CODE", ledger::kGenledCodeTagSlot);
        core::OpenTable("posting", ledger::kPostingSlot, "CODE1", ledger::kCode1TagSlot);
        core::TakeTag(ledger::kPostingSlot, "CODE2", ledger::kCode2TagSlot);
        PostStock({{"28-06-2027", "40.00", "15.00"}, {"01-08-2027", "7.50", "3.00"}});
        core::CloseAllTables();
        EXPECT_EQ(shown, "");
    }

    static constexpr const char* kDay = mkdata_tests::kDemoDay;
};

TEST_F(EveryDocumentRebuild, TheRebuildGivesEveryCellTheSavesLeftBeforeAndAfterThePurge) {
    const std::string prefix = MakeDemo("every kind");
    SaveInvoices(prefix);
    SaveOthers(prefix);
    // The consignment invoice posted its cost: its stock is out with the customer.
    const auto& i = records::Invoice;
    bool consignmentStored = false;
    for (const std::string& r : testing_support::StoredRecords(prefix, "Invoice"))
        consignmentStored = consignmentStored || (r[0] == ' ' && i.get(r, "INVTYPE2") == "1");
    EXPECT_TRUE(consignmentStored);

    const Cells saved = core_tests::StoredLedgerCells(prefix);
    Rebuild(prefix, kDay);
    ExpectEveryCell(core_tests::StoredLedgerCells(prefix), saved);

    MainProgramStarts(prefix);
    SaveIntoLastYear(prefix);
    const Cells rolled = core_tests::StoredLedgerCells(prefix);
    Rebuild(prefix);
    ExpectEveryCell(core_tests::StoredLedgerCells(prefix), rolled);
    PurgeLastYear(prefix);
    Rebuild(prefix);
    ExpectEveryCell(core_tests::StoredLedgerCells(prefix), rolled);
    EXPECT_FALSE(ended);
}

} // namespace
