#pragma once
// The index catalogue as the table layer's source of tag definitions.
#include "index_catalogue.h"

namespace core {

// Lets the table layer rebuild an index file that cannot be read as one, when the table is opened,
// from the tags of the variant's catalogue.
void RepairIndexesFrom(CatalogueVariant variant);

} // namespace core
