/*
 * Provides customers with known balances and adjustments, invoices and receipts dated around 30
 * June 2024, for the report of balances at a date. The row builders fill just the fields these
 * tests need. SetUp makes the tables, opens them in separate areas and puts the date into the
 * shared choice; a test may alter that choice before Run writes the report and reads it back. Line
 * gives the text expected for one customer.
 */
#pragma once
// The customers and their documents the balances-at-a-date tests share, the run's and the screen's.
#include <gtest/gtest.h>

#include <fstream>

#include "core/report/report_files.h"
#include "main/receivables/balances_at.h"
#include "receivables_fixture.h"
#include "records/adjust.h"
#include "records/invoice.h"
#include "records/reps.h"

namespace balances_at_tests {

using namespace receivables_tests;
using receivables::BalancesAtChoice;
using Lines = std::vector<std::string>;

// The GST is a tenth of the products and is stored beside them, so products of 200 make an invoice
// of 220. By default the row is of kind 0 and finished.
inline std::string InvoiceRow(const std::string& number, const std::string& date, const std::string& code,
                              double products, const std::string& kind = "0",
                              const std::string& unfinished = "0") {
    return testing_support::Record(records::Invoice, {{"INVNUM", number},
                                                      {"INVTYPE2", kind},
                                                      {"UNFINISHED", unfinished},
                                                      {"DATE", date},
                                                      {"CUSTCODE", code},
                                                      {"PRODTOTAL", Money(products, 8)},
                                                      {"GST", Money(products / 10, 8)}});
}

inline std::string AdjustmentRow(const std::string& date, const std::string& code, double total) {
    return testing_support::Record(records::Adjust,
                                   {{"CUSTCODE", code}, {"DATE", date}, {"TOTAL", Money(total)}});
}

// Half the payment goes to the oldest bucket and half to the current one: 90 is stored as 45 and
// 45. A reader that leaves out a bucket therefore gets the wrong amount.
inline std::string ReceiptRow(const std::string& date, const std::string& code, double paid) {
    return testing_support::Record(records::Receipt, {{"DATE", date},
                                                      {"CUSTCODE", code},
                                                      {"PAID90", Money(paid / 2, 8)},
                                                      {"PAID60", Money(0, 8)},
                                                      {"PAID30", Money(0, 8)},
                                                      {"PAIDCUR", Money(paid / 2, 8)}});
}

// A (000001) trade, type 1, rep 2, with transactions on and after the date; R (000002) retail and
// inactive, type 0; W (000003) wholesale, type 7 (beyond the list), without transactions.
class BalancesAt : public ReceivablesRulesTest {
  protected:
    void SetUp() override {
        ReceivablesRulesTest::SetUp();
        // The first row has a blank key and name but a balance of 5, so a listing that includes it
        // differs visibly from one that does not.
        MakeTable(records::Customer, {CustomerRow("000000", "", "", {5, 0, 0, 0}),
                                      CustomerRow("000001", "ALPHA", "Alpha Framing", {100, 20, 0, 0},
                                                  {{"TRADE", "T"}, {"CUSTTYPE", "01"}, {"REPCODE", "  2"}}),
                                      CustomerRow("000002", "RETAIL", "Mrs Retail", {0, 0, 0, 15},
                                                  {{"TRADE", "Y"}, {"INACTIVE", "X"}, {"CUSTTYPE", "00"}}),
                                      CustomerRow("000003", "WHOLESALE", "Wholesale Co", {40, 0, 0, 0},
                                                  {{"TRADE", "N"}, {"CUSTTYPE", "07"}})});
        // Left empty, so rep 2 of customer 000001 has no row to be found.
        MakeTable(records::Reps);
        // One adjustment lies on the chosen date and one a day after it. The large 1000 makes it
        // plain which side of the date a row was counted on.
        MakeTable(records::Adjust,
                  {AdjustmentRow("20240630", "000001", 10), AdjustmentRow("20240701", "000001", 1000),
                   AdjustmentRow("20240101", "000002", 15)});
        // Number 1 is the ordinary invoice before the date. The others, of 1000 each, vary in one
        // respect: 2 and 3 in kind, 4 in being unfinished, 5 in being dated a day after the chosen
        // date.
        MakeTable(records::Invoice, {InvoiceRow("00000001", "20240615", "000001", 200),
                                     InvoiceRow("00000002", "20240630", "000001", 1000, "1"),
                                     InvoiceRow("00000003", "20240630", "000001", 1000, "2"),
                                     InvoiceRow("00000004", "20240630", "000001", 1000, "0", "1"),
                                     InvoiceRow("00000005", "20240701", "000001", 1000)});
        MakeTable(records::Receipt,
                  {ReceiptRow("20240630", "000001", 90), ReceiptRow("20240701", "000001", 1000)});
        // The tables must exist before they are opened, and each gets its own area number; area 1
        // also takes a second tag, SEARCHKEY.
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("reps", 2, "CODE", 2);
        core::OpenTable("invoice", 4, "CODE", 4);
        core::OpenTable("Adjust", 5, "CODE", 5);
        core::OpenTable("receipt", 6, "CODE", 6);
        // The same day as several of the rows above, so the tests cover the boundary itself.
        choice.date = "30-06-2024";
    }
    // The number 8 opened here and the file name read below belong together. The output is closed
    // first, so that the whole report is in the file when it is read.
    Lines Run() {
        EXPECT_EQ(core::OpenReportFile(8), 0);
        receivables::WriteBalancesAt(choice, [](const std::string&) {});
        core::ReportOutput().Close();
        return folder.readLines("abreport8.fil");
    }
    // Key and name are padded to 10 and 32, and the two amounts take 13 each. The code is not
    // padded, so it must be passed with its full six digits.
    static std::string Line(const std::string& code, const std::string& key, const std::string& name,
                            double current, double at) {
        return " " + code + " " + core::PadRight(key, 10) + " " + core::PadRight(name, 32) +
               core::FormatMoney(current, 13) + core::FormatMoney(at, 13);
    }
    BalancesAtChoice choice;
};

} // namespace balances_at_tests
