// Stock jobs finished into stock from the worksheet screen: products made, components used, the
// jobs marked finished and the change in stock value posted to the ledger.
#include "core/formats.h"
#include "core/update_lock.h"
#include "main/jobs/tests/costing_fixture.h"
#include "main/worksheets/stock_finishing.h"
#include "platform/ui/app.h"
#include "records/formula.h"
#include "records/genled.h"
#include "worksheet_fixture.h"

namespace {

using namespace worksheet_tests;
using ui::testing::UiDriver;
using worksheets::WorkSheet;

std::string Stocked(const std::string& code, const std::string& unitCost, const std::string& stock,
                    const std::string& wsPrice = "") {
    return testing_support::Record(records::Product, {{"GROUP", "   1"},
                                                      {"CODE", code},
                                                      {"DESCRIPTIN", code + " product"},
                                                      {"CURSTOCK", Right(stock, 8)},
                                                      {"UNITCOST", Right(unitCost, 8)},
                                                      {"WSPRICE", Right(wsPrice, 8)}});
}

JobRow StockJob(const std::string& number, const std::string& invoice = "") {
    return JobRow{number, '1', "20261210", "20261220", "*STOCK", "00001210", invoice};
}

class FinishingTest : public WorksheetTest {
  protected:
    void SetUp() override {
        WorksheetTest::SetUp();
        core::FinYearStart = "20260701";
        core::PrevFinYearStart = "20250701";
        // The costing fixture's formulas: with no moulding width the minimum of 25 mm is costed.
        core::FormulaRecord = records::Formula.blankRecord();
        for (const auto& [field, value] : jobs_tests::kFormulas)
            jobs_tests::SetFormula(field, value);
        folder.writeFile(records::kFormulaFileName, core::FormulaRecord);
        customers = {Customer("000001", "ACME01", "Acme Galleries")};
        ledger = {testing_support::Record(records::Genled, {{"CODE", "2160"}, {"NAME", "Stock on Hand"}}),
                  testing_support::Record(records::Genled, {{"CODE", "4910"}, {"NAME", "Closing Stock"}})};
    }
    void TearDown() override {
        core::FinYearStart.clear();
        core::PrevFinYearStart.clear();
        core::FormulaRecord.clear();
        jobs::CurrentTaskNo = 0;
        WorksheetTest::TearDown();
    }

    std::string Stock(const std::string& code) const {
        for (const std::string& p : Stored("Product"))
            if (core::TrimRight(records::Product.get(p, "CODE")) == code) return core::Trim(records::Product.get(p, "CURSTOCK"));
        return "(none)";
    }
    std::string PricePoint(const std::string& code) const {
        for (const std::string& p : Stored("Product"))
            if (core::TrimRight(records::Product.get(p, "CODE")) == code) return records::Product.get(p, "WSPRICE");
        return "(none)";
    }
    std::string Invoice(const std::string& job) const { return records::Job.get(StoredJob(job), "INVOICENUM"); }
    // December's cell of the current year.
    std::string LedgerCell(const std::string& code) const {
        for (const std::string& a : Stored("genled"))
            if (records::Genled.get(a, "CODE") == code)
                return a.substr(static_cast<size_t>(records::GenledCellPosition(1, 12) - 1), 12);
        return "(none)";
    }

    // Lists the jobs on worksheets dated December 2026, stock jobs only.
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

    UiDriver ui;
    WorkSheet f;
    ui.Open(f);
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
