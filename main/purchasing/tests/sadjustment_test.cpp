#include <gtest/gtest.h>

#include <QWidget>

#include "core/adjustments.h"
#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "main/products/screens/ProdSrch.h"
#include "main/purchasing/screens/SAdjust.h"
#include "main/purchasing/screens/SuppSrch.h"
#include "main/purchasing/sadjustment_save.h"
#include "platform/ui/testing/ui_driver.h"
#include "purchasing_fixture.h"
#include "records/config1.h"
#include "records/genled.h"
#include "records/prodgrp.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sadjust.h"

namespace {

using purchasing::SupplierAdjustmentEntry;

class SupplierAdjustments : public purchasing_tests::PurchasingTest {
  protected:
    void SetUp() override {
        PurchasingTest::SetUp();
        core::FinYearStart = "20260701";
        core::PrevFinYearStart = "20250701";
        core::EarliestOpenDate = "20250701";
        core::ConfigRecord1 = std::string(256, ' ');
        // No pick list opens for the few letters the test types.
        records::BusinessDetails.set(core::ConfigRecord1, "CustomerListAfter", "9");
        OpenGstRates();
        Make(records::Supplier,
             {purchasing_tests::SupplierRow("000101", "ACME",
                                            {{"NAME", "Acme Mouldings"},
                                             {"ADDR1", "5 Mill Lane"},
                                             {"ADDR2", "Dandenong"},
                                             {"CURRENT", Money(40)},
                                             {"DAYS30", Money(0)},
                                             {"DAYS60", Money(0)},
                                             {"DAYS90", Money(0)}})});
        Make(records::Sadjust);
        std::vector<std::string> ledger;
        for (const char* code : {"0999", "1010", "1500", "2999", "3110", "3120", "4010", "5020"})
            ledger.push_back(core_tests::Account(code));
        core_tests::MakeGenled(folder.prefix(), ledger);
        // number.dat: counter 12 at 20.
        std::string bytes(20 * 4, '\0');
        bytes[11 * 4] = 20;
        folder.writeFile("number.dat", bytes);
    }
    void TearDown() override {
        core::CloseAllTables();
        for (auto* text : {&core::EarliestOpenDate, &core::FinYearStart, &core::PrevFinYearStart})
            text->clear();
        core::ConfigRecord1.clear();
        core::PriceLevel = 0;
        PurchasingTest::TearDown();
    }
    static std::string Money(double amount) { return core::FormatMoney(amount, 10); }
    static void OpenTables() {
        core::OpenTable("supplier", 1, "CODE", 1);
        core::TakeTag(1, "SEARCHKEY", 21);
        core::OpenTable("SAdjust", 3, "CODE", 3);
        core::TakeTag(3, "NUMBER", 13);
        core::OpenTable("genled", 7, "CODE", 7);
    }
    static SupplierAdjustmentEntry Entry(const std::string& amount, const std::string& gst,
                                         const std::string& account, int type = 0, int period = 1) {
        SupplierAdjustmentEntry e;
        e.code = "000101";
        e.date = "10-12-2026";
        e.taxInvoice = "CR-55";
        e.amount = amount;
        e.gst = gst;
        e.details = "Short delivery";
        e.type = type;
        e.period = period;
        e.account = account;
        return e;
    }
    // December's cell of the current financial year.
    double Cell(const std::string& code) const {
        for (const std::string& r : core_tests::StoredGenled(folder.prefix()))
            if (r.substr(1, 4) == code)
                return core::NumericValue(r.substr(records::GenledCellPosition(1, 12) - 1, 12));
        return -999999;
    }
    std::vector<double> Buckets() {
        std::vector<double> b;
        const std::string r = Stored(records::Supplier).at(0);
        for (int p : records::kSupplierBucketPositions)
            b.push_back(core::FieldVal10(r, p));
        return b;
    }
    ui::testing::UiDriver ui;
};

TEST_F(SupplierAdjustments, TheAccountTakesTheAmountLessGstByItsSign) {
    const struct {
        const char* account;
        double accountCell;
    } cases[] = {{"5020", 100}, {"4010", -100}, {"1500", -100}, {"2999", 100}, {"0999", 100}};
    int number = 21;
    double bucket = 0;
    // The supplier's buckets are aged without the notes key telling the side.
    const std::string notesKey = core::NotesKey;
    for (const auto& c : cases) {
        OpenTables();
        const auto r = purchasing::SaveSupplierAdjustment(Entry("110", "10", c.account));
        ASSERT_TRUE(r.saved) << r.message;
        EXPECT_EQ(r.number, "000000" + std::to_string(number++));
        bucket += 110;
        EXPECT_EQ(Cell(c.account), c.accountCell) << c.account;
        core::CloseAllTables();
    }
    const std::string record = Stored(records::Sadjust).at(0);
    EXPECT_EQ(record, " 000101"
                      "20261210"
                      "CR-55   "
                      "    110.00"
                      "     10.00" +
                          core::PadRight("Short delivery", 32) +
                          "0"
                          "1"
                          "5020"
                          "00000021"
                          "   ");
    EXPECT_EQ(Cell("3110"), 5 * 110);
    EXPECT_EQ(Cell("3120"), -5 * 10);
    EXPECT_EQ(Buckets(), (std::vector<double>{40, bucket, 0, 0}));
    EXPECT_EQ(core::NotesKey, notesKey);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(SupplierAdjustments, AnOpeningBalanceStoresItsGstAndPosts1010Only) {
    OpenTables();
    const auto r = purchasing::SaveSupplierAdjustment(Entry("500", "45.45", "5020", 1, 0));
    ASSERT_TRUE(r.saved) << r.message;
    const std::string record = Stored(records::Sadjust).at(0);
    EXPECT_EQ(records::Sadjust.get(record, "TOTAL"), "    500.00");
    EXPECT_EQ(records::Sadjust.get(record, "GST"), "     45.45");
    EXPECT_EQ(records::Sadjust.get(record, "GLCODE"), "1010");
    EXPECT_EQ(Cell("3110"), 500);
    EXPECT_EQ(Cell("1010"), -500);
    EXPECT_EQ(Cell("3120"), 0);
    EXPECT_EQ(Cell("5020"), 0);
    EXPECT_EQ(Buckets(), (std::vector<double>{540, 0, 0, 0}));
}

TEST_F(SupplierAdjustments, ADeleteTakesEverythingBackOnceAndThenIsARefernceError) {
    OpenTables();
    ASSERT_TRUE(purchasing::SaveSupplierAdjustment(Entry("110", "10", "4010", 0, 2)).saved);
    const auto lines = purchasing::SupplierAdjustmentLines("000101");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "10-12-2026     110.00     10.00 00000021 " + core::PadRight("Short delivery", 32) +
                            " 4010 " + "       1");
    // Another desk moves the bucket meanwhile: the delete takes the total off what is stored now.
    WriteAsAnotherDesk(records::Supplier, 1, {{"DAYS60", Money(200)}});
    EXPECT_TRUE(purchasing::DeleteSupplierAdjustment(lines[0], "000101"));
    EXPECT_EQ(Buckets(), (std::vector<double>{40, 0, 90, 0}));
    for (const char* code : {"3110", "3120", "4010"})
        EXPECT_EQ(Cell(code), 0) << code;
    EXPECT_TRUE(Stored(records::Sadjust).at(0).front() == '*');
    EXPECT_FALSE(purchasing::DeleteSupplierAdjustment(lines[0], "000101"));
    EXPECT_EQ(Buckets(), (std::vector<double>{40, 0, 90, 0}));
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
}

TEST_F(SupplierAdjustments, ChecksShowTheLastFailingMessageAndStoreNothing) {
    OpenTables();
    const struct {
        std::string code, date, amount, account;
        int level;
        std::string message;
    } cases[] = {
        {"000101", "10-12-2026", "", "5020", 1, "No amount specified!"},
        {"000101", "", "5", "5020", 1, "You must specify a Valid Date!"},
        {"000101", "30-06-2025", "5", "5020", 1, "Closed Period!"},
        {"", "10-12-2026", "5", "5020", 1, "Supplier Not Selected!"},
        {"", "", "5", "5020", 1, "You must specify a Valid Date!"},
        {"000999", "10-12-2026", "5", "5020", 1, "Supplier Not Selected!"},
        {"000101", "10-12-2026", "5", "5020", 4, "You have No Access to this function!"},
        {"000101", "10-12-2026", "5", "", 1, "No GL account selected!"},
        {"000101", "10-12-2026", "10000000", "5020", 1, "Amount too large!"},
    };
    for (const auto& c : cases) {
        core::UserLevel = c.level;
        SupplierAdjustmentEntry e = Entry(c.amount, "", c.account);
        e.code = c.code;
        e.date = c.date;
        const auto r = purchasing::SaveSupplierAdjustment(e);
        EXPECT_FALSE(r.saved) << c.message;
        EXPECT_EQ(r.message, c.message);
    }
    EXPECT_TRUE(Stored(records::Sadjust).empty());
}

TEST_F(SupplierAdjustments, TheScreenMovesTheAccountWithTheTypeAndWorksOutTheGst) {
    purchasing::SAdjust f;
    ui.Open(f);
    EXPECT_EQ(f.Caption(), "Supplier Adjustments    <F3>  Supplier Search     <F4> Product");
    EXPECT_EQ(f.Combo1(2).Text().substr(0, 4), "5020");
    EXPECT_EQ(f.Label1(20).Caption(), "00000021");
    ui.Pick(f.Combo1(0), 1);
    EXPECT_EQ(f.Text1(5).Text(), "Opening Balance");
    EXPECT_EQ(f.Combo1(2).Text().substr(0, 4), "1010");
    ui.Pick(f.Combo1(0), 0);
    EXPECT_EQ(f.Combo1(2).Text().substr(0, 4), "5020");
    EXPECT_EQ(f.Text1(5).Text(), "Opening Balance") << "the details stay";

    ui.Type(f.Text1(0), "acme");
    ui.Type(f.Text1(1), "10-12-2026");
    EXPECT_EQ(f.Label1(12).Caption(), "000101");
    ui.Type(f.Text1(3), "-110");
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Text1(4).Text(), "-10.00");
    EXPECT_EQ(f.Combo1(1).ListIndex(), 3) << "90+ Days";
    ui.ExpectMsgBox("Adjustment recorded");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(Cell("5020"), -100);
    EXPECT_EQ(f.Label1(14).Caption(), "Not selected");
    EXPECT_EQ(f.Label1(20).Caption(), "00000022");
}

// Ctrl and a letter picks from the type-ahead list; F3's supplier search and F4's product search
// come back to the screen's own tables, so a save and a delete after them work as before.
TEST_F(SupplierAdjustments, ThePickListAndTheSearchesLeaveTheScreenWorking) {
    Make(records::Supplier,
         {purchasing_tests::SupplierRow("000101", "ACME", {{"NAME", "Acme Mouldings"}, {"CURRENT", Money(40)}}),
          purchasing_tests::SupplierRow("000102", "ACORN", {{"NAME", "Acorn Glass"}})});
    Make(records::Product);
    Make(records::ProdGrp);
    Make(records::Prodmore);
    core::RegisterScreen<purchasing::SuppSrch>("SuppSrch");
    core::RegisterScreen<products::ProdSrch>("ProdSrch");
    records::BusinessDetails.set(core::ConfigRecord1, "CustomerListAfter", "1");
    purchasing::SAdjust f;
    ui.Open(f);
    ui.Type(f.Text1(0), "A");
    ASSERT_TRUE(f.List1.Visible());
    ASSERT_EQ(f.List1.ListCount(), 2);
    ui.PressKey(ui::vbKeyControl, ui::vbCtrlMask);
    ui.PressKey(ui::vbKeyB, ui::vbCtrlMask);
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_EQ(f.Label1(12).Caption(), "000102");
    EXPECT_EQ(f.Label1(14).Caption(), core::PadRight("Acorn Glass", 30));
    EXPECT_TRUE(f.Text1(1).HasFocus());

    ui.ExpectModal("SuppSrch", [this](ui::Form& form) {
        auto& search = static_cast<purchasing::SuppSrch&>(form);
        ui.Type(search.Text1(0), "mouldings");
        ui.Click(search.Command2);
        ASSERT_EQ(search.List2.ListCount(), 1);
        ui.Pick(search.List2, 0);
    });
    ui.PressKey(ui::vbKeyF3);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label1(12).Caption(), "000101");
    EXPECT_TRUE(f.Text1(1).HasFocus());
    ui.Type(f.Text1(1), "10-12-2026");
    ui.Type(f.Text1(3), "55");
    ui.Focus(f.Text1(5));
    EXPECT_EQ(f.Text1(4).Text(), "5.00");
    ui.ExpectModal("ProdSrch", [](ui::Form& search) { search.Unload(); });
    ui.PressKey(ui::vbKeyF4);
    ui.VerifyAllShown();
    for (int slot : {1, 3, 7})
        EXPECT_NE(core::DataHandles[static_cast<size_t>(slot)], nullptr) << slot;
    ui.ExpectMsgBox("Adjustment recorded");
    ui.Click(f.Command1);
    ui.VerifyAllShown();
    EXPECT_EQ(Cell("3110"), 55);
    EXPECT_EQ(Buckets(), (std::vector<double>{95, 0, 0, 0}));

    ui.Type(f.Text1(0), "ACME");
    ui.Focus(f.Text1(1));
    ASSERT_EQ(f.List2.ListCount(), 1);
    ui.Pick(f.List2, 0);
    ui.ExpectMsgBox("Delete Adjustment 10-12-2026 ($55.00)", ui::vbYes);
    ui.ExpectMsgBox("Adjustment deleted!");
    ui.Click(f.Command3);
    ui.VerifyAllShown();
    EXPECT_EQ(Stored(records::Sadjust).at(0)[0], '*');
    EXPECT_EQ(Buckets(), (std::vector<double>{40, 0, 0, 0}));
    for (const char* code : {"3110", "3120", "5020"})
        EXPECT_EQ(Cell(code), 0) << code;
    ui.Click(f.Command4);
    EXPECT_EQ(core::DataHandles[1], nullptr);
}

// The address and balance lines that a look-up shows above the boxes move none of them: a click
// aimed at a box before the look-up lands in that box after it.
TEST_F(SupplierAdjustments, TheBoxesStayWhereTheyStoodWhenASupplierIsLookedUp) {
    purchasing::SAdjust f;
    ui.Open(f);
    auto places = [&f] {
        std::vector<int> tops;
        for (int i = 1; i <= 5; ++i)
            tops.push_back(f.Text1(i).widget()->mapTo(&f, QPoint(0, 0)).y());
        for (int i = 0; i <= 2; ++i)
            tops.push_back(f.Combo1(i).widget()->mapTo(&f, QPoint(0, 0)).y());
        return tops;
    };
    const std::vector<int> before = places();
    ui.Type(f.Text1(0), "acme");
    ui.Focus(f.Text1(1));
    ASSERT_EQ(f.Label1(15).Caption(), "5 Mill Lane Dandenong\rCurrent $40.00   30d $0.00   60d $0.00   90d $0.00");
    EXPECT_EQ(places(), before);
}

} // namespace
