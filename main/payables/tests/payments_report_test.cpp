/*
 * Runs the payments report on the fixture's tables and checks the file it writes, whole against
 * golden files and line by line for single columns. Most tests pass a choice to Run and read the
 * report back through Lines(), which gives the last run's report, so a further Run replaces what
 * it returns. The last test calls BeginPaymentReport alone and looks at the message. Four header
 * lines stand before the payments and a rule, a total and a count after them; the line numbers
 * used here rest on that shape.
 */
#include "main/payables/payments_report.h"

#include "payments_report_fixture.h"

namespace {

using namespace payments_report_tests;

TEST_F(PaymentsReport, ByDateListsEveryTickedTypeToTheToDate) {
    testing_support::ExpectGoldenFile(Golden("payments_by_date.fil"), Run(ByDate("", "10-12-2026")));
    const auto lines = Lines();
    // The payments are at 4 to 8, the rule at 9, the total at 10 and the count at 11. The count
    // line is the prefix "# 1" with the number straight after it, so five payments read "# 15
    // Payments."
    ASSERT_EQ(lines.size(), 4u + 5 + 3);
    EXPECT_EQ(lines[1], "Supplier Payment Report from  to 10-12-2026.");
    EXPECT_EQ(lines[2], "# 1  Payments by: Cash  Cheque  Credit Card  Direct Deposit  Bpay  Other  ");
    EXPECT_EQ(lines[4], " 00000500 01-12-26 Ch A      120.50 FRAMECO    " + core::PadRight("Frame Co", 30) +
                            " " + core::PadRight("October statement", 31));
    EXPECT_EQ(lines[4].size(), 109u);
    // The amount fills columns 25 to 34, as it does on the total line. The 13 blanks after it
    // cover the search key and the start of the name: the payment is listed although its supplier
    // is not found.
    EXPECT_EQ(lines[6].substr(0, 48), " 00000600 03-12-26 Ca    " + Money(15) + std::string(13, ' '))
        << "a missing supplier";
    EXPECT_EQ(lines[10], std::string(25, ' ') + "    228.50") << "the returned cheque counts negative";
    EXPECT_EQ(lines[11], "# 15 Payments.");
}

// As a text "500     " is greater than "00000600", since "5" sorts after "0"; read as a number it
// would fall inside the range.
TEST_F(PaymentsReport, ByChequeComparesTheNumbersAsTexts) {
    testing_support::ExpectGoldenFile(Golden("payments_by_cheque.fil"),
                                      Run(ByCheque("00000500", "00000600")));
    const auto lines = Lines();
    EXPECT_EQ(lines[1], "Supplier Payment Report from 00000500 to 00000600.");
    ASSERT_EQ(lines.size(), 4u + 3 + 3) << "\"500\" stored with blanks sorts after the range";
    EXPECT_EQ(lines[4].substr(1, 8), "00000500");
    EXPECT_EQ(lines[6].substr(1, 8), "00000600");
}

TEST_F(PaymentsReport, TypesAndReferencesSelectThePayments) {
    PaymentReportChoice none = ByDate("01-12-2026", "31-12-2026");
    // An unticked type still leaves its two separating blanks in the heading, so six of them give
    // the 12 blanks expected below. The report is written with a nil total, not refused.
    none.types.fill(false);
    Run(none);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           " 8114  2 8 11 8 20 2 23 2 2610 3710 4830 7931",
                           "Supplier Payment Report from 01-12-2026 to 31-12-2026.",
                           "# 1  Payments by: " + std::string(12, ' '),
                           " Cheq Num Date     Tp Rf   Amount              Supplier" + std::string(31, ' ') +
                               "Details                  ",
                           "# 1" + std::string(135, '_'),
                           std::string(25, ' ') + "      0.00",
                           "# 10 Payments.",
                       }));
    struct Case {
        std::array<bool, 6> types;
        const char* with;
        const char* notWith;
        std::vector<std::string> cheques;
    };
    const std::array<bool, 6> all{true, true, true, true, true, true};
    // A reference has to match as a whole: "A" does not pick 00000550, whose reference is "AB". An
    // empty text sets no condition, and the last case applies both conditions together.
    const Case cases[] = {
        {{false, false, false, true, false, false}, "", "", {"00000550"}},
        {all, "A", "", {"00000500", "500     "}},
        {all, "AB", "", {"00000550"}},
        {all, "", "A", {"00000550", "00000600", "00000450", "00000601"}},
        {all, "", "AB", {"00000500", "00000600", "00000450", "500     ", "00000601"}},
        {all, "A", "AB", {"00000500", "500     "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.with) + "/" + c.notWith);
        PaymentReportChoice choice = ByDate("01-12-2026", "31-12-2026");
        choice.types = c.types;
        choice.withReference = c.with;
        choice.notWithReference = c.notWith;
        Run(choice);
        const auto lines = Lines();
        std::vector<std::string> cheques;
        // Starts after the four header lines and stops before the three closing ones.
        for (size_t i = 4; i + 3 < lines.size(); ++i)
            cheques.push_back(lines[i].substr(1, 8));
        EXPECT_EQ(cheques, c.cheques);
    }
    PaymentReportChoice dd = ByDate("03-12-2026", "03-12-2026");
    dd.types = {false, false, false, true, false, false};
    Run(dd);
    // Three unticked types before it leave 6 blanks; its own two and those of the two types after
    // it make the other 6. The payment of that single day is listed, so both ends of the range
    // count.
    EXPECT_EQ(Lines()[2],
              "# 1  Payments by: " + std::string(6, ' ') + "Direct Deposit" + std::string(6, ' '));
    EXPECT_EQ(Lines()[4].substr(19, 5), "DD AB");
}

TEST_F(PaymentsReport, AToDateBeforeTheFromDateGivesTheHeaderAndANilTotal) {
    Run(ByDate("10-12-2026", "01-12-2026"));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], std::string(25, ' ') + "      0.00");
    EXPECT_EQ(lines[6], "# 10 Payments.");
}

TEST_F(PaymentsReport, ChecksGiveTheLastFailingMessage) {
    // Run is not used here, so the test opens the tables itself.
    OpenTables();
    struct Case {
        bool held;
        PaymentReportChoice choice;
        const char* message;
    };
    // Where two checks fail, as in the second and fourth cases, the later one's message replaces
    // that of the held report. A blank or "0" end is refused, while an empty start is accepted for
    // dates and cheques alike.
    const Case cases[] = {
        {true, ByDate("", "10-12-2026"), "Report is being produced by another user!"},
        {true, ByDate("01-12-2026", ""), "You must specify a Valid Date!"},
        {false, ByDate("01-12-2026", " "), "You must specify a Valid Date!"},
        {true, ByCheque("00000001", ""), "Need Cheque Number!"},
        {false, ByCheque("00000001", "0"), "Need Cheque Number!"},
        {false, ByCheque("", "00000001"), ""},
        {false, ByDate("", "01-12-2026"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        core::ReportWriter other;
        if (c.held) {
            ASSERT_TRUE(other.CreateLocked(core::ReportFileName(payables::kPaymentReport)));
        }
        EXPECT_EQ(payables::BeginPaymentReport(c.choice), c.message);
        // A case that passes leaves the report open, so it is closed before the next one begins.
        core::ReportOutput().Close();
    }
}

} // namespace
