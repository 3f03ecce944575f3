#include "data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/update_lock.h"
#include "platform/table/resolve_data_file.h"

namespace core {
namespace {

std::string FirstLineOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Blanks and tabs, as a hand-edited vdenv.dat or a shell variable may carry them.
std::string TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

} // namespace

std::string FindDataFolder(std::string_view environmentValue, const std::string& programFolder) {
    std::string folder = TrimBlanks(environmentValue);
    if (folder.empty()) {
        const std::string settings = table::ResolveDataFile(programFolder, "vdenv.dat");
        std::error_code error;
        if (std::filesystem::is_regular_file(settings, error)) folder = TrimBlanks(FirstLineOf(settings));
    }
    if (folder.empty()) folder = programFolder + "data/";
    // Without it every file would land beside the folder ("/srv/dataconfig1.dat").
    if (folder.back() != '/') folder += '/';
    return folder;
}

bool FixDataFolder() {
    const char* environmentValue = std::getenv("VDENV");
    DataFolder = FindDataFolder(environmentValue ? environmentValue : "", ProgramFolder());
    std::error_code error;
    if (!std::filesystem::is_directory(DataFolder, error)) {
        // Checked before the first open, which would otherwise make files in whatever folder exists.
        EndAfterFailure("The data folder " + DataFolder + " does not exist.");
        return false;
    }
    // An update that a program which died left half done is undone before this one reads anything.
    RollBackInterruptedUpdate();
    return true;
}

} // namespace core
