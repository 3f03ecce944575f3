#include "main/ledger/screens/SalesAnal.h"

#include <QTimer>

#include "core/report_settings.h"
#include "core/run_state.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "main/products/screens/ProdSrch.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/vb.h"
#include "records/config2.h"
#include "sales_analysis_fixture.h"

namespace {

using ledger::SalesAnal;

class SalesAnalScreen : public ledger_tests::SalesAnalysisTest {
  protected:
    void SetUp() override {
        SalesAnalysisTest::SetUp();
        // Tables left open by the base set-up would satisfy the check on open slots without the
        // screen having opened them.
        core::CloseAllTables();
        // Entries are 20 characters each with no line breaks, and their position gives the type
        // number: Studio is third and is listed as " 3 Studio".
        folder.writeFile("ctype.dat", "Retail              Framer              Studio              ");
    }
    void TearDown() override {
        // These globals outlive the form, and a leftover pick would look like a choice made in the
        // next test.
        core::ProdSrchCaller = 0;
        core::PickedText.clear();
        core::NotesKey.clear();
        SalesAnalysisTest::TearDown();
    }
    std::string Record15() {
        const std::string all = folder.readFile("config2.dat");
        // Records are 128 bytes with no separators, so record 15 starts at byte 14 * 128 = 1792. A
        // file shorter than 1920 bytes gives an empty string, which fails the comparison instead
        // of throwing.
        return all.size() >= 15u * 128 ? all.substr(14 * 128, 128) : "";
    }
    ui::testing::UiDriver ui;
};

TEST_F(SalesAnalScreen, WithoutRecord15ItOpensEmptyAndClosingWritesTheRecord) {
    {
        // The block ends the first form's life before the record is read and a second form opens
        // on it.
        SalesAnal f;
        ui.Open(f);
        EXPECT_EQ(f.Caption(), "Sales Analysis");
        EXPECT_EQ(core::ReportNumber, 11);
        EXPECT_EQ(core::CustSrchCaller, 1);
        EXPECT_EQ(core::ProdSrchCaller, 1);
        for (int slot : {1, 2, 3, 4, 5, 10})
            EXPECT_NE(core::Slot(slot), nullptr) << slot;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(f.Text1(i).Text(), "") << i;
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(f.Check1(i).Value(), ui::vbUnchecked) << i;
        EXPECT_EQ(f.Check1(14).Value(), ui::vbChecked);
        EXPECT_TRUE(f.Option2(1).Value()) << "Product Group";
        EXPECT_TRUE(f.Option3(0).Value());
        EXPECT_TRUE(f.Option1(0).Value());
        ASSERT_EQ(f.Combo1(0).ListCount(), 3);
        EXPECT_EQ(f.Combo1(0).List(0), "0000 All Product Groups");
        EXPECT_EQ(f.Combo1(0).List(2), "  12 " + core::PadRight("Glass", 30));
        ASSERT_EQ(f.Combo1(1).ListCount(), 3);
        EXPECT_EQ(f.Combo1(1).List(0), "No Rep Specified");
        EXPECT_EQ(f.Combo1(1).List(1), "  5 " + core::PadRight("Sam Carter", 25));
        ASSERT_EQ(f.List1.ListCount(), 4);
        EXPECT_EQ(f.List1.List(0), "** All Customer Types");
        EXPECT_EQ(f.List1.List(3), " 3 Studio              ");
        EXPECT_TRUE(f.List1.Selected(0));
        EXPECT_EQ(f.Combo1(0).ListIndex(), 0);
        EXPECT_EQ(f.Label1(16).Caption(), ">All customers");
        EXPECT_EQ(f.Label1(2).Caption(), ">All Products");
        EXPECT_FALSE(f.Label1(11).Visible());

        // The dates are typed in short forms on purpose: 1-3-2024 and 15-03-24 must reach the
        // record as 01-03-2024 and 15-03-2024.
        ui.Type(f.Text1(0), "1-3-2024");
        ui.Type(f.Text1(1), "15-03-24");
        ui.Type(f.Text1(2), "101");
        ui.Type(f.Text1(3), "104");
        // Each entry fits one record, in either case of letters: "alp" becomes ALPHA and "o"
        // becomes OAK20.
        ui.Type(f.Text1(4), "alp");
        ui.Type(f.Text1(5), "o");
        ui.Focus(f.Text1(0));
        EXPECT_EQ(f.Text1(2).Text(), "00000101");
        EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Alpha Framing", 32));
        EXPECT_EQ(f.Label1(2).Caption(), core::PadRight("Oak frame 20mm", 32));
        ui.Click(f.Check1(0));
        ui.Click(f.Check1(3));
        ui.Click(f.Check1(10));
        ui.Click(f.Option2(0));
        ui.Pick(f.Combo1(0), 2);
        ui.Pick(f.Combo1(1), 1);
        ui.Click(f.Command3);
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(core::CustSrchCaller, 0);
    EXPECT_EQ(core::ProdSrchCaller, 0);
    // The record starts as null bytes because the gaps between the fields, such as bytes 28-29 and
    // 59-68, are left null by the screen.
    std::string expected(128, '\0');
    expected.replace(0, 20, "01-03-202415-03-2024");
    expected.replace(20, 8, "00000101");
    expected.replace(30, 8, "00000104");
    // The customer's search key takes 10 characters and the product code 9.
    expected.replace(40, 19, "ALPHA     OAK20    ");
    // Ten flags for Check1(0) to Check1(9), here with 0 and 3 ticked. Check1(10) was ticked too
    // but has no place in the record, so it comes back unticked below.
    expected.replace(69, 10, "1001000000");
    // List indexes are kept in four columns each: the product group's 2 at bytes 89-92 and the
    // rep's 1 at bytes 95-98.
    expected.replace(89, 5, "   21");
    expected.replace(95, 4, "   1");
    EXPECT_EQ(Record15(), expected);

    SalesAnal again;
    ui.Open(again);
    EXPECT_EQ(again.Text1(3).Text(), "00000104");
    EXPECT_EQ(again.Text1(4).Text(), "ALPHA");
    EXPECT_EQ(again.Text1(5).Text(), "OAK20");
    EXPECT_EQ(again.Label1(16).Caption(), core::PadRight("Alpha Framing", 32));
    EXPECT_EQ(again.Label1(2).Caption(), core::PadRight("Oak frame 20mm", 32));
    // Restoring the search key also makes that customer the current record; its code follows the
    // delete mark at byte 0.
    EXPECT_EQ(core::MasterRecord.substr(1, 6), "000001");
    EXPECT_EQ(again.Check1(0).Value(), ui::vbChecked);
    EXPECT_EQ(again.Check1(3).Value(), ui::vbChecked);
    EXPECT_EQ(again.Check1(10).Value(), ui::vbUnchecked);
    EXPECT_TRUE(again.Option2(0).Value());
    EXPECT_EQ(again.Combo1(0).ListIndex(), 2);
    EXPECT_EQ(again.Combo1(1).ListIndex(), 1);
    EXPECT_FALSE(again.List2(0).Visible());
}

TEST_F(SalesAnalScreen, ASavedCustomerLimitsTheNextRunAndAGoneOneKeepsTheDesignCaption) {
    std::string settings(128, '\0');
    settings.replace(0, 20, "01-03-202415-03-2024");
    // NORTH is a stored customer's search key, while GONE matches no product, so the product
    // caption stays as designed.
    settings.replace(40, 19, "NORTH     GONE     ");
    settings.replace(69, 10, "0111111110");
    // The length is passed because the text holds a null byte, at which a plain C string would
    // end. The indexes 99 and 7 both lie beyond their three-entry lists.
    settings.replace(89, 10, "  99 \0   7", 10);
    core::WriteReportSettings(records::kSalesAnalSettingsRecord, settings);
    SalesAnal f;
    ui.Open(f);
    EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Beta North Branch", 32));
    EXPECT_EQ(f.Label1(2).Caption(), ">All Products");
    // Indexes beyond their lists choose the first entry.
    EXPECT_EQ(f.Combo1(0).ListIndex(), 0);
    EXPECT_EQ(f.Combo1(1).ListIndex(), 0);
    EXPECT_EQ(f.Check1(7).Value(), ui::vbChecked);
    ui.Click(f.Command1);
    EXPECT_TRUE(f.Command2.HasFocus());
    EXPECT_TRUE(f.Label1(11).Visible());
    const std::vector<std::string> body = Body();
    ASSERT_EQ(body.size(), 3u);
    // NORTH was not typed in this session: the restored box alone narrows the run to that
    // customer's sales.
    EXPECT_EQ(body[0], ProductLine("GLASS2", "Glass 2mm", 2, 60, 0, 6, 24));

    ui.ExpectModal("RepShow2", [](ui::Form& viewer) {
        EXPECT_EQ(core::ReportNumber, 11);
        viewer.Unload();
    });
    ui.Click(f.Command2);
    ui.VerifyAllShown();
}

TEST_F(SalesAnalScreen, TypeAheadListsHotKeysAndTheSearches) {
    core::RegisterScreen<products::ProdSrch>("ProdSrch");
    SalesAnal f;
    ui.Open(f);
    // Two matches: Ctrl then C (beyond the list) picks nothing, Ctrl then B the second.
    ui.Type(f.Text1(4), "al");
    ASSERT_TRUE(f.List2(0).Visible());
    ASSERT_EQ(f.List2(0).ListCount(), 2);
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    ui.PressKey(ui::vbKeyC, ui::vbCtrlMask);
    EXPECT_TRUE(f.List2(0).Visible());
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    ui.PressKey(ui::vbKeyB, ui::vbCtrlMask);
    EXPECT_FALSE(f.List2(0).Visible());
    EXPECT_EQ(f.Text1(4).Text(), "ALTO      ");
    EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Alto Studio", 32));
    // A pick from the list goes to the run button, unlike a single match, which goes on to the
    // next box.
    EXPECT_TRUE(f.Command1.HasFocus());

    // A single match fills the box and moves on to the product box.
    ui.Type(f.Text1(4), "g");
    EXPECT_EQ(f.Text1(4).Text(), "GAMMA     ");
    EXPECT_TRUE(f.Text1(5).HasFocus());

    // After a run in "Product Group" order the product box still finds codes.
    ui.Type(f.Text1(0), "01-03-2024");
    ui.Type(f.Text1(1), "15-03-2024");
    ui.Click(f.Option2(1));
    ui.Click(f.Command1);
    ui.Type(f.Text1(5), "o");
    EXPECT_EQ(f.Text1(5).Text(), "OAK20    ");
    EXPECT_TRUE(f.Combo1(0).HasFocus());

    // F4 without a pick changes nothing; with one, its code and description are taken.
    ui.ExpectModal("ProdSrch", [](ui::Form& search) {
        EXPECT_EQ(core::ProdSrchCaller, 1);
        search.Unload();
    });
    ui.PressKey(ui::vbKeyF4);
    EXPECT_EQ(f.Text1(5).Text(), "OAK20    ");
    ui.ExpectModal("ProdSrch", [](ui::Form& search) {
        // Stands in for the user's pick: the screen reads PickedText once the search has closed.
        core::PickedText = "GLASS2";
        search.Unload();
    });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(5).Text(), "GLASS2   ");
    EXPECT_EQ(f.Label1(2).Caption(), core::PadRight("Glass 2mm", 32));
    EXPECT_TRUE(f.Text1(5).HasFocus());
    // Typing must still find products after a search has been opened and closed.
    ui.Type(f.Text1(5), "p");
    EXPECT_EQ(f.Text1(5).Text(), "PINE15   ");
    core::RegisterScreen("ProdSrch", nullptr);

    // F3: the picked customer's key, the focus on the product box.
    ui.ExpectModal("CustSrch", [](ui::Form& search) {
        // The search returns the customer code, but the box holds search keys, so the screen has
        // to look up 000002 to show BETA.
        core::PickedCode = "000002";
        search.Unload();
    });
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Text1(4).Text(), "BETA      ");
    EXPECT_EQ(f.Label1(16).Caption(), core::PadRight("Beta Galleries", 32));
    EXPECT_TRUE(f.Text1(5).HasFocus());
    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(SalesAnalScreen, BoxesThatNameNothingChooseAllAndLeaveTheCustomersOnTheirCodes) {
    SalesAnal f;
    ui.Open(f);
    ui.Type(f.Text1(4), "zz");
    ui.Focus(f.Text1(0));
    EXPECT_EQ(f.Text1(4).Text(), "ZZ        ");
    // The blank after ">" tells a look-up that found nothing from the design caption ">All
    // customers", which stands when no look-up has been made.
    EXPECT_EQ(f.Label1(16).Caption(), "> All customers");
    EXPECT_FALSE(f.List2(0).Visible());
    ui.Type(f.Text1(5), "qq");
    ui.Focus(f.Text1(0));
    EXPECT_EQ(f.Text1(5).Text(), "QQ       ");
    EXPECT_EQ(f.Label1(2).Caption(), "> All products");
    EXPECT_FALSE(f.List2(1).Visible());
    // The search-key look-up hands the customer table back on its code tag.
    EXPECT_EQ(core::FindRecord("000002", 1), 0);
    EXPECT_EQ(f.PickListState, 0);
}

// Closes its window while the run shows its first product.
struct ClosedDuringTheRun : SalesAnal {
    std::function<void()> onFirstProduct;
    void Progress(const std::string& text) override {
        SalesAnal::Progress(text);
        // The exchange empties the callback before calling it, so it runs once even if closing the
        // window brings another Progress call. Empty texts are passed over because they show no
        // product.
        if (!text.empty() && onFirstProduct) std::exchange(onFirstProduct, nullptr)();
    }
};

TEST_F(SalesAnalScreen, ACloseDuringARunStopsTheRunAndTheScreenStays) {
    ClosedDuringTheRun f;
    ui.Open(f);
    ui.Type(f.Text1(0), "01-03-2024");
    ui.Type(f.Text1(1), "15-03-2024");
    // The close arrives from inside the run, while the click on Command1 has not yet returned. The
    // screen has to refuse it, end the run and clear Busy; the later click on Command3 then closes
    // normally.
    f.onFirstProduct = [&] { ui.CloseWindow(f); };
    ui.Click(f.Command1);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(core::Busy, 0);
    const std::vector<std::string> body = Body();
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body[0], "# 5Uaer terminated!");
    ui.Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
}

} // namespace
