/*
 * Builds fixed-width table records from plain values and keeps a set of documents around November
 * 2026 whose totals can be worked out by hand. SetUp stores that set, and a test may replace a
 * table with Make before calling Run. Run opens the tables, produces the report into a file,
 * closes both and returns the lines, so each call sees the tables as they stand then. SalesRow and
 * RowOf give the expected and the actual line to compare. Records hold dates as yyyymmdd, while a
 * selection holds them as dd-mm-yyyy.
 */
#pragma once
// The sales, purchases and adjustments the business activity report's tests share, the run's and the
// screen's.
#include "main/ledger/bas_report.h"

#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/report_settings.h"
#include "core/table_access.h"
#include "ledger_fixture.h"
#include "records/adjust.h"
#include "records/config2.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/sinvprod.h"
#include "records/sinvserv.h"
#include "records/supplier.h"
#include "testing/golden.h"

namespace bas_report_tests {

using ledger::BasSelection;
using testing_support::Record;

// Used for stored fields and for expected report columns alike, so the width must be that of the
// field or column: 8 or 10 in the records, 12 or 13 in the report.
inline std::string Money(double amount, int width) {
    return core::FormatMoney(amount, width);
}

inline std::string Customer(const std::string& code, const std::string& key, const std::string& name) {
    return Record(records::Customer, {{"CODE", code}, {"SEARCHKEY", key}, {"NAME", name}});
}

inline std::string Supplier(const std::string& code, const std::string& key, const std::string& name) {
    return Record(records::Supplier, {{"CODE", code}, {"SEARCHKEY", key}, {"NAME", name}});
}

// A finished standard invoice unless `kind` / `unfinished` say otherwise.
inline std::string Invoice(const std::string& number, const std::string& customer, const std::string& date,
                           double nett, double gst, const std::string& tax = "0",
                           const std::string& kind = "0", const std::string& unfinished = "0",
                           const std::string& branch = "") {
    // PRODTOTAL is without GST. Tax codes 2 and 3 make the amount GST-free; kind 1 is consignment
    // and 2 proforma, which count when their boxes are ticked. A branch invoice keeps the head
    // office in CUSTCODE and names the branch in BRANCHCODE.
    return Record(records::Invoice, {{"INVNUM", number},
                                     {"TRADE", "0"},
                                     {"INVTYPE2", kind},
                                     {"UNFINISHED", unfinished},
                                     {"TAXCODE", tax},
                                     {"DATE", date},
                                     {"CUSTCODE", customer},
                                     {"BRANCHCODE", branch},
                                     {"PRODTOTAL", Money(nett, 8)},
                                     {"GST", Money(gst, 8)}});
}

// The total includes the GST, so 110 with 10 counts as 100 taxable, and a GST of zero makes the
// whole amount GST-free. Type 1 is an opening balance, which the report leaves out.
inline std::string Adjustment(const std::string& customer, const std::string& date, double total, double gst,
                              const std::string& type = "0") {
    return Record(records::Adjust, {{"CUSTCODE", customer},
                                    {"DATE", date},
                                    {"TOTAL", Money(total, 10)},
                                    {"GST", Money(gst, 10)},
                                    {"ADJTYPE", type}});
}

// The total includes GST here too. The ledger code decides the column: 110 with 10 on 2100 is 100
// of capital purchases.
inline std::string SupplierAdjustment(const std::string& supplier, const std::string& date, double total,
                                      double gst, const std::string& ledger, const std::string& type = "0") {
    return Record(records::Sadjust, {{"SUPPCODE", supplier},
                                     {"DATE", date},
                                     {"TOTAL", Money(total, 10)},
                                     {"GST", Money(gst, 10)},
                                     {"ADJTYPE", type},
                                     {"GLCODE", ledger}});
}

// The total includes GST: 220 with 20 counts as 200. The invoice number is the same throughout
// because the tests tell expenses apart by supplier, date and ledger.
inline std::string Expense(const std::string& supplier, const std::string& date, const std::string& ledger,
                           double total, double gst) {
    return Record(records::Expense, {{"SUPPCODE", supplier},
                                     {"INVNUM", "E1"},
                                     {"DATE", date},
                                     {"GLCODE", ledger},
                                     {"TOTAL", Money(total, 10)},
                                     {"GST", Money(gst, 10)}});
}

// The header carries no amounts. They come from the product and service lines with the same
// INVNUM, so a header without lines adds nothing.
inline std::string SupplierInvoice(const std::string& supplier, const std::string& number,
                                   const std::string& date) {
    return Record(records::Sinvoice, {{"SUPPCODE", supplier}, {"INVNUM", number}, {"DATE", date}});
}

// Price and GST are per unit, the price without GST: 3 at 10 with 1 each gives 30 and 3 GST. The
// GST has four decimals because rounding a value such as 0.111 to cents would change the total.
inline std::string ProductLine(const std::string& number, double quantity, double price, double gstEach) {
    return Record(records::SinvProd, {{"INVNUM", number},
                                      {"PRODCODE", "OAK20"},
                                      {"QTY", Money(quantity, 8)},
                                      {"PRICE", Money(price, 8)},
                                      {"GSTEACH", core::Format4Dec(gstEach, 8)}});
}

// The ledger code separates capital from other purchases, with the boundary between 3999 and 4000.
// The quantity is a whole number in four columns.
inline std::string ServiceLine(const std::string& number, const std::string& ledger, int quantity,
                               double price, double gstEach) {
    return Record(records::SinvServ, {{"INVNUM", number},
                                      {"GLCODE", ledger},
                                      {"DESCRIPTN", "Freight"},
                                      {"QTY", core::RightAlignNum(std::to_string(quantity), 4)},
                                      {"PRICE", Money(price, 8)},
                                      {"GSTEACH", core::Format4Dec(gstEach, 8)}});
}

class BasReport : public ledger_tests::LedgerTest {
  protected:
    void SetUp() override {
        LedgerTest::SetUp();
        core::ReportNumber = ledger::kBasReport;
        // The last customer has no documents, which gives a row of zeros that disappears when only
        // customers with values are wanted.
        Make(records::Customer, {Customer("000001", "ALPHA", "Alpha Framing"),
                                 Customer("000002", "BETA", "Beta Galleries Head Office"),
                                 Customer("000003", "BETANORTH", "Beta Galleries North"),
                                 Customer("000004", "BETASOUTH", "Beta Galleries South"),
                                 Customer("000005", "QUIET", "Quiet Customer")});
        // For customer 000001, November gives 100 taxable from the first invoice and 50 + 20
        // GST-free from the next two. The 999 is unfinished, 30 and 40 are consignment and
        // proforma, and 500 and 700 fall one day after and one day before the month.
        Make(records::Invoice,
             {
                 Invoice("00000101", "000001", "20261105", 100, 10),
                 Invoice("00000102", "000001", "20261106", 50, 0, "2"),
                 Invoice("00000103", "000001", "20261107", 20, 0, "3"),
                 Invoice("00000104", "000001", "20261108", 999, 99.9, "0", "0", "1"),
                 Invoice("00000105", "000001", "20261109", 30, 3, "0", "1"),
                 Invoice("00000106", "000001", "20261110", 40, 4, "0", "2"),
                 Invoice("00000107", "000001", "20261201", 500, 50),
                 Invoice("00000108", "000001", "20261031", 700, 70),
                 // A head office with invoices for its branches, one for a
                 // branch that is no customer, one of its own.
                 Invoice("00000201", "000002", "20261111", 100, 10, "0", "0", "0", "000003"),
                 Invoice("00000202", "000002", "20261112", 200, 20, "0", "0", "0", "000004"),
                 Invoice("00000203", "000002", "20261113", 10, 1, "0", "0", "0", "000009"),
                 Invoice("00000204", "000002", "20261114", 5, 0.5),
                 Invoice("00000205", "000002", "20261202", 80, 8, "0", "0", "0", "000003"),
             });
        // These add 110 - 10 = 100 and -22 + 2 = -20 to the taxable sales and 50 to the GST-free
        // ones. The 1000 is an opening balance and does not count.
        Make(records::Adjust,
             {Adjustment("000001", "20261112", 110, 10), Adjustment("000001", "20261113", 50, 0),
              Adjustment("000001", "20261114", 1000, 0, "1"), Adjustment("000001", "20261115", -22, -2)});
        // Neither the second nor the third supplier has anything in November: one has documents
        // outside the month, the other none at all.
        Make(records::Supplier,
             {Supplier("000001", "PAPERCO", "Paper Company"), Supplier("000002", "GLASSCO", "Glass Supplies"),
              Supplier("000003", "IDLE", "Idle Supplier")});
        Make(records::Sadjust, {SupplierAdjustment("000001", "20261103", 110, 10, "2100"),
                                SupplierAdjustment("000001", "20261104", 500, 0, "6100", "1")});
        Make(records::Sinvoice, {SupplierInvoice("000001", "INV001", "20261110"),
                                 SupplierInvoice("000001", "U0000001", "20261115"),
                                 SupplierInvoice("000002", "G77", "20261201")});
        // The two INV001 lines differ in GST alone: both add 30 to other purchases, but the second
        // also counts as bought without GST.
        Make(records::SinvProd, {ProductLine("INV001", 3, 10, 1), ProductLine("INV001", 3, 10, 0),
                                 ProductLine("G77", 1, 100, 10)});
        // Each 0.111 line gives 3 x 0.111 = 0.333 GST, and the three together 0.999, which prints
        // as 1.00. Rounding each line first would give 0.99.
        Make(records::SinvServ,
             {ServiceLine("INV001", "3999", 1, 40, 4), ServiceLine("INV001", "4000", 2, 5, 0),
              ServiceLine("U0000001", "6100", 3, 1, 0.111), ServiceLine("U0000001", "6100", 3, 1, 0.111),
              ServiceLine("U0000001", "6100", 3, 1, 0.111), ServiceLine("G77", "6100", 1, 9, 0.9)});
        // The first counts as 200 capital and 20 GST; the second, dated in October, lies outside
        // the period.
        Make(records::Expense,
             {Expense("000001", "20261120", "2100", 220, 20), Expense("000002", "20261020", "6100", 33, 3)});
    }
    void TearDown() override {
        // Closes the output even when a test stops halfway through a run.
        core::ReportOutput().Close();
        // A run by branch office leaves this global at 30, which later tests would inherit.
        core::CustomerCodeColumn = 0;
        LedgerTest::TearDown();
    }

    // A run as the screen makes it, into report 36.
    std::vector<std::string> Run(BasSelection s) {
        ledger::OpenBasTables();
        // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
        // value. The output must be closed before the file is read back, or buffered lines could
        // be lacking.
        EXPECT_EQ(core::OpenReportFile(ledger::kBasReport), 0);
        ledger::ProduceBasReport(s);
        EXPECT_TRUE(core::ReportOutput().Close());
        core::CloseAllTables();
        return folder.readLines("abreport36.fil");
    }
    // The flags not set here keep the defaults of BasSelection, so tests switch on just what they
    // are about.
    static BasSelection November(bool purchases = false) {
        BasSelection s;
        s.from = "01-11-2026";
        s.to = "30-11-2026";
        s.purchases = purchases;
        return s;
    }
    static std::string SalesRow(const std::string& code, const std::string& name, double t1, double t2,
                                double t4) {
        // The columns are GST-free, taxable, their sum, GST and the grand total: 120, 180 and 18
        // print as 120, 180, 300, 18 and 318. Code and name with their blanks fill 41 characters,
        // the indent of the totals line.
        return " " + code + " " + core::PadRight(name, 32) + " " + Money(t1, 13) + Money(t2, 13) +
               Money(t1 + t2, 13) + Money(t4, 13) + Money(t1 + t2 + t4, 13);
    }
    // The line of a customer in a sales report.
    static std::string RowOf(const std::vector<std::string>& lines, const std::string& code) {
        // The blanks around the code tie the match to the whole code at the start of the line. A
        // customer without a row gives "(none)", which shows plainly in a failed comparison.
        for (const std::string& line : lines)
            if (line.rfind(" " + code + " ", 0) == 0) return line;
        return "(none)";
    }
};

} // namespace bas_report_tests
