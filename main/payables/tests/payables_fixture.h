#pragma once
// A data folder for the supplier payment and expense rules and screens: suppliers, their payments and
// expenses, genled with the accounts these screens post to, signed in on 14-12-2026 with the
// financial year from July 2026 and entries open from July 2025.
#include <cstdint>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "core/tests/genled_fixture.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/genled.h"
#include "records/supplier.h"
#include "testing/fixture_tables.h"
#include "testing/stored_records.h"

namespace payables_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string Money(double amount, int width = 10) {
    return core::FormatMoney(amount, width);
}

// A supplier with its four buckets, current first.
inline std::string SupplierRow(const std::string& code, const std::string& key, const std::string& name,
                               std::vector<double> buckets = {0, 0, 0, 0}, Fields more = {}) {
    more.insert(more.begin(), {{"CODE", code},
                               {"SEARCHKEY", key},
                               {"NAME", name},
                               {"CURRENT", Money(buckets[0])},
                               {"DAYS30", Money(buckets[1])},
                               {"DAYS60", Money(buckets[2])},
                               {"DAYS90", Money(buckets[3])}});
    return testing_support::Record(records::Supplier, more);
}

class PayablesRulesTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core_tests::SignInOnTestDay();
        core::FinYearStart = "20260701";
        core::PrevFinYearStart = "20250701";
        core::EarliestOpenDate = "20250701";
        core::FunctionCode = 24;
        core::NotesKey.clear();
        core::MasterRecord.clear();
        core::ConfigRecord1 = std::string(256, ' ');
    }
    void TearDown() override {
        core::SetLockWaitObserver({});
        core::CloseAllTables();
        core::CloseFile(core::kUpdateLockFile);
        core::SetClockForTesting("");
        for (auto* text : {&core::UserId, &core::Today, &core::EarliestOpenDate, &core::MasterRecord,
                           &core::NotesKey, &core::PickedText, &core::FinYearStart, &core::PrevFinYearStart,
                           &core::PeriodFrom, &core::PeriodTo})
            text->clear();
        core::UserLevel = 0;
        core::FunctionCode = 0;
        core::ReportNumber = 0;
        core::Busy = 0;
        core::TodayMonthIndex = core::FirstOpenMonth = 0;
        core::SuppSrchCaller = core::ProdSrchCaller = 0;
        core::ConfigRecord1.clear();
        DataFolderTest::TearDown();
    }

    void MakeTable(const records::Layout& layout, const std::vector<std::string>& rows = {}) {
        core_tests::MakeCatalogueTable(folder.prefix(), layout, rows);
    }
    void MakeLedger(const std::vector<std::string>& codes) {
        std::vector<std::string> rows;
        for (const auto& code : codes)
            rows.push_back(core_tests::Account(code));
        core_tests::MakeGenled(folder.prefix(), rows);
    }
    // number.dat with `counter` standing at `value` (the others 0).
    void SetCounter(int counter, std::int32_t value) {
        folder.writeFile("number.dat", core_tests::NumberFile(counter, value));
    }

    // Every record of a table in record order as stored, deletion flag first.
    std::vector<std::string> Stored(const records::Layout& layout) const {
        return testing_support::StoredRecords(folder.prefix(), layout.name());
    }
    // The stored supplier of `code`: its four buckets, current first.
    std::vector<double> Buckets(const std::string& code) const {
        for (const std::string& r : Stored(records::Supplier))
            if (records::Supplier.get(r, "CODE") == code) {
                std::vector<double> b;
                for (int p : records::kSupplierBucketPositions)
                    b.push_back(core::FieldVal10(r, p));
                return b;
            }
        return {};
    }
    // The cell of `code` for calendar `month` of the current financial year (block 1).
    double LedgerCell(const std::string& code, int month, int block = 1) const {
        return core_tests::StoredLedgerCell(folder.prefix(), code, month, block);
    }
};

} // namespace payables_tests
