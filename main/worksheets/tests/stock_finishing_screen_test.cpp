// Stock jobs finished into stock through the worksheet screen's button: the run over the jobs
// picked in the query, its message and the query emptied.
#include "core/update_lock.h"
#include "platform/ui/app.h"
#include "stock_finishing_fixture.h"
#include "worksheet_fixture.h"

namespace {

using namespace worksheet_tests;
using ui::testing::UiDriver;
using worksheets::WorkSheet;

class FinishingTest : public FinishingFixture {
  protected:
    static void Query(UiDriver& ui, WorkSheet& f) {
        ui.Type(f.Text1(0), "01-12-2026");
        ui.Type(f.Text1(1), "31-12-2026");
        ui.Click(f.Command3);
    }
};

// One task making 3 of F (unit cost 40.00) with moulding M (unit cost 8.00) whose material costs
// 12.00 an item: an image of 300 x 350 is a perimeter of 1300 mm, 1500 mm of moulding.
TEST_F(FinishingTest, FinishedThroughTheScreenAsTheWorkedExampleBooksIt) {
    products = {Stocked("F", "40.00", "2.00", "80.00"), Stocked("M", "8.00", "30.00")};
    jobRows = {StockJob("00000030")};
    tasks = {TaskRow("00000030", "01", "Oak framed print", 3)
                 .Size("300", "350")
                 .Field("PRODCODE", "F")
                 .Field("PRICEEX", "   95.00")
                 .Moulding(1, "M")};
    MakeTables();

    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    Query(ui, f);
    ASSERT_EQ(f.List3(0).ListCount(), 1);
    ui.Pick(f.List3(0), 0);
    ui.ExpectMsgBox("Operation Complete!");
    ui.Click(f.Command6);

    EXPECT_EQ(Stock("F"), "5.00");
    EXPECT_EQ(PricePoint("F"), "   95.00");
    EXPECT_EQ(Stock("M"), "25.50");
    EXPECT_EQ(Invoice("00000030"), "   36.00");
    EXPECT_EQ(LedgerCell("2160"), "       84.00");
    EXPECT_EQ(LedgerCell("4910"), "       84.00");
    EXPECT_EQ(f.List3(0).ListCount(), 0);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);

    // Finished, it has left the query.
    Query(ui, f);
    EXPECT_EQ(f.List3(0).ListCount(), 0);
}


TEST_F(FinishingTest, NothingSelectedPostsNothingButStillCompletes) {
    products = {Stocked("F", "40.00", "2.00"), Stocked("M", "8.00", "30.00")};
    jobRows = {StockJob("00000030")};
    tasks = {TaskRow("00000030", "01", "Oak framed print", 3).Field("PRODCODE", "F").Moulding(1, "M")};
    MakeTables();

    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
    Query(ui, f);
    ASSERT_EQ(f.List3(0).ListCount(), 1);
    ui.ExpectMsgBox("Operation Complete!");
    ui.Click(f.Command6);

    EXPECT_EQ(f.List3(0).ListCount(), 0);
    EXPECT_EQ(Stock("F"), "2.00");
    EXPECT_EQ(Stock("M"), "30.00");
    EXPECT_EQ(Invoice("00000030"), std::string(8, ' '));
    EXPECT_EQ(LedgerCell("2160"), "        0.00");
    EXPECT_EQ(LedgerCell("4910"), "        0.00");
}

} // namespace
