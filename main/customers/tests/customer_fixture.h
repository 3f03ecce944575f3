#pragma once
// A data folder for the customer screens: the tables made from their records/ layouts with the
// catalogue's tags, user "ab", and the run state the screens share put back after each test.
#include <string>
#include <utility>
#include <vector>

#include "core/run_state.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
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
        DataFolderTest::TearDown();
    }

    void Make(const records::Layout& layout, const std::vector<std::string>& rows = {}) {
        core_tests::MakeCatalogueTable(folder.prefix(), layout, rows);
    }
};

} // namespace customer_tests
