#pragma once
// Every table layout the system knows, for the data-folder creator and the test fixtures.
#include <vector>

#include "layout.h"

namespace records {

// The table layouts (with a deletion flag), in a stable order. Each table's header adds its
// layout here.
const std::vector<const Layout*>& AllTables();

} // namespace records
