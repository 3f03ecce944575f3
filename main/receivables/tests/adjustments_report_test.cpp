/*
 * Runs the adjustments report with different choices and compares its lines, from the headings
 * down to the totals and the count. The last test uses the other mode, in which a callback
 * receives each chosen record and no list is written. Expected rows come from the fixture's Body,
 * so the tests state just the figures and the order.
 */
#include "main/receivables/adjustments_report.h"

#include "adjustments_report_fixture.h"

namespace {

using namespace adjustments_report_tests;

TEST_F(AdjustmentsReport, AFinancialYearInDateOrder) {
    receivables::AdjustReportChoice c;
    c.dateFrom = "01-07-2024";
    c.dateTo = "30-06-2025";
    // Both end dates are included, while numbers 4 and 13, a day outside, are not. The totals are
    // 100 + 50 - 100 = 50, GST 10 + 0 - 10 = 0 and 110 + 50 - 110 = 50.
    EXPECT_EQ(Run(c), (Lines{
                          " 7132  2 8 1110 2232 55 8 6432 97111081111911",
                          "Adjustment Report from 01-07-2024 to 30-06-2025.",
                          "# 1  Adjustments: Standard :  Opening Balances :  ",
                          heading,
                          Body("00000005", "01-07-2024", "Harbour Gallery", "005", 100, 10, 110),
                          Body("00000007", "01-01-2025", "", "007", 50, 0, 50),
                          Body("00000006", "30-06-2025", "North Studio", "006", -100, -10, -110),
                          "# 1" + std::string(135, '_'),
                          std::string(96, ' ') + core::FormatMoney(50, 11) + core::FormatMoney(0, 11) +
                              core::FormatMoney(50, 11),
                          "# 1 3 Adjustments.",
                      }));
}

TEST_F(AdjustmentsReport, NumbersPeriodsTypesAndACustomer) {
    receivables::AdjustReportChoice c;
    // Numbers 5 to 12 take in 5, 6 and 7, but 7 is an opening balance and drops out. Four heading
    // lines, two rows, the rule, the totals and the count make nine.
    c.numberRange = true;
    c.numberFrom = "00000005";
    c.numberTo = "00000012";
    c.showPeriod = true;
    c.opening = false;
    Lines lines = Run(c);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "Adjustment Report from 00000005 to 00000012.");
    EXPECT_EQ(lines[2], "# 1  Adjustments: Standard :    ");
    EXPECT_EQ(lines[3].substr(0, 9), " Period  ");
    EXPECT_EQ(lines[4], Body("Current ", "01-07-2024", "Harbour Gallery", "005", 100, 10, 110));
    EXPECT_EQ(lines[5], Body("90+Day  ", "30-06-2025", "North Studio", "006", -100, -10, -110));
    EXPECT_EQ(lines[8], "# 1 2 Adjustments.");

    // With both types off the report still writes its headings, zero totals and a count of 0.
    c.standard = false;
    lines = Run(c);
    EXPECT_EQ(lines[2], "# 1  Adjustments:     ");
    EXPECT_EQ(lines.size(), 7u) << "nothing listed";
    EXPECT_EQ(lines[5], std::string(96, ' ') + core::FormatMoney(0, 11) + core::FormatMoney(0, 11) +
                            core::FormatMoney(0, 11));
    EXPECT_EQ(lines[6], "# 1 0 Adjustments.");

    receivables::AdjustReportChoice one;
    one.dateFrom = "";
    one.dateTo = "31-12-2025";
    // Customer 000002 has just two adjustments, 6 and 13, and both fall before the end date.
    one.partyChosen = true;
    one.partyCode = "000002";
    lines = Run(one);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4].substr(1, 8), "00000006");
    EXPECT_EQ(lines[5].substr(1, 8), "00000013");
}

TEST_F(AdjustmentsReport, TheNotesRunHandsEachTakenRecordOverAndStopsWhenTold) {
    receivables::AdjustReportChoice c;
    c.dateFrom = "01-07-2024";
    c.dateTo = "30-06-2025";
    // The callback overwrites this shared record on purpose; the run must put the earlier value
    // back when it ends.
    core::MasterRecord = "kept";
    std::vector<std::string> numbers;
    ASSERT_EQ(core::OpenReportFile(16), 0);
    receivables::WriteAdjustmentsReport(
        c, [](const std::string&) {},
        [&](const std::string& record) {
            numbers.push_back(records::Adjust.get(record, "NUMBER"));
            core::MasterRecord = "changed";
            // False on the second record ends the run, so number 6, the third in date order, is
            // not handed over.
            return numbers.size() < 2;
        });
    core::ReportOutput().Close();
    EXPECT_EQ(numbers, (std::vector<std::string>{"00000005", "00000007"}));
    EXPECT_EQ(core::MasterRecord, "kept");
    EXPECT_EQ(folder.readFile("abreport16.fil"), "") << "no list for a notes run";
}

} // namespace
