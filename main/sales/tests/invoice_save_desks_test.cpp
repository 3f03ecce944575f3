// Two desks saving invoices into one data folder at the same moment: a forked child saves while
// the parent saves, and nothing either did is lost.
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "invoice_fixture.h"
#include "main/jobs/task_state.h"
#include "main/sales/invoice_save.h"
#include "main/sales/invoice_slots.h"
#include "testing/child_process.h"

using sales::InvoiceSaveResult;
using sales_tests::CustomerRecord;
using sales_tests::ProductLine;
using sales_tests::ProductRecord;
using sales_tests::Row;
using sales_tests::TaskRecord;

namespace {

class InvoiceSaveDesks : public sales_tests::InvoiceFolderTest {
  protected:
    void SetUp() override {
        InvoiceFolderTest::SetUp();
        core::FinYearStart = "20230701";
        core::PrevFinYearStart = "20220701";
        std::string counters(80, '\0');
        counters[0] = 20;
        folder.writeFile("number.dat", counters);
        tables["customer"] = {CustomerRecord("000001", "SMITHART", {{"NAME", "Smith Art"}})};
        tables["Product"] = {ProductRecord("P1", "Gold moulding", 20, 50)};
        for (const char* code : kLedgerCodes)
            tables["genled"].push_back(core_tests::Account(code));
        tables["Job"] = {Row(records::Job, {{"JOBNUM", "00000501"}, {"CUSTCODE", "000001"}, {"WKSHTNUM", "00000009"}})};
        tables["Task"] = {TaskRecord("00000501", "01", 1, "Framed print", 20, 50, 5, {{"C20FLAG", "-"}, {"C21FLAG", "-"}})};
        MakeTables();
    }
    void TearDown() override {
        core::FinYearStart.clear();
        core::PrevFinYearStart.clear();
        InvoiceFolderTest::TearDown();
    }

    // Opens this desk's tables and saves a new invoice of 3 of P1 at 30.00 for Smith Art, with
    // the job when `job` is not empty.
    static InvoiceSaveResult SaveNew(const std::string& job) {
        if (!sales::invoice_slots::OpenInvoiceTables()) return {};
        core::DocumentDate = "20240614";
        jobs::JobNumber = job;
        core::ProductLines.assign(core::kProductLinePlaces, "");
        core::ProductLines[0] = ProductLine("P1", 3, 30, false, 20);
        sales::InvoiceEntry e;
        e.number = "00000000";
        e.customerCode = "000001";
        e.deposit = "0.00";
        InvoiceSaveResult r = sales::SaveInvoice(e);
        core::CloseAllTables();
        return r;
    }

    // Runs SaveNew in a child and here at once; the child's outcome and this desk's.
    std::pair<InvoiceSaveResult::Outcome, InvoiceSaveResult> SaveAtBothDesks(const std::string& job) {
        table_tests::Signal ready, go;
        table_tests::Child other([&] {
            ready.raise();
            go.waitFor();
            return static_cast<int>(SaveNew(job).outcome);
        });
        ready.waitFor();
        go.raise();
        const InvoiceSaveResult mine = SaveNew(job);
        return {static_cast<InvoiceSaveResult::Outcome>(other.wait()), mine};
    }
};

TEST_F(InvoiceSaveDesks, TwoNewInvoicesForOneCustomerAndProductBothCount) {
    const auto [theirs, mine] = SaveAtBothDesks("");
    EXPECT_EQ(theirs, InvoiceSaveResult::Saved);
    EXPECT_EQ(mine.outcome, InvoiceSaveResult::Saved) << mine.message;
    EXPECT_NE(Stored(records::Invoice, 2, "00000021"), "");
    EXPECT_NE(Stored(records::Invoice, 2, "00000022"), "");
    EXPECT_EQ(LiveRecords(records::Invprod).size(), 2u);
    EXPECT_DOUBLE_EQ(StockOf("P1"), 44);
    const std::string customer = Stored(records::Customer, 2, "000001");
    EXPECT_DOUBLE_EQ(core::FieldVal10(customer, records::kCustomerBucketPositions[0]), 198);
    EXPECT_EQ(Ledger(), (std::vector<double>{198, 198, 18, 18, -120, -120}));
}

TEST_F(InvoiceSaveDesks, OneJobGoesOnOneInvoiceOnly) {
    const auto [theirs, mine] = SaveAtBothDesks("00000501");
    const int saved = (theirs == InvoiceSaveResult::Saved) + (mine.outcome == InvoiceSaveResult::Saved);
    const int refused = (theirs == InvoiceSaveResult::Refused) + (mine.outcome == InvoiceSaveResult::Refused);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(refused, 1);
    const std::vector<std::string> invoices = LiveRecords(records::Invoice);
    ASSERT_EQ(invoices.size(), 1u);
    EXPECT_EQ(records::Job.get(Stored(records::Job, 2, "00000501"), "INVOICENUM"), invoices[0].substr(1, 8));
    EXPECT_DOUBLE_EQ(StockOf("P1"), 47) << "the refused save wrote nothing";
}

} // namespace
