#pragma once
// A table as the programs find it in a data folder: its layout from records/, the rows, and an
// index file with the tags the index catalogue gives it (the town table: its own two tags).
// Tests that use it link core_maintenance and test_support.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/maintenance/index_catalogue.h"
#include "platform/table/table.h"
#include "records/layout.h"
#include "records/town.h"
#include "testing/fixture_tables.h"

namespace core_tests {

inline std::vector<table::TagInfo> CatalogueTags(const std::string& tableName) {
    auto same = [&](const std::string& name) {
        return std::equal(name.begin(), name.end(), tableName.begin(), tableName.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    if (same("town")) return records::TownTags();
    for (const auto& entry : core::IndexCatalogue(core::CatalogueVariant::Main))
        if (same(entry.tableName)) return core::TagInfos(entry);
    ADD_FAILURE() << tableName << " is in no catalogue";
    return {};
}

// Creates the table with `rows` (record texts, deletion flag first) and builds its index.
inline void MakeCatalogueTable(const std::string& folderPrefix, const records::Layout& layout,
                               const std::vector<std::string>& rows = {}) {
    testing_support::MakeTable(folderPrefix, layout, rows);
    table::Code4* cb = table::code4initVB();
    table::code4safety(cb, 0);
    table::Data4* d = table::d4open(cb, folderPrefix + layout.name());
    ASSERT_NE(d, nullptr) << layout.name();
    EXPECT_NE(table::i4create(d, folderPrefix + layout.name(), CatalogueTags(layout.name())), nullptr)
        << layout.name();
    table::code4initUndo(cb);
}

} // namespace core_tests
