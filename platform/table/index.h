#pragma once
// Compound index files: one file per table (".tix") holding all its tags as B+trees of
// fixed-size pages. Keys compare as unsigned bytes; equal keys are ordered by record number.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "table.h"

namespace table {

// The extension of a table's index file, after the table's name.
inline constexpr const char* kIndexExtension = ".tix";

// A tag of an index to create.
struct TagInfo {
    std::string name;       // at most 10 characters
    std::string expression; // a field, fields joined by "+", LEFT(F,n), SUBSTR(F,s,n)
    std::string filter;     // "" or ".NOT.DELETED()"
    int unique = 0;
    int descending = 0;
};

// Builds the index folder + name from `tags` over the table's records, replacing an existing file
// (unless safety is on), and leaves it open on the table. nullptr when a tag definition is not
// understood (no file is written) or the file cannot be written.
Index4* i4create(Data4* d, std::string_view folderAndName, const std::vector<TagInfo>& tags);
// Builds the index as i4create does and closes the table (the handle is gone when it returns).
// Under an IndexBuildsBehind, the new file's last sync is made on a thread the scope keeps, and its
// rename into place and the table's release and closing are left to a later such build, the first
// after the sync has ended (or after a few more builds wait), or to the end of the scope: the disk
// writes one table's index while the next ones are read and sorted. The table stays held against
// other desks' reads and writes until then. `done` is told the result when the build is finished;
// the return tells what is known by then (0 when the file is written).
[[nodiscard]] int i4createAndClose(Data4* d, std::string_view folderAndName, const std::vector<TagInfo>& tags,
                     std::function<void(int)> done = {});
// Packs the table as d4pack does, then builds the index as i4createAndClose does; the pack's
// result is returned, the build's told to `done`. Under an IndexBuildsBehind, in access mode 1
// (deny-write) and with its index not open, a table with nothing to drop is read once for both: the build looks for deleted records as it reads them, and only where it meets one
// is the table packed and read again.
[[nodiscard]] int i4packCreateAndClose(Data4* d, std::string_view folderAndName, const std::vector<TagInfo>& tags,
                         std::function<void(int)> done = {});
// While one lives on the thread, i4createAndClose leaves each build's finish to a later one (see
// there); the last one to go finishes the builds left. The threads the builds use (a second one for
// each build, the syncs, the closing of replaced files) are kept from the first to the last rather
// than started for each table. Nothing else may wait on a table this thread builds meanwhile: no
// screen may run.
class IndexBuildsBehind {
  public:
    IndexBuildsBehind();
    ~IndexBuildsBehind();
    IndexBuildsBehind(const IndexBuildsBehind&) = delete;
    IndexBuildsBehind& operator=(const IndexBuildsBehind&) = delete;
};
// Opens the index folder + name on the table; nullptr when missing, not ours or damaged.
Index4* i4open(Data4* d, std::string_view folderAndName);
int i4close(Index4* index);
// The tag of that name (any letter case) of the table's open indexes; nullptr when there is none.
Tag4* d4tag(Data4* d, std::string_view name);
// Orders top, bottom, skip and seek along the tag; nullptr selects record-number order.
int d4tagSelect(Data4* d, Tag4* tag);
// The tag selected on the table; nullptr for record-number order (or a null handle).
Tag4* d4tagSelected(Data4* d);
// The key `tag` gives `record` (full width, deletion flag first) into `key`, or false when the
// tag's filter leaves the record out: what a walk along the tag meets for that record.
bool TagKeyOf(const Tag4* tag, std::string_view record, std::string& key);
// Positions on the first entry whose key is not below `key` (compared on the length of `key`, cut
// to the key width): 0 when that key begins with `key`, 2 when it is greater, 3 when there is none.
[[nodiscard]] int d4seek(Data4* d, std::string_view key);

// Moves the table `name` of folder `from` into folder `to` (same file system): its data file, then
// its index file, each renamed over the file of that name there (matched without regard to letter
// case), then the folder synced. A crash between the two leaves the new table with the old index,
// which its next opening rebuilds. 0 or e4write.
[[nodiscard]] int MoveTableInto(std::string_view from, std::string_view name, std::string_view to);

} // namespace table
