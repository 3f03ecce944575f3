#pragma once
// A data folder for the customer-accounts rules and screens: customers, receipts, genled with the accounts
// these screens post to, number.dat, signed in on 14-12-2026 with the financial year from July
// 2026 and entries open from July 2025.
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
#include "records/customer.h"
#include "records/genled.h"
#include "records/receipt.h"
#include "testing/fixture_tables.h"
#include "testing/stored_records.h"

namespace receivables_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string Money(double amount, int width = 10) {
    return core::FormatMoney(amount, width);
}

// A customer of the current layout with its four buckets, current first.
inline std::string CustomerRow(const std::string& code, const std::string& key, const std::string& name,
                               std::vector<double> buckets = {0, 0, 0, 0}, Fields more = {}) {
    more.insert(more.begin(), {{"CODE", code},
                               {"SEARCHKEY", key},
                               {"NAME", name},
                               {"LAYOUT", "*"},
                               {"CURRENT", Money(buckets[0])},
                               {"DAYS30", Money(buckets[1])},
                               {"DAYS60", Money(buckets[2])},
                               {"DAYS90", Money(buckets[3])}});
    return testing_support::Record(records::Customer, more);
}

class ReceivablesRulesTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core_tests::SignInOnTestDay();
        core::FinYearStart = "20260701";
        core::PrevFinYearStart = "20250701";
        core::EarliestOpenDate = "20250701";
        core::FunctionCode = 17;
        core::NotesKey.clear();
        core::MasterRecord.clear();
        core::PickedText.clear();
        core::DepositMode = 0;
        core::ConfigRecord1 = std::string(256, ' ');
    }
    void TearDown() override {
        core::CloseAllTables();
        core::CloseFile(core::kUpdateLockFile);
        core::SetClockForTesting("");
        for (auto* text : {&core::UserId, &core::Today, &core::EarliestOpenDate, &core::MasterRecord,
                           &core::NotesKey, &core::PickedText, &core::FinYearStart, &core::PrevFinYearStart})
            text->clear();
        core::UserLevel = 0;
        core::FunctionCode = 0;
        core::TodayMonthIndex = core::FirstOpenMonth = 0;
        core::DepositMode = 0;
        core::CustSrchCaller = core::ProdSrchCaller = 0;
        core::PriceLevel = 0;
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
    std::int32_t Counter(int counter) const { return core_tests::CounterIn(folder.readFile("number.dat"), counter); }

    // Every record of a table in record order as stored, deletion flag first.
    std::vector<std::string> Stored(const records::Layout& layout) const {
        return testing_support::StoredRecords(folder.prefix(), layout.name());
    }
    // The stored customer of `code`: its four buckets, current first.
    std::vector<double> Buckets(const std::string& code) const {
        for (const std::string& r : Stored(records::Customer))
            if (records::Customer.get(r, "CODE") == code) {
                std::vector<double> b;
                for (int p : records::kCustomerBucketPositions)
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

} // namespace receivables_tests
