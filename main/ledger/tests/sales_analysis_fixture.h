/*
 * Writes a small ledger to disk for a test, gives it a selection to run with, and builds the lines
 * it expects back. The free functions turn field values into raw records; SetUp stores them as
 * tables under a fixed date and then opens them. A test passes a PlainSelection to the run, which
 * writes report 11, and Report and Body read that file back for comparison with text from
 * ProductLine or ListLine. The core globals outlive a test, so TearDown clears several that a run
 * can leave set.
 */
#pragma once
// A data folder for the sales analysis: customers of types 3, 0 and 1 with a branch, two reps,
// two groups, four products and invoices of March 2024 (with discounts "10%", "%10", a flat 12.50
// and 0, a consignment unfinished one, a branch one, a job one) and a few around the financial
// year, gst.dat at 10 % open as file 6; and the selection as a plain struct.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "ledger_fixture.h"
#include "main/ledger/sales_analysis.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/prodgrp.h"
#include "records/product.h"
#include "records/reps.h"

namespace ledger_tests {

// The selection as the screen would hold it: every kind, state and price level ticked, all
// customers, products, groups, reps and types, the standard report in code order.
struct PlainSelection : ledger::SalesAnalysisSelection {
    // Boxes 0 and 1 hold the from and to dates as dd-mm-yyyy. Boxes 2 and 3 hold the first and
    // last invoice number, which are used instead of the dates when check 0 is on. Box and SetBox
    // index without a bounds check, so an index must stay within 0 to 5.
    std::array<std::string, 6> boxes{"01-03-2024", "15-03-2024", "", "", "", ""};
    // A box that is not in the map reads as 0, so the invoice number range (0), the branch office
    // (7), the job filter (9) and the lines without quantity (10) start switched off.
    std::map<int, int> checks{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {8, 1}, {14, 1}};
    // A label that begins with ">" means no single customer is chosen; with other text the record
    // in core::MasterRecord is the choice. The product label works the same way with
    // core::WorkRecord.
    std::string customerLabel = ">All customers";
    std::string productLabel = ">All Products";
    // 0 stands for all groups. A test that sets another index must set groupEntry to match it,
    // with the group number right-aligned in the first four characters, as in "  12 Glass".
    int groupIndex = 0;
    std::string groupEntry = "0000 All Product Groups";
    int repIndex = 0;
    std::string repEntry = "No Rep Specified";
    // Entry 0 means all types. With it off, a ticked entry lets through the customers whose type
    // has that number, so entry 3 admits type "03".
    std::vector<bool> types{true, false, false, false};
    bool invoiceList = false;
    bool codeOrder = true;
    std::vector<std::string> progress;
    std::function<void(const std::string&)> onProgress;
    int displayFocused = 0;

    std::string Box(int index) const override { return boxes[static_cast<size_t>(index)]; }
    void SetBox(int index, const std::string& text) override { boxes[static_cast<size_t>(index)] = text; }
    // Looks the box up with find, because operator[] would add an entry for a box that was merely
    // asked about. The automatic report test compares the whole map, so reading must leave it
    // unchanged.
    int Check(int index) const override {
        const auto found = checks.find(index);
        return found == checks.end() ? 0 : found->second;
    }
    void SetCheck(int index, int value) override { checks[index] = value; }
    std::string CustomerLabel() const override { return customerLabel; }
    std::string ProductLabel() const override { return productLabel; }
    void SetLabels(const std::string& customer, const std::string& product) override {
        customerLabel = customer;
        productLabel = product;
    }
    int GroupIndex() const override { return groupIndex; }
    std::string GroupEntry() const override { return groupEntry; }
    int RepIndex() const override { return repIndex; }
    std::string RepEntry() const override { return repEntry; }
    void SetGroupAndRepIndex(int group, int rep) override {
        groupIndex = group;
        repIndex = rep;
    }
    int TypeCount() const override { return static_cast<int>(types.size()); }
    bool TypeSelected(int entry) const override { return types[static_cast<size_t>(entry)]; }
    // Sets entry 0 alone; other ticked entries stay ticked, so a test can rely on types[0] but not
    // on the rest being cleared.
    void SelectAllTypes() override { types[0] = true; }
    bool InvoiceList() const override { return invoiceList; }
    bool ProductCodeOrder() const override { return codeOrder; }
    void SetStandardInCodeOrder() override {
        invoiceList = false;
        codeOrder = true;
    }
    // Stores the text first and then calls the hook while the run is still going on, so a test can
    // change shared state midway, for instance set core::Busy to stop the run at a given product.
    void Progress(const std::string& text) override {
        progress.push_back(text);
        if (onProgress) onProgress(text);
    }
    // Counts the calls, so a test can check how many passes and activations gave the display the
    // focus.
    void FocusDisplay() override { ++displayFocused; }
};

inline std::string SalesCustomer(const std::string& code, const std::string& key, const std::string& name,
                                 const std::string& type) {
    return testing_support::Record(records::Customer,
                                   {{"CODE", code}, {"SEARCHKEY", key}, {"NAME", name}, {"CUSTTYPE", type}});
}

// The group must be right-aligned in four characters, as it is in the group table. As text, "   1"
// then sorts ahead of "  12", which the group order relies on.
inline std::string SalesProduct(const std::string& group, const std::string& code,
                                const std::string& description, double unitCost) {
    return testing_support::Record(records::Product, {{"GROUP", group},
                                                      {"CODE", code},
                                                      {"DESCRIPTIN", description},
                                                      {"UNITCOST", core::FormatMoney(unitCost, 8)}});
}

// SetUp fills this by position, so the order of the members is part of its use: a new one in the
// middle would shift the values after it. Members left out at the end keep "0" for trade, kind and
// unfinished, and are empty otherwise.
struct InvoiceFields {
    std::string number, date, customer;
    std::string trade = "0", kind = "0", unfinished = "0";
    std::string branch, rep, discount, job;
};

inline std::string SalesInvoice(const InvoiceFields& f) {
    return testing_support::Record(records::Invoice, {{"INVNUM", f.number},
                                                      {"TRADE", f.trade},
                                                      {"INVTYPE2", f.kind},
                                                      {"UNFINISHED", f.unfinished},
                                                      {"TAXCODE", "0"},
                                                      {"DATE", f.date},
                                                      {"CUSTCODE", f.customer},
                                                      {"BRANCHCODE", f.branch},
                                                      {"REPCODE", f.rep},
                                                      {"DISCOUNT", f.discount},
                                                      {"JOBNUM", f.job}});
}

// The quantity is stored as the text given, so a test can write "0.1" or "1.5" as it stands, while
// the price is formatted to eight characters.
inline std::string SalesLine(const std::string& number, const std::string& code, const std::string& quantity,
                             double price) {
    return testing_support::Record(
        records::Invprod,
        {{"INVNUM", number}, {"PRODCODE", code}, {"QTY", quantity}, {"PRICE", core::FormatMoney(price, 8)}});
}

class SalesAnalysisTest : public LedgerTest {
  protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // Both the stored date and the clock are set to the last day of the default selection,
        // which makes the automatic report's end date predictable.
        core::Today = "20240315";
        core::SetClockForTesting("20240315");
        // The row is 4 + 8 + 8 = 20 characters long, the same length that is passed to
        // OpenDataFile below.
        folder.writeFile("gst.dat", std::string("10  ") + "20000701" + std::string(8, ' '));
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        // Code 000009, used by invoice 103, is left out on purpose of this table, and 000005 has
        // no invoice.
        Make(records::Customer, {SalesCustomer("000001", "ALPHA", "Alpha Framing", "03"),
                                 SalesCustomer("000002", "BETA", "Beta Galleries", "00"),
                                 SalesCustomer("000003", "NORTH", "Beta North Branch", "03"),
                                 SalesCustomer("000004", "GAMMA", "Gamma Prints", "01"),
                                 SalesCustomer("000005", "ALTO", "Alto Studio", "02")});
        Make(records::Reps,
             {testing_support::Record(records::Reps, {{"CODE", "  5"}, {"NAME", "Sam Carter"}}),
              testing_support::Record(records::Reps, {{"CODE", "  7"}, {"NAME", "Lee Moss"}})});
        Make(records::ProdGrp,
             {testing_support::Record(records::ProdGrp, {{"GROUPNUM", "   1"}, {"DESCRIPTN", "Mouldings"}}),
              testing_support::Record(records::ProdGrp, {{"GROUPNUM", "  12"}, {"DESCRIPTN", "Glass"}})});
        Make(records::Product, {SalesProduct("   1", "OAK20", "Oak frame 20mm", 4),
                                SalesProduct("   1", "PINE15", "Pine frame 15mm", 1.5),
                                SalesProduct("  12", "GLASS2", "Glass 2mm", 12),
                                SalesProduct("  12", "ZNOSALE", "Never sold", 1)});
        // The default dates, 1 to 15 March, take in 101 to 106. Invoice 107 lies one day after
        // them, 80 falls on the last day before the financial year that starts on 1 July 2023, 90
        // falls inside that year, and 110 is on the first day of the next.
        Make(records::Invoice,
             {
                 SalesInvoice({"00000101", "20240301", "000001", "0", "0", "0", "", "  5", "10%"}),
                 SalesInvoice({"00000102", "20240305", "000002", "1", "0", "0", "", "  7", "%10"}),
                 SalesInvoice({"00000103", "20240306", "000009", "0", "0", "0", "", "", "   12.50"}),
                 SalesInvoice({"00000104", "20240307", "000001", "0", "1", "1"}),
                 SalesInvoice({"00000105", "20240308", "000001", "0", "0", "0", "000003"}),
                 SalesInvoice({"00000106", "20240310", "000004", "0", "0", "0", "", "", "0", "00005225"}),
                 SalesInvoice({"00000107", "20240316", "000001"}),
                 SalesInvoice({"00000090", "20230815", "000001"}),
                 SalesInvoice({"00000080", "20230630", "000001"}),
                 SalesInvoice({"00000110", "20240701", "000001"}),
             });
        // Within the default dates OAK20 adds up to 2 + 1 + 3 + 1 = 7, GLASS2 to 1 + 2 = 3 and
        // PINE15 to 0.1 + 5 = 5.1. The invoices outside the dates carry 9, 4 and 7 of OAK20, so
        // one counted by mistake shows in the sum.
        Make(records::Invprod, {
                                   SalesLine("00000101", "OAK20", "2", 10),
                                   SalesLine("00000101", "GLASS2", "1", 30),
                                   SalesLine("00000102", "OAK20", "1", 10),
                                   SalesLine("00000103", "OAK20", "3", 10),
                                   SalesLine("00000103", "PINE15", "0.1", 5),
                                   SalesLine("00000104", "PINE15", "5", 4),
                                   SalesLine("00000105", "GLASS2", "2", 30),
                                   SalesLine("00000106", "OAK20", "1", 10),
                                   SalesLine("00000107", "OAK20", "9", 10),
                                   SalesLine("00000090", "OAK20", "4", 10),
                                   SalesLine("00000080", "OAK20", "7", 10),
                                   SalesLine("00000110", "GLASS2", "1", 30),
                               });
        // Comes last because the tables must exist by then. A test that replaces a table closes
        // them all, makes the new one and calls this again.
        ledger::OpenSalesAnalysisTables();
    }
    void TearDown() override {
        // The report is closed and the globals are reset before the base class tears down. Without
        // this a later test could start with, say, the customer column of 30 that a branch office
        // run sets.
        core::ReportOutput().Close();
        core::AutoReportName.clear();
        core::CustomerCodeColumn = 0;
        core::PeriodFrom.clear();
        core::PeriodTo.clear();
        LedgerTest::TearDown();
    }

    // Report 11 as a run left it.
    std::vector<std::string> Report() { return folder.readLines("abreport11.fil"); }
    // The product or invoice lines: the report without its four header lines.
    std::vector<std::string> Body() {
        // The report must have at least its four header lines, since the start of the copy is
        // moved four lines on without a check.
        const std::vector<std::string> lines = Report();
        return std::vector<std::string>(lines.begin() + 4, lines.end());
    }

    // Five columns of 11 characters: quantity, amount, amount less discount, GST, and net plus
    // GST. For 3, 90, 3 and 8.7 they read 3.00, 90.00, 87.00, 8.70 and 95.70.
    static std::string Amounts(double q, double a, double d, double g) {
        using core::FormatMoney;
        return FormatMoney(q, 11) + FormatMoney(a, 11) + FormatMoney(a - d, 11) + FormatMoney(g, 11) +
               FormatMoney(a - d + g, 11);
    }
    // A standard line: the product, its amounts, cost and margin.
    static std::string ProductLine(const std::string& code, const std::string& description, double q,
                                   double a, double d, double g, double c) {
        // The text before the amounts takes 1 + 9 + 4 + 32 + 1 = 47 characters, which is why a
        // totals line starts with 47 blanks. The margin is net less cost: 90 - 3 - 36 = 51.
        return " " + core::PadRight(code, 9) + "    " + core::PadRight(description, 32) + " " +
               Amounts(q, a, d, g) + core::FormatMoney(c, 11) + core::FormatMoney(a - d - c, 9);
    }
    static std::string ListLine(const std::string& code, const std::string& description, double q, double a,
                                double d, double g, const std::string& invoice, const std::string& key) {
        // The invoice number starts at column 47 + 55 + 2 = 104, the offset at which tests cut
        // these lines. An empty key still fills ten blanks.
        return " " + core::PadRight(code, 9) + "    " + core::PadRight(description, 32) + " " +
               Amounts(q, a, d, g) + "  " + invoice + " " + core::PadRight(key, 10);
    }
};

} // namespace ledger_tests
