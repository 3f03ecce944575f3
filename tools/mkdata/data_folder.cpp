#include "data_folder.h"

#include <filesystem>
#include <fstream>

#include "core/users/stored_password.h"
#include "core/users/user_file.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "records/catalogue.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

struct PlainFile {
    std::string name;
    std::string bytes;
};

// The fixed-record files start-up reads.
std::vector<PlainFile> PlainFiles() {
    return {
        // Business details and document layout: two empty 256-byte records.
        {"config1.dat", std::string(512, ' ')},
        // One GST period: 10 % from 1 July 2000, without end.
        {"gst.dat", std::string("10  ") + "20000701" + std::string(8, ' ')},
        // Twenty document counters, none issued yet.
        {"number.dat", std::string(80, '\0')},
        // The first user: "AD", System Manager, password "demo".
        {core::kUserFileName, core::UserFileLine("AD", core::MakeStoredPassword("demo"), 1)},
    };
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

} // namespace

DataFolderResult CreateDataFolder(const DataFolderOptions& options) {
    DataFolderResult result;
    if (options.folder.empty()) {
        result.error = "no data folder given";
        return result;
    }
    std::error_code ec;
    fs::create_directories(options.folder, ec);
    if (ec || !fs::is_directory(options.folder)) {
        result.error = "cannot create the folder " + options.folder;
        return result;
    }
    const std::string prefix = options.folder.back() == '/' ? options.folder : options.folder + "/";

    std::vector<std::string> names;
    for (const auto* layout : records::AllTables()) names.push_back(layout->name() + ".dbf");
    for (const auto& f : PlainFiles()) names.push_back(f.name);
    if (!options.overwrite) {
        for (const auto& n : names) {
            if (fs::exists(table::ResolveDataFile(prefix, n))) {
                result.error = n + " already exists in " + options.folder + " (use --force to replace it)";
                return result;
            }
        }
    }

    for (const auto* layout : records::AllTables()) {
        if (table::CreateTable(prefix, layout->name(), layout->dbfFields()) != 0) {
            result.error = "cannot create the table " + layout->name();
            return result;
        }
        result.created.push_back(layout->name() + ".dbf");
    }
    for (const auto& f : PlainFiles()) {
        if (!WriteFile(table::ResolveDataFile(prefix, f.name), f.bytes)) {
            result.error = "cannot write " + f.name;
            return result;
        }
        result.created.push_back(f.name);
    }
    result.ok = true;
    return result;
}

} // namespace tools
