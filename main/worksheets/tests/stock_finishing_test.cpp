// Stock jobs finished into stock: products made, components used, the jobs marked finished and
// the change in stock value posted to the ledger.
#include "core/update_lock.h"
#include "main/jobs/orientations.h"
#include "main/jobs/task_state.h"
#include "main/worksheets/stock_finishing.h"
#include "main/worksheets/worksheet_lookups.h"
#include "stock_finishing_fixture.h"
#include "testing/engine_messages.h"

namespace {

using namespace worksheet_tests;

class FinishingTest : public FinishingFixture {
  protected:
    // The tables as the worksheet screen opens them.
    static void OpenTables() {
        jobs::JobTaskList.fill(std::string());
        jobs::LoadOrientations();
        ASSERT_TRUE(worksheets::OpenWorksheetTables());
    }
};

// One run over a customer job, two stock jobs, a stock job finished at another desk after the
// list was made and a job that is gone.
TEST_F(FinishingTest, OneRunBooksEachStockJobAndPostsTheirSum) {
    products = {Stocked("G", "20.00", "0.00", "50.00"), Stocked("F2", "10.00", "1.00"),
                Stocked("MLD-A", "3.00", "10.00"),      Stocked("HOOK", "0.50", "0.50"),
                Stocked("GLS0", "0.00", "5.00"),        Stocked("CLIP", "1.25", "100.00"),
                Stocked("X", "1.00", "7.00")};
    jobRows = {JobRow{"00000031", '0', "20261210", "20261220", "000001", "00001210"}, StockJob("00000032"),
               StockJob("00000033"), StockJob("00000034", "   12.00")};
    tasks = {
        TaskRow("00000031", "01", "Customer's print", 4).Field("PRODCODE", "G").Field("C1CODE", "X"),
        // No product made; the hook's stock goes below zero. 1114 mm of moulding at 3.00: 3.342.
        TaskRow("00000032", "01", "Loose frame", 1).Field("C1CODE", "HOOK").Moulding(1, "MLD-A"),
        // The same moulding again, rounded a second time; a glass that costs nothing keeps its
        // stock; no price, so the price point stays.
        TaskRow("00000032", "02", "Framed mirror", 1).Field("PRODCODE", "G").Moulding(1, "MLD-A").Field(
            "GLASSCODE", "GLS0"),
        TaskRow("00000033", "01", "Clip frame", 2).Field("PRODCODE", "F2").Field("PRICEEX", "   24.00").Field(
            "C1CODE", "CLIP"),
        TaskRow("00000034", "01", "Clip frame", 5).Field("PRODCODE", "F2").Field("C1CODE", "CLIP"),
    };
    MakeTables();

    testing_support::EngineMessages messages;
    OpenTables();
    jobs::CurrentTaskNo = 251; // never set by this screen: the per-task arrays are left alone
    const worksheets::StockFinishing run =
        worksheets::FinishStockJobs({"00000031", "00000032", "00000099", "00000033", "00000034"});
    EXPECT_EQ(run.jobsFinished, 2);
    EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile));

    const std::vector<std::pair<std::string, std::string>> stocks = {
        {"X", "7.00"},    {"HOOK", "-0.50"}, {"MLD-A", "7.78"}, {"GLS0", "5.00"},
        {"G", "1.00"},    {"F2", "3.00"},    {"CLIP", "98.00"},
    };
    for (const auto& [code, stock] : stocks)
        EXPECT_EQ(Stock(code), stock) << code;
    EXPECT_EQ(PricePoint("G"), "   50.00");
    EXPECT_EQ(PricePoint("F2"), "   24.00");

    // Each job its own component value: 0.50 + 3.342 + 3.342 and 2 x 1.25.
    EXPECT_EQ(Invoice("00000031"), std::string(8, ' '));
    EXPECT_EQ(Invoice("00000032"), "    7.18");
    EXPECT_EQ(Invoice("00000033"), "    2.50");
    EXPECT_EQ(Invoice("00000034"), "   12.00");
    // Made 20.00 + 20.00, used 9.684.
    EXPECT_EQ(LedgerCell("2160"), "       30.32");
    EXPECT_EQ(LedgerCell("4910"), "       30.32");
}

} // namespace
