#include <gtest/gtest.h>

#include "core/report/report_files.h"
#include "main/receivables/screens/RecReport.h"
#include "main/receivables/receipts_report.h"
#include "platform/ui/testing/ui_driver.h"
#include "receivables_screen_fixture.h"
#include "records/config2.h"
#include "records/receipt.h"

namespace {

using namespace receivables_tests;
using receivables::ReceiptLayout;
using receivables::ReceiptReportChoice;
using Lines = std::vector<std::string>;

std::string ReceiptRow(const std::string& number, const std::string& date, const std::string& code, int type,
                       std::array<double, 4> paid, const std::string& reference = "",
                       const std::string& payment = "") {
    return testing_support::Record(records::Receipt, {{"RECEIPTNUM", number},
                                                      {"DATE", date},
                                                      {"CUSTCODE", code},
                                                      {"PAID90", Money(paid[0], 8)},
                                                      {"PAID60", Money(paid[1], 8)},
                                                      {"PAID30", Money(paid[2], 8)},
                                                      {"PAIDCUR", Money(paid[3], 8)},
                                                      {"DETAILS", "Receipt " + number.substr(6)},
                                                      {"REFERENCE", reference},
                                                      {"TYPE", std::to_string(type)},
                                                      {"PAYMENT", payment}});
}

// A cheque block and a card block as the receipts save lays them out from 85.
std::string ChequeBlock() {
    return core::PadRight("004417", 9) + core::PadRight("Westpac", 14) + core::PadRight("Fitzroy", 20) +
           core::PadRight("Fitzroy Art Studio", 25);
}
std::string CardBlock(const std::string& number) {
    return "01" + core::PadRight("M TRAN", 24) + core::PadRight(number, 19) + "0828";
}

class ReceiptsReport : public ReceivablesTest {
  protected:
    void SetUp() override {
        ReceivablesTest::SetUp();
        MakeTable(records::Customer, {CustomerRow("000042", "FITZROYART", "Fitzroy Art Studio"),
                                      CustomerRow("000007", "GALLERY", "Gallery One")});
        MakeTable(records::Receipt,
                  {
                      ReceiptRow("00000010", "20240531", "000042", 0, {0, 0, 0, 5}),
                      ReceiptRow("00000011", "20240601", "000042", 0, {0, 50, 0, 25}, "A1"),
                      ReceiptRow("00000012", "20240605", "000042", 1, {0, 0, 0, 100}, "B2", ChequeBlock()),
                      ReceiptRow("00000013", "20240610", "000007", 2, {0, 0, 20, 0}, "",
                                 CardBlock("4556 7375 8689 9855")),
                      ReceiptRow("00000014", "20240615", "000099", 3, {10, 0, 0, 0}),
                      ReceiptRow("00000015", "20240620", "000007", 4, {0, 0, 0, 30}, "A2"),
                      ReceiptRow("00000016", "20240630", "000007", 5, {0, 0, 0, 40}),
                      ReceiptRow("00000017", "20240701", "000007", 0, {0, 0, 0, 1000}),
                  });
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("receipt", 12, "RECEIPTNUM", 12);
        core::TakeTag(12, "DATE", 24);
        choice.dateFrom = "01-06-2024";
        choice.dateTo = "30-06-2024";
    }
    Lines Run() {
        EXPECT_EQ(core::OpenReportFile(6), 0);
        receivables::WriteReceiptsReport(choice, [](const std::string&) {});
        core::ReportOutput().Close();
        return folder.readLines("abreport6.fil");
    }
    // The common start of a line, through position 47.
    static std::string Start(const std::string& number, const std::string& date, const std::string& type,
                             const std::string& reference, double total, const std::string& key) {
        return " " + number + " " + date + " " + type + " " + core::PadRight(reference, 2) + " " +
               core::FormatMoney(total, 10) + " " + core::PadRight(key, 10) + " ";
    }
    ReceiptReportChoice choice;
};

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

TEST_F(ReceiptsReport, TheDetailLayoutsTakeThePaymentBlockWhateverTheType) {
    choice.layout = ReceiptLayout::ChequeDetail;
    Lines lines = Run();
    EXPECT_EQ(lines[3], " Rec Num  Date     Tp Rf     Amount Customer   Cheque No Bank           Branch"
                        "               Drawer" +
                            std::string(19, ' '));
    EXPECT_EQ(lines[5], Start("00000012", "05-06-24", "Ch", "B2", 100, "FITZROYART") + "004417    Westpac        " +
                            core::PadRight("Fitzroy", 20) + " Fitzroy Art Studio       ");
    EXPECT_EQ(lines[6].substr(47, 9), "01M TRAN ") << "a card receipt under the cheque columns";
    EXPECT_EQ(lines[11], std::string(25, ' ') + core::FormatMoney(275, 10));

    choice.layout = ReceiptLayout::CardDetail;
    choice.types = {false, false, true, false, false, false};
    lines = Run();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], "# 1  Receipts:     Credit Card        ");
    EXPECT_EQ(lines[4], Start("00000013", "10-06-24", "CC", "", 20, "GALLERY") + "01 " +
                            core::PadRight("M TRAN", 24) + " XXXX XXXX XXXX 9855 0828")
        << "a full number from an old record printed masked";

    choice.layout = ReceiptLayout::Details;
    choice.types = {true, true, true, true, true, true};
    lines = Run();
    EXPECT_EQ(lines[0], " 7110  2 8 11 8 20 2 23 2 2610 3710 4832 8126");
    EXPECT_EQ(lines[4], Start("00000011", "01-06-24", "Ca", "A1", 75, "FITZROYART") +
                            core::PadRight("Fitzroy Art Studio", 32) + " " + core::PadRight("Receipt 11", 26));
}

TEST_F(ReceiptsReport, NumbersCustomersReferencesAndTypesChooseTheReceipts) {
    auto numbers = [](const Lines& lines) {
        std::vector<std::string> listed;
        for (size_t i = 4; i < lines.size(); ++i)
            if (lines[i].size() > 9 && lines[i][0] == ' ' && lines[i][1] == '0') listed.push_back(lines[i].substr(7, 2));
        return listed;
    };
    ReceiptReportChoice byNumber;
    byNumber.numberRange = true;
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
        choice = june;
        c.set(choice);
        lines = Run();
        EXPECT_EQ(numbers(lines), c.listed) << c.what;
        if (c.listed.empty()) {
            EXPECT_EQ(lines.back(), "# 10 Receipts.") << c.what;
        }
    }
}

TEST_F(ReceiptsReport, TheScreenChecksItsBoxesAndKeepsItsChoicesInRecordTwo) {
    core::CloseAllTables();
    ui::testing::UiDriver ui;
    {
        receivables::RecReport f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Receipt  Reports");
        EXPECT_TRUE(f.Option1(3).Value()) << "no record 2 yet: age analysis";
        EXPECT_FALSE(ui::Ticked(f.Check1(1)));
        ui.ExpectMsgBox("You must specify a Valid Date!");
        ui.Click(f.Command1);
        ui.Click(f.Check1(0));
        ui.Type(f.Text1(3), "0");
        ui.Focus(f.Text1(6));
        EXPECT_EQ(f.Text1(3).Text(), "") << "a number box at 0 is emptied";
        ui.ExpectMsgBox("Need Receipt Number!");
        ui.Click(f.Command1);
        EXPECT_EQ(folder.readFile("abreport6.fil"), "") << "no file touched";
        ui.Click(f.Check1(0));
        ui.Type(f.Text1(0), "1/6/24");
        ui.Type(f.Text1(1), "30/6/24");
        ui.Type(f.Text1(2), "5");
        ui.Type(f.Text1(6), "42");
        ui.Type(f.Text1(4), "A");
        ui.Focus(f.Text1(5));
        EXPECT_EQ(f.Text1(2).Text(), "00000005");
        EXPECT_EQ(f.Text1(6).Text(), "000042");
        for (int i : {1, 2})
            ui.Click(f.Check1(i));
        ui.Click(f.Option1(6));
        ui.Screenshot(f, "/tmp/recreport.png");
        ui.Click(f.Command1);
        const Lines lines = folder.readLines("abreport6.fil");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "# 11 Receipts.");
        core::Busy = 1;
        ui.CloseWindow(f);
        EXPECT_TRUE(f.IsLoaded());
        core::Busy = 0;
        ui.Click(f.Command3);
    }
    const std::string s = folder.readFile("config2.dat").substr(128, 128);
    EXPECT_EQ(s.substr(0, 38), "01-06-202430-06-20240000000500000000A ");
    EXPECT_EQ(s.substr(49, 7), "0110000");
    EXPECT_EQ(s.substr(62, 4), "   1");
    receivables::RecReport again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(1).Text(), "30-06-2024");
    EXPECT_EQ(again.Text1(6).Text(), "") << "the customer code is not kept";
    EXPECT_TRUE(again.Option1(6).Value());
    EXPECT_TRUE(ui::Ticked(again.Check1(2)));
    ui.Click(again.Command3);
    ui.VerifyAllShown();
}

} // namespace
