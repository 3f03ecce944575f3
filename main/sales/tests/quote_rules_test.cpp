// The quote save and the quote conversion as the rules run them: from an entry and the quote's
// figures alone, without a quote screen and with nothing of the document in the run state, over
// the real tables in a temporary data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/tests/within_update.h"
#include "invoice_fixture.h"
#include "main/jobs/job_records.h"
#include "main/jobs/task_state.h"
#include "main/sales/quote_conversion.h"
#include "main/sales/quote_save.h"
#include "main/sales/quote_slots.h"
#include "records/job.h"
#include "records/quote.h"
#include "testing/answers.h"
#include "testing/fixture_tables.h"

namespace {

using testing_support::Record;

class QuoteRules : public sales_tests::SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        core_tests::SignInOnTestDay();
        {
            core_tests::WithinUpdate lock; // number.dat written as the programs write it
            core::OpenDataFile("number.dat", 3, 4);
            core::WriteFileLong(3, 8, 42);
            core::WriteFileLong(3, 2, 10);
            core::WriteFileLong(3, 1, 500);
            core::CloseFile(3);
        }
    }
    void TearDown() override {
        core::CloseAllTables();
        core::UserId.clear();
        core::UserLevel = 0;
        core::SetClockForTesting("");
        core::LastConvertedInvoice.clear();
        SalesTest::TearDown();
    }

    // Every table of the quote editor, with a customer and a manufactured product, open in the
    // editor's slots.
    void OpenTables(const std::vector<std::string>& quotes = {}, const std::vector<std::string>& qprod = {}) {
        sales_tests::MakeQuoteEditorTables(folder.prefix(), [&](const records::Layout& layout) {
            std::vector<std::string> rows;
            if (&layout == &records::Customer)
                rows = {Record(records::Customer, {{"CODE", "000001"},
                                                   {"SEARCHKEY", "SMITH"},
                                                   {"CREDLIMIT", " 1000"},
                                                   {"CURRENT", "    900.00"}})};
            if (&layout == &records::Product)
                rows = {Record(records::Product, {{"GROUP", "   1"}, {"CODE", "FRAME1"}, {"PRODTYPE", "1"}})};
            if (&layout == &records::Prodmore) rows = {Record(records::Prodmore, {{"CODE", "FRAME1"}})};
            if (&layout == &records::Quote) rows = quotes;
            if (&layout == &records::Qprod) rows = qprod;
            if (&layout == &records::Invoice) rows = {Record(records::Invoice, {{"INVNUM", "00000501"}})};
            return rows;
        });
        ASSERT_TRUE(sales::quote_slots::OpenQuoteTables());
    }

    // The figures of a quote of 1 December 2026 with its product lines.
    static sales::DocumentFigures Figures(std::vector<std::string> productLines = {}) {
        sales::DocumentFigures figures;
        figures.date = "20261201";
        figures.productLines = std::move(productLines);
        return figures;
    }
    // Nothing of the document is left in the run state by a save or a conversion.
    static void ExpectNoDocumentInTheRunState() {
        EXPECT_EQ(sales::ProductLines[0], "");
        EXPECT_EQ(core::DocumentDate, "");
        EXPECT_EQ(core::PriceLevel, 0);
        EXPECT_EQ(jobs::JobNumber, "");
        EXPECT_EQ(jobs::JobCharges, (std::array<std::string, 4>{}));
        EXPECT_EQ(jobs::JobTaskTotals, (std::array<double, 7>{}));
    }

    static sales::QuoteEntry Entry(int taxCode, const std::string& deposit, const std::string& discount) {
        sales::QuoteEntry e;
        e.number = "00000000";
        e.customerCode = "000001";
        e.taxCode = taxCode;
        e.deposit = deposit;
        e.discount = discount;
        e.trueQuote = true;
        return e;
    }
};

// The stored header's totals are those of the entry the save is given: its tax code, deposit and
// discount, one save after another in one process.
TEST_F(QuoteRules, TheSaveStoresTheTotalsOfItsEntry) {
    OpenTables();
    struct Case {
        const char* what;
        int taxCode;
        std::string deposit, discount;
        std::string gst, storedDeposit, storedDiscount;
    } cases[] = {
        {"taxable, 10% off", 0, "   20.00", "10%", "    9.00", "   20.00", "10%     "},
        {"GST-free, an amount off", 1, "0.00", "5", "    0.00", "    0.00", "5       "},
        {"taxable, nothing off", 0, "", "", "   10.00", "    0.00", "        "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sales::QuoteEntry entry = Entry(c.taxCode, c.deposit, c.discount);
        // What another document left in GstFree is not this quote's tax code.
        core::GstFree = c.taxCode == 0 ? 1 : 0;
        sales::QuoteSave save =
            sales::CheckQuoteSave(entry, Figures({sales_tests::ProductLine("FRAME1", 1, 100)}));
        ASSERT_EQ(save.message, "");
        sales::StoreQuote(entry, save);
        ASSERT_EQ(save.message, "");
        const records::Layout& q = records::Quote;
        EXPECT_EQ(q.get(save.header, "TAXCODE"), std::to_string(c.taxCode));
        EXPECT_EQ(q.get(save.header, "PRODTOTAL"), "  100.00");
        EXPECT_EQ(q.get(save.header, "GST"), c.gst);
        EXPECT_EQ(q.get(save.header, "DEPOSIT"), c.storedDeposit);
        EXPECT_EQ(q.get(save.header, "DISCOUNT"), c.storedDiscount);
        EXPECT_EQ(q.get(save.header, "DATE"), "20261201");
    }
    ExpectNoDocumentInTheRunState();
}

// The amounts the header cannot hold are refused from the entry's figures, before any write.
TEST_F(QuoteRules, TheSaveRefusesADepositTheHeaderCannotHold) {
    OpenTables();
    sales::QuoteEntry entry = Entry(0, "123456789", "");
    EXPECT_EQ(sales::CheckQuoteSave(entry, Figures()).message, "Amount too large!");
}

// "Print as PDF" for a customer without an address is told through the screen's answers, the
// tick cleared and the save goes on; without answers nothing answers for the screen.
TEST_F(QuoteRules, TheSaveTellsWhatItFindsThroughTheScreensAnswers) {
    OpenTables();
    const sales::DocumentFigures figures = Figures({sales_tests::ProductLine("FRAME1", 1, 100)});
    sales::QuoteEntry entry = Entry(0, "", "");
    entry.printAsPdf = true;
    EXPECT_THROW(sales::CheckQuoteSave(entry, figures), core::UnansweredQuestion);
    entry.printAsPdf = true;
    std::vector<std::string> told;
    sales::QuoteSave save =
        sales::CheckQuoteSave(entry, figures, testing_support::Answering(core::vbNo, nullptr, &told));
    EXPECT_EQ(told, std::vector<std::string>{"No email Address!"});
    EXPECT_FALSE(entry.printAsPdf);
    EXPECT_EQ(save.message, "");
    EXPECT_FALSE(save.declined);
}

// The conversion takes the credit question's total from the quote's entry and gives back what the
// quote screen shows next: the invoice made and the current stock job.
TEST_F(QuoteRules, TheConversionAsksFromTheEntryAndHandsBackWhatTheScreenShows) {
    OpenTables({Record(records::Quote, {{"INVNUM", "00000012"},
                                        {"CONVERTED", "0"},
                                        {"UNFINISHED", "0"},
                                        {"INVTYPE2", "1"},
                                        {"TAXCODE", "0"},
                                        {"DATE", "20261201"},
                                        {"CUSTCODE", "000001"}})},
               {" 00000012FRAME1      2     50.00"});
    core::FindRecord("000001", sales::quote_slots::kCustomer);
    core::MasterRecord = core::RecordBuffer;
    const sales::DocumentFigures figures = Figures({sales_tests::ProductLine("FRAME1", 2, 50)});
    // 100 on a balance of 900 fits the limit of 1000; with GST it does not.
    EXPECT_EQ(sales::ConversionCreditQuestion(Entry(1, "", ""), figures, true), "");
    EXPECT_EQ(sales::ConversionCreditQuestion(Entry(0, "", ""), figures, true),
              "The customer credit limit will be exceeded!  Proceed anyway!");

    sales::QuoteConversion c;
    c.quoteNumber = "00000012";
    c.addToStockJob = true;
    sales::ConvertQuote(c);
    ASSERT_TRUE(c.converted);
    EXPECT_EQ(c.invoiceNumber, "00000502");
    EXPECT_EQ(core::LastConvertedInvoice, "00000502");
    EXPECT_EQ(c.stockJob, "00000011") << "a stock job started for the manufactured product";

    sales::QuoteConversion without;
    without.quoteNumber = "00000012";
    sales::ConvertQuote(without);
    EXPECT_EQ(without.message, "Quote has been Converted to an Invoice!");
    EXPECT_EQ(without.invoiceNumber, "");
    EXPECT_EQ(without.stockJob, "");
    ExpectNoDocumentInTheRunState();
}

// A quote's own job comes in its figures: the tasks the job screen entered, the job's dates and
// discount. The job is written with its tasks under a number drawn, which the save hands back, and
// the quote names it; the amounts the checks passed are the amounts stored, the job's discount
// counted in both: too large a discount is refused before anything is written.
TEST_F(QuoteRules, AQuoteWithADiscountedJobIsCheckedOnTheAmountsItStores) {
    OpenTables();
    struct Case {
        const char* what;
        std::string discount, jobDiscount;
        std::string refusal; // empty: stored
        std::string gst;     // stored, on the nett less both discounts
    } cases[] = {
        {"10% off the job", "", "10%", "", "   11.80"},
        {"the job's discount takes the GST below what its field holds", "5000", "99999.99",
         "Amount too large!", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sales::DocumentFigures figures = Figures({sales_tests::ProductLine("FRAME1", 1, 28)});
        figures.tasks = {sales_tests::TaskRecord("        ", "01", 2, "Framed print", 20, 50, 5),
                         sales_tests::TaskRecord("        ", "02", 1, "Stretched canvas", 10, 0, 0)};
        // What the job screen hands back for a new job: no number yet, its dates and discount.
        figures.jobCharges = {std::string(8, ' '), "20261201", "20261210", core::PadRight(c.jobDiscount, 8)};
        sales::QuoteEntry entry = Entry(0, "", c.discount);
        entry.listedTasks = static_cast<int>(figures.tasks.size());
        sales::QuoteSave save = sales::CheckQuoteSave(entry, figures, testing_support::Answering(core::vbNo));
        EXPECT_EQ(save.message, c.refusal);
        if (!c.refusal.empty()) continue;
        const double checkedGst = save.totals.gst;
        sales::StoreQuote(entry, save);
        ASSERT_EQ(save.message, "");
        EXPECT_EQ(save.jobNumber, "00000011") << "the next of counter 2";
        const records::Layout& q = records::Quote;
        EXPECT_EQ(q.get(save.header, "JOBNUM"), "00000011");
        EXPECT_EQ(q.get(save.header, "JOBDISC"), "10%     ");
        EXPECT_EQ(q.get(save.header, "JOBTOTAL"), "  100.00");
        EXPECT_EQ(q.get(save.header, "JOBCOST"), "   50.00");
        EXPECT_EQ(q.get(save.header, "GST"), c.gst) << "10% of 28 + 100 - 10";
        EXPECT_EQ(q.get(save.header, "GST"), core::FormatMoney(checkedGst, 8)) << "the GST the checks passed";
        ASSERT_EQ(jobs::FindJob("00000011", sales::quote_slots::kJob), 0);
        EXPECT_EQ(records::Job.get(core::RecordBuffer, "TOTEX"), "  100.00");
        EXPECT_EQ(records::Job.get(core::RecordBuffer, "DUEDATE"), "20261210");
    }
    // The refused quote wrote nothing: one quote and one job stored.
    core::CloseAllTables();
    EXPECT_EQ(Stored(records::Quote).size(), 1u);
    EXPECT_EQ(Stored(records::Job).size(), 1u);
    EXPECT_EQ(Stored(records::Task).size(), 2u);
    ExpectNoDocumentInTheRunState();
}

} // namespace
