#pragma once
// A data folder for the customer rules and screens: the tables made from their records/ layouts with the
// catalogue's tags, user "ab", and the run state the screens share put back after each test.
#include <string>
#include <utility>
#include <vector>

#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "core/update_lock.h"
#include "records/customer.h"

namespace customer_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A live customer record with its code and search key and the other fields given.
inline std::string CustomerRow(const std::string& code, const std::string& searchKey, Fields fields = {}) {
    fields.insert(fields.begin(), {{"CODE", code}, {"SEARCHKEY", searchKey}});
    return testing_support::Record(records::Customer, fields);
}

class CustomerTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core::UserId = "ab";
        core::UserLevel = 1;
        core::NotesKey.clear();
        core::CustSrchCaller = 0;
        core::SupplierNotes = 0;
    }
    void TearDown() override {
        core::UserId.clear();
        core::UserLevel = 0;
        core::NotesKey.clear();
        core::CustSrchCaller = 0;
        core::SupplierNotes = 0;
        core::CustomerCaller = 0;
        core::RecordChanged = 0;
        core::CustAddFields = {};
        core::DeliveryOwnerCode.clear();
        core::MasterRecord.clear();
        core::CloseFile(core::kUpdateLockFile);
        DataFolderTest::TearDown();
    }

    void Make(const records::Layout& layout, const std::vector<std::string>& rows = {}) {
        core_tests::MakeCatalogueTable(folder.prefix(), layout, rows);
    }

    // The record of a table as stored on disk, read through a handle of its own; empty when the
    // table has no such record.
    std::string Stored(const records::Layout& layout, long recordNo) {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
        std::string record = d && table::d4go(d, recordNo) == 0 ? table::d4recordLow(d) : std::string();
        table::code4initUndo(cb);
        return record;
    }
    long StoredCount(const records::Layout& layout) {
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
        const long count = d ? table::d4recCount(d) : -1;
        table::code4initUndo(cb);
        return count;
    }
};

} // namespace customer_tests
