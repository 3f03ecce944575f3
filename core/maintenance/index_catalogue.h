#pragma once
// The index catalogue: every table whose index the programs maintain, the tags of its index file,
// and which tables the pack run compacts, in which order. The main program and the supervisor
// each rebuild with their own variant; the index files hold the variant of the last rebuild.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/table/index.h"

namespace core {

struct TagDefinition {
    std::string name;       // upper case, at most 10 characters
    std::string expression; // passed to the table library exactly as written
    std::string filter;     // ".NOT.DELETED()" for every tag
    std::int16_t unique = 0;
    std::int16_t descending = 0;
};

struct CatalogueEntry {
    int number;            // 1..43, the rebuild order
    std::string tableName; // the data file is DataFolder + name + ".dbf", the index DataFolder + name
    int packNumber;        // 1..35, the place in the pack run; 0 for a table that is only reindexed
    std::vector<TagDefinition> tags;
};

enum class CatalogueVariant { Main, Supervisor };

// The 43 entries of the variant in rebuild order.
const std::vector<CatalogueEntry>& IndexCatalogue(CatalogueVariant variant);

struct PackStep {
    std::string tableName; // the spelling the pack run opens the table under
    const CatalogueEntry* entry;
};

// The 35 packed tables in pack-number order.
const std::vector<PackStep>& PackOrder(CatalogueVariant variant);

// Whether the table is one a data folder may lack: the old tasks (oTask), kept only at some sites,
// and the credit-note tables, which nothing writes. The runs pass over them in silence when absent.
bool OptionalTable(const std::string& tableName);

// The tag definitions as the table library's index creation takes them.
std::vector<table::TagInfo> TagInfos(const CatalogueEntry& entry);

} // namespace core
