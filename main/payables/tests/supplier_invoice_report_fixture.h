/*
 * Builds a small set of suppliers, products, invoices and invoice lines, and runs the supplier
 * invoice report on them. The free functions make single rows, SetUp writes the tables, and Choice
 * gives a starting selection for a test to change. Run then opens the tables, begins and writes
 * the report, closes everything and returns the file's text, so a test can call it repeatedly.
 * Invoices() reads the same file again and needs a Run before it. The report's output and number
 * are globals in core, which is why TearDown clears up after each test.
 */
#pragma once
// The suppliers, their invoices and products the supplier invoice report's tests share, the run's and the
// screen's.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/lines_by_owner.h"
#include "core/report/report_files.h"
#include "core/report_settings.h"
#include "main/payables/supplier_invoice_report.h"
#include "payables_fixture.h"
#include "records/config2.h"
#include "records/genled.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/standard_texts.h"
#include "testing/golden.h"

namespace supplier_invoice_report_tests {

using namespace payables_tests;
using payables::SupplierInvoiceReportChoice;
using Lines = std::vector<std::string>;

// At 51 characters this is longer than the 28 the report prints before the account, so the rest
// has to appear at the end of the service line.
const std::string kFreight = "Freight to the workshop in two deliveries, handling";

// GST is a tenth of the amount: 100 gives 10.00. A number beginning with "U" marks the invoice
// unfinished, so the choice of number also decides which group the report puts it in. Dates are
// given as year, month, day without separators, unlike those of the report's choice.
inline std::string Invoice(const std::string& code, const std::string& number, const std::string& date,
                           double ex, const std::string& detail, const std::string& order = "",
                           const std::string& pending = " ") {
    return testing_support::Record(records::Sinvoice, {{"SUPPCODE", code},
                                                       {"INVNUM", number},
                                                       {"DATE", date},
                                                       {"ORDNUM", order},
                                                       {"TOTALEX", Money(ex, 8)},
                                                       {"GST", Money(ex / 10, 8)},
                                                       {"UNFINISHED", number[0] == 'U' ? "1" : "0"},
                                                       {"DETAIL", detail},
                                                       {"PENDING", pending}});
}

inline std::string ProductLine(const std::string& number, const std::string& code, double qty, double price) {
    return testing_support::Record(records::SinvProd, {{"INVNUM", number},
                                                       {"PRODCODE", code},
                                                       {"QTY", core::RightAlignNum(std::to_string(qty), 8)},
                                                       {"PRICE", Money(price, 8)},
                                                       {"GSTEACH", core::Format4Dec(price / 10, 8)}});
}

// Like a product line it is tied to its invoice by number alone, but it names a ledger account
// instead of a product and has a whole quantity in a narrower field.
inline std::string ServiceLine(const std::string& number, const std::string& account,
                               const std::string& description, int qty, double price) {
    return testing_support::Record(records::SinvServ, {{"INVNUM", number},
                                                       {"GLCODE", account},
                                                       {"DESCRIPTN", description},
                                                       {"QTY", core::RightAlignNum(std::to_string(qty), 4)},
                                                       {"PRICE", Money(price, 8)},
                                                       {"GSTEACH", core::Format4Dec(price / 10, 8)}});
}

// Alpine (000001) and Clearview (000002) in early December 2026; both have an invoice AM100.
class SupplierInvoiceReport : public PayablesRulesTest {
  protected:
    void SetUp() override {
        PayablesRulesTest::SetUp();
        // There is no supplier 000003, although invoice GONE-1 below names it; the report has to
        // list that invoice with a blank name.
        MakeTable(records::Supplier,
                  {SupplierRow("000001", "ALPINE", "Alpine Mouldings", {100, 20, 0, 0.5},
                               {{"ADDR1", "40 Factory Road   "}, {"ADDR2", ""}, {"ADDR3", "FOOTSCRAY"}}),
                   SupplierRow("000002", "CLEARVIEW", "Clearview Glass")});
        // The first description has 36 characters, six more than the report's column shows, so the
        // cut can be tested.
        MakeTable(records::Product,
                  {testing_support::Record(
                       records::Product,
                       {{"CODE", "MLD-BLK35"}, {"DESCRIPTIN", "Black Gloss Moulding 35mm, long name"}}),
                   testing_support::Record(records::Product,
                                           {{"CODE", "GLS-UV"}, {"DESCRIPTIN", "UV Glass 2mm"}})});
        // The rows are deliberately out of date order: AM102, after the period, stands before
        // invoices within it. Six invoices fall in 1 to 10 December, the first and last day
        // included. The two outside it carry 999, which would show up at once in a total.
        MakeTable(records::Sinvoice,
                  {Invoice("000001", "AM100", "20261201", 100, "Mouldings", "00003305"),
                   Invoice("000001", "AM101", "20261205", 50, "Glass received as pending", "", "P"),
                   Invoice("000001", "AM099", "20261130", 999, "November"),
                   Invoice("000001", "AM102", "20261211", 999, "After the period"),
                   Invoice("000001", "U0000001", "20261203", 30, "Invoice to come"),
                   Invoice("000002", "AM100", "20261204", 200, "Same number, other supplier"),
                   Invoice("000003", "GONE-1", "20261209", 5, "Supplier no longer stored"),
                   Invoice("000002", "CV9", "20261210", 10, "On the last day")});
        // AM100 has MLD-BLK35 twice with another product between, which tells a filter that counts
        // the first line (10 at 5.80) from one that adds both. NO-SUCH is missing from the product
        // table.
        MakeTable(records::SinvProd,
                  {ProductLine("AM100", "MLD-BLK35", 10, 5.8), ProductLine("AM100", "GLS-UV", 2, 32),
                   ProductLine("AM100", "MLD-BLK35", 5, 6), ProductLine("AM101", "GLS-UV", 1, 50),
                   ProductLine("U0000001", "NO-SUCH", 3, 10)});
        MakeTable(records::SinvServ, {ServiceLine("AM100", "6160", kFreight, 1, 50),
                                      ServiceLine("CV9", "6150", "Cutting", 2, 4.5)});
        core::ReportNumber = payables::kSupplierInvoiceReport;
    }
    void TearDown() override {
        // Output, supplier notes and work record are global and would otherwise carry over into
        // the next test. The report is closed before the base class takes down its own part.
        core::ReportOutput().Close();
        core::SupplierNotes = 0;
        core::WorkRecord.clear();
        PayablesRulesTest::TearDown();
    }
    // The tables the report's screen opens beside those of the report.
    void MakeScreenTables() {
        // These three need no rows; the ledger gets the two accounts that the service lines name.
        MakeTable(records::ProdGrp);
        MakeTable(records::Prodmore);
        MakeTable(records::ServDes);
        MakeLedger({"6150", "6160"});
    }
    // Tables and tags are addressed by these numbers from here on. Sinvoice gets two orders, by
    // supplier code as tag 4 and by date as tag 24, for a report on one supplier or on all.
    static void OpenTables() {
        core::OpenTable("Supplier", 1, "Code", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Product", 2, "CODE", 2);
        core::OpenTable("Sinvoice", 4, "SUPPCODE", 4);
        core::TakeTag(4, "DATE", 24);
        core::OpenTable("Sinvprod", 6, "INVNUM", 6);
        core::OpenTable("Sinvserv", 7, "INVNUM", 7);
    }
    std::string Run(const SupplierInvoiceReportChoice& choice) {
        OpenTables();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. If the report fails to begin, the writing below still runs.
        EXPECT_EQ(payables::BeginSupplierInvoiceReport(choice), "");
        payables::WriteSupplierInvoiceReport(choice, [](const std::string&) {});
        // The file is closed before it is read back, and the tables after it so that the next Run
        // can open them afresh.
        EXPECT_TRUE(core::ReportOutput().Close());
        core::CloseAllTables();
        return folder.readFile("abreport24.fil");
    }
    // The invoice numbers of the invoice lines, in report order.
    Lines Invoices() const {
        // An invoice line is told by its length and by the dashes of its date at columns 3 and 6;
        // service lines can be 127 long too, but are blank there. The length is tested first,
        // which keeps the two column reads within the text.
        Lines numbers;
        for (const std::string& l : folder.readLines("abreport24.fil"))
            if (l.size() >= 127 && l[3] == '-' && l[6] == '-')
                numbers.push_back(core::TrimRight(l.substr(10, 8)));
        return numbers;
    }
    // The choice takes a supplier's whole record, not its code. The balances are left out here, so
    // it is not equal to the stored row.
    static std::string Alpine() { return SupplierRow("000001", "ALPINE", "Alpine Mouldings"); }
    // An empty supplier means all suppliers. Both kinds of invoice are ticked; products, services,
    // the product filter and pending only are left for the test to set.
    static SupplierInvoiceReportChoice Choice(std::string supplier = "") {
        SupplierInvoiceReportChoice c;
        c.dateFrom = "01-12-2026";
        c.dateTo = "10-12-2026";
        c.supplier = std::move(supplier);
        c.finished = c.unfinished = true;
        return c;
    }
    // The name is joined on directly, so PAYABLES_GOLDEN_DIR has to end with the separator.
    static std::string Golden(const char* name) { return std::string(PAYABLES_GOLDEN_DIR) + name; }
};

} // namespace supplier_invoice_report_tests
