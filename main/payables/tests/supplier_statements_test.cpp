/*
 * Checks the supplier statement report, from its input checks to the text of the finished file.
 * The tests for one and for all suppliers compare the file with a golden copy and then look at
 * chosen lines; others vary the balance option or the fault in the input, and the last sets random
 * items against the brought-forward calculation. Apart from the test of the input checks, reports
 * come from the fixture's Run or RunLines. A run writes abreport22.fil anew, so its lines must be
 * read before the next run.
 */
#include "main/payables/supplier_statements.h"

#include "supplier_statements_fixture.h"

namespace {

using namespace supplier_statements_tests;

TEST_F(SupplierStatements, OneSuppliersStatementMergesItsItemsByDateWithARunningBalance) {
    // Run is evaluated as an argument, so by the next statement the file is complete and closed,
    // and its lines can be read without a second run.
    testing_support::ExpectGoldenFile(Golden("statement_one.fil"),
                                      Run({"CLEARVIEW", "01-03-2024", "31-03-2024", 0}));
    const Lines lines = folder.readLines("abreport22.fil");
    // The balance starts at 30, which is 100 less 70, and goes on to 70, 45, 155, 125, 65, 98,
    // 120, 175 and 186: debits add, credits subtract, and the last figure is repeated as Balance
    // Owing.
    const Lines expected = {
        " 8 94  210 13 3 17 8 2612 3812 5012 6232",
        "Supplier Transactions 01-03-2024 to 31-03-2024.",
        "# 1   ",
        "",
        "",
        "`  1006Period from 01-03-2024 to 31-03-2024",
        "",
        "`b 1015" + core::PadRight("Clearview Glass", 30) + "          Code:000002",
        "`b 1015Moorabbin VIC 3189      ",
        "",
        " Date       Typ Number           Cr           Dr      Balance    Reference" + std::string(20, ' '),
        // 100 opening, 110 - 70 - ... : the adjustment of 29-02 and the payment of 15-02.
        " Br Forward" + std::string(38, ' ') + core::FormatMoney(30, 12),
        Line("01-03-2024", "ADJ", "00000002", 40, false, 70, core::PadRight("Short delivery credit?", 32)),
        // One date: adjustment, invoice, the payments by cheque number, expense.
        Line("10-03-2024", "ADJ", "00000003", 25, true, 45, core::PadRight("Breakages", 32)),
        Line("10-03-2024", "INV", "CV-10", 110, false, 155, core::PadRight("Float glass", 31) + "P"),
        Line("10-03-2024", "PAY", "000811", 30, true, 125, core::PadRight("January statement", 31)),
        Line("10-03-2024", "PAY", "000812", 60, true, 65, core::PadRight("February statement", 31)),
        Line("10-03-2024", "EXP", "E-1", 33, false, 98, "6160 " + core::PadRight("Courier", 32)),
        // The last day: both invoices in tag order (date, then record), the unfinished one too.
        Line("31-03-2024", "INV", "U0000001", 22, false, 120, core::PadRight("Glass, invoice to come", 32)),
        Line("31-03-2024", "INV", "CV-31", 55, false, 175, core::PadRight("UV glass", 32)),
        Line("31-03-2024", "EXP", "E-2", 11, false, 186, "6150 " + core::PadRight("Labels", 32)),
        "# 1" + std::string(135, '_'),
        "`b 1210Balance Owing  $186.00",
    };
    EXPECT_EQ(lines, expected);
    // The fixed part of 62 characters plus a reference of 32. A payment's reference is 31 wide,
    // which gives 93; an expense has five characters of account in front of 32, which gives 99.
    // The indexes count from the top of the file, so a line added to the heading shifts them.
    EXPECT_EQ(lines[12].size(), 94u);
    EXPECT_EQ(lines[15].size(), 93u) << "a payment line";
    EXPECT_EQ(lines[17].size(), 99u) << "an expense line";
}

TEST_F(SupplierStatements, AllSuppliersRunInCodeOrderEachEndingWithAPageBreak) {
    // "30 Days or older" leaves out Alpine (current only) and Heritage (nothing owing).
    testing_support::ExpectGoldenFile(Golden("statement_all.fil"), Run({"", "01-03-2024", "31-03-2024", 2}));
    const Lines lines = folder.readLines("abreport22.fil");
    std::vector<std::string> names;
    int pageBreaks = 0;
    for (const std::string& l : lines) {
        // The address line starts with the same seven characters, so "Code:" tells the name line
        // from it. The name fills the 30 characters after them.
        if (l.rfind("`b 1015", 0) == 0 && l.find("Code:") != std::string::npos) names.push_back(l.substr(7, 30));
        pageBreaks += l == "NeNewPage";
    }
    // Clearview passes through the 50 in its third age figure and Swift through the 20 in its
    // fourth.
    EXPECT_EQ(names, (std::vector<std::string>{core::PadRight("Clearview Glass", 30),
                                               core::PadRight("Swift Freight", 30)}));
    EXPECT_EQ(pageBreaks, 2);
    EXPECT_EQ(lines.back(), "NeNewPage");
    // Swift has nothing in March: brought forward, no line, owing the brought-forward balance.
    const size_t swift = lines.size() - 4;
    // The last four lines are the brought-forward line, the rule, the balance and the page break,
    // so counting back from the end finds Swift's whatever the length of Clearview's statement.
    EXPECT_EQ(lines[swift], " Br Forward" + std::string(38, ' ') + core::FormatMoney(20, 12));
    EXPECT_EQ(lines[swift + 1], "# 1" + std::string(135, '_'));
    EXPECT_EQ(lines[swift + 2], "`b 1210Balance Owing  $20.00");

    // With no check every supplier has a statement; the neighbours keep their own items.
    const Lines all = RunLines({"", "01-03-2024", "31-03-2024", 0});
    int statements = 0;
    for (const std::string& l : all)
        statements += l == "NeNewPage";
    // Option 0 makes no test of the balance, so Heritage has a statement although its age figures
    // are zero.
    EXPECT_EQ(statements, 4);
    // 80 before tax plus 8 GST.
    EXPECT_NE(std::find(all.begin(), all.end(),
                        Line("05-03-2024", "INV", "AM-5", 88, false, 88, core::PadRight("Mouldings", 32))),
              all.end());
    // Heritage has nothing brought forward, so its payment of 5 takes the balance from 0 to -5: a
    // statement can end below zero.
    EXPECT_NE(std::find(all.begin(), all.end(),
                        Line("10-03-2024", "PAY", "000813", 5, true, -5, core::PadRight("Heritage", 31))),
              all.end());
}

// The option also filters a supplier chosen by name. Option 1 leaves out Heritage, which owes
// nothing, and 2 leaves out Alpine, whose 10 is current; Clearview's 50 in the third age figure
// passes 3 and fails 4.
TEST_F(SupplierStatements, ASingleSupplierLeftOutByTheBalanceOptionGivesTheHeaderOnly) {
    const struct {
        int option;
        const char* supplier;
        bool listed;
    } cases[] = {
        {0, "HERITAGE", true},  {1, "HERITAGE", false}, {1, "ALPINE", true},
        {2, "ALPINE", false},   {3, "CLEARVIEW", true}, {4, "CLEARVIEW", false},
        {4, "SWIFT", true},
    };
    for (const auto& c : cases) {
        const Lines lines = RunLines({c.supplier, "01-03-2024", "31-03-2024", c.option});
        // A supplier left out still gives a report file, but one of at most four lines, so a
        // longer file means that a statement was written.
        EXPECT_EQ(lines.size() > 4, c.listed) << c.supplier << " option " << c.option;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "NeNewPage"), 0) << "no page break for one supplier";
    }
}

// The checks do not stop at the first fault; a later one replaces the message. In the fourth case
// the file is held, both dates are empty and the supplier is unknown, and the supplier's message
// is the one left. A supplier of blanks counts as none given and passes.
TEST_F(SupplierStatements, ChecksGiveTheLastFailingMessage) {
    OpenTables();
    const struct {
        bool held;
        SupplierStatementChoice choice;
        const char* message;
    } cases[] = {
        {true, {"", "01-03-2024", "31-03-2024", 0}, "Report is being produced by another user!"},
        {true, {"", "", "31-03-2024", 0}, "You must specify a Valid Date!"},
        {false, {"", "01-03-2024", " ", 0}, "You must specify a Valid Date!"},
        {true, {"NOBODY", "", "", 0}, "Customer Not Found!"},
        {false, {"CLEARVIEW", "01-03-2024", "31-03-2024", 0}, ""},
        {false, {"   ", "01-03-2024", "31-03-2024", 0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Declared inside the loop so that the hold ends with its case: the fifth case expects a
        // free file straight after a held one.
        core::ReportWriter other;
        if (c.held) {
            ASSERT_TRUE(other.CreateLocked(core::ReportFileName(payables::kSupplierStatementReport)));
        }
        EXPECT_EQ(payables::BeginSupplierStatements(c.choice), c.message);
        // Closed whether or not the checks passed, so that the next case does not meet a report
        // left open.
        core::ReportOutput().Close();
    }
}

// Random items of three suppliers: the balance brought forward to D, with the items of D to E,
// comes to the balance brought forward to the day after E.
TEST_F(SupplierStatements, BroughtForwardAndTheListedItemsMeetTheNextBroughtForward) {
    // The fixed seed brings the same rounds back on each run of a build, so a failure can be
    // repeated.
    std::mt19937 rng(20240301);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // pick(120) gives 0 to 119, so the dates run from 1 January to 29 April 2024.
    auto date = [&] { return core::AddDays("20240101", pick(120)); };
    // From -100.00 to 299.99, so that negative items can turn up as well.
    auto amount = [&] { return (pick(40000) - 10000) / 100.0; };
    auto code = [&] { return "00000" + std::to_string(1 + pick(3)); };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> adjustments, invoices, payments, expenses;
        for (int i = 0; i < 30; ++i) {
            // Digits only, so the Invoice helper never takes a random invoice for an unfinished
            // one.
            const std::string n = core::ZeroPad(std::to_string(i), 8);
            switch (pick(4)) {
            case 0: adjustments.push_back(Adjustment(code(), date(), n, amount(), "")); break;
            case 1: invoices.push_back(Invoice(code(), date(), n, amount(), "")); break;
            case 2: payments.push_back(Payment(code(), date(), n, amount(), "")); break;
            default: expenses.push_back(ExpenseRow(code(), date(), n, amount(), "6160", "")); break;
            }
        }
        // These replace the item tables of SetUp, while its supplier table stays. Items of two
        // other suppliers lie among Clearview's and must not count.
        MakeTable(records::Sadjust, adjustments);
        MakeTable(records::Sinvoice, invoices);
        MakeTable(records::Spayment, payments);
        MakeTable(records::Expense, expenses);
        // pick(40) can give 0, so a period may be a single day; it may also run past the last
        // item.
        const std::string from = date(), to = core::AddDays(from, pick(40));
        const Lines lines = RunLines({"CLEARVIEW", core::DateToDisplay(from), core::DateToDisplay(to), 0});
        // The text is 23 characters long and the figure follows it. It stands on the last line
        // because a run for one supplier writes no page break.
        ASSERT_EQ(lines.back().substr(0, 23), "`b 1210Balance Owing  $");
        const double owing = core::NumericValue(lines.back().substr(23));
        // RunLines has closed the tables. SupplierBroughtForward takes no arguments and depends on
        // the open tables, the supplier in MasterRecord and the date in PeriodFrom, so these are
        // set first.
        OpenTables();
        core::MasterRecord = SupplierRow("000002", "CLEARVIEW", "Clearview Glass");
        core::PeriodFrom = core::AddDays(to, 1);
        const double broughtForward = core::SupplierBroughtForward();
        core::CloseAllTables();
        // Both sides are sums of doubles: a tenth of a cent absorbs their rounding but not a
        // difference of one cent.
        EXPECT_NEAR(owing, broughtForward, 0.001) << from << " to " << to;
    }
}

} // namespace
