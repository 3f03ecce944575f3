#include "expenses_report_fixture.h"

namespace {

using namespace expenses_report_tests;

TEST_F(ExpensesReport, TheLedgerListing) {
    Run({"6200", false, false});
    ExpectGolden("expenses_6200.fil");
    // The invoice's 6200 line counts, its 6100 line does not; unfinished invoices too.
    EXPECT_TRUE(Has(Totals(" Invoice Total" + std::string(35, ' '), 11, 200, 20, 220)));
    EXPECT_TRUE(Has(Totals(" Expense Total" + std::string(35, ' '), 11, 0, 0, 0)));
    EXPECT_EQ(progress, (std::vector<std::string>{"  Repairs and Maintena..04-12-2026",
                                                  "  Repairs and Maintena..10-12-2026"}));
}

TEST_F(ExpensesReport, TheAllLedgersListing) {
    Run({"", false, false});
    ExpectGolden("expenses_all.fil");
    EXPECT_TRUE(Has(" 6100 " + core::PadRight("Freight and Couriers", 32) +
                    " 03-12-2026     100.00      10.00     110.00"));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 540, 54, 594)));
    // "Expense Ledgers Only": the 5000 expense stays, the 4999 one and the 5000 service line go.
    Run({"", false, true});
    EXPECT_TRUE(Has(" 5000 "));
    EXPECT_FALSE(Has(" 4999 "));
    EXPECT_TRUE(Has(Totals(" Expense Total" + std::string(35, ' '), 11, 150, 15, 165)));
    EXPECT_TRUE(Has(Totals(" Invoice Total" + std::string(35, ' '), 11, 300, 30, 330)));
}

TEST_F(ExpensesReport, TheCollatedListing) {
    Run({"", true, false});
    ExpectGolden("expenses_collated.fil");
    // 6100: expenses 143.00, the second service line of INV1 110.00, the fuel posting 25.00, the
    // reallocation taken out (-15.00).
    EXPECT_TRUE(Has(Totals(" Sub Total " + std::string(38, ' '), 11, 240, 23, 263)));
    // 6200: two services 220.00 and the reallocation 15.00.
    EXPECT_TRUE(Has(Totals(" Sub Total " + std::string(38, ' '), 11, 215, 20, 235)));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 455, 43, 498)));
    EXPECT_FALSE(Has(" 5000 "));
    EXPECT_FALSE(Has(" 6300 "));
}

TEST_F(ExpensesReport, EveryServiceLineCountsUnderItsOwnLedgerAndTheLinesAddUpToTheInvoice) {
    // February: a freight invoice with a 6160 line and a 6150 line (GST 8.50 in all), and a
    // postage invoice of two lines whose GST each is 0.006, 0.01 on each line as the invoice shows
    // it (GST 0.02 in all).
    core::CloseAllTables();
    Make(Genled,
         {AccountRow("6150", "Stationery and Postage"), AccountRow("6160", "Motor Vehicle Expenses")});
    Make(records::Sinvoice,
         {Invoice("SF20902", "20270213", "Freight and handling"), Invoice("SM00017", "20270214", "Postage")});
    Make(records::SinvServ, {
                                Service("SF20902", "6160", "   1", "   60.00", "  6.0000"),
                                Service("SF20902", "6150", "   2", "   12.50", "  1.2500"),
                                Service("SM00017", "6150", "   1", "   10.00", "  0.0060"),
                                Service("SM00017", "6150", "   1", "   10.00", "  0.0060"),
                            });
    ledger::OpenPostRepTables();
    const std::string stationery = " 6150 " + core::PadRight("Stationery and Postage", 32) + " ";
    const std::string invoiceTotal = " Invoice Total" + std::string(35, ' ');

    Run({"6150", false, false}, 0, "20270201", "20270228");
    EXPECT_TRUE(Has(stationery + "13-02-2027" + core::FormatMoney(25, 11) + core::FormatMoney(2.5, 11) +
                    core::FormatMoney(27.5, 11) + " Freight and handling"));
    EXPECT_TRUE(Has(Totals(invoiceTotal, 11, 45, 2.52, 47.52)));
    EXPECT_EQ(progress.size(), 3u);

    Run({"", false, true}, 0, "20270201", "20270228");
    EXPECT_TRUE(Has(Totals(invoiceTotal, 11, 105, 8.52, 113.52)));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 105, 8.52, 113.52)));

    Run({"", true, false}, 0, "20270201", "20270228");
    const std::string subTotal = " Sub Total " + std::string(38, ' ');
    EXPECT_TRUE(Has(Totals(subTotal, 11, 45, 2.52, 47.52)));
    EXPECT_TRUE(Has(Totals(subTotal, 11, 60, 6, 66)));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 105, 8.52, 113.52)));
}

TEST_F(ExpensesReport, AnEmptyPeriodWritesHeadingsRulesAndZeroTotals) {
    Run({"6100", false, false}, 0, "20260101", "20260131");
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "# 5From Direct Expense Entry", "# 1" + std::string(150, '_'),
                           Totals(" Expense Total" + std::string(35, ' '), 11, 0, 0, 0), "# 1" + std::string(150, '_'),
                           "# 5Supplier Invoices ... Services", "# 1" + std::string(250, '-'),
                           Totals(" Invoice Total" + std::string(35, ' '), 11, 0, 0, 0), "# 1" + std::string(250, '-'),
                           Totals(" Grand Total" + std::string(36, ' '), 12, 0, 0, 0)}));
    Run({"", true, false}, 0, "20261231", "20261201");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"# 1" + std::string(250, '-'),
                                                 Totals(" Grand Total" + std::string(36, ' '), 12, 0, 0, 0)}));
}

TEST_F(ExpensesReport, AStopKeepsWhatWasListedAndStillWritesTheTotals) {
    // Stopped at the third expense of the all-ledgers scan: the first two count, no invoice is read.
    Run({"", false, false}, 3);
    EXPECT_TRUE(Has(Totals(" Expense Total" + std::string(35, ' '), 11, 150, 15, 165)));
    EXPECT_TRUE(Has(Totals(" Invoice Total" + std::string(35, ' '), 11, 0, 0, 0)));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 150, 15, 165)));
    EXPECT_EQ(progress.size(), 3u);
    // Collated, stopped at 6100's third item: the later ledgers write nothing.
    progress.clear();
    Run({"", true, false}, 3);
    EXPECT_FALSE(Has(" 6200 "));
    EXPECT_TRUE(Has(Totals(" Sub Total " + std::string(38, ' '), 11, 130, 13, 143)));
    EXPECT_TRUE(Has(Totals(" Grand Total" + std::string(36, ' '), 12, 130, 13, 143)));
}

} // namespace
