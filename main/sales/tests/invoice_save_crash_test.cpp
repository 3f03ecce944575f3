// An invoice save killed at each of its system calls in turn (in a forked child, as kill -9 would):
// the next program to start finds every table, index and counter of the data folder byte for byte
// as before the save. A new invoice of five product lines with its job, and a consignment invoice
// converted under a new number.
#include <filesystem>
#include <set>
#include <string>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/genled_fixture.h"
#include "core/update_lock.h"
#include "invoice_fixture.h"
#include "main/sales/invoice_save.h"
#include "main/sales/invoice_slots.h"
#include "platform/table/table_check.h"
#include "records/invoice.h"
#include "records/invprod.h"
#include "records/job.h"
#include "testing/crash_at_every_call.h"

using sales::InvoiceSaveResult;
using sales_tests::CustomerRecord;
using sales_tests::Money8;
using sales_tests::ProductLine;
using sales_tests::ProductRecord;
using sales_tests::Row;
using sales_tests::TaskRecord;

namespace {

class InvoiceSaveCrash : public sales_tests::InvoiceFolderTest {
  protected:
    void SetUp() override {
        InvoiceFolderTest::SetUp();
        core::FinYearStart = "20230701";
        core::PrevFinYearStart = "20220701";
        std::string counters(80, '\0');
        counters[0] = 20;
        folder.writeFile("number.dat", counters);
        folder.writeFile("Update.tst", "");
        tables["customer"] = {CustomerRecord("000001", "SMITHART", {{"NAME", "Smith Art"}, {"REPCODE", " 12"}})};
        for (int i = 1; i <= 5; ++i)
            tables["Product"].push_back(ProductRecord("P" + std::to_string(i), "Moulding " + std::to_string(i), 4 * i, 50));
        for (const char* code : kLedgerCodes)
            tables["genled"].push_back(core_tests::Account(code));
        tables["Job"] = {Row(records::Job, {{"JOBNUM", "00000501"}, {"CUSTCODE", "000001"}, {"WKSHTNUM", "00000009"}})};
        tables["Task"] = {TaskRecord("00000501", "01", 1, "Framed print", 20, 50, 5, {{"C20FLAG", "-"}, {"C21FLAG", "-"}})};
    }
    void TearDown() override {
        core::FinYearStart.clear();
        core::PrevFinYearStart.clear();
        InvoiceFolderTest::TearDown();
    }

    // Saves `entry` with `lines` and `job` on freshly opened tables, answering as `answers` does: 0
    // when saved.
    static int SaveOnFreshTables(sales::InvoiceEntry entry, const std::vector<std::string>& lines,
                                 const std::string& job, const core::Answers& answers = {}) {
        if (!sales::invoice_slots::OpenInvoiceTables()) return 1;
        sales::DocumentFigures figures;
        figures.date = "20240614";
        figures.productLines = lines;
        figures.jobNumber = job;
        const InvoiceSaveResult r = sales::SaveInvoice(entry, figures, answers);
        core::CloseAllTables();
        return r.outcome == InvoiceSaveResult::Saved ? 0 : 2;
    }

    // After each rollback the indexes are as sound as their tables: the check finds none for the
    // next open to rebuild.
    void ExpectUndoneAtEveryCall(const std::function<int()>& save) {
        std::set<std::string> rebuilt;
        const testing_support::CrashRuns runs = testing_support::CrashAtEveryCall(folder.path(), save, [&] {
            core::RollBackInterruptedUpdate();
            for (const auto& e : std::filesystem::directory_iterator(folder.path()))
                if (e.path().extension() == ".dbf") {
                    const table::TableCheck check =
                        table::CheckTable(folder.prefix() + e.path().stem().string());
                    if (check.repairOnOpen.find("rebuilds the index") != std::string::npos)
                        rebuilt.insert(e.path().stem().string() + ": " + check.repairOnOpen);
                }
        });
        EXPECT_EQ(runs.failure, "");
        EXPECT_GT(runs.killed, 50);
        std::string listed;
        for (const std::string& line : rebuilt)
            listed += line + "\n";
        EXPECT_EQ(listed, "");
        RecordProperty("calls", static_cast<int>(runs.callsOfWhole));
    }

    std::vector<std::string> Lines(const records::Layout& layout, const std::string& number) {
        std::vector<std::string> rows;
        for (const std::string& r : LiveRecords(layout))
            if (r.substr(1, 8) == number) rows.push_back(r);
        return rows;
    }

    static sales::InvoiceEntry Entry(const std::string& number) {
        sales::InvoiceEntry e;
        e.number = number;
        e.customerCode = "000001";
        e.reference = "Exhibition";
        e.deposit = "0.00";
        e.comment = "Thank you";
        return e;
    }
};

TEST_F(InvoiceSaveCrash, ANewInvoiceOfFiveLinesWithItsJob) {
    MakeTables();
    std::vector<std::string> lines;
    for (int i = 1; i <= 5; ++i)
        lines.push_back(ProductLine("P" + std::to_string(i), i, 10.0 * i, false, 4 * i));
    ExpectUndoneAtEveryCall([&] { return SaveOnFreshTables(Entry("00000000"), lines, "00000501"); });
    // The run that went to its end saved the invoice, its lines and its job link.
    EXPECT_EQ(Lines(records::Invprod, "00000021").size(), 5u);
    EXPECT_EQ(records::Job.get(Stored(records::Job, 2, "00000501"), "INVOICENUM"), "00000021");
}

TEST_F(InvoiceSaveCrash, AConsignmentInvoiceConvertedUnderANewNumber) {
    AddStoredConsignmentInvoice();
    MakeTables();
    const std::vector<std::string> lines = {ProductLine("P1", 2, 30, false, 4), ProductLine("P2", 2, 10, false, 8)};
    // Asked what to do with the consignment invoice: a new number, the consignment invoice kept.
    core::Answers answers;
    answers.choose = [](const std::string&) { return 2; };
    ExpectUndoneAtEveryCall([&] { return SaveOnFreshTables(Entry("00000007"), lines, "", answers); });
    EXPECT_EQ(Lines(records::Invprod, "00000021").size(), 2u) << "the new invoice";
    EXPECT_EQ(Lines(records::Invprod, "00000007").size(), 1u) << "what stays on consignment";
}

} // namespace
