#include <gtest/gtest.h>

#include "core/gst_rates.h"
#include "core/screens/screen_registry.h"
#include "main/products/ProdSrch.h"
#include "main/receivables/screens/Adjust.h"
#include "main/receivables/adjustment_save.h"
#include "platform/ui/testing/ui_driver.h"
#include "receivables_screen_fixture.h"
#include "records/adjust.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "testing/child_process.h"

namespace {

using namespace receivables_tests;
using receivables::AdjustmentEntry;

class Adjustments : public ReceivablesTest {
  protected:
    void SetUp() override {
        ReceivablesTest::SetUp();
        folder.writeFile("gst.dat", std::string("10  ") + "20000701" + std::string(8, ' '));
        core::OpenDataFile("gst", core::kGstRateFile, 20);
        MakeTable(records::Customer,
                  {CustomerRow("000001", "GALLERY", "Harbour Gallery", {100, 50, 20, 30},
                               {{"ADDR1", "12 Quay St"}, {"ADDR2", "Sydney"}, {"TRADE", "T"}}),
                   CustomerRow("000002", "STUDIO", "North Studio")});
        MakeTable(records::Adjust);
        MakeLedger({"1010", "2140", "3120", "4010", "6510"});
        SetCounter(11, 7);
    }
    static void OpenTables() {
        core::OpenTable("customer", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("Adjust", 3, "CODE", 3);
        core::TakeTag(3, "NUMBER", 13);
        core::OpenTable("Genled", 7, "CODE", 7);
    }
    static AdjustmentEntry Entry(const std::string& amount, const std::string& gst, int type = 0,
                                 int period = 0) {
        AdjustmentEntry e;
        e.code = "000002";
        e.date = "10-12-2026";
        e.taxInvoice = "INV77";
        e.amount = amount;
        e.gst = gst;
        e.details = "Freight credit";
        e.type = type;
        e.period = period;
        return e;
    }
    std::vector<double> December(std::initializer_list<const char*> codes) const {
        std::vector<double> cells;
        for (const char* code : codes)
            cells.push_back(LedgerCell(code, 12));
        return cells;
    }
};

TEST_F(Adjustments, ANormalAdjustmentGoesToItsBucketAndPostsTotalAndGst) {
    OpenTables();
    const auto r = receivables::SaveCustomerAdjustment(Entry("100", "10", 0, 1));
    ASSERT_TRUE(r.saved) << r.message;
    EXPECT_EQ(r.message, "Adjustment recorded");
    EXPECT_EQ(r.number, "00000008");
    const auto stored = Stored(records::Adjust);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], " 000002"
                         "20261210"
                         "INV77   "
                         "    110.00"
                         "     10.00" +
                             core::PadRight("Freight credit", 32) +
                             "0"
                             "1"
                             "00000008"
                             "   ");
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 110, 0, 0}));
    EXPECT_EQ(December({"2140", "4010", "6510", "3120", "1010"}), (std::vector<double>{110, 110, 10, 10, 0}));
    EXPECT_EQ(Counter(11), 8);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(Adjustments, AnOpeningBalanceKeepsItsGstInTheTotalAndPostsNoGst) {
    OpenTables();
    ASSERT_TRUE(receivables::SaveCustomerAdjustment(Entry("1000", "100", 1, 0)).saved);
    const std::string record = Stored(records::Adjust).at(0);
    EXPECT_EQ(records::Adjust.get(record, "TOTAL"), "   1100.00");
    EXPECT_EQ(records::Adjust.get(record, "GST"), "    100.00");
    EXPECT_EQ(records::Adjust.get(record, "ADJTYPE"), "1");
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{1100, 0, 0, 0}));
    EXPECT_EQ(December({"2140", "1010", "4010", "6510", "3120"}), (std::vector<double>{1100, 1100, 0, 0, 0}));
}

TEST_F(Adjustments, ChecksShowTheLastFailingMessageAndStoreNothing) {
    OpenTables();
    const struct {
        std::string code, date, amount, gst;
        int level;
        std::string message; // "" saved
    } cases[] = {
        {"000002", "10-12-2026", "100.004", "", 1, ""},
        {"000002", "10-12-2026", "0", "5", 1, ""},
        {"000002", "10-12-2026", "10", "-10", 1, "No amount specified!"},
        {"000002", "10-12-2026", "", "", 1, "No amount specified!"},
        {"000002", "", "5", "", 1, "You must specify a Valid Date!"},
        {"000002", "", "", "", 1, "No amount specified!"},
        {"000002", "30-06-2025", "5", "", 1, "Closed Period"},
        {"", "10-12-2026", "5", "", 1, "Customer Not Found!"},
        {"000099", "10-12-2026", "5", "", 1, "Customer Not Found!"},
        {"000002", "10-12-2026", "5", "", 3, ""},
        {"000002", "10-12-2026", "5", "", 4, "You have No Access to this function!"},
        {"", "", "5", "", 5, "You must specify a Valid Date!"},
        {"000002", "10-12-2026", "9999999.99", "", 1, ""},
        {"000002", "10-12-2026", "10000000", "", 1, "Amount too large!"},
        {"000002", "10-12-2026", "9999999", "1", 1, "Amount too large!"},
        {"000002", "10-12-2026", "-1000000", "", 1, "Amount too large!"},
        {"000002", "10-12-2026", "", "", 5, "No amount specified!"},
    };
    size_t saved = 0;
    for (const auto& c : cases) {
        core::UserLevel = c.level;
        AdjustmentEntry e = Entry(c.amount, c.gst);
        e.code = c.code;
        e.date = c.date;
        const auto r = receivables::SaveCustomerAdjustment(e);
        EXPECT_EQ(r.saved, c.message.empty()) << c.amount << " " << c.gst << " " << c.date;
        if (!c.message.empty()) {
            EXPECT_EQ(r.message, c.message) << c.amount << " " << c.gst << " " << c.date;
        }
        if (r.saved) ++saved;
        ASSERT_EQ(Stored(records::Adjust).size(), saved);
    }
    const auto stored = Stored(records::Adjust);
    EXPECT_EQ(records::Adjust.get(stored[0], "TOTAL"), "    100.00");
    EXPECT_EQ(records::Adjust.get(stored[1], "TOTAL"), "      5.00");
    EXPECT_EQ(records::Adjust.get(stored[1], "GST"), "      5.00");
    EXPECT_EQ(records::Adjust.get(stored[3], "TOTAL"), "9999999.99");
}

TEST_F(Adjustments, ADeleteReversesIntoTheRecordedBucketOnceAndOnlyOnce) {
    OpenTables();
    ASSERT_TRUE(receivables::SaveCustomerAdjustment(Entry("-50", "-5", 0, 3)).saved);
    ASSERT_TRUE(receivables::SaveCustomerAdjustment(Entry("20", "2", 0, 0)).saved);
    // Another desk moves the balance meanwhile: the month end ages it.
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{-33, 0, 0, 0}));
    const auto lines = receivables::AdjustmentLines("000002");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "10-12-2026     -55.00     -5.00 00000008 " + core::PadRight("Freight credit", 32) +
                            "       1");
    EXPECT_EQ(receivables::DeleteCustomerAdjustment(lines[0], "000001"),
              receivables::AdjustmentDeleteOutcome::ReferenceError)
        << "another customer's line";
    EXPECT_EQ(receivables::DeleteCustomerAdjustment(lines[0], "000002"),
              receivables::AdjustmentDeleteOutcome::Deleted);
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 0, 22}))
        << "55 back into 90+, the credit meeting it";
    EXPECT_EQ(December({"2140", "4010", "6510", "3120"}), (std::vector<double>{22, 22, 2, 2}));
    EXPECT_EQ(Stored(records::Adjust)[0][0], '*');
    EXPECT_EQ(receivables::DeleteCustomerAdjustment(lines[0], "000002"),
              receivables::AdjustmentDeleteOutcome::ReferenceError);
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 0, 22}));
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

class AdjustScreen : public Adjustments {
  protected:
    ui::testing::UiDriver ui;
};

// A GST-free invoice shown earlier in the run leaves its flag set; an adjustment still carries GST.
TEST_F(AdjustScreen, TheGstFlagOfAnEarlierDocumentDoesNotApply) {
    core::GstFree = 1;
    receivables::Adjust f;
    ui.Open(f);
    ui.Type(f.Text1(0), "gal");
    ui.Type(f.Text1(1), "10-12-26");
    ui.Type(f.Text1(3), "40");
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Text1(4).Text(), "4.00");
}

TEST_F(AdjustScreen, ANegativeAmountSwitchesThePeriodAndTheGstIsWorkedOutOnLeaving) {
    receivables::Adjust f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Customer Adjustments    <F3> Customer  <F4> Product");
    EXPECT_EQ(f.Label1(18).Caption(), "00000008");
    ui.Type(f.Text1(0), "gal");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    EXPECT_EQ(f.Label1(12).Caption(), "000001");
    EXPECT_EQ(core::PriceLevel, 1);
    EXPECT_EQ(f.Label1(15).Caption(),
              "Trade : 12 Quay St Sydney\rCurrent $100.00   30d $50.00   60d $20.00   90d $30.00");
    ui.Type(f.Text1(1), "10-12-26");
    ui.Type(f.Text1(3), "-40");
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Text1(1).Text(), "10-12-2026");
    EXPECT_EQ(f.Combo1(1).ListIndex(), 3);
    EXPECT_EQ(f.Text1(4).Text(), "-4.00");
    ui.Type(f.Text1(3), "40");
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Combo1(1).ListIndex(), 3) << "a positive amount does not switch back";
    ui.Pick(f.Combo1(0), 1);
    EXPECT_EQ(f.Text1(5).Text(), "Opening Balance");
    ui.Pick(f.Combo1(0), 0);
    // F2 from the amount box: the GST box is taken as it stands.
    ui.Type(f.Text1(3), "25");
    ui.Screenshot(f, "/tmp/adjust_screen.png");
    ui.ExpectMsgBox("Adjustment recorded");
    ui.PressKey(ui::vbKeyF2);
    ui.VerifyAllShown();
    const std::string record = Stored(records::Adjust).at(0);
    EXPECT_EQ(records::Adjust.get(record, "TOTAL"), "     29.00");
    EXPECT_EQ(records::Adjust.get(record, "PERIOD"), "3");
    EXPECT_EQ(f.Label1(14).Caption(), "Not selected");
    EXPECT_EQ(f.Text1(5).Text(), "Opening Balance") << "the details stay";
    EXPECT_EQ(f.Label1(18).Caption(), "00000009");
    EXPECT_TRUE(f.Text1(0).HasFocus());
    ui.Click(f.Command4);
    EXPECT_EQ(core::DataHandles[1], nullptr);
}

// F3 takes the customer picked in the customer search and moves on to the date; a search left
// without a pick changes nothing; Esc closes the screen.
TEST_F(AdjustScreen, F3TakesTheSearchsPickAndEscCloses) {
    receivables::Adjust f;
    ui.Open(f);
    std::vector<std::string> opened;
    std::string picked = "000002";
    const core::ScreenOpener real = core::SetScreenOpener([&](std::string_view name) {
        opened.emplace_back(name);
        core::PickedCode = picked;
    });
    ui.PressKey(ui::vbKeyF3);
    EXPECT_EQ(f.Text1(0).Text(), "STUDIO    ");
    EXPECT_EQ(f.Label1(12).Caption(), "000002");
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_TRUE(f.Text1(1).HasFocus());
    picked.clear();
    ui.Focus(f.Text1(0));
    ui.PressKey(ui::vbKeyF3);
    core::SetScreenOpener(real);
    EXPECT_EQ(opened, (std::vector<std::string>{"CustSrch", "CustSrch"}));
    EXPECT_EQ(f.Label1(12).Caption(), "000002");
    EXPECT_TRUE(f.Text1(0).HasFocus());

    ui.PressKey(ui::vbKeyEscape);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(AdjustScreen, TheDeleteReleasesTheLockBeforeItsMessage) {
    OpenTables();
    ASSERT_TRUE(receivables::SaveCustomerAdjustment(Entry("30", "3", 0, 2)).saved);
    core::CloseAllTables();
    receivables::Adjust f;
    ui.Open(f);
    ui.Type(f.Text1(0), "STUDIO");
    ui.Focus(f.Text1(1));
    ASSERT_EQ(f.List2.ListCount(), 1);
    core::UserLevel = 3;
    ui.ExpectMsgBox("You have No Access to this function!");
    ui.Click(f.Command3);
    core::UserLevel = 2;
    ui.ExpectMsgBox("No adjustment selected!");
    ui.Click(f.Command3);
    ui.Pick(f.List2, 0);
    ui.VerifyAllShown();

    // Answer the boxes here: when "Adjustment deleted!" shows, another desk takes the lock.
    const ui::DialogHooks driver = ui::CurrentDialogHooks();
    std::vector<std::string> shown;
    int otherDesk = -1;
    ui::SetDialogHooks({[&](const ui::MsgBoxCall& call) {
                            shown.push_back(call.prompt);
                            if (call.prompt == "Adjustment deleted!" ||
                                call.prompt == "Data reference Error (1)! Adjustment not deleted!")
                                otherDesk = table_tests::Child([] {
                                                core::TryLockUpdates();
                                                return core::IsFileOpen(core::kUpdateLockFile) ? 0 : 1;
                                            }).wait();
                            return ui::vbYes;
                        },
                        {},
                        {}});
    ui.Click(f.Command3);
    EXPECT_EQ(otherDesk, 0);
    ui::SetDialogHooks(driver);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Delete Adjustment 10-12-2026 ($33.00)", "Adjustment deleted!"}));
    EXPECT_EQ(f.List2.ListCount(), 1) << "the list is not rebuilt";
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 0, 0}));
    ui.Click(f.Command4);
}

TEST_F(AdjustScreen, TheProductSearchLeavesTheScreensTablesAsTheyWere) {
    MakeTable(records::Product);
    MakeTable(records::ProdGrp);
    MakeTable(records::Prodmore);
    core::RegisterScreen<products::ProdSrch>("ProdSrch");
    core::ProdSrchCaller = 0;
    receivables::Adjust f;
    ui.Open(f);
    ui.Type(f.Text1(0), "STUDIO");
    ui.Type(f.Text1(1), "10-12-2026");
    ui.Type(f.Text1(3), "10");
    ui.ExpectModal("ProdSrch", [](ui::Form& search) { search.Unload(); });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    for (int slot : {1, 3, 7})
        EXPECT_NE(core::DataHandles[static_cast<size_t>(slot)], nullptr) << slot;
    ui.ExpectMsgBox("Adjustment recorded");
    ui.Click(f.Command1);
    ui.Type(f.Text1(0), "STUDIO");
    ui.Focus(f.Text1(1));
    ASSERT_EQ(f.List2.ListCount(), 1);
    ui.Pick(f.List2, 0);
    ui.ExpectMsgBox("Delete Adjustment 10-12-2026 ($11.00)", ui::vbYes);
    ui.ExpectMsgBox("Adjustment deleted!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_EQ(Stored(records::Adjust).at(0)[0], '*');
    EXPECT_EQ(Buckets("000002"), (std::vector<double>{0, 0, 0, 0}));
    ui.Click(f.Command4);
}

} // namespace
