#include <gtest/gtest.h>

#include <random>

#include "core/ageing.h"
#include "core/dates.h"
#include "core/report/report_files.h"
#include "core/report_settings.h"
#include "main/payables/screens/SuppTran.h"
#include "main/payables/supplier_statements.h"
#include "main/products/ProdSrch.h"
#include "payables_screen_fixture.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "records/expense.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "testing/golden.h"

namespace {

using namespace payables_tests;
using payables::SupplierStatementChoice;
using Lines = std::vector<std::string>;

std::string Adjustment(const std::string& code, const std::string& date, const std::string& number, double total,
                       const std::string& details) {
    return testing_support::Record(records::Sadjust, {{"SUPPCODE", code},
                                                      {"DATE", date},
                                                      {"TOTAL", Money(total)},
                                                      {"DETAILS", details},
                                                      {"NUMBER", number}});
}

std::string Invoice(const std::string& code, const std::string& date, const std::string& number, double ex,
                    const std::string& detail, const std::string& pending = " ") {
    return testing_support::Record(records::Sinvoice, {{"SUPPCODE", code},
                                                       {"INVNUM", number},
                                                       {"DATE", date},
                                                       {"TOTALEX", Money(ex, 8)},
                                                       {"GST", Money(ex / 10, 8)},
                                                       {"UNFINISHED", number[0] == 'U' ? "1" : "0"},
                                                       {"DETAIL", detail},
                                                       {"PENDING", pending}});
}

std::string Payment(const std::string& code, const std::string& date, const std::string& cheque, double amount,
                    const std::string& details) {
    return testing_support::Record(records::Spayment, {{"DATE", date},
                                                       {"CODE", code},
                                                       {"CHEQNUM", cheque},
                                                       {"AMOUNT", Money(amount)},
                                                       {"DETAILS", details}});
}

std::string ExpenseRow(const std::string& code, const std::string& date, const std::string& invoice, double total,
                       const std::string& account, const std::string& details) {
    return testing_support::Record(records::Expense, {{"SUPPCODE", code},
                                                      {"INVNUM", invoice},
                                                      {"DATE", date},
                                                      {"GLCODE", account},
                                                      {"TOTAL", Money(total)},
                                                      {"DETAILS", details}});
}

// Clearview (000002) trades through March 2024 with every kind of item; Alpine (000001) and
// Heritage (000003) are its neighbours; Swift (000004), the last, has nothing in March.
class SupplierStatements : public PayablesTest {
  protected:
    void SetUp() override {
        PayablesTest::SetUp();
        MakeTable(records::Supplier,
                  {SupplierRow("000001", "ALPINE", "Alpine Mouldings", {10, 0, 0, 0},
                               {{"ADDR2", "Dandenong VIC"}, {"POSTCODE", "3175"}}),
                   SupplierRow("000002", "CLEARVIEW", "Clearview Glass", {0, 0, 50, 0},
                               {{"ADDR2", "Moorabbin VIC   "}, {"POSTCODE", "3189"}}),
                   SupplierRow("000003", "HERITAGE", "Heritage Frames", {0, 0, 0, 0}),
                   SupplierRow("000004", "SWIFT", "Swift Freight", {0, 0, 0, 20})});
        MakeTable(records::Sadjust, {Adjustment("000002", "20240229", "00000001", 100, "Opening balance"),
                                     Adjustment("000002", "20240301", "00000002", 40, "Short delivery credit?"),
                                     Adjustment("000002", "20240310", "00000003", -25, "Breakages"),
                                     Adjustment("000004", "20240105", "00000004", 20, "Opening balance")});
        MakeTable(records::Sinvoice, {Invoice("000002", "20240310", "CV-10", 100, "Float glass", "P"),
                                      Invoice("000002", "20240331", "U0000001", 20, "Glass, invoice to come"),
                                      Invoice("000002", "20240331", "CV-31", 50, "UV glass"),
                                      Invoice("000002", "20240401", "CV-41", 999, "April"),
                                      Invoice("000001", "20240305", "AM-5", 80, "Mouldings")});
        MakeTable(records::Spayment, {Payment("000002", "20240310", "000812", 60, "February statement"),
                                      Payment("000002", "20240310", "000811", 30, "January statement"),
                                      Payment("000002", "20240215", "000790", 70, "December statement"),
                                      Payment("000003", "20240310", "000813", 5, "Heritage")});
        MakeTable(records::Expense, {ExpenseRow("000002", "20240310", "E-1", 33, "6160", "Courier"),
                                     ExpenseRow("000002", "20240331", "E-2", 11, "6150", "Labels"),
                                     ExpenseRow("000004", "20240401", "SF-1", 44, "6160", "April freight")});
        core::ReportNumber = payables::kSupplierStatementReport;
    }
    void TearDown() override {
        core::ReportOutput().Close();
        core::BroughtForward = 0;
        PayablesTest::TearDown();
    }
    static void OpenTables() {
        core::OpenTable("supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Sadjust", 3, "CODE", 3);
        core::OpenTable("Sinvoice", 4, "CODE", 4);
        core::OpenTable("Spayment", 5, "CODE", 5);
        core::OpenTable("Expense", 6, "CODE", 6);
    }
    std::string Run(const SupplierStatementChoice& choice) {
        OpenTables();
        EXPECT_EQ(payables::BeginSupplierStatements(choice), "");
        payables::WriteSupplierStatements(choice, [](const std::string&) {});
        EXPECT_TRUE(core::ReportOutput().Close());
        core::CloseAllTables();
        return folder.readFile("abreport22.fil");
    }
    Lines RunLines(const SupplierStatementChoice& choice) {
        Run(choice);
        return folder.readLines("abreport22.fil");
    }
    static std::string Golden(const char* name) { return std::string(PAYABLES_GOLDEN_DIR) + name; }
    static std::string Line(const std::string& date, const std::string& kind, const std::string& number,
                            double amount, bool credit, double balance, const std::string& reference) {
        const std::string blank(12, ' ');
        return " " + date + " " + kind + " " + core::PadRight(number, 8) + " " +
               (credit ? core::FormatMoney(amount, 12) : blank) + (credit ? blank : core::FormatMoney(amount, 12)) +
               core::FormatMoney(balance, 12) + " " + reference;
    }
};

TEST_F(SupplierStatements, OneSuppliersStatementMergesItsItemsByDateWithARunningBalance) {
    testing_support::ExpectGoldenFile(Golden("statement_one.fil"),
                                      Run({"CLEARVIEW", "01-03-2024", "31-03-2024", 0}));
    const Lines lines = folder.readLines("abreport22.fil");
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
        if (l.rfind("`b 1015", 0) == 0 && l.find("Code:") != std::string::npos) names.push_back(l.substr(7, 30));
        pageBreaks += l == "NeNewPage";
    }
    EXPECT_EQ(names, (std::vector<std::string>{core::PadRight("Clearview Glass", 30),
                                               core::PadRight("Swift Freight", 30)}));
    EXPECT_EQ(pageBreaks, 2);
    EXPECT_EQ(lines.back(), "NeNewPage");
    // Swift has nothing in March: brought forward, no line, owing the brought-forward balance.
    const size_t swift = lines.size() - 4;
    EXPECT_EQ(lines[swift], " Br Forward" + std::string(38, ' ') + core::FormatMoney(20, 12));
    EXPECT_EQ(lines[swift + 1], "# 1" + std::string(135, '_'));
    EXPECT_EQ(lines[swift + 2], "`b 1210Balance Owing  $20.00");

    // With no check every supplier has a statement; the neighbours keep their own items.
    const Lines all = RunLines({"", "01-03-2024", "31-03-2024", 0});
    int statements = 0;
    for (const std::string& l : all)
        statements += l == "NeNewPage";
    EXPECT_EQ(statements, 4);
    EXPECT_NE(std::find(all.begin(), all.end(),
                        Line("05-03-2024", "INV", "AM-5", 88, false, 88, core::PadRight("Mouldings", 32))),
              all.end());
    EXPECT_NE(std::find(all.begin(), all.end(),
                        Line("10-03-2024", "PAY", "000813", 5, true, -5, core::PadRight("Heritage", 31))),
              all.end());
}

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
        EXPECT_EQ(lines.size() > 4, c.listed) << c.supplier << " option " << c.option;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "NeNewPage"), 0) << "no page break for one supplier";
    }
}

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
        core::ReportWriter other;
        if (c.held) {
            ASSERT_TRUE(other.CreateLocked(core::ReportFileName(payables::kSupplierStatementReport)));
        }
        EXPECT_EQ(payables::BeginSupplierStatements(c.choice), c.message);
        core::ReportOutput().Close();
    }
}

// Random items of three suppliers: the balance brought forward to D, with the items of D to E,
// comes to the balance brought forward to the day after E.
TEST_F(SupplierStatements, BroughtForwardAndTheListedItemsMeetTheNextBroughtForward) {
    std::mt19937 rng(20240301);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto date = [&] { return core::AddDays("20240101", pick(120)); };
    auto amount = [&] { return (pick(40000) - 10000) / 100.0; };
    auto code = [&] { return "00000" + std::to_string(1 + pick(3)); };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> adjustments, invoices, payments, expenses;
        for (int i = 0; i < 30; ++i) {
            const std::string n = core::ZeroPad(std::to_string(i), 8);
            switch (pick(4)) {
            case 0: adjustments.push_back(Adjustment(code(), date(), n, amount(), "")); break;
            case 1: invoices.push_back(Invoice(code(), date(), n, amount(), "")); break;
            case 2: payments.push_back(Payment(code(), date(), n, amount(), "")); break;
            default: expenses.push_back(ExpenseRow(code(), date(), n, amount(), "6160", "")); break;
            }
        }
        MakeTable(records::Sadjust, adjustments);
        MakeTable(records::Sinvoice, invoices);
        MakeTable(records::Spayment, payments);
        MakeTable(records::Expense, expenses);
        const std::string from = date(), to = core::AddDays(from, pick(40));
        const Lines lines = RunLines({"CLEARVIEW", core::DateToDisplay(from), core::DateToDisplay(to), 0});
        ASSERT_EQ(lines.back().substr(0, 23), "`b 1210Balance Owing  $");
        const double owing = core::NumericValue(lines.back().substr(23));
        OpenTables();
        core::MasterRecord = SupplierRow("000002", "CLEARVIEW", "Clearview Glass");
        core::PeriodFrom = core::AddDays(to, 1);
        core::SupplierBroughtForward();
        core::CloseAllTables();
        EXPECT_NEAR(owing, core::BroughtForward, 0.001) << from << " to " << to;
    }
}

TEST_F(SupplierStatements, TheScreenKeepsItsBoxesAndBalanceOptionAndTakesTheSearchesPick) {
    MakeTable(records::Product);
    MakeTable(records::ProdGrp);
    MakeTable(records::Prodmore);
    core::RegisterScreen<products::ProdSrch>("ProdSrch");
    ui::testing::UiDriver ui;
    {
        payables::SuppTran f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Supplier Transactions ");
        EXPECT_EQ(core::ReportNumber, 22);
        EXPECT_EQ(core::SuppSrchCaller, 1);
        ui.Type(f.Text1(0), "CLEAR");
        EXPECT_TRUE(f.Text1(1).HasFocus()) << "a single match moves on to the dates";
        EXPECT_EQ(f.Label1(38).Caption(), "000002 " + core::PadRight("Clearview Glass", 30));
        ui.Type(f.Text1(1), "1/3/24");
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(2).HasFocus());
        ui.Type(f.Text1(2), "31/3/24");
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Command1.HasFocus());
        ui.Type(f.Text1(3), "500");
        ui.Click(f.Option2(3));

        // The product search sets the screen's tables aside and gives them back.
        ui.ExpectModal("ProdSrch", [](ui::Form& search) { search.Unload(); });
        ui.PressKey(ui::vbKeyF4);
        ui.VerifyAllShown();
        ui.Click(f.Command1);
        EXPECT_TRUE(f.Command2.HasFocus());
        const Lines lines = folder.readLines("abreport22.fil");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "`b 1210Balance Owing  $186.00");
        EXPECT_EQ(f.Label1(20).Caption(), core::PadRight("Clearview Glass", 30));

        // A search key no supplier has.
        ui.Type(f.Text1(0), "NOBODY");
        ui.Focus(f.Text1(1));
        EXPECT_EQ(f.Label1(38).Caption(), "All suppliers");
        ui.ExpectMsgBox("Customer Not Found!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();

        // F3: the supplier picked in the search.
        ui.ExpectModal("SuppSrch", [](ui::Form& search) {
            core::PickedCode = "000004";
            search.Unload();
        });
        ui.PressKey(ui::vbKeyF3);
        ui.VerifyAllShown();
        EXPECT_EQ(f.Text1(0).Text(), "SWIFT     ");
        EXPECT_EQ(f.Label1(38).Caption(), "000004 " + core::PadRight("Swift Freight", 30));
        EXPECT_TRUE(f.Text1(1).HasFocus());
        ui.PressKey(ui::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
    }
    const std::string settings = core::ReadReportSettings(records::kSupplierTransactionSettingsRecord);
    EXPECT_EQ(settings, "SWIFT     01-03-202431-03-2024500       " + std::string(9, ' ') + "00010" +
                            std::string(74, ' '));
    payables::SuppTran g;
    ui.Open(g);
    EXPECT_EQ(g.Text1(0).Text(), "SWIFT");
    EXPECT_EQ(g.Text1(1).Text(), "01-03-2024");
    EXPECT_EQ(g.Text1(3).Text(), "500");
    EXPECT_TRUE(g.Option2(3).Value());
    EXPECT_FALSE(g.Option2(0).Value());
    EXPECT_FALSE(g.List2.Visible()) << "restoring the box opens no pick list";
    EXPECT_EQ(g.Label1(38).Caption(), "All suppliers") << "the restored box is not looked up";

    ui.Click(g.Command3);
}

} // namespace
