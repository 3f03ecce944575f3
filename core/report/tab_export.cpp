/*
 * Writes an export beside its final place and moves it there in Close; Create first closes an
 * export still open, and the destructor closes one left open.
 */
#include "tab_export.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/run_state.h"
#include "platform/table/resolve_data_file.h"

namespace core {

TabExport::~TabExport() {
    Close();
}

bool TabExport::Create(const std::string& name) {
    Close();
    path_ = table::ResolveDataFile(DataFolder, name);
    // The process id keeps two desks writing the same export at once apart.
    temporary_ = path_ + "." + std::to_string(::getpid()) + ".new";
    if (out_.Create(temporary_)) return true;
    path_.clear();
    return false;
}

bool TabExport::Close() {
    // With nothing open there is nothing to move, so a second Close succeeds and leaves the file
    // alone.
    if (!out_.IsOpen()) return true;
    bool written = out_.Close();
    std::error_code failed;
    if (written) std::filesystem::rename(temporary_, path_, failed);
    if (!written || failed) std::remove(temporary_.c_str());
    return written && !failed;
}

} // namespace core
