/*
 * Fills tables for tests and reads them back as raw record texts, deletion flag first. MakeTable
 * appends rows, which Record can build, to a table it has just created; StoredRecords returns what
 * a table holds, deleted records included, and LiveRecords filters that. Writing and reading each
 * use a Code4 of their own.
 */
#include "fixture_tables.h"
#include "stored_records.h"

#include <gtest/gtest.h>

#include "platform/table/table.h"

namespace testing_support {

void MakeTable(const std::string& folderPrefix, const records::Layout& layout, const std::vector<std::string>& rows) {
    // A failed ASSERT returns from this function alone; the calling test runs on, marked as
    // failed.
    ASSERT_EQ(table::CreateTable(folderPrefix, layout.name(), layout.dbfFields()), 0) << layout.name();
    if (rows.empty()) return;
    table::Code4* cb = table::code4initVB();
    // The new table is the fixture's alone while it fills it: no update needed (table::RequireUpdates).
    table::code4accessMode(cb, 1);
    table::Data4* d = table::d4open(cb, folderPrefix + layout.name());
    ASSERT_NE(d, nullptr) << layout.name();
    for (const auto& row : rows) {
        std::string rec = row;
        // Brings the row to exactly the record width: at width 10, 7 characters gain three blanks
        // and 12 lose their last two.
        rec.resize(static_cast<size_t>(layout.recordWidth()), ' ');
        table::d4appendStart(d, 0);
        table::d4recordLow(d) = rec;
        EXPECT_EQ(table::d4append(d), 0) << layout.name();
    }
    table::code4initUndo(cb);
}

std::vector<std::string> StoredRecords(const std::string& folderPrefix, const std::string& tableName) {
    std::vector<std::string> rows;
    table::Code4* cb = table::code4initVB();
    table::code4autoOpen(cb, 0);
    if (table::Data4* d = table::d4open(cb, folderPrefix + tableName)) {
        // Record numbers start at 1, and an unreadable record still takes its place, so rows[r -
        // 1] is record r.
        for (long r = 1; r <= table::d4recCount(d); ++r)
            rows.push_back(table::d4go(d, r) == 0 ? table::d4recordLow(d) : "(unreadable)");
    } else {
        ADD_FAILURE() << "cannot open " << tableName;
    }
    table::code4initUndo(cb);
    return rows;
}

std::vector<std::string> LiveRecords(const std::string& folderPrefix, const records::Layout& layout) {
    std::vector<std::string> rows = StoredRecords(folderPrefix, layout.name());
    // "(unreadable)" does not begin with '*', so such rows stay and show up in a test's
    // comparison.
    std::erase_if(rows, [](const std::string& r) { return !r.empty() && r[0] == '*'; });
    return rows;
}

std::string Record(const records::Layout& layout, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string rec = layout.blankRecord();
    for (const auto& [name, value] : fields) layout.set(rec, name, value);
    return rec;
}

} // namespace testing_support
