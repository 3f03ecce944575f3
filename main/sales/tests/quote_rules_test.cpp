// The quote save and the quote conversion as the rules run them: from an entry alone, without a
// quote screen, over the real tables in a temporary data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/tests/within_update.h"
#include "main/sales/quote_conversion.h"
#include "main/sales/quote_save.h"
#include "main/sales/quote_slots.h"
#include "records/quote.h"
#include "sales_fixture.h"
#include "testing/fixture_tables.h"

namespace {

using testing_support::Record;

class QuoteRules : public sales_tests::SalesTest {
  protected:
    void SetUp() override {
        SalesTest::SetUp();
        core_tests::SignInOnTestDay();
        core::DocumentKind = 1;
        core::DocumentDate = "20261201";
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
        sales::ProductLines[0] = sales_tests::ProductLine("FRAME1", 1, 100);
        sales::QuoteEntry entry = Entry(c.taxCode, c.deposit, c.discount);
        // What another document left in GstFree is not this quote's tax code.
        core::GstFree = c.taxCode == 0 ? 1 : 0;
        sales::QuoteSave save = sales::CheckQuoteSave(entry);
        ASSERT_EQ(save.message, "");
        sales::StoreQuote(entry, save);
        ASSERT_EQ(save.message, "");
        const records::Layout& q = records::Quote;
        EXPECT_EQ(q.get(save.header, "TAXCODE"), std::to_string(c.taxCode));
        EXPECT_EQ(q.get(save.header, "PRODTOTAL"), "  100.00");
        EXPECT_EQ(q.get(save.header, "GST"), c.gst);
        EXPECT_EQ(q.get(save.header, "DEPOSIT"), c.storedDeposit);
        EXPECT_EQ(q.get(save.header, "DISCOUNT"), c.storedDiscount);
    }
}

// The amounts the header cannot hold are refused from the entry's figures, before any write.
TEST_F(QuoteRules, TheSaveRefusesADepositTheHeaderCannotHold) {
    OpenTables();
    sales::QuoteEntry entry = Entry(0, "123456789", "");
    EXPECT_EQ(sales::CheckQuoteSave(entry).message, "Amount too large!");
}

// "Print as PDF" for a customer without an address is told through the screen's callback, the
// tick cleared and the save goes on; without a callback nothing answers for the screen.
TEST_F(QuoteRules, TheSaveTellsWhatItFindsThroughTheScreensCallback) {
    OpenTables();
    sales::ProductLines[0] = sales_tests::ProductLine("FRAME1", 1, 100);
    sales::QuoteEntry entry = Entry(0, "", "");
    entry.printAsPdf = true;
    EXPECT_THROW(sales::CheckQuoteSave(entry), core::UnansweredQuestion);
    entry.printAsPdf = true;
    std::vector<std::string> told;
    sales::QuoteSave save =
        sales::CheckQuoteSave(entry, {nullptr, [&](const std::string& message) { told.push_back(message); }});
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
    sales::ProductLines[0] = sales_tests::ProductLine("FRAME1", 2, 50);
    // 100 on a balance of 900 fits the limit of 1000; with GST it does not.
    EXPECT_EQ(sales::ConversionCreditQuestion(Entry(1, "", ""), true), "");
    EXPECT_EQ(sales::ConversionCreditQuestion(Entry(0, "", ""), true),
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
}

} // namespace
