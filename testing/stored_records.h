#pragma once
// Reading back what a test's run left in a table.
#include <string>
#include <vector>

namespace testing_support {

// Every stored record of the table `tableName` in `folderPrefix`, in record order, deleted ones
// included. Fails the calling test when the table cannot be opened.
std::vector<std::string> StoredRecords(const std::string& folderPrefix, const std::string& tableName);

} // namespace testing_support
