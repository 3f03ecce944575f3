#pragma once
// Fixture tables for the catalogue and the maintenance runs: a layout for every catalogue table
// holding the fields its keys name, at the widths of the real layouts, plus the town table that
// no run may touch.
#include <string>
#include <vector>

#include "core/tests/data_folder_fixture.h"
#include "records/layout.h"

namespace maintenance_tests {

// The layout of a catalogue table (any letter case), or of "town".
const records::Layout& FixtureLayout(const std::string& tableName);

// The data folder of a test with every catalogue table created empty (except `leaveOut`), a
// fixed clock and the run state cleared afterwards.
class MaintenanceTest : public core_tests::DataFolderTest {
  protected:
    static constexpr const char* kToday = "20261214";
    void SetUp() override;
    void TearDown() override;

    void MakeAllTables(const std::vector<std::string>& leaveOut = {});
    // Replaces the table with one holding `rows` (record texts, "*" first for a deleted one).
    void MakeTable(const std::string& tableName, const std::vector<std::string>& rows);
    std::string Row(const std::string& tableName,
                    const std::vector<std::pair<std::string, std::string>>& fields, bool deleted = false);
    // The records of the table in file order, read without an index.
    std::vector<std::string> Records(const std::string& tableName);
    std::string FileBytes(const std::string& fileName) const;
};

} // namespace maintenance_tests
