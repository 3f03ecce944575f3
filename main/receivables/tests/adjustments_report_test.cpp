#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/report/report_files.h"
#include "core/screens/screen_registry.h"
#include "main/receivables/screens/AdjCanvas.h"
#include "main/receivables/screens/AdjustRep.h"
#include "platform/print/print_dialog.h"
#include "platform/print/recording.h"
#include "main/receivables/adjustments_report.h"
#include "platform/ui/testing/ui_driver.h"
#include "receivables_screen_fixture.h"
#include "records/adjust.h"
#include "records/config2.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"

namespace {

using namespace receivables_tests;
using Lines = std::vector<std::string>;

std::string AdjustRow(const std::string& number, const std::string& date, const std::string& code,
                      double total, double gst, const std::string& type = "0",
                      const std::string& period = "0") {
    return testing_support::Record(records::Adjust, {{"CUSTCODE", code},
                                                     {"DATE", date},
                                                     {"TAXINVNUM", "T" + number.substr(5)},
                                                     {"TOTAL", Money(total)},
                                                     {"GST", Money(gst)},
                                                     {"DETAILS", "Adjustment " + number.substr(5)},
                                                     {"ADJTYPE", type},
                                                     {"PERIOD", period},
                                                     {"NUMBER", number}});
}

class AdjustmentsReport : public ReceivablesTest {
  protected:
    void SetUp() override {
        ReceivablesTest::SetUp();
        MakeTable(records::Customer, {CustomerRow("000001", "GALLERY", "Harbour Gallery"),
                                      CustomerRow("000002", "STUDIO", "North Studio")});
        MakeTable(records::Adjust, {
                                       AdjustRow("00000004", "20240630", "000001", 11, 1),
                                       AdjustRow("00000005", "20240701", "000001", 110, 10),
                                       AdjustRow("00000006", "20250630", "000002", -110, -10, "0", "3"),
                                       AdjustRow("00000007", "20250101", "000009", 50, 0, "1", "1"),
                                       AdjustRow("00000013", "20250701", "000002", 22, 2),
                                   });
        core::OpenTable("Customer", 1, "Code", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Adjust", 4, "NUMBER", 4);
        core::TakeTag(4, "DATE", 24);
    }
    Lines Run(const receivables::AdjustReportChoice& c) {
        EXPECT_EQ(core::OpenReportFile(16), 0);
        std::vector<std::string> progress;
        receivables::WriteAdjustmentsReport(c, [&](const std::string& p) { progress.push_back(p); });
        core::ReportOutput().Close();
        std::ifstream in(core::ReportFileName(16), std::ios::binary);
        Lines lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static std::string Body(const std::string& first, const std::string& date, const std::string& name,
                            const std::string& number, double ex, double gst, double total) {
        return " " + first + " " + date + " " + core::PadRight(name, 32) + " " +
               core::PadRight("T" + number, 8) + " " + core::PadRight("Adjustment " + number, 32) + " " +
               core::FormatMoney(ex, 11) + core::FormatMoney(gst, 11) + core::FormatMoney(total, 11);
    }
    const std::string heading = std::string(" Adj Num  Date       Customer        ") + std::string(17, ' ') +
                                "Tax Inv#  Reason" + std::string(27, ' ') +
                                " Amount Ex        GST     Total    ";
};

TEST_F(AdjustmentsReport, AFinancialYearInDateOrder) {
    receivables::AdjustReportChoice c;
    c.dateFrom = "01-07-2024";
    c.dateTo = "30-06-2025";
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
    core::MasterRecord = "kept";
    std::vector<std::string> numbers;
    ASSERT_EQ(core::OpenReportFile(16), 0);
    receivables::WriteAdjustmentsReport(
        c, [](const std::string&) {},
        [&](const std::string& record) {
            numbers.push_back(records::Adjust.get(record, "NUMBER"));
            core::MasterRecord = "changed";
            return numbers.size() < 2;
        });
    core::ReportOutput().Close();
    EXPECT_EQ(numbers, (std::vector<std::string>{"00000005", "00000007"}));
    EXPECT_EQ(core::MasterRecord, "kept");
    EXPECT_EQ(folder.readFile("abreport16.fil"), "") << "no list for a notes run";
}

TEST_F(AdjustmentsReport, TheScreenKeepsItsChoicesInRecordSix) {
    core::CloseAllTables();
    MakeTable(records::Product);
    MakeTable(records::ProdGrp);
    MakeTable(records::Prodmore);
    ui::testing::UiDriver ui;
    {
        receivables::AdjustRep f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Customer Adjustments  Report");
        EXPECT_EQ(f.Text1(0).Text(), "");
        EXPECT_TRUE(ui::Ticked(f.Check1(1)));
        EXPECT_TRUE(ui::Ticked(f.Check1(2)));
        EXPECT_FALSE(ui::Ticked(f.Check1(0)));
        ui.Type(f.Text1(0), "1/7/24");
        ui.Type(f.Text1(1), "30/6/25");
        ui.Type(f.Text1(2), "5");
        ui.Type(f.Text1(4), "studio");
        ui.Focus(f.Text1(3));
        EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("North Studio", 32));
        ui.Click(f.Check1(3));
        ui.Click(f.Check1(2));
        ui.Screenshot(f, "/tmp/adjustrep.png");
        ui.Click(f.Command1);
        ASSERT_FALSE(folder.readLines("abreport16.fil").empty());
        EXPECT_EQ(folder.readLines("abreport16.fil").back(), "# 1 1 Adjustments.") << "the studio's standard one";
        ui.Click(f.Command3);
    }
    const std::string stored = folder.readFile("config2.dat").substr(5 * 128, 128);
    EXPECT_EQ(stored.substr(0, 46), "01-07-202430-06-20250000000500000000STUDIO    ");
    EXPECT_EQ(stored.substr(46, 53), std::string(53, '\0'));
    EXPECT_EQ(stored.substr(99, 4), "0101");
    EXPECT_EQ(stored.substr(103), std::string(25, '\0'));
    receivables::AdjustRep again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(2).Text(), "00000005");
    EXPECT_EQ(again.Text1(4).Text(), "STUDIO");
    EXPECT_EQ(again.Label1(16).Caption(), core::PadRight("North Studio", 32));
    EXPECT_FALSE(ui::Ticked(again.Check1(2)));
    EXPECT_TRUE(ui::Ticked(again.Check1(3)));
    ui.Click(again.Command3);
}

TEST_F(AdjustmentsReport, TheScreensNotesRunPreviewsUntilExitAndStopsAtACancelledDialog) {
    core::CloseAllTables();
    MakeTable(records::Product);
    MakeTable(records::ProdGrp);
    MakeTable(records::Prodmore);
    folder.writeFile("abreport16.fil", "an earlier report\r\n");
    core::RegisterScreen<receivables::AdjCanvas>("AdjCanvas");
    ui::testing::UiDriver ui;
    receivables::AdjustRep f;
    ui.Open(f);
    ui.Type(f.Text1(0), "1/7/24");
    ui.Type(f.Text1(1), "30/6/25");
    ui.Click(f.Check1(7));
    std::vector<std::string> shown;
    ui.ExpectModal("AdjCanvas", [&](ui::Form& canvas) {
        auto& note = static_cast<receivables::AdjCanvas&>(canvas);
        shown.push_back(records::Adjust.get(core::PickedText, "NUMBER"));
        ui.Click(note.Command1); // "N&ext Adjustment"
    });
    ui.ExpectModal("AdjCanvas", [&](ui::Form& canvas) {
        auto& note = static_cast<receivables::AdjCanvas&>(canvas);
        shown.push_back(records::Adjust.get(core::PickedText, "NUMBER"));
        ui.Click(note.Command4); // "E&xit"
    });
    ui.Click(f.Command1);
    EXPECT_EQ(shown, (std::vector<std::string>{"00000005", "00000007"})) << "the third never shows";
    EXPECT_FALSE(core::PrintRunEnded);
    EXPECT_EQ(folder.readFile("abreport16.fil"), "") << "emptied, not listed";
    EXPECT_EQ(core::Busy, 0);

    // On the printer a cancelled dialog stops the run: one message, nothing printed.
    auto device = std::make_shared<print::RecordingDevice>();
    print::ThePrinter().SetDevice(device);
    ui.Click(f.Option1(1));
    ui.ExpectPrintDialog([](const print::PrintChoice&) { return std::nullopt; });
    ui.ExpectMsgBox("Printer Problem");
    ui.Click(f.Command1);
    EXPECT_TRUE(device->calls().empty());
    EXPECT_EQ(core::Busy, 0);
    ui.VerifyAllShown();
    ui.Click(f.Command3);
}

} // namespace
