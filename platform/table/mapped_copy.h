#pragma once
// Copies into and out of shared mappings of table and index files. Another program may cut such a
// file short while it is mapped (a copy made over it, a truncation); a page of the mapping past the
// file's new end then raises SIGBUS at the first touch. These copies catch it: the copy ends with
// false instead of the program, and the caller goes on as after a failed read or write.
#include <cstddef>

namespace table {

// Copies `n` bytes from `from` to `to`, one of which lies in a shared mapping of a file; false when
// a page of the mapping lay past the file's end (what was copied before it stays copied).
bool MappedCopy(void* to, const void* from, size_t n);

} // namespace table
