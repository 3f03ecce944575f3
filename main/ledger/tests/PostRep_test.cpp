/*
 * Tests the postings report screen on a small set of tables with two accounts and one posting. The
 * first test follows the choices through settings record 13, including bytes that the screen does
 * not own and must hand back unchanged. The second runs the report for one ledger, after a refusal
 * when none is chosen, and opens the result in the viewer.
 */
#include "main/ledger/screens/PostRep.h"

#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report_settings.h"
#include "ledger_fixture.h"
#include "main/ledger/postings_report.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/sinvoice.h"
#include "records/sinvserv.h"

using ledger_tests::AccountRow;
using ledger_tests::PostingRow;
using records::Genled;

namespace {

class PostRepScreen : public ledger_tests::LedgerTest {
  protected:
    void SetUp() override {
        LedgerTest::SetUp();
        core::ReportNumber = ledger::kPostingsReport;
        Make(Genled, {AccountRow("2010", "Cash at Bank"), AccountRow("6010", "Stationery")});
        Make(records::Posting, {PostingRow("20261105", "T", "6010", "2010", "    100.00", "Paper")});
        Make(records::Expense);
        Make(records::Sinvoice);
        Make(records::SinvServ);
    }
    std::string Settings() { return core::ReadReportSettings(13); }
};

TEST_F(PostRepScreen, KeepsItsSettingsInRecordThirteen) {
    // No record yet: empty dates, both boxes clear, "Expenses".
    {
        ui::testing::UiDriver ui;
        ledger::PostRep f;
        ui.Open(f);
        EXPECT_EQ(f.Combo1.ListCount(), 3);
        EXPECT_EQ(f.Combo1.Text(), "     All Ledgers");
        EXPECT_EQ(f.Combo1.List(1), "2010 " + core::PadRight("Cash at Bank", 32));
        EXPECT_EQ(f.Text1(0).Text(), "");
        EXPECT_EQ(f.Check1(1).Value(), ui::vbUnchecked);
        EXPECT_TRUE(f.Option1(0).Value());
        ui.Type(f.Text1(0), "1/11");
        ui.Type(f.Text1(1), "30/11/26");
        ui.Click(f.Check1(1));
        ui.Click(f.Option1(1));
        ui.Screenshot(f, "/tmp/ledger_PostRep.png");
        // Unloading is what writes the record, so the settings can only be read after this.
        f.Unload();
    }
    std::string record = Settings();
    // Both dates were typed in short forms and are stored in full, ten characters each: "1/11" has
    // gained its year and "30/11/26" its century.
    EXPECT_EQ(record.substr(0, 20), "01-11-202630-11-2026");
    EXPECT_EQ(record.substr(49, 2), "01");
    EXPECT_EQ(record.substr(59, 2), "01");
    EXPECT_EQ(record.substr(20, 29), std::string(29, ' '));

    // Other bytes stay as stored; zero bytes end a date.
    record.replace(20, 29, std::string(29, 'x'));
    record.replace(100, 3, std::string(3, '\0'));
    record.replace(10, 10, std::string(10, '\0'));
    core::WriteReportSettings(13, record);
    {
        ui::testing::UiDriver ui;
        ledger::PostRep f;
        ui.Open(f);
        EXPECT_EQ(f.Text1(0).Text(), "01-11-2026");
        EXPECT_EQ(f.Text1(1).Text(), "");
        EXPECT_EQ(f.Check1(1).Value(), ui::vbChecked);
        EXPECT_TRUE(f.Option1(1).Value());
        f.Unload();
    }
    const std::string after = Settings();
    EXPECT_EQ(after.substr(20, 29), std::string(29, 'x'));
    EXPECT_EQ(after.substr(100, 3), std::string(3, '\0'));
    // The zeros were read as an empty date, and an empty date is saved as ten spaces, so this
    // field changes while the marked bytes around it do not.
    EXPECT_EQ(after.substr(10, 10), std::string(10, ' '));
}

TEST_F(PostRepScreen, ProducesPostingsOfOneLedgerAndDisplaysThem) {
    ui::testing::UiDriver ui;
    ledger::PostRep f;
    ui.Open(f);
    ui.Type(f.Text1(0), "01-11-2026");
    ui.Type(f.Text1(1), "30-11-2026");
    ui.Click(f.Option1(1));
    // Entry 0 is "All Ledgers", which is accepted for expenses but not for postings. Entry 2 below
    // is 6010, after that line and 2010.
    ui.Pick(f.Combo1, 0);
    ui.ExpectMsgBox("Must specify a ledger for Postings!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    ui.Pick(f.Combo1, 2);
    ui.Click(f.Command1);
    EXPECT_TRUE(f.Command2.HasFocus());
    EXPECT_FALSE(f.Label1(3).Visible());
    EXPECT_EQ(core::Busy, 0);
    const auto lines = folder.readLines("abreport35.fil");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], " Postings: 6010 " + core::PadRight("Stationery", 32));
    EXPECT_TRUE(std::filesystem::exists(core::PageIndexName(35)));
    // Set only inside the viewer's handler, so it proves that the viewer really opened.
    bool shown = false;
    ui.ExpectModal("RepShow2", [&](ui::Form& viewer) {
        shown = true;
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
    EXPECT_TRUE(shown);
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
}

} // namespace
