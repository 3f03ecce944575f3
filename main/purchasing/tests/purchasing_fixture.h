#pragma once
// A data folder for the purchasing screens: the tables made from their records/ layouts with the
// catalogue's tags, user "ab", and the run state the screens share put back after each test.
#include <string>
#include <utility>
#include <vector>

#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "core/tests/within_update.h"
#include "core/update_lock.h"
#include "records/supplier.h"
#include "testing/stored_records.h"

namespace purchasing_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A live supplier record with its code and search key and the other fields given.
inline std::string SupplierRow(const std::string& code, const std::string& searchKey, Fields fields = {}) {
    fields.insert(fields.begin(), {{"CODE", code}, {"SEARCHKEY", searchKey}});
    return testing_support::Record(records::Supplier, fields);
}

class PurchasingTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core_tests::SignInOnTestDay();
        ResetRunState();
    }
    void TearDown() override {
        ResetRunState();
        core::UserId.clear();
        core::UserLevel = 0;
        core::CloseFile(core::kUpdateLockFile);
        DataFolderTest::TearDown();
    }

    static void ResetRunState() {
        core::NotesKey.clear();
        core::SuppSrchCaller = 0;
        core::SupplierNotes = 0;
        core::RecordChanged = 0;
        core::DeliveryOwnerCode.clear();
        core::MasterRecord.clear();
    }

    // gst.dat at 10 % from 1 July 2000, open for the run as the main program keeps it.
    void OpenGstRates() {
        folder.writeFile("gst.dat", std::string("10  ") + "20000701" + std::string(8, ' '));
        core::OpenDataFile("gst", core::kGstRateFile, 20);
    }

    void Make(const records::Layout& layout, const std::vector<std::string>& rows = {}) {
        core_tests::MakeCatalogueTable(folder.prefix(), layout, rows);
    }

    // Every record of a table as stored on disk, in record order, read through a handle of its own
    // (as another desk sees it).
    std::vector<std::string> Stored(const records::Layout& layout) {
        return testing_support::StoredRecords(folder.prefix(), layout.name());
    }

    // Another desk rewrites record `recordNo` of the table through its own handle.
    void WriteAsAnotherDesk(const records::Layout& layout, long recordNo, const Fields& fields) {
        core_tests::WithinUpdate lock;
        table::Code4* cb = table::code4initVB();
        table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(table::d4go(d, recordNo), 0);
        std::string record = table::d4recordLow(d);
        for (const auto& [name, value] : fields)
            layout.set(record, name, value);
        table::d4recordLow(d) = record;
        ASSERT_EQ(table::d4writeVB(d, recordNo), 0);
        table::code4initUndo(cb);
    }
};

} // namespace purchasing_tests
