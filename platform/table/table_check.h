#pragma once
// Integrity check of a table and its index file, for the table tool and the tests.
#include <string>
#include <string_view>
#include <vector>

namespace table {

struct TableCheck {
    std::vector<std::string> dataProblems;  // the .dbf file: header, size, end mark, flags
    std::vector<std::string> indexProblems; // the index file: header, tree order, entries
    // What the next open of the table repairs in its data file ("the next open raises the count
    // to 7"), or empty.
    std::string dataRepairOnOpen;
    // What the next open of the table repairs in its index, or empty (the headers agree).
    std::string repairOnOpen;
    bool ok() const { return dataProblems.empty() && indexProblems.empty(); }
};

// Checks folder + name (".dbf" added) and, when there is one, its index file of the same name (a
// missing one when the tag catalogue knows the table): the header's record count against the whole
// records of the file and its end mark; every record that belongs in a tag
// there under its current key, and nothing else; every tag in (key, record number) order; the index
// header's definitions readable; every numeric field (N or F, and the character fields named in
// `textNumbers`) of every live record holding a number (blanks, a sign, digits with at most one
// point, blanks; all blanks reads as 0). Meant for a table nobody is writing: a write running at
// the same moment may show as a problem. It repairs nothing.
TableCheck CheckTable(std::string_view folderAndName, const std::vector<std::string>& textNumbers = {});

} // namespace table
