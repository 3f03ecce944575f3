#pragma once
// Tables of the jobs tests: made in the test's data folder with the index tags the catalogue
// gives them (or the tags named), and files of the folder read back as bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/maintenance/index_catalogue.h"
#include "core/tests/data_folder_fixture.h"
#include "platform/table/table.h"
#include "records/layout.h"
#include "testing/fixture_tables.h"

namespace jobs_tests {

// The catalogue's tags of the table, or the plain tags `onFields` (each tag keys one field of
// the same name) when given.
inline void MakeIndexedTable(const std::string& prefix, const records::Layout& layout,
                             const std::vector<std::string>& rows,
                             const std::vector<std::string>& onFields = {}) {
    testing_support::MakeTable(prefix, layout, rows);
    std::vector<table::TagInfo> tags;
    if (onFields.empty()) {
        for (const auto& entry : core::IndexCatalogue(core::CatalogueVariant::Main))
            if (entry.tableName == layout.name()) tags = core::TagInfos(entry);
    } else {
        for (const auto& f : onFields)
            tags.push_back({f, f, ".NOT.DELETED()", 0, 0});
    }
    ASSERT_FALSE(tags.empty()) << layout.name();
    table::Code4* cb = table::code4initVB();
    table::code4safety(cb, 0);
    table::Data4* d = table::d4open(cb, prefix + layout.name());
    ASSERT_NE(d, nullptr);
    EXPECT_NE(table::i4create(d, prefix + layout.name(), tags), nullptr) << layout.name();
    table::code4initUndo(cb);
}

// The records of a table in file order, read without an index.
inline std::vector<std::string> StoredRecords(const std::string& prefix, const std::string& tableName) {
    std::vector<std::string> rows;
    table::Code4* cb = table::code4initVB();
    table::Data4* d = table::d4open(cb, prefix + tableName);
    if (d) {
        for (long r = 1; r <= table::d4recCount(d); ++r)
            rows.push_back(table::d4go(d, r) == 0 ? table::d4recordLow(d) : "(unreadable)");
    }
    table::code4initUndo(cb);
    return rows;
}

// Puts `text` into `record` at 1-based `position`.
inline void Put(std::string& record, int position, const std::string& text) {
    record.replace(static_cast<size_t>(position - 1), text.size(), text);
}

} // namespace jobs_tests
