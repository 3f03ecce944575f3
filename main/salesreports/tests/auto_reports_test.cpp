// "AutoReport" and "Activate" on the invoice and quote report screens.
#include <filesystem>

#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "main/sales/screens/document_print.h"
#include "main/salesreports/screens/sales_report_screen.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "sales_report_fixture.h"

namespace salesreports_tests {
namespace {

using salesreports::InvoiceRep;
using salesreports::QuoteRep;

// Runs the automatic passes from the invoice and quote report screens and checks what they leave
// on disk, on the screen and in the globals. Each test builds records that fall just inside or
// outside a pass's period and kind, clicks Command4 and reads the written files back through
// Listed or LinesOf. Command5 then has to copy a finished pass, text and page index together, over
// the screen's own report. Busy, AutoReportName, MasterRecord and WorkRecord are globals shared
// with the report code, so their state after a run is checked as well.
class AutoReportsTest : public SalesReportTest {
  protected:
    void SetUp() override {
        SalesReportTest::SetUp();
        // Today is 10-03-2025: the month from 01-03, the financial year from 01-07-2024.
        MakeTables({Customer("000001", "ACME", "Acme Framing", {{"CUSTTYPE", "01"}}),
                    Customer("000002", "BRUSH", "Brush & Easel Gallery", {{"CUSTTYPE", "02"}})},
                   {Rep("  1", "Rose Tanner")}, {Group("   1", "Mouldings"), Group("  12", "Glass")},
                   {Product("OAK-20", "Oak frame 20mm", "   1"), Product("GLASS2", "Glass 2mm", "  12")});
        folder.writeFile("ctype.dat", "Retail              Framer              ");
        // Each invoice settles one question. 401 is finished and dated in March, so passes 1 and 2
        // take it; 403 lies in the financial year but before the month; 402 and 405 are unfinished
        // and dated in 2025, so only pass 3 takes them; 404 is a trade invoice that appears in no
        // pass; 406 is dated 15-06-2024, sixteen days before the financial year starts.
        Make(records::Invoice,
             {Invoice("00000401", "20250303", "000001", {{"PRODTOTAL", "  100.00"}, {"GST", "   10.00"}}),
              Invoice("00000402", "20250305", "000002", {{"UNFINISHED", "1"}, {"PRODTOTAL", "   20.00"}}),
              Invoice("00000403", "20240801", "000002", {{"PRODTOTAL", "   30.00"}}),
              Invoice("00000404", "20250306", "000001", {{"TRADE", "1"}, {"PRODTOTAL", "   40.00"}}),
              Invoice("00000405", "20250102", "000001", {{"UNFINISHED", "1"}, {"PRODTOTAL", "   50.00"}}),
              Invoice("00000406", "20240615", "000001", {{"PRODTOTAL", "   60.00"}})});
    }
    // These two are globals of the document printing, so they are put back to 0 here or a later
    // test would start with them set.
    void TearDown() override {
        sales::DispatchNotice = 0;
        sales::EmailMode = 0;
        SalesReportTest::TearDown();
    }

    // The document numbers listed in a report file, whatever its layout.
    static std::vector<std::string> Listed(const std::string& path) {
        std::vector<std::string> numbers;
        const auto lines = LinesOf(path);
        // The first four lines are the heading. A document's line starts with exactly one space
        // followed by its number, so " 00000401" gives "00000401"; lines starting with "#" or with
        // more spaces are passed over.
        for (size_t i = 4; i < lines.size(); ++i)
            if (lines[i].size() > 9 && lines[i][0] == ' ' && lines[i][1] != ' ')
                numbers.push_back(lines[i].substr(1, 8));
        return numbers;
    }
    // Every criterion the passes reset set to something else.
    void ChooseEverything(InvoiceRep& f) {
        ui.Type(f.Text1(4), "BRUSH");
        // The focus leaves the typed box as it would for a user; the records asserted at the end
        // of this function have to be loaded by then.
        ui.Focus(f.Text1(5));
        ui.Type(f.Text1(5), "wedding");
        ui.Type(f.Text1(8), "OAK-20");
        ui.Focus(f.Text1(9));
        ui.Type(f.Text1(9), "4000");
        f.Combo1.SetListIndex(1);
        f.Combo2.SetListIndex(2);
        f.List1.SetSelected(0, false);
        f.List1.SetSelected(2, true);
        for (int i : {0, 2, 3, 6, 7, 9, 11, 12, 13, 24})
            f.Check1(i).SetValue(ui::vbChecked);
        f.Option1(3).SetValue(true);
        // The test later expects the passes to empty both records. If they were empty already,
        // that check would prove nothing.
        ASSERT_FALSE(core::MasterRecord.empty());
        ASSERT_FALSE(core::WorkRecord.empty());
    }

    ui::testing::UiDriver ui;
};

TEST_F(AutoReportsTest, InvoicePassesWriteTheirReportsIndexesAndTabFiles) {
    InvoiceRep f;
    ui.Open(f);
    ChooseEverything(f);
    ui.Click(f.Command4);
    // No printer dialog, no preview: "Email  Despatched Invoices" is cleared first.
    ui.VerifyAllShown();
    EXPECT_EQ(f.Check1(24).Value(), 0);
    EXPECT_EQ(Listed(core::AutoReportFileName("1")), std::vector<std::string>{"00000401"});
    // The order is by date and not by number: 403 is from August 2024 and 401 from March 2025. In
    // the same way 405 comes before 402 in pass 3.
    EXPECT_EQ(Listed(core::AutoReportFileName("2")), (std::vector<std::string>{"00000403", "00000401"}));
    EXPECT_EQ(Listed(core::AutoReportFileName("3")), (std::vector<std::string>{"00000405", "00000402"}))
        << "unfinished invoices only";
    EXPECT_EQ(LinesOf(core::AutoReportFileName("1"))[1],
              "Alternative Invoice Report from 01-03-2025 to 10-03-2025.");
    EXPECT_EQ(LinesOf(core::AutoReportFileName("2"))[1],
              "Alternative Invoice Report from 01-07-2024 to 10-03-2025.");
    EXPECT_EQ(LinesOf(core::AutoReportFileName("3"))[1], "Invoice Report from 01-01-2025 to 10-03-2025.");
    for (const char* pass : {"1", "2", "3"})
        EXPECT_TRUE(std::filesystem::exists(core::AutoPageIndexName(pass))) << pass;
    EXPECT_EQ(LinesOf(core::DataFolder + "InvMonth.tab").size(), 4u) << "heading, a row, underline, totals";
    // Two invoices make one line more than in the month file: heading, two rows, underline,
    // totals. The calendar year file has two rows as well but ends at its underline, because pass
    // 3 uses the standard layout.
    EXPECT_EQ(LinesOf(core::DataFolder + "InvFinYear.tab").size(), 5u);
    EXPECT_EQ(LinesOf(core::DataFolder + "InvCalYear.tab").size(), 4u) << "heading, two rows, underline";
    EXPECT_FALSE(std::filesystem::exists(core::ReportFileName(1))) << "report 1 is not touched";
    // The name is a global, so it must be empty again once the passes are over and not only when
    // the screen closes.
    EXPECT_EQ(core::AutoReportName, "");

    // The screen shows pass 3's settings.
    EXPECT_EQ(f.Text1(0).Text(), "01-01-2025");
    EXPECT_EQ(f.Text1(1).Text(), "10-03-2025");
    for (int i = 4; i <= 10; ++i)
        EXPECT_EQ(f.Text1(i).Text(), "") << i;
    EXPECT_EQ(f.Label1(16).Caption(), "All customers   ");
    EXPECT_EQ(f.Combo1.ListIndex(), 0);
    EXPECT_EQ(f.Combo2.ListIndex(), 0);
    EXPECT_TRUE(f.List1.Selected(0));
    EXPECT_TRUE(f.Option1(2).Value());
    std::string ticked;
    for (int i = 0; i <= 13; ++i)
        ticked += std::to_string(f.Check1(i).Value());
    // Position i of the string is box i, so pass 3 leaves boxes 1, 4, 5 and 10 ticked. None of the
    // boxes ticked by ChooseEverything is among them.
    EXPECT_EQ(ticked, "01001100001000");
    EXPECT_EQ(core::MasterRecord, "");
    EXPECT_EQ(core::WorkRecord, "");

    // "Create TAB delim files" clear: the next run leaves the TAB files as they were.
    const std::string month = folder.readFile("InvMonth.tab");
    f.Check1(14).SetValue(ui::vbUnchecked);
    // The report of pass 1 is deleted so that finding it again after the click proves the pass has
    // run.
    std::filesystem::remove(core::AutoReportFileName("1"));
    ui.Click(f.Command4);
    EXPECT_EQ(folder.readFile("InvMonth.tab"), month);
    EXPECT_EQ(Listed(core::AutoReportFileName("1")), std::vector<std::string>{"00000401"}) << "the pass ran";

    // The settings are kept at close and come back with the next opening.
    ui.Click(f.Command3);
    InvoiceRep again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(0).Text(), "01-01-2025");
    EXPECT_TRUE(again.Option1(2).Value());
    EXPECT_EQ(again.Check1(4).Value(), 1);
    EXPECT_EQ(again.Check1(8).Value(), 0);
}

TEST_F(AutoReportsTest, ActivateCopiesAPassOverTheScreensReport) {
    InvoiceRep f;
    ui.Open(f);
    ui.Click(f.Command4);
    // A different text is put in place first, so the comparison below can only succeed if Activate
    // overwrites it.
    folder.writeFile("ADreport1.fil", "an earlier report\r\n");

    // Button i stands for pass i + 1 on this screen, so Command5(1) copies pass 2. The page index
    // has to come along with the text, since the viewer would otherwise page one report by the
    // index of another.
    ui.Click(f.Command5(1));
    EXPECT_EQ(folder.readFile("ADreport1.fil"), folder.readFile("ADreport2.auto"));
    EXPECT_EQ(folder.readFile("ADreport1.idx"), folder.readFile("ADreport2.idxA"));
    EXPECT_TRUE(f.Command2.HasFocus());
    ui.ExpectModal("RepShow2", [](ui::Form& viewer) {
        EXPECT_EQ(core::ReportNumber, 1);
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();

    // Not while a report is being produced.
    const std::string before = folder.readFile("ADreport1.fil");
    // A date no pass would set. Had Command4 run in spite of Busy, the box would show 01-01-2025,
    // the start of pass 3.
    f.Text1(0).SetText("05-02-2025");
    core::Busy = 1;
    ui.Click(f.Command5(0));
    ui.Click(f.Command4);
    core::Busy = 0;
    EXPECT_EQ(folder.readFile("ADreport1.fil"), before);
    EXPECT_EQ(f.Text1(0).Text(), "05-02-2025");

    // A pass never produced leaves the quote report as it was.
    std::filesystem::remove(folder.prefix() + "ADreport3.idxA");
    ui.ExpectMsgBox("AutoReport 3 has not been produced!");
    ui.Click(f.Command5(2));
    ui.VerifyAllShown();
    EXPECT_EQ(folder.readFile("ADreport1.fil"), before);
    ui.Click(f.Command3);

    QuoteRep q;
    ui.Open(q);
    folder.writeFile("ADreport2.fil", "quotes\r\n");
    // The length is given because the bytes include zeros; built from the literal alone, the
    // string would end after its first character.
    folder.writeFile("ADreport2.idx", std::string("\x01\0\0\0", 4));
    ui.ExpectMsgBox("AutoReport 4 has not been produced!");
    ui.Click(q.Command5(0));
    ui.VerifyAllShown();
    EXPECT_EQ(folder.readFile("ADreport2.fil"), "quotes\r\n");
    EXPECT_EQ(folder.readFile("ADreport2.idx"), std::string("\x01\0\0\0", 4));
}

TEST_F(AutoReportsTest, TheQuotePassCoversTheCalendarYearAndKeepsTheProductGroup) {
    // 501 and 502 fall in the calendar year. 503 is dated one day before it starts, and 504 is
    // inside the period but unfinished, so both stay out.
    Make(records::Quote, {Quote("00000501", "20250110", "000001"), Quote("00000502", "20250210", "000002"),
                          Quote("00000503", "20241231", "000001"),
                          Quote("00000504", "20250220", "000001", {{"UNFINISHED", "1"}})});
    Make(records::Qprod,
         {testing_support::Record(records::Qprod, {{"INVNUM", "00000501"}, {"PRODCODE", "OAK-20"}}),
          testing_support::Record(records::Qprod, {{"INVNUM", "00000502"}, {"PRODCODE", "GLASS2"}})});
    QuoteRep q;
    ui.Open(q);
    // Customer BRUSH has only quote 502. That 501 is listed too shows that the pass drops the
    // chosen customer.
    ui.Type(q.Text1(4), "BRUSH");
    ui.Focus(q.Text1(5));
    for (int i : {0, 1, 4, 6, 7, 13, 12})
        q.Check1(i).SetValue(ui::vbChecked);
    ui.Click(q.Command4);
    EXPECT_EQ(Listed(core::AutoReportFileName("4")), (std::vector<std::string>{"00000501", "00000502"}));
    EXPECT_TRUE(std::filesystem::exists(core::AutoPageIndexName("4")));
    EXPECT_EQ(LinesOf(core::DataFolder + "QuoteCalYr.tab").size(), 5u);
    std::string ticked;
    for (int i = 0; i <= 13; ++i)
        ticked += std::to_string(q.Check1(i).Value());
    // Boxes 2, 3, 5 and 8 to 12 are ticked. Of those the test ticked itself, only box 12 survives;
    // 0, 1, 4, 6, 7 and 13 are cleared.
    EXPECT_EQ(ticked, "00110100111110") << "\"Show User + Date\" kept";
    EXPECT_EQ(q.Text1(0).Text(), "01-01-2025");
    EXPECT_EQ(q.Text1(1).Text(), "10-03-2025");
    EXPECT_EQ(q.Text1(4).Text(), "");

    // A chosen product group still limits the pass.
    q.Combo2.SetListIndex(2);
    ui.Click(q.Command4);
    EXPECT_EQ(Listed(core::AutoReportFileName("4")), std::vector<std::string>{"00000502"});
    EXPECT_EQ(core::AutoReportName, "");
}

} // namespace
} // namespace salesreports_tests
