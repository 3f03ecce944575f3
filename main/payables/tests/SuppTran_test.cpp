/*
 * Runs the supplier transactions screen through one long scripted session against the shared
 * statement data. A search key narrows the report to one supplier, dates and a balance option are
 * set, and the report file is read back. The session then tries a key that matches nobody, picks a
 * supplier through the F3 search and leaves with Escape. A second instance of the screen checks
 * what was stored and restored, so the later expectations depend on the values typed earlier.
 */
#include "main/payables/screens/SuppTran.h"

#include "core/screens/screen_registry.h"
#include "main/products/screens/ProdSrch.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "supplier_statements_fixture.h"

namespace {

using namespace supplier_statements_tests;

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
        // Typing part of a name is enough here: CLEAR matches one supplier, so the label fills in
        // and focus moves without Return.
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
        // Moving focus away leaves the label at "All suppliers", but the run still refuses the
        // unmatched key.
        ui.Focus(f.Text1(1));
        EXPECT_EQ(f.Label1(38).Caption(), "All suppliers");
        ui.ExpectMsgBox("Customer Not Found!");
        ui.Click(f.Command1);
        ui.VerifyAllShown();

        // F3: the supplier picked in the search.
        ui.ExpectModal("SuppSrch", [](ui::Form& search) {
            // The pick is set before the dialog unloads, so it is ready when the screen carries on
            // after the search.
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
    // Four ten-character boxes come first, then nine blanks, five option flags and 74 blanks, 128
    // characters in total. The flags 00010 have their 1 at index 3, matching Option2(3).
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
