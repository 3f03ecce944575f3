#pragma once
// Creates a data folder the programs can start on: every table the system knows (empty), the
// fixed-record files start-up reads, and a first user.
#include <string>
#include <vector>

namespace tools {

struct DemoData;

struct DataFolderOptions {
    std::string folder;      // created when missing
    bool overwrite = false;  // replace files that are already there
    bool demo = false;       // add the demo rows and files, and save the demo documents
    // Rows and files written in place of the demo's (the demo documents are saved only with `demo`).
    const DemoData* rows = nullptr;
};

struct DataFolderResult {
    bool ok = false;
    std::vector<std::string> created; // file names, in the order written
    std::string error;                // why nothing (or not everything) was written
};

// Refuses, writing nothing, when any file it would write exists and `overwrite` is off.
DataFolderResult CreateDataFolder(const DataFolderOptions& options);

} // namespace tools
