// The demo jobs and quotes were made by the programs' own costing and saves: what they store is
// what a user's entry would have stored.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/formula_file.h"
#include "core/gst_rates.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/jobs/task_costing.h"
#include "main/jobs/task_record.h"
#include "main/jobs/task_state.h"
#include "platform/table/table.h"
#include "records/job.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/quote.h"
#include "records/task.h"
#include "tools/mkdata/tests/demo_folder_fixture.h"

namespace {

class DemoJobs : public mkdata_tests::DemoFolderTest {
  protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        core::LoadFormulaRecord();
    }
    void TearDown() override {
        jobs::TaskElements = {};
        jobs::JobTaskList = {};
        jobs::TaskQuantities = {};
        jobs::JobTaskTotals = {};
        jobs::CurrentTaskNo = 0;
        jobs::JobDate.clear();
        core::PriceLevel = 0;
        core::FormulaRecord.clear();
        DemoFolderTest::TearDown();
    }

    // The live records of a table in file order.
    std::vector<std::string> Rows(const std::string& name) const {
        std::vector<std::string> rows;
        table::Code4* code = table::code4initVB();
        table::Data4* data = table::d4open(code, dir.prefix() + name);
        for (long r = 1; data && r <= table::d4recCount(data); ++r)
            if (table::d4go(data, r) == 0 && table::d4recordLow(data)[0] == ' ') rows.push_back(table::d4recordLow(data));
        table::code4initUndo(code);
        return rows;
    }
};

// Each stored task is costed again as the task screen costs it, at its job's date and its own
// level: the cost, price, GST and framed size stored are what that gives, and it sells above cost.
TEST_F(DemoJobs, EveryTaskHoldsWhatCostingItAgainGives) {
    std::map<std::string, std::string> jobDates;
    for (const std::string& job : Rows("Job")) jobDates[records::Job.get(job, "JOBNUM")] = records::Job.get(job, "DATE");
    core::OpenTable("Product", 2, "CODE", 2);
    core::OpenTable("ProdGrp", 3, "GROUPNUM", 3);
    core::OpenTable("SpecInst", 14, "CODE", 14);
    core::OpenTable("prodmore", 16, "CODE", 16);

    const std::vector<std::string> tasks = Rows("Task");
    ASSERT_GE(tasks.size(), 10u);
    for (const std::string& task : tasks) {
        const std::string name = records::Task.get(task, "JOBNUM") + "/" + records::Task.get(task, "TASKNUM");
        SCOPED_TRACE(name);
        jobs::JobDate = core::Today = jobDates.at(records::Task.get(task, "JOBNUM"));
        core::PriceLevel = core::ParseInt(records::Task.get(task, "TRADE"));
        jobs::CurrentTaskNo = 1;
        jobs::TaskElements = {};
        jobs::LoadTaskComponents(task, jobs::CurrentTaskNo);
        jobs::FrameTotInput input;
        input.productCode = records::Task.get(task, "PRODCODE");
        input.description = records::Task.get(task, "DESCRIPTN");
        input.groupEntry = records::Task.get(task, "PRODGRP");
        const jobs::FrameTotResult costed = jobs::FrameTot(input, 1);
        ASSERT_TRUE(costed.ok);
        auto prices = [&](int k) { return costed.prices.AtLevel(core::PriceLevel == 1 ? 1 : 0, k); };
        EXPECT_EQ(records::Task.get(task, "COSTEACH"), core::FormatMoney(jobs::JobTaskTotals[1], 8));
        EXPECT_EQ(records::Task.get(task, "PRICEEX"), core::FormatMoney(prices(1), 8));
        EXPECT_EQ(records::Task.get(task, "GSTEACH"), core::FormatMoney(prices(3), 8));
        EXPECT_EQ(records::Task.get(task, "FRAMESIZE"), jobs::JobTaskList[1]);
        EXPECT_GT(core::NumericValue(records::Task.get(task, "COSTEACH")), 0);
        EXPECT_GT(core::NumericValue(records::Task.get(task, "PRICEEX")),
                  core::NumericValue(records::Task.get(task, "COSTEACH")));
    }
}

// The links the demo's story relies on: the quote of the quote job names it and carries its
// totals, the stock job made its framed product, and the quotes' lines are committed.
TEST_F(DemoJobs, QuotesAndTheStockJobCarryWhatTheirSavesStored) {
    std::map<std::string, std::string> jobs;
    for (const std::string& job : Rows("Job")) jobs[records::Job.get(job, "JOBNUM")] = job;
    ASSERT_EQ(jobs.size(), 6u);
    std::map<std::string, std::string> quotes;
    for (const std::string& quote : Rows("Quote")) quotes[records::Quote.get(quote, "INVNUM")] = quote;
    ASSERT_EQ(quotes.size(), 3u);

    const std::string& quoteJob = jobs.at("00005227");
    const std::string& quote = quotes.at("00002273");
    EXPECT_EQ(records::Job.get(quoteJob, "JOBTYPE"), std::string(1, records::kQuoteJob));
    EXPECT_EQ(records::Quote.get(quote, "JOBNUM"), "00005227");
    EXPECT_EQ(records::Quote.get(quote, "JOBCOST"), records::Job.get(quoteJob, "TOTCOST"));
    EXPECT_EQ(records::Quote.get(quote, "JOBTOTAL"), records::Job.get(quoteJob, "TOTEX"));
    EXPECT_EQ(records::Job.get(quoteJob, "CUSTCODE"), records::Quote.get(quote, "CUSTCODE"));
    EXPECT_EQ(records::Job.get(jobs.at("00005225"), "WKSHTNUM"), "00001209");
    EXPECT_EQ(records::Job.get(jobs.at("00005228"), "WKSHTNUM"), "00001210");

    std::string framed;
    for (const std::string& product : Rows("Product"))
        if (records::Product.get(product, "CODE") == "FRM-A4OAK") framed = product;
    ASSERT_FALSE(framed.empty());
    std::string stockTask;
    for (const std::string& task : Rows("Task"))
        if (records::Task.get(task, "JOBNUM") == "00005230") stockTask = task;
    EXPECT_EQ(records::Job.get(jobs.at("00005230"), "JOBTYPE"), std::string(1, records::kStockJob));
    EXPECT_EQ(records::Product.get(framed, "JOBTASK"), "0000523001");
    EXPECT_EQ(records::Product.get(framed, "UNITCOST"), records::Task.get(stockTask, "COSTEACH"));
    EXPECT_EQ(records::Product.get(framed, "PRODTYPE"), "1");

    // The unpaid proforma quote commits its two framed prints, the back order its oak moulding.
    std::map<std::string, std::string> more;
    for (const std::string& m : Rows("prodmore")) more[records::Prodmore.get(m, "CODE")] = m;
    EXPECT_EQ(records::Prodmore.get(more.at("FRM-A4OAK"), "QUNPAIDPRO"), core::FormatMoney(2, 8));
    EXPECT_EQ(records::Prodmore.get(more.at("MLD-OAK20"), "QBACKORD"), core::FormatMoney(6, 8));
}

} // namespace
