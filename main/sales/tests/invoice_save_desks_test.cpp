// Two desks saving invoices into one data folder at the same moment: a forked child saves while
// the parent saves, or while the parent's save waits on the credit question, and nothing either
// did is lost or counted twice.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "core/update_lock.h"
#include "invoice_fixture.h"
#include "main/customers/customer_save.h"
#include "main/customers/customer_slots.h"
#include "main/jobs/task_state.h"
#include "main/sales/invoice_save.h"
#include "main/sales/invoice_slots.h"
#include "records/adjust.h"
#include "records/config1.h"
#include "records/instruction_codes.h"
#include "records/job.h"
#include "records/receipt.h"
#include "records/reps.h"
#include "records/task.h"
#include "testing/answers.h"
#include "testing/child_process.h"
#include "testing/engine_message_hook.h"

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
        StartInvoiceYear();
        tables["customer"] = {CustomerRecord("000001", "SMITHART", {{"NAME", "Smith Art"}})};
        tables["Product"] = {ProductRecord("P1", "Gold moulding", 20, 50)};
        for (const char* code : kLedgerCodes)
            tables["genled"].push_back(core_tests::Account(code));
        tables["Job"] = {Row(records::Job, {{"JOBNUM", "00000501"}, {"CUSTCODE", "000001"}, {"WKSHTNUM", "00000009"}})};
        tables["Task"] = {TaskRecord("00000501", "01", 1, "Framed print", 20, 50, 5, {{"C20FLAG", "-"}, {"C21FLAG", "-"}})};
        MakeTables();
    }

    // Saves invoice `number` ("00000000": a new one) of `quantity` of P1 at 30.00 for Smith Art,
    // with the job when `job` is not empty, on this desk's open tables, as the editor saves an
    // invoice it called up at `loadedTotal`.
    static InvoiceSaveResult Save(const std::string& number, int quantity, const std::string& job = "",
                                  double loadedTotal = 0) {
        core::DocumentDate = "20240614";
        jobs::JobNumber = job;
        core::ProductLines.assign(core::kProductLinePlaces, "");
        core::ProductLines[0] = ProductLine("P1", quantity, 30, false, 20);
        sales::InvoiceEntry e;
        e.number = number;
        e.customerCode = "000001";
        e.deposit = "0.00";
        e.loadedTotal = loadedTotal;
        return sales::SaveInvoice(e, sales::HeldDocumentFigures(), sales_tests::AnswersThroughMessageBoxes());
    }

    // Opens this desk's tables and saves a new invoice of 3 of P1, with the job when `job` is not
    // empty.
    static InvoiceSaveResult SaveNew(const std::string& job) {
        if (!sales::invoice_slots::OpenInvoiceTables()) return {};
        InvoiceSaveResult r = Save("00000000", 3, job);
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

TEST_F(InvoiceSaveDesks, ReSaveGivesBackTheVersionAnotherDeskSavedWhileTheCreditQuestionWasOpen) {
    // A limit of 100 with 99 % over it allowed: the re-save of 4 (132.00) asks, 1 and 2 do not.
    core_tests::MakeCatalogueTable(folder.prefix(), records::Customer,
                                   {CustomerRecord("000001", "SMITHART", {{"NAME", "Smith Art"}, {"CREDLIMIT", "100"}})});
    records::DocumentLayout.set(core::ConfigRecord2, "OverLimitPctSmall", "99");
    ASSERT_TRUE(sales::invoice_slots::OpenInvoiceTables());
    const InvoiceSaveResult first = Save("00000000", 1);
    ASSERT_EQ(first.outcome, InvoiceSaveResult::Saved) << first.message;
    core::CloseAllTables();
    const std::string number = records::Invoice.get(first.header, "INVNUM");

    // The editor loaded the invoice at 33.00: its own amount is not counted against the limit.
    const double loaded = 33;
    std::vector<std::string> asked;
    int theirs = -1;
    std::optional<testing_support::EngineMessageHook> hook;
    hook.emplace([&](std::string_view prompt) {
        asked.emplace_back(prompt);
        // With the lock held here the other desk could never save.
        EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile)) << "asked under the update lock";
        if (core::IsFileOpen(core::kUpdateLockFile)) return ui::vbNo;
        table_tests::Child other([&] {
            testing_support::EngineMessageHook::AnswerAll(ui::vbNo);
            // The tables this desk had open belong to the other one.
            core::CloseAllTables();
            if (!sales::invoice_slots::OpenInvoiceTables()) return 98;
            return static_cast<int>(Save(number, 2, "", loaded).outcome);
        });
        theirs = other.wait();
        return ui::vbYes;
    });
    ASSERT_TRUE(sales::invoice_slots::OpenInvoiceTables());
    const InvoiceSaveResult mine = Save(number, 4, "", loaded);
    hook.reset();
    core::CloseAllTables();

    ASSERT_EQ(asked, std::vector<std::string>{"The customer credit limit will be exceeded!  Proceed anyway!"});
    EXPECT_EQ(theirs, InvoiceSaveResult::Saved);
    EXPECT_EQ(mine.outcome, InvoiceSaveResult::Saved) << mine.message;
    // Only this desk's version counts: the other's 2 (66.00) was given back, the first 1 before it.
    const std::string customer = Stored(records::Customer, 2, "000001");
    EXPECT_DOUBLE_EQ(core::FieldVal10(customer, records::kCustomerBucketPositions[0]), 132);
    EXPECT_DOUBLE_EQ(StockOf("P1"), 46);
    EXPECT_EQ(Ledger(), (std::vector<double>{132, 132, 12, 12, -80, -80}));
    const std::vector<std::string> lines = LiveRecords(records::Invprod);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(records::Invprod.get(lines[0], "QTY"), "   4");
    EXPECT_EQ(LiveRecords(records::Invoice).size(), 1u);
    EXPECT_DOUBLE_EQ(core::NumericValue(records::Invoice.get(Stored(records::Invoice, 2, number), "PRODTOTAL")), 120);
}

TEST_F(InvoiceSaveDesks, AnIncompleteFrameFormulaIsToldBeforeTheLockAndACostingChangedMeanwhileSavesNothing) {
    // A special instruction no formula prices: the job's costing stops at component 15.
    const size_t special = static_cast<size_t>(records::TaskSpecialPosition(1) - 1);
    tables["Task"][0].replace(special, 3, "H20");
    tables["SpecInst"] = {Row(records::SpecInst, {{"CODE", "H20"}, {"DESCRIPTN", "Gilding"}, {"PRICE", "    5.00"}})};
    MakeTables();
    const std::string fault = "Values MUST be entered for all items in Frame Formulas (c=15)";
    // Saves a new invoice with the job; `meanwhile` runs while the message is open.
    auto saveTelling = [&](const std::function<void()>& meanwhile) {
        std::vector<std::string> shown;
        std::optional<testing_support::EngineMessageHook> hook;
        hook.emplace([&](std::string_view prompt) {
            shown.emplace_back(prompt);
            EXPECT_FALSE(core::IsFileOpen(core::kUpdateLockFile)) << "shown under the update lock";
            meanwhile();
            return ui::vbOK;
        });
        EXPECT_TRUE(sales::invoice_slots::OpenInvoiceTables());
        const InvoiceSaveResult result = Save("00000000", 1, "00000501");
        hook.reset();
        core::CloseAllTables();
        EXPECT_EQ(shown, std::vector<std::string>{fault});
        return result;
    };

    const InvoiceSaveResult told = saveTelling([] {});
    EXPECT_EQ(told.outcome, InvoiceSaveResult::Saved) << told.message;
    EXPECT_EQ(LiveRecords(records::Invoice).size(), 1u);

    // Another desk mends the task while the message is open: what was told no longer holds.
    tables["Invoice"].clear();
    MakeTables();
    const InvoiceSaveResult changed = saveTelling([&] {
        table_tests::Child other([&] {
            core::CloseAllTables();
            if (!sales::invoice_slots::OpenInvoiceTables()) return 98;
            core::UpdateLockHold lock; // the other desk's save
            if (core::FindRecord("00000501", sales::invoice_slots::kTask) != 0) return 97;
            core::RecordBuffer.replace(special, 3, "   ");
            core::WriteRecord(sales::invoice_slots::kTask, table::d4recNoLow(core::Slot(sales::invoice_slots::kTask)));
            return 0;
        });
        EXPECT_EQ(other.wait(), 0);
    });
    EXPECT_EQ(changed.outcome, InvoiceSaveResult::Refused);
    EXPECT_EQ(changed.message, "Frame Formulas have been changed!  Invoice not saved.");
    EXPECT_TRUE(LiveRecords(records::Invoice).empty());
    EXPECT_DOUBLE_EQ(StockOf("P1"), 50) << "as the tables were made again";
    EXPECT_EQ(core::Trim(records::Job.get(Stored(records::Job, 2, "00000501"), "INVOICENUM")), "");
}

// A customer deleted at one desk while another saves an invoice for it, round after round: each
// round a child desk deletes the customer as this desk saves its invoice. Whichever takes the update
// lock first, the customer ends deleted with no document or kept with its invoice, never both, and
// never neither.
class CustomerDeleteAgainstInvoiceSave : public sales_tests::InvoiceFolderTest {
  protected:
    static constexpr int kRounds = 200;

    static std::string Code(int round) { return core::ZeroPad(std::to_string(round), 6); }

    void SetUp() override {
        InvoiceFolderTest::SetUp();
        StartInvoiceYear();
        for (int round = 1; round <= kRounds; ++round)
            tables["customer"].push_back(CustomerRecord(Code(round), "KEY" + std::to_string(round)));
        tables["Product"] = {ProductRecord("P1", "Gold moulding", 20, 5000)};
        tables["reps"] = {Row(records::Reps, {{"CODE", "  1"}, {"NAME", "Jo Citizen"}})};
        for (const char* code : kLedgerCodes)
            tables["genled"].push_back(core_tests::Account(code));
        MakeTables();
        core_tests::MakeCatalogueTable(folder.prefix(), records::Adjust);
        core_tests::MakeCatalogueTable(folder.prefix(), records::Receipt);
    }

    // The customer editor's tables at the child desk, as the editor opens them.
    static bool OpenCustomerTables() {
        core::OpenTable("customer", customers::kCustomerSlot, "CODE", customers::kCodeTagSlot);
        core::OpenTable("CustAdd", 12, "CODE", 12);
        core::OpenTable("reps", customers::kRepsSlot, "CODE", customers::kRepsSlot);
        return core::Slot(customers::kCustomerSlot) && core::Slot(customers::kRepsSlot);
    }

    static InvoiceSaveResult SaveFor(const std::string& code) {
        core::DocumentDate = "20240614";
        jobs::JobNumber.clear();
        core::ProductLines.assign(core::kProductLinePlaces, "");
        core::ProductLines[0] = ProductLine("P1", 1, 30, false, 20);
        sales::InvoiceEntry e;
        e.number = "00000000";
        e.customerCode = code;
        e.deposit = "0.00";
        return sales::SaveInvoice(e, sales::HeldDocumentFigures());
    }
};

TEST_F(CustomerDeleteAgainstInvoiceSave, NeverADeletedCustomerWithADocument) {
    table_tests::Signal go, deleted;
    table_tests::Child desk([&] {
        // Another desk: the parent's files and tables left alone, every question answered Yes.
        core::CloseAllFiles();
        core::CodeBaseHandle = table::code4initVB();
        testing_support::EngineMessageHook::AnswerAll(ui::vbYes);
        if (!OpenCustomerTables()) return 98;
        for (int round = 1; round <= kRounds; ++round) {
            go.waitFor();
            const std::string message =
                customers::DeleteCustomer(Code(round), testing_support::Answering(ui::vbYes));
            // 'd' deleted; refused for its balance 'b' or its transactions 't'; else '?'.
            deleted.raise(message == "Customer deleted!"         ? 'd'
                          : message == "Customer has a balance!" ? 'b'
                          : message == "Transactions present!"   ? 't'
                                                                 : '?');
        }
        return 0;
    });
    std::vector<std::string> told;
    testing_support::EngineMessageHook hook([&](std::string_view prompt) {
        told.emplace_back(prompt);
        return ui::vbOK;
    });
    ASSERT_TRUE(sales::invoice_slots::OpenInvoiceTables());
    int deletedFirst = 0, savedFirst = 0;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        go.raise();
        const InvoiceSaveResult saved = SaveFor(Code(round));
        const char theirs = deleted.waitFor();
        EXPECT_NE(theirs, '?') << "the delete ended on another message";
        if (saved.outcome == InvoiceSaveResult::Saved) {
            EXPECT_NE(theirs, 'd') << "a customer with an invoice was deleted";
            ++savedFirst;
        } else {
            EXPECT_EQ(saved.message, "Customer Not Found!");
            EXPECT_EQ(theirs, 'd');
            ++deletedFirst;
        }
    }
    core::CloseAllTables();
    EXPECT_EQ(desk.wait(), 0);
    // As the folder holds them: each customer deleted with no invoice, or kept with one.
    std::set<std::string> invoiced;
    for (const std::string& invoice : LiveRecords(records::Invoice))
        invoiced.insert(records::Invoice.get(invoice, "CUSTCODE"));
    std::set<std::string> kept;
    for (const std::string& customer : LiveRecords(records::Customer))
        kept.insert(records::Customer.get(customer, "CODE"));
    for (int round = 1; round <= kRounds; ++round)
        EXPECT_EQ(invoiced.count(Code(round)), kept.count(Code(round))) << Code(round);
    EXPECT_EQ(static_cast<int>(invoiced.size()), savedFirst);
    EXPECT_EQ(savedFirst + deletedFirst, kRounds);
    RecordProperty("savedFirst", savedFirst);
    RecordProperty("deletedFirst", deletedFirst);
}

} // namespace
