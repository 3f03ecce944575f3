// The invoice editor's "&Deposit" through the real receipts screen.
#include <gtest/gtest.h>

#include "core/tests/genled_fixture.h"
#include "main/receivables/screens/Receipts.h"
#include "main/receivables/screens/screens.h"
#include "main/sales/screens/Invoice.h"
#include "main/sales/invoice_slots.h"
#include "main/sales/tests/invoice_fixture.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/receipt.h"

namespace {

using ui::testing::UiDriver;

// Drives the invoice editor and the receipts screen together over one customer owing 200.00 in
// current and an empty receipt table, so that the receipt, the customer's balance and the editor's
// deposit can be checked after one click.
class InvoiceDeposit : public sales_tests::InvoiceFolderTest {
  protected:
    void SetUp() override {
        InvoiceFolderTest::SetUp();
        core::ConfigRecord1[209] = '9'; // no type-ahead list
        tables["customer"] = {sales_tests::CustomerRecord(
            "000001", "SMITHART", {{"NAME", "Smith Art"}, {"CURRENT", core::FormatMoney(200, 10)}})};
        // The two accounts a saved receipt posts to, with opposite signs.
        tables["genled"] = {core_tests::Account("2110"), core_tests::Account("2140")};
        MakeTables();
        core_tests::MakeCatalogueTable(folder.prefix(), records::Receipt);
        // The typed date, 14-06-2024, falls in the financial year that starts here. Both starts
        // are globals, so TearDown clears them for the tests that follow.
        core::FinYearStart = "20230701";
        core::PrevFinYearStart = "20220701";
        receivables::RegisterScreens();
    }
    void TearDown() override {
        core::FinYearStart.clear();
        core::PrevFinYearStart.clear();
        InvoiceFolderTest::TearDown();
    }
    // A new invoice of SMITHART on the screen, ready for "&Deposit".
    void StartInvoice(sales::Invoice& f) {
        ui.Open(f);
        ui.Type(f.Text1(0), "");
        ui.Type(f.Text1(1), "SMITHART");
        ui.Type(f.Text1(2), "14-06-2024");
        // Moving on to the next box makes the focus leave the date just typed.
        ui.Focus(f.Text1(3));
    }
    UiDriver ui;
};

TEST_F(InvoiceDeposit, TheSavedReceiptsTotalBecomesTheDeposit) {
    using namespace sales::invoice_slots;
    sales::Invoice f;
    StartInvoice(f);
    // The receipts screen is modal and runs inside the click on Command8, so what to do in it has
    // to be set up before that click.
    ui.ExpectModal("Receipts", [&](ui::Form& form) {
        auto& r = dynamic_cast<receivables::Receipts&>(form);
        EXPECT_EQ(r.Text1(1).Text(), "SMITHART  ");
        EXPECT_EQ(r.Text1(6).Text(), "Deposit ");
        ui.Type(r.Text1(0), "14-06-2024");
        ui.Focus(r.Text1(1));
        // Goes against the current amount: 200.00 - 150.50 leaves the 49.5 checked in the customer
        // record below.
        ui.Type(r.Text1(5), "150.5");
        EXPECT_EQ(r.Label1(23).Caption(), "  Current $200.00   30d $");
        ui.ExpectMsgBox("Receipt Number 00000001 Saved!");
        ui.Click(r.Command1);
    });
    ui.Click(f.Command8);
    // Without this, a screen that never opened would leave the checks inside the handler unrun and
    // unnoticed.
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label2.Caption(), "  150.50");
    EXPECT_EQ(core::DepositMode, 0);

    const auto receipts = LiveRecords(records::Receipt);
    ASSERT_EQ(receipts.size(), 1u);
    // The code follows the deletion flag (1), the number (8) and the date (8), hence offset 17.
    EXPECT_EQ(receipts[0].substr(17, 6), "000001");
    EXPECT_EQ(receipts[0].substr(55, 8), "Deposit ");
    EXPECT_EQ(core::FieldVal10(Stored(records::Customer, 2, "000001"), 405), 49.5);
    // The editor's customer and ledger tables are open on their tags; its group table is back.
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[kCustomer]), core::TagHandles[kCustomer]);
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[kGenled]), core::TagHandles[kGenled]);
    ASSERT_NE(core::DataHandles[kProdGrp], nullptr);
    EXPECT_EQ(table::d4tagSelected(core::DataHandles[kProdGrp]), core::TagHandles[kProdGrp]);
}

TEST_F(InvoiceDeposit, ADepositTooLargeForTheInvoiceIsRefusedAndNothingWritten) {
    sales::Invoice f;
    StartInvoice(f);
    ui.ExpectModal("Receipts", [&](ui::Form& form) {
        auto& r = dynamic_cast<receivables::Receipts&>(form);
        ui.Type(r.Text1(0), "14-06-2024");
        ui.Focus(r.Text1(1));
        // Each amount fits its field; the total of 110,000.05 would not fit the invoice's deposit.
        ui.Type(r.Text1(2), "60000.05");
        ui.Type(r.Text1(5), "50000");
        ui.ExpectMsgBox("Amount too large!");
        ui.Click(r.Command1);
        // A refusal leaves the receipts screen open with its entries, so the test has to close it
        // with Command3.
        EXPECT_TRUE(r.IsLoaded());
        ui.Click(r.Command3);
    });
    ui.Click(f.Command8);
    ui.VerifyAllShown();
    EXPECT_EQ(f.Label2.Caption(), "    0.00");
    EXPECT_TRUE(LiveRecords(records::Receipt).empty());
    EXPECT_EQ(core::FieldVal10(Stored(records::Customer, 2, "000001"), 405), 200);
}

} // namespace
