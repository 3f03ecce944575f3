// The menu's record runs: asked first, then run on the tables chosen.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/tests/other_desk.h"
#include "core/update_lock.h"
#include "platform/ui/app.h"
#include "platform/ui/testing/ui_driver.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "supervisor/record_runs.h"
#include "supervisor/screens/Mmenu.h"
#include "supervisor/tests/record_runs_fixture.h"
#include "supervisor/tests/supervisor_fixture.h"

namespace {

using namespace supervisor_tests;

TEST_F(RecordRunsTest, TheMenuRunsOnlyAfterYesAndOnTheChosenTables) {
    // The whole balance of 100 starts in the first bucket, so one ageing step must move it into
    // DAYS30.
    const std::string aged = Customer("000100", {"100", "", "", ""});
    // The tab sits inside the name, and the product below has one too, so each table can show
    // whether it was stripped.
    std::string tabbed = Customer("000200", {"", "", "", ""});
    records::Customer.set(tabbed, "NAME", "Smith\tand Sons");
    MakeIndexedTable(records::Customer, {aged, tabbed}, {"CODE"});
    MakeIndexedTable(records::CustAdd, {}, {"CODE"});
    MakeIndexedTable(
        records::Product,
        {testing_support::Record(records::Product, {{"CODE", "FR100"}, {"DESCRIPTIN", "Oak\tframe"}})},
        {"CODE"});
    MakeIndexedTable(records::Prodmore, {}, {"CODE"});
    const std::string customers = folder.readFile("customer.dbf");
    const std::string products = folder.readFile("Product.dbf");
    const std::string ageQuestion = "This procedure will age ALL positive balances by 30 days!!\rProceed?";
    const std::string stripQuestion = "This procedure will replace all TAB characters!!\rProceed?";

    ui::testing::UiDriver ui;
    supervisor::Mmenu f;
    ui.Open(f);
    ui.ExpectMsgBox(ageQuestion, ui::vbNo);
    ui.Click(f.Command5(3));
    ui.ExpectMsgBox(stripQuestion, ui::vbNo);
    ui.Click(f.Command5(4));
    ui.VerifyAllShown();
    // Comparing the whole files shows that a No to either question wrote nothing.
    EXPECT_EQ(folder.readFile("customer.dbf"), customers);
    EXPECT_EQ(folder.readFile("Product.dbf"), products);

    ui.ExpectMsgBox(ageQuestion, ui::vbYes);
    ui.ExpectMsgBox("Operation complete!");
    ui.Click(f.Command5(3));
    ui.VerifyAllShown();
    // Messages 0 and 1 are the two questions refused above, so number 2 is the ageing question
    // that got the Yes.
    EXPECT_EQ(ui.MessagesShown()[2].buttons, ui::vbYesNo);
    EXPECT_EQ(records::Customer.get(StoredRecords("customer")[0], "DAYS30"), Bucket("100.00"));
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);

    // This option limits the strip to customers: afterwards the product file must still be the
    // same byte for byte, its tab included.
    ui.Click(f.Option2);
    ui.ExpectMsgBox(stripQuestion, ui::vbYes);
    ui.ExpectMsgBox("Operation complete!");
    ui.Click(f.Command5(4));
    ui.VerifyAllShown();
    // One tab becomes one blank, so the name keeps its 14 characters; substr cuts off the padding
    // of the field.
    EXPECT_EQ(records::Customer.get(StoredRecords("customer")[1], "NAME").substr(0, 14), "Smith and Sons");
    EXPECT_EQ(folder.readFile("Product.dbf"), products);
    EXPECT_TRUE(f.IsLoaded());
}

} // namespace
