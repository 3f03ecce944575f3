/*
 * Checks which expenses reach the report under supplier, account and date filters, and which
 * message a refused start returns. The filter test compares one run with a stored golden file and
 * then reads the invoice numbers of later runs. The message test calls the start step directly,
 * sometimes with the report file locked by a second writer.
 */
#include "main/payables/expense_report.h"

#include "expense_report_fixture.h"

namespace {

using namespace expense_report_tests;

TEST_F(ExpenseReport, TheFiltersChooseTheTagAndWhatIsSkipped) {
    testing_support::ExpectGoldenFile(Golden("expenses_supplier.fil"),
                                      Run({"FRAMECO", "01-12-2026", "10-12-2026", ""}));
    EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "INV2", "INV3"}));
    Run({"", "01-12-2026", "10-12-2026", Rent()});
    EXPECT_EQ(folder.readLines("abreport27.fil")[2], "# 1 For Ledger " + Rent());
    EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "INV3"}));
    // INV2 of 5 December lies between the two rent invoices, so the run must step over it to reach
    // INV3.
    Run({"FRAMECO", "01-12-2026", "10-12-2026", Rent()});
    EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "INV3"}))
        << "another account skips, it does not stop";
    // The to date is inclusive: moving it from the 10th to the 11th brings in INV4.
    Run({"FRAMECO", "01-12-2026", "11-12-2026", ""});
    EXPECT_EQ(Invoices(), (std::vector<std::string>{"INV1", "INV2", "INV3", "INV4"}));
    // A reversed range still succeeds and leaves four heading lines, the rule and zero totals.
    Run({"", "10-12-2026", "01-12-2026", ""});
    const auto lines = folder.readLines("abreport27.fil");
    ASSERT_EQ(lines.size(), 6u) << "a to date before the from date";
    EXPECT_EQ(lines[4], "# 1" + std::string(150, '_'));
    EXPECT_EQ(lines[5], std::string(89, ' ') + core::FormatMoney(0, 11) + core::FormatMoney(0, 12));
}

TEST_F(ExpenseReport, ChecksGiveTheLastFailingMessage) {
    OpenTables();
    struct Case {
        bool held;
        ExpenseReportChoice choice;
        const char* message;
    };
    // Several rows fail more than one check to fix the order: a bad date replaces the lock
    // message, and an unknown supplier replaces both. Lower-case frameco is not matched here.
    const Case cases[] = {
        {true, {"", "01-12-2026", "10-12-2026", ""}, "Report is being produced by another user!"},
        {true, {"", "", "10-12-2026", ""}, "You must specify a Valid Date!"},
        {false, {"", "01-12-2026", "", ""}, "You must specify a Valid Date!"},
        {true, {"NOBODY", "", "", ""}, "Customer Not Found!"},
        {false, {"frameco", "01-12-2026", "10-12-2026", ""}, "Customer Not Found!"},
        {false, {"FRAMECO", "01-12-2026", "10-12-2026", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Declared inside the loop so that a lock held for one case does not reach the next; the
        // final case needs the file free.
        core::ReportWriter other;
        if (c.held) {
            ASSERT_TRUE(other.CreateLocked(core::ReportFileName(payables::kExpenseReport)));
        }
        EXPECT_EQ(payables::BeginExpenseReport(c.choice), c.message);
        core::ReportOutput().Close();
    }
}

} // namespace
