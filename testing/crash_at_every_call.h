#pragma once
// An update killed at each of its system calls in turn: the update runs in a forked child whose Nth
// call through the table layer's I/O seam ends the process on the spot (as a kill -9 would, nothing
// cleaned up), then this process starts afresh on the folder, and every file must be byte for byte
// what it was before the update, or, killed once the update was committed, what a run to its end
// leaves.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace testing_support {

// Every file of a folder (not its logs, not subfolders) by name, with its bytes.
using FolderBytes = std::map<std::string, std::string>;
FolderBytes ReadFolder(const std::filesystem::path& folder);
// Puts the folder back to `files`: every file written anew, those not in it removed.
void RestoreFolder(const std::filesystem::path& folder, const FolderBytes& files);
// The differences between two pictures of a folder, one line per file; empty when equal. A table's
// counters (header bytes 16 to 27) may stand further on in `now`, as a rollback leaves them, an
// index file that covered its table may say it covers the table at the counter it has now, and the
// check of an index against its table that its header keeps for other programs may be there or not.
std::string FolderDifferences(const FolderBytes& expected, const FolderBytes& now);

struct CrashRuns {
    int killed = 0;        // runs that the kill ended
    int committed = 0;     // of those, runs killed after the commit: the folder as a whole run leaves it
    long callsOfWhole = 0; // calls of the run that went to its end
    std::string failure;   // the first run after which the folder was neither as before nor as after
};

// Runs `update` (in a forked child: 0 when it did what it should) to its end once, then kills it at
// call N = 1, 2, ... until it runs to its end again; after each kill, `restart` runs here (the
// start-up of the next program) and the folder must be as before the update or as the whole run
// left it. The folder is put back before every run, and left as the whole run leaves it. Stops at
// the first failure.
CrashRuns CrashAtEveryCall(const std::filesystem::path& folder, const std::function<int()>& update,
                           const std::function<void()>& restart, long mostRuns = 5000);

} // namespace testing_support
