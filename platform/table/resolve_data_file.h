#pragma once
// File names in the data folder are matched without regard to letter case.
#include <string>
#include <string_view>

namespace table {

// The full path of `name` in `folder` (a prefix ending in "/", or empty): the exact spelling when
// that file exists, else the single file whose name matches without regard to letter case, else
// folder + name as given (so a new file keeps the given spelling).
std::string ResolveDataFile(std::string_view folder, std::string_view name);

// Whether `name` is a plain name of a file in a folder: not empty, not "." or "..", with no separator
// ('/' or '\\') and no NUL byte, so that the folder's prefix and it name a file of that folder and of
// no other. A name read from a file of the shared folder (a journal's, a record's code) that is to
// name a file there is checked so.
bool PlainFileName(std::string_view name);

} // namespace table
