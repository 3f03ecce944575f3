/*
 * Row builders turn field values into record text, Make writes such rows into a table in the
 * test's folder, and the code under test then works on that table through the shared core state.
 * Stored and TagKeys read the outcome back with an engine handle opened and closed inside the
 * call, so they show what reached the table and not what a slot of the running code holds. A
 * subclass that overrides SetUp or TearDown has to call the ones here as well, first on the way up
 * and last on the way down.
 */
#pragma once
// A data folder for the ledger screens: genled, posting and Expense made from their records/
// layouts with the catalogue's tags, user "ab" signed in on 14-12-2026, and the run state the
// screens share put back after each test.
#include <string>
#include <utility>
#include <vector>

#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/expense.h"
#include "records/genled.h"
#include "records/posting.h"

namespace ledger_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The fields are taken by value, so putting the code and name in front of them leaves the caller's
// list unchanged.
inline std::string AccountRow(const std::string& code, const std::string& name, Fields fields = {}) {
    fields.insert(fields.begin(), {{"CODE", code}, {"NAME", name}});
    return testing_support::Record(records::Genled, fields);
}

// The amount goes in as the text given, so callers pad it to the field's ten characters
// themselves, as in "     10.00".
inline std::string PostingRow(const std::string& date, const std::string& flag, const std::string& code1,
                              const std::string& code2, const std::string& amount, const std::string& details = "") {
    return testing_support::Record(records::Posting, {{"DATE", date},
                                                      {"ADDTAKE", flag},
                                                      {"CODE1", code1},
                                                      {"CODE2", code2},
                                                      {"AMOUNT", amount},
                                                      {"DETAILS", details}});
}

inline std::string ExpenseRow(const std::string& date, const std::string& glCode, const std::string& total,
                              const std::string& gst, const std::string& details = "") {
    return testing_support::Record(records::Expense, {{"SUPPCODE", "000001"},
                                                      {"INVNUM", "A100"},
                                                      {"DATE", date},
                                                      {"GLCODE", glCode},
                                                      {"TOTAL", total},
                                                      {"GST", gst},
                                                      {"DETAILS", details}});
}

class LedgerTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core_tests::SignInOnTestDay();
        // With these dates a posting from January to June 2026 belongs to the previous year and is
        // still open, while 31-12-2025 is closed.
        core::FinYearStart = "20260701";
        core::PrevFinYearStart = "20250701";
        core::EarliestOpenDate = "20260101";
    }
    void TearDown() override {
        // These are globals of the whole process: a level or signed-in user left by one test would
        // decide what the next one may do.
        core::UserId.clear();
        core::UserLevel = 0;
        core::CustSrchCaller = 0;
        core::MasterRecord.clear();
        core::WorkRecord.clear();
        core::ReportNumber = 0;
        core::Busy = 0;
        // A test that stops halfway may still hold the update lock, so it is let go before the
        // folder is taken down.
        core::CloseFile(core::kUpdateLockFile);
        core::SetClockForTesting("");
        DataFolderTest::TearDown();
    }

    void Make(const records::Layout& layout, const std::vector<std::string>& rows = {}) {
        core_tests::MakeCatalogueTable(folder.prefix(), layout, rows);
    }

    // Every stored record of a table in record order, deletion flag first, read through a handle
    // of its own.
    std::vector<std::string> Stored(const records::Layout& layout) {
        std::vector<std::string> rows;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
        // Records count from 1. Deleted ones are included, so the size of the result is the number
        // of records and not of live rows; a table that will not open gives an empty list.
        for (long r = 1; d && r <= table::d4recCount(d); ++r)
            rows.push_back(table::d4go(d, r) == 0 ? table::d4recordLow(d) : "(unreadable)");
        // Ending the engine also closes the table opened under it, so no separate close is needed.
        table::code4initUndo(cb);
        return rows;
    }

    // A field of each record a tag of a stored table lists, in the tag's order.
    std::vector<std::string> TagKeys(const records::Layout& layout, const std::string& tag,
                                     const std::string& field) {
        std::vector<std::string> keys;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
        table::Index4* index = d ? table::i4open(d, folder.prefix() + layout.name()) : nullptr;
        table::Tag4* t = index ? table::d4tag(d, tag) : nullptr;
        if (t) {
            table::d4tagSelect(d, t);
            // Both calls return 0 while they stand on a record; the end of the tag, or an empty
            // one, gives another value and ends the walk.
            for (int rc = table::d4top(d); rc == 0; rc = table::d4skip(d, 1))
                keys.push_back(layout.get(table::d4recordLow(d), field));
        }
        table::code4initUndo(cb);
        return keys;
    }
};

} // namespace ledger_tests
