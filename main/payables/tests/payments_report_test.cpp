#include <gtest/gtest.h>

#include "core/report/report_files.h"
#include "core/report_settings.h"
#include "main/payables/screens/SpayRep.h"
#include "main/payables/payments_report.h"
#include "payables_screen_fixture.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/config2.h"
#include "records/spayment.h"
#include "testing/golden.h"

namespace {

using namespace payables_tests;
using payables::PaymentReportChoice;

std::string Payment(const std::string& date, const std::string& code, const std::string& cheque,
                    double amount, int type, const std::string& reference, const std::string& details) {
    return testing_support::Record(records::Spayment, {{"DATE", date},
                                                       {"CODE", code},
                                                       {"CHEQNUM", cheque},
                                                       {"AMOUNT", Money(amount)},
                                                       {"PERIOD", "3"},
                                                       {"DETAILS", details},
                                                       {"REFERENCE", reference},
                                                       {"TYPE", std::to_string(type)}});
}

class PaymentsReport : public PayablesTest {
  protected:
    void SetUp() override {
        PayablesTest::SetUp();
        MakeTable(records::Supplier, {SupplierRow("000001", "FRAMECO", "Frame Co"),
                                      SupplierRow("000002", "GLASSWORKS", "Glass Works Pty Ltd")});
        MakeTable(records::Spayment,
                  {Payment("20261201", "000001", "00000500", 120.5, 1, "A ", "October statement"),
                   Payment("20261203", "000002", "00000550", 80, 3, "AB", "Direct debit glass"),
                   Payment("20261203", "000009", "00000600", 15, 0, "  ", "Supplier since removed"),
                   Payment("20261205", "000001", "00000450", -20, 1, "B ", "Returned cheque"),
                   Payment("20261210", "000002", "500     ", 33, 5, "A ", "Typed without zeros"),
                   Payment("20261211", "000001", "00000601", 44, 2, "  ", "After the to date")});
        core::ReportNumber = payables::kPaymentReport;
    }
    void TearDown() override {
        core::ReportOutput().Close();
        PayablesTest::TearDown();
    }
    static void OpenTables() {
        core::OpenTable("Supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Spayment", 12, "CHEQNUM", 12);
        core::TakeTag(12, "DATE", 24);
    }
    static PaymentReportChoice ByDate(const std::string& from, const std::string& to) {
        PaymentReportChoice c;
        c.dateFrom = from;
        c.dateTo = to;
        c.types.fill(true);
        return c;
    }
    static PaymentReportChoice ByCheque(const std::string& from, const std::string& to) {
        PaymentReportChoice c = ByDate("", "");
        c.byCheque = true;
        c.chequeFrom = from;
        c.chequeTo = to;
        return c;
    }
    std::string Run(const PaymentReportChoice& choice) {
        OpenTables();
        EXPECT_EQ(payables::BeginPaymentReport(choice), "");
        std::vector<std::string> read;
        payables::WritePaymentReport(choice, [&](const std::string& cheque) { read.push_back(cheque); });
        EXPECT_TRUE(core::ReportOutput().Close());
        core::CloseAllTables();
        return folder.readFile("abreport26.fil");
    }
    std::vector<std::string> Lines() const { return folder.readLines("abreport26.fil"); }
    static std::string Golden(const char* name) { return std::string(PAYABLES_GOLDEN_DIR) + name; }
};

TEST_F(PaymentsReport, ByDateListsEveryTickedTypeToTheToDate) {
    testing_support::ExpectGoldenFile(Golden("payments_by_date.fil"), Run(ByDate("", "10-12-2026")));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u + 5 + 3);
    EXPECT_EQ(lines[1], "Supplier Payment Report from  to 10-12-2026.");
    EXPECT_EQ(lines[2], "# 1  Payments by: Cash  Cheque  Credit Card  Direct Deposit  Bpay  Other  ");
    EXPECT_EQ(lines[4], " 00000500 01-12-26 Ch A      120.50 FRAMECO    " + core::PadRight("Frame Co", 30) +
                            " " + core::PadRight("October statement", 31));
    EXPECT_EQ(lines[4].size(), 109u);
    EXPECT_EQ(lines[6].substr(0, 48), " 00000600 03-12-26 Ca    " + Money(15) + std::string(13, ' '))
        << "a missing supplier";
    EXPECT_EQ(lines[10], std::string(25, ' ') + "    228.50") << "the returned cheque counts negative";
    EXPECT_EQ(lines[11], "# 15 Payments.");
}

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
        for (size_t i = 4; i + 3 < lines.size(); ++i)
            cheques.push_back(lines[i].substr(1, 8));
        EXPECT_EQ(cheques, c.cheques);
    }
    PaymentReportChoice dd = ByDate("03-12-2026", "03-12-2026");
    dd.types = {false, false, false, true, false, false};
    Run(dd);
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
    OpenTables();
    struct Case {
        bool held;
        PaymentReportChoice choice;
        const char* message;
    };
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
        core::ReportOutput().Close();
    }
}

TEST_F(PaymentsReport, TheScreenKeepsItsCriteriaInSettingsRecord9) {
    ui::testing::UiDriver ui;
    {
        payables::SpayRep f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Supplier Payments Report");
        EXPECT_EQ(core::ReportNumber, 26);
        EXPECT_TRUE(f.Option1(2).Value());
        ui.Type(f.Text1(0), "1/12/26");
        ui.PressKey(ui::vbKeyReturn);
        EXPECT_TRUE(f.Text1(1).HasFocus());
        ui.Type(f.Text1(1), "10/12/26");
        ui.Type(f.Text1(2), "");
        ui.Type(f.Text1(3), "600");
        ui.Type(f.Text1(4), "AB");
        ui.Type(f.Text1(5), "C");
        ui.Focus(f.Text1(0));
        EXPECT_EQ(f.Text1(3).Text(), "00000600");
        EXPECT_EQ(f.Text1(2).Text(), "");
        for (int i : {2, 4})
            ui.Click(f.Check1(i));
        ui.Click(f.Command1);
        EXPECT_TRUE(f.Command2.HasFocus());
        EXPECT_EQ(core::Busy, 0);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 4u + 1 + 3) << "the one direct deposit with reference AB";
        EXPECT_EQ(lines[4].substr(1, 8), "00000550");
        ui.CloseWindow(f);
    }
    const std::string settings = core::ReadReportSettings(records::kSupplierPaymentReportSettingsRecord);
    EXPECT_EQ(settings.substr(0, 56), "01-12-2026"
                                      "10-12-2026"
                                      "00000000"
                                      "00000600"
                                      "AC" +
                                          std::string(11, ' ') + "0010100");
    payables::SpayRep g;
    ui.Open(g);
    EXPECT_EQ(g.Text1(0).Text(), "01-12-2026");
    EXPECT_EQ(g.Text1(2).Text(), "00000000");
    EXPECT_EQ(g.Text1(4).Text(), "A");
    EXPECT_EQ(g.Text1(5).Text(), "C");
    EXPECT_EQ(g.Check1(2).Value(), ui::vbChecked);
    EXPECT_EQ(g.Check1(3).Value(), ui::vbUnchecked);
    EXPECT_EQ(g.Check1(4).Value(), ui::vbChecked);
    bool shown = false;
    ui.ExpectModal("RepShow2", [&](ui::Form& viewer) {
        shown = true;
        viewer.Unload();
    });
    ui.Click(g.Command2);
    ui.VerifyAllShown();
    EXPECT_TRUE(shown) << "the report of the last run, before any run of this visit";
}

} // namespace
