#pragma once
// How the table layer works in a data folder that several workstations share: the way it writes,
// what it repairs on opening a table, and what a lock outside it does to records read ahead.
#include <string>
#include <string_view>
#include <vector>

#include "table.h"

namespace table {

// On a local disk the table header and the index pages are written through shared mappings; on a
// network file system every write is a system call under the locks and nothing is mapped. This
// forces the second way for tables opened from now on whatever the file system (so does the
// environment variable CORVA_TABLE_CALLS=1 when the program starts). Returns whether it was forced.
bool ForceCallWrites(bool on);
// Whether the table writes through mappings.
bool WritesThroughMappings(const Data4* d);
// Forgets every record read ahead by this process: called when a lock outside the table layer
// (the update lock) has been taken, so that nothing read before it is served under it.
void DropReadAhead();

// The name of the log in a data folder of what the table layer repaired on opening a table.
inline constexpr const char* kRepairLogName = "TableRepair.log";

// Gives the tag definitions of a table's index by the table's name (as opened, without folder and
// extension; any letter case); false when the table is not known.
using TagCatalogue = bool (*)(std::string_view tableName, std::vector<TagInfo>& tags);
// The definitions an index file that is missing or cannot be read as one is made from when its
// table is opened (and which the check takes as the index a table should have).
void SetTagCatalogue(TagCatalogue catalogue);

// What the next open, or the first read through a damaged page, would write to the log for the
// index file folder + name of the table `d` (made anew when missing, rebuilt, records added), or
// empty when the index is sound: what a rebuild of the index repairs besides, for its own log line.
// Reads the index file's pages once when its header agrees with the table; when the table's build
// will be left behind (index.h, IndexBuildsBehind), that read is left to the build, made in the
// background while the next tables are built, and a damaged page logged when the build is finished
// (before its `done` hears of it).
std::string IndexRepairDue(Data4* d, std::string_view folderAndName);
// Appends a line about the table folder + name ("name: what") to its data folder's log.
void ReportTableRepair(std::string_view folderAndName, const std::string& what);

} // namespace table
