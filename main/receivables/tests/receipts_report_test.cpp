/*
 * Checks the receipts report as printed text, in its four layouts and under its ways of choosing
 * receipts. Each test adjusts the fixture's `choice`, runs the report and looks at lines by index:
 * four heading lines come first, then one line for each receipt, then a rule, the totals and the
 * count. `choice` keeps its values from one run to the next, so a later run in the same test must
 * set again whatever an earlier one changed.
 */
#include "main/receivables/receipts_report.h"

#include "receipts_report_fixture.h"

namespace {

using namespace receipts_report_tests;

// The column totals are 10, 50, 20 and 25 + 100 + 30 + 40 = 195, together 275. Receipt 14 has no
// customer record, so its key and name stay blank but its 10 still counts. In "# 16 Receipts." the
// "# 1" is the same prefix the rule carries, and the count is 6.
TEST_F(ReceiptsReport, TheAgeAnalysisOfADateRange) {
    const std::string fitzroy = core::PadRight("Fitzroy Art Studio", 32) + " ";
    const std::string gallery = core::PadRight("Gallery One", 32) + " ";
    auto amounts = [](double a, double b, double c, double d) {
        return core::FormatMoney(a, 10) + core::FormatMoney(b, 10) + core::FormatMoney(c, 10) +
               core::FormatMoney(d, 10);
    };
    EXPECT_EQ(Run(), (Lines{
                         " 7122  2 8 11 8 20 2 23 2 2610 3710 4832 8110 91101011011110",
                         "Receipt Report from 01-06-2024 to 30-06-2024.",
                         "# 1  Receipts: Cash  Cheque  Credit Card  Direct Deposit  Bpay  Other  ",
                         " Rec Num  Date     Tp Rf     Amount Customer" + std::string(36, ' ') +
                             "   90+       60+       30+    Current  ",
                         Start("00000011", "01-06-24", "Ca", "A1", 75, "FITZROYART") + fitzroy + amounts(0, 50, 0, 25),
                         Start("00000012", "05-06-24", "Ch", "B2", 100, "FITZROYART") + fitzroy +
                             amounts(0, 0, 0, 100),
                         Start("00000013", "10-06-24", "CC", "", 20, "GALLERY") + gallery + amounts(0, 0, 20, 0),
                         Start("00000014", "15-06-24", "DD", "", 10, "") + std::string(33, ' ') + amounts(10, 0, 0, 0),
                         Start("00000015", "20-06-24", "Bp", "A2", 30, "GALLERY") + gallery + amounts(0, 0, 0, 30),
                         Start("00000016", "30-06-24", "Ot", "", 40, "GALLERY") + gallery + amounts(0, 0, 0, 40),
                         "# 1" + std::string(135, '_'),
                         std::string(25, ' ') + core::FormatMoney(275, 10) + std::string(45, ' ') +
                             amounts(10, 50, 20, 195),
                         "# 16 Receipts.",
                     }));
}

// The layout decides how the payment block is cut up, not the receipt's type, so a card receipt
// shows its block in cheque columns.
TEST_F(ReceiptsReport, TheDetailLayoutsTakeThePaymentBlockWhateverTheType) {
    choice.layout = ReceiptLayout::ChequeDetail;
    Lines lines = Run();
    EXPECT_EQ(lines[3], " Rec Num  Date     Tp Rf     Amount Customer   Cheque No Bank           Branch"
                        "               Drawer" +
                            std::string(19, ' '));
    EXPECT_EQ(lines[5], Start("00000012", "05-06-24", "Ch", "B2", 100, "FITZROYART") + "004417    Westpac        " +
                            core::PadRight("Fitzroy", 20) + " Fitzroy Art Studio       ");
    // The cheque number column takes the block's first 9 characters, here "01" and the start of
    // the card name.
    EXPECT_EQ(lines[6].substr(47, 9), "01M TRAN ") << "a card receipt under the cheque columns";
    // Index 11 is four headings, six receipts and the rule further on. This layout has no amount
    // columns, so the total stands alone.
    EXPECT_EQ(lines[11], std::string(25, ' ') + core::FormatMoney(275, 10));

    choice.layout = ReceiptLayout::CardDetail;
    choice.types = {false, false, true, false, false, false};
    lines = Run();
    // Four headings, one receipt, the rule, the total and the count; checked first because the
    // lines are then read by index.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], "# 1  Receipts:     Credit Card        ");
    EXPECT_EQ(lines[4], Start("00000013", "10-06-24", "CC", "", 20, "GALLERY") + "01 " +
                            core::PadRight("M TRAN", 24) + " XXXX XXXX XXXX 9855 0828")
        << "a full number from an old record printed masked";

    choice.layout = ReceiptLayout::Details;
    // All types have to be switched on again, since the card run above left only one.
    choice.types = {true, true, true, true, true, true};
    lines = Run();
    EXPECT_EQ(lines[0], " 7110  2 8 11 8 20 2 23 2 2610 3710 4832 8126");
    EXPECT_EQ(lines[4], Start("00000011", "01-06-24", "Ca", "A1", 75, "FITZROYART") +
                            core::PadRight("Fitzroy Art Studio", 32) + " " + core::PadRight("Receipt 11", 26));
}

TEST_F(ReceiptsReport, NumbersCustomersReferencesAndTypesChooseTheReceipts) {
    // Skips the four headings and keeps lines that start with a blank and a 0, which leaves out
    // the rule, the totals and the count. Offset 7 holds the last two digits of the number.
    auto numbers = [](const Lines& lines) {
        std::vector<std::string> listed;
        for (size_t i = 4; i < lines.size(); ++i)
            if (lines[i].size() > 9 && lines[i][0] == ' ' && lines[i][1] == '0') listed.push_back(lines[i].substr(7, 2));
        return listed;
    };
    ReceiptReportChoice byNumber;
    byNumber.numberRange = true;
    // An empty start leaves the range open below. Receipt 10 is from May and is listed all the
    // same, as a number range pays no heed to dates.
    byNumber.numberFrom = "";
    byNumber.numberTo = "00000012";
    choice = byNumber;
    Lines lines = Run();
    EXPECT_EQ(lines[1], "Receipt Report from  to 00000012.");
    EXPECT_EQ(numbers(lines), (std::vector<std::string>{"10", "11", "12"}));
    choice.numberFrom = "00000016";
    choice.numberTo = "99999999";
    EXPECT_EQ(numbers(Run()), (std::vector<std::string>{"16", "17"}));

    const ReceiptReportChoice june = [] {
        ReceiptReportChoice c;
        c.dateFrom = "01-06-2024";
        c.dateTo = "30-06-2024";
        return c;
    }();
    // The listed numbers show the rules: "A" matches any reference beginning with A, so A1 and A2;
    // "A " with its trailing blank leaves out the same two; receipts without a reference pass the
    // "not with" filter; and a range that runs backwards is not turned round but lists nothing.
    struct Case {
        const char* what;
        std::function<void(ReceiptReportChoice&)> set;
        std::vector<std::string> listed;
    } cases[] = {
        {"customer 42", [](ReceiptReportChoice& c) { c.customerCode = "000042"; }, {"11", "12"}},
        {"with reference A", [](ReceiptReportChoice& c) { c.withReference = "A"; }, {"11", "15"}},
        {"not with reference A", [](ReceiptReportChoice& c) { c.notWithReference = "A "; },
         {"12", "13", "14", "16"}},
        {"no types", [](ReceiptReportChoice& c) { c.types = {}; }, {}},
        {"cheques only", [](ReceiptReportChoice& c) { c.types = {false, true, false, false, false, false}; }, {"12"}},
        {"to before from",
         [](ReceiptReportChoice& c) {
             c.dateFrom = "30-06-2024";
             c.dateTo = "01-06-2024";
         },
         {}},
    };
    for (const Case& c : cases) {
        // Starting from June again keeps one case's filter out of the next.
        choice = june;
        c.set(choice);
        lines = Run();
        EXPECT_EQ(numbers(lines), c.listed) << c.what;
        if (c.listed.empty()) {
            // This is the prefix "# 1" followed by a count of 0, so an empty report still ends
            // with its count line.
            EXPECT_EQ(lines.back(), "# 10 Receipts.") << c.what;
        }
    }
}

} // namespace
