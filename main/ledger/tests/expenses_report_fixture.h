/*
 * Builds a small set of books around December 2026, runs the expenses report over it and gives
 * tests the means to check the written file against exact figures. SetUp makes the tables before
 * it opens them; Run writes report 35, closes it and collects the progress texts; the readers then
 * load the finished file afresh. A second Run in one test replaces the file but adds to
 * `progress`, so a test counting its texts clears it in between.
 */
#pragma once
// The expenses, supplier invoices and ledger the expenses report's tests share, the run's and the screen's.
#include "main/ledger/expenses_report.h"

#include "core/formats.h"
#include "core/report/report_files.h"
#include "ledger_fixture.h"
#include "main/ledger/postings_report.h"
#include "records/sinvoice.h"
#include "records/sinvserv.h"
#include "testing/golden.h"

using ledger::ExpensesChoice;
using ledger_tests::AccountRow;
using ledger_tests::ExpenseRow;
using ledger_tests::PostingRow;
using records::Genled;
using testing_support::Record;

namespace expenses_report_tests {

inline std::string Invoice(const std::string& number, const std::string& date, const std::string& detail) {
    return Record(
        records::Sinvoice,
        {{"SUPPCODE", "000001"}, {"INVNUM", number}, {"DATE", date}, {"DETAIL", detail}, {"PENDING", "P"}});
}

inline std::string Service(const std::string& number, const std::string& glCode, const std::string& quantity,
                           const std::string& price, const std::string& gstEach) {
    return Record(records::SinvServ, {{"INVNUM", number},
                                      {"GLCODE", glCode},
                                      {"DESCRIPTN", "Service"},
                                      {"QTY", quantity},
                                      {"PRICE", price},
                                      {"GSTEACH", gstEach}});
}

class ExpensesReport : public ledger_tests::LedgerTest {
  protected:
    void SetUp() override {
        LedgerTest::SetUp();
        core::ReportNumber = ledger::kPostingsReport;
        Make(Genled, {AccountRow("2110", "Cash at Bank"), AccountRow("4999", "Sundry Costs"),
                      AccountRow("5000", "COST OF SALES"), AccountRow("6100", "Freight and Couriers"),
                      AccountRow("6200", "Repairs and Maintenance"), AccountRow("6300", "Advertising")});
        // The first amount includes the GST after it, so 110.00 lists as 100.00 ex. The December
        // rows come to 200 + 20 = 220; the January one must stay out.
        Make(records::Expense,
             {
                 ExpenseRow("20261203", "6100", "    110.00", "     10.00", "Courier"),
                 ExpenseRow("20261205", "4999", "     55.00", "      5.00", "Sundries"),
                 ExpenseRow("20261205", "5000", "     22.00", "      2.00", "Stock freight"),
                 ExpenseRow("20261220", "6100", "     33.00", "      3.00", "Courier again"),
                 ExpenseRow("20270105", "6100", "     99.00", "      9.00", "Next month"),
             });
        Make(records::Sinvoice, {
                                    Invoice("INV1", "20261204", "Two lines, two ledgers"),
                                    Invoice("U0000001", "20261210", "Unfinished"),
                                    Invoice("INV3", "20261211", "Cost of sales line"),
                                    Invoice("INV4", "20261212", "No service lines"),
                                    Invoice("INV5", "20270102", "Next month"),
                                });
        // A service line has no date and follows its invoice's, which keeps INV5 out of December.
        // The rest make 200 + 100 + 40 = 340 ex, and with 200 of expenses the Grand Total is 540.
        Make(records::SinvServ, {
                                    Service("INV1", "6200", "   2", "   50.00", "  5.0000"),
                                    Service("INV1", "6100", "   1", "  100.00", " 10.0000"),
                                    Service("U0000001", "6200", "   2", "   50.00", "  5.0000"),
                                    Service("INV3", "5000", "   1", "   40.00", "  4.0000"),
                                    Service("INV5", "6200", "   1", "   10.00", "  1.0000"),
                                });
        // The collated listing adds a posting to its first ledger and takes it from its second:
        // 6100 gains 25.00 and loses 15.00, 6200 gains 15.00, with no GST.
        Make(records::Posting, {
                                   PostingRow("20261206", "T", "6100", "2110", "     25.00", "Fuel"),
                                   PostingRow("20261207", "T", "6200", "6100", "     15.00", "Reallocation"),
                               });
        ledger::OpenPostRepTables();
    }
    void TearDown() override {
        core::ReportOutput().Close();
        LedgerTest::TearDown();
    }
    // An expenses run into report 35 over December 2026 (or the period given); `stopAt` n: the
    // progress callback asks to stop at its n-th call.
    void Run(const ExpensesChoice& choice, int stopAt = 0, std::string from = "20261201",
             std::string to = "20261231") {
        ASSERT_EQ(core::OpenReportFile(35), 0);
        int calls = 0;
        ledger::ProduceExpensesReport(choice, from, to, [&](const std::string& text) {
            progress.push_back(text);
            // `calls` is already 1 at the first callback, so a `stopAt` of 0 matches none and the
            // run goes to its end.
            return ++calls == stopAt;
        });
        ASSERT_TRUE(core::ReportOutput().Close());
    }
    std::vector<std::string> Lines() { return folder.readLines("abreport35.fil"); }
    // Compares from column 0 only and is content with one match, so it proves neither the order of
    // lines nor how often one appears.
    bool Has(const std::string& start) {
        for (const std::string& l : Lines())
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
    void ExpectGolden(const std::string& name) {
        testing_support::ExpectGoldenFile(std::string(LEDGER_GOLDEN_DIR) + name,
                                          folder.readFile("abreport35.fil"));
    }
    // Labels differ in length and `firstWidth` makes up for it: 49 characters before a width of
    // 11, or 48 before the Grand Total's 12, both end the ex-GST column at 60.
    static std::string Totals(const std::string& label, int firstWidth, double ex, double gst, double inc) {
        return label + core::FormatMoney(ex, firstWidth) + core::FormatMoney(gst, 11) +
               core::FormatMoney(inc, 11);
    }

    std::vector<std::string> progress;
};

} // namespace expenses_report_tests
