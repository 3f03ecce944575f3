#pragma once
// A supervisor screen test: its own data folder, the table library, the end of the program
// intercepted, and the supervisor as the running program.
#include <string>
#include <vector>

#include "core/tests/data_folder_fixture.h"
#include "platform/table/table.h"
#include "records/layout.h"
#include "testing/fixture_tables.h"
#include "testing/stored_records.h"

namespace supervisor_tests {

class SupervisorTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core::RunningProgram = core::ProgramKind::Supervisor;
    }
    void TearDown() override {
        DataFolderTest::TearDown();
        core::RunningProgram = core::ProgramKind::Main;
    }

    // The table of `layout` holding `rows`, with an index file of one tag per field named in
    // `tagFields`, each keyed on that field alone.
    void MakeIndexedTable(const records::Layout& layout, const std::vector<std::string>& rows,
                          const std::vector<std::string>& tagFields) {
        testing_support::MakeTable(folder.prefix(), layout, rows);
        std::vector<table::TagInfo> tags;
        for (const auto& field : tagFields)
            tags.push_back({field, field, ".NOT.DELETED()", 0, 0});
        table::Code4* cb = table::code4initVB();
        table::code4safety(cb, 0);
        table::Data4* d = table::d4open(cb, folder.prefix() + layout.name());
        ASSERT_NE(d, nullptr);
        EXPECT_NE(table::i4create(d, folder.prefix() + layout.name(), tags), nullptr);
        table::code4initUndo(cb);
    }

    // Every stored record of the table in record order, deleted ones included.
    std::vector<std::string> StoredRecords(const std::string& tableName) const {
        return testing_support::StoredRecords(folder.prefix(), tableName);
    }
};

} // namespace supervisor_tests
