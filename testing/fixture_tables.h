#pragma once
// Builds small tables in a test's data folder from their record layouts.
#include <string>
#include <vector>

#include "records/layout.h"

namespace testing_support {

// Creates the table of `layout` in `folderPrefix` (ending in '/') and appends `rows` in order.
// Each row is a record text as the layout places it (deletion flag at position 1); a shorter
// row is padded with blanks. Fails the calling test on any error.
void MakeTable(const std::string& folderPrefix, const records::Layout& layout,
               const std::vector<std::string>& rows = {});

// The records of the table of `layout` in `folderPrefix` that are not deleted, in record order,
// read through a handle of their own.
std::vector<std::string> LiveRecords(const std::string& folderPrefix, const records::Layout& layout);

// A record of `layout` with the given fields filled (others blank).
std::string Record(const records::Layout& layout,
                   const std::vector<std::pair<std::string, std::string>>& fields);

} // namespace testing_support
