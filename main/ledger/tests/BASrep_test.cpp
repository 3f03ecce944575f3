/*
 * Drives the activity statement screen as a user would, by typing, clicking and pressing keys, and
 * checks what it shows and what it leaves on disk. One test follows the choices through closing
 * and reopening, by way of a 128-byte settings record. The others cover picking a customer from
 * the list, running the report before and after the search dialogs, and refusing a bad date.
 * Dialogs and message boxes are announced to the driver before the action that raises them,
 * because they open and close within that action.
 */
#include "main/ledger/screens/BASrep.h"

#include "bas_report_fixture.h"
#include "core/screens/screen_registry.h"
#include "main/customers/screens/CustSrch.h"
#include "main/products/screens/ProdSrch.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"

namespace {

using namespace bas_report_tests;

class BasScreen : public BasReport {
  protected:
    // Record 14 of config2.dat as the screen left it.
    std::string Record14() {
        // Records are counted from 1, so record 14 starts at byte 13 * 128 = 1664 and the file
        // needs at least 1792 bytes. A shorter file gives an empty string, which no expected
        // record equals.
        const std::string all = folder.readFile("config2.dat");
        return all.size() >= 14u * 128 ? all.substr(13 * 128, 128) : "";
    }
    ui::testing::UiDriver ui;
};

TEST_F(BasScreen, KeepsItsChoicesInRecord14BuiltInZeroBytes) {
    {
        ledger::BASrep f;
        ui.Open(f);
        // No record 14: the design state.
        EXPECT_EQ(f.Caption(), "Business Activity Statement  (BAS) report");
        EXPECT_EQ(core::CustSrchCaller, 1);
        EXPECT_EQ(f.Text1(0).Text(), "");
        EXPECT_EQ(f.Text1(2).Text(), "");
        EXPECT_TRUE(f.Option2(0).Value());
        for (int i : {0, 1, 2, 3})
            EXPECT_EQ(f.Check1(i).Value(), ui::vbUnchecked) << i;
        ASSERT_EQ(f.Combo1.ListCount(), 4);
        EXPECT_EQ(f.Combo1.List(0), "       All Suppliers");
        EXPECT_EQ(f.Combo1.List(2), "000002 GLASSCO    " + core::PadRight("Glass Supplies", 30));
        EXPECT_EQ(f.Combo1.ListIndex(), 0);
        EXPECT_EQ(f.Label1(16).Caption(), "All customers");
        EXPECT_FALSE(f.Label1(11).Visible());

        ui.Type(f.Text1(0), "1-11-2026");
        ui.Type(f.Text1(1), "30-11-26");
        ui.Type(f.Text1(2), "alpha");
        // Moving the focus away from the customer box triggers its look-up, which pads the code to
        // ten characters and fills the label.
        ui.Focus(f.Text1(0));
        EXPECT_EQ(f.Text1(1).Text(), "30-11-2026");
        EXPECT_EQ(f.Text1(2).Text(), "ALPHA     ");
        EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Alpha Framing", 32));
        ui.Click(f.Option2(1));
        ui.Click(f.Check1(0));
        ui.Click(f.Check1(2));
        ui.Click(f.Check1(3));
        ui.Pick(f.Combo1, 2);
        ui.Click(f.Command3);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::CustSrchCaller, 0);
    // The record's layout: the dates at 0 and 10, the customer code at 20, the chosen Option2 at
    // 32, the first two check boxes at 39 and 40, and the list index as four digits at 49. Bytes
    // that belong to no setting must still be zero, as no record existed before.
    std::string expected(128, '\0');
    expected.replace(0, 30, "01-11-202630-11-2026ALPHA     ");
    expected[32] = '1';
    expected.replace(39, 2, "10");
    expected.replace(49, 4, "0002");
    EXPECT_EQ(Record14(), expected);

    ledger::BASrep again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(0).Text(), "01-11-2026");
    // The stored code is padded to ten characters but comes back trimmed, and the customer's name
    // must be found from the trimmed form too.
    EXPECT_EQ(again.Text1(2).Text(), "ALPHA");
    EXPECT_EQ(again.Label1(16).Caption(), core::PadRight("Alpha Framing", 32));
    EXPECT_TRUE(again.Option2(1).Value());
    EXPECT_EQ(again.Check1(0).Value(), ui::vbChecked);
    EXPECT_EQ(again.Check1(1).Value(), ui::vbUnchecked);
    // The consignment and proforma boxes are never kept.
    EXPECT_EQ(again.Check1(2).Value(), ui::vbUnchecked);
    EXPECT_EQ(again.Check1(3).Value(), ui::vbUnchecked);
    EXPECT_EQ(again.Combo1.ListIndex(), 2);
    EXPECT_FALSE(again.List2.Visible());
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(again.IsLoaded());

    // A record of zero bytes restores the design state too.
    core::WriteReportSettings(records::kBasSettingsRecord, std::string(128, '\0'));
    ledger::BASrep zeros;
    ui.Open(zeros);
    EXPECT_EQ(zeros.Text1(0).Text(), "");
    EXPECT_EQ(zeros.Text1(2).Text(), "");
    EXPECT_TRUE(zeros.Option2(0).Value());
    EXPECT_EQ(zeros.Combo1.ListIndex(), 0);
    EXPECT_EQ(zeros.Label1(16).Caption(), "All customers");
}

TEST_F(BasScreen, ACustomerClickedInTheListIsLookedUp) {
    ledger::BASrep f;
    ui.Open(f);
    ui.Type(f.Text1(2), "beta");
    ASSERT_TRUE(f.List2.Visible());
    ASSERT_EQ(f.List2.ListCount(), 3);
    // The click leaves the box on its typed text first: the head office is found then.
    ui.Pick(f.List2, 2);
    EXPECT_EQ(f.Text1(2).Text(), "BETASOUTH ");
    EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Beta Galleries South", 32));
    EXPECT_FALSE(f.List2.Visible());
    EXPECT_TRUE(f.Command1.HasFocus());
    EXPECT_EQ(f.PickListState, 0);
    ui.PressKey(ui::vbKeyEscape);
}

TEST_F(BasScreen, ProducesAndShowsReport36WhateverTheSearchesDid) {
    // F4 opens the product search by name, so the form has to be registered for this test; it is
    // taken out again below because the registry outlives the test.
    core::RegisterScreen<products::ProdSrch>("ProdSrch");
    Make(records::Product);
    Make(records::ProdGrp);
    Make(records::Prodmore);
    ledger::BASrep f;
    ui.Open(f);
    ui.Type(f.Text1(0), "01-11-2026");
    ui.Type(f.Text1(1), "30-11-2026");
    ui.Click(f.Command1);
    EXPECT_TRUE(f.Command2.HasFocus());
    EXPECT_TRUE(f.Label1(11).Visible());
    EXPECT_EQ(f.Label1(11).Caption(), "00000204");
    EXPECT_EQ(core::Busy, 0);
    EXPECT_EQ(core::ReportFontSize, 7);
    // Kept as the reference: a run after the product search must give the same bytes.
    const std::string plain = folder.readFile("abreport36.fil");

    // The product search is a look-up: the screen's own tables are there again afterwards.
    table::Data4* supplier = core::Slot(2);
    ui.ExpectModal("ProdSrch", [](ui::Form& search) { search.Unload(); });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    EXPECT_EQ(core::Slot(2), supplier);
    ui.Click(f.Command1);
    EXPECT_EQ(folder.readFile("abreport36.fil"), plain);
    core::RegisterScreen("ProdSrch", nullptr);

    // The customer search prints its found list as report 87 and picks Alpha.
    ui.ExpectModal("CustSrch", [](ui::Form& search) {
        // Stands in for a search that printed a list of its own and so left another report number
        // behind. The screen has to set 36 again, or the viewer opened at the end would show the
        // wrong report.
        core::ReportNumber = 87;
        core::PickedCode = "000001";
        search.Unload();
    });
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(2).Text(), "ALPHA     ");
    EXPECT_TRUE(f.Command1.HasFocus());
    ui.Click(f.Command1);
    const auto lines = folder.readLines("abreport36.fil");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4], SalesRow("000001", "Alpha Framing", 120, 180, 18));
    ui.ExpectModal("RepShow2", [](ui::Form& viewer) {
        EXPECT_EQ(core::ReportNumber, 36);
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
}

TEST_F(BasScreen, AnEmptyDateIsRefusedAndTheViewerShowsAnEmptyReport) {
    core::ReportWriter before;
    ASSERT_TRUE(before.Create(core::ReportFileName(36)));
    before.PrintLine("an older report");
    before.Close();
    ledger::BASrep f;
    ui.Open(f);
    // There is no 31 February, so the box is emptied on leaving it and the run is then refused for
    // want of a date.
    ui.Type(f.Text1(0), "31-02-2026");
    ui.Type(f.Text1(1), "30-11-2026");
    EXPECT_EQ(f.Text1(0).Text(), "");
    ui.ExpectMsgBox("You must specify a Valid Date!");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(core::Busy, 0);
    EXPECT_FALSE(core::ReportOutput().IsOpen());
    // The refused run has already emptied the file, so the line of the older report cannot be
    // displayed as if it were the new result.
    EXPECT_EQ(folder.readFile("abreport36.fil"), "");
    ui.ExpectModal("RepShow2", [](ui::Form& viewer) { viewer.Unload(); });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
}

} // namespace
