#include "fixture_tables.h"

#include <gtest/gtest.h>

#include "platform/table/table.h"

namespace testing_support {

void MakeTable(const std::string& folderPrefix, const records::Layout& layout, const std::vector<std::string>& rows) {
    ASSERT_EQ(table::CreateTable(folderPrefix, layout.name(), layout.dbfFields()), 0) << layout.name();
    if (rows.empty()) return;
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, folderPrefix + layout.name());
    ASSERT_NE(d, nullptr) << layout.name();
    for (const auto& row : rows) {
        std::string rec = row;
        rec.resize(static_cast<size_t>(layout.recordWidth()), ' ');
        table::d4appendStart(d, 0);
        table::d4recordLow(d) = rec;
        EXPECT_EQ(table::d4append(d), 0) << layout.name();
    }
    table::code4initUndo(cb);
}

std::string Record(const records::Layout& layout, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string rec = layout.blankRecord();
    for (const auto& [name, value] : fields) layout.set(rec, name, value);
    return rec;
}

} // namespace testing_support
