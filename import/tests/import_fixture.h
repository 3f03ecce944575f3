#pragma once
// An import program test: its own data folder with catalogue-indexed tables, the import program
// running, today fixed at 14-12-2026.
#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/tests/catalogue_tables.h"
#include "core/tests/data_folder_fixture.h"
#include "import/import_run.h"
#include "testing/fixture_tables.h"
#include "testing/stored_records.h"

namespace import_tests {

// A line as the reasons file quotes it: as one spreadsheet cell, its quotes doubled.
inline std::string Quoted(const std::string& line) {
    std::string quoted = "\"";
    for (char c : line)
        quoted.append(c == '"' ? 2 : 1, c);
    return quoted + "\"";
}

class ImportTest : public core_tests::DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        core::RunningProgram = core::ProgramKind::Import;
        core::Today = "20261214";
        core::SetClockForTesting("20261214");
    }
    void TearDown() override {
        core::SetClockForTesting("");
        DataFolderTest::TearDown();
        core::RunningProgram = core::ProgramKind::Main;
    }

    void Make(const records::Layout& layout, const std::vector<std::string>& rows = {}) {
        core_tests::MakeCatalogueTable(folder.prefix(), layout, rows);
    }
    std::vector<std::string> Stored(const std::string& tableName) const {
        return testing_support::StoredRecords(folder.prefix(), tableName);
    }
    std::string NotFoundText() const { return folder.readFile("NotFound.txt"); }
    std::string ReasonsText() const { return folder.readFile("NotFound-reasons.txt"); }

    // Writes the option's file into the data folder and runs the option over it.
    data_import::RunOutcome Run(int option, const std::string& bytes,
                                data_import::OrderMode mode = data_import::OrderMode::Replace) {
        const std::string path = folder.writeFile(std::string(data_import::Option(option).fileName), bytes);
        return data_import::RunImport(option, path, mode);
    }
};

} // namespace import_tests
