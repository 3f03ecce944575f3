#pragma once
// File names in the data folder are matched without regard to letter case.
#include <string>
#include <string_view>

namespace table {

// The full path of `name` in `folder` (a prefix ending in "/", or empty): the exact spelling when
// that file exists, else the single file whose name matches without regard to letter case, else
// folder + name as given (so a new file keeps the given spelling).
std::string ResolveDataFile(std::string_view folder, std::string_view name);

} // namespace table
