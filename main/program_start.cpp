#include "program_start.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/dates.h"
#include "core/gst_rates.h"
#include "core/maintenance/PackIndex.h"
#include "core/numbered_files.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/update_lock.h"
#include "main/OpenScr.h"
#include "main/jobs/screens.h"
#include "main/menu_loop.h"
#include "platform/print/email_device.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"

namespace main_program {
namespace {

constexpr int kScratchFile = 1;
constexpr int kConfigRecordLength = 256;
constexpr int kGstRecordLength = 20;
constexpr int kScheduleRecordLength = 8;
constexpr int kPackDueAfterDays = 30;
constexpr int kRebuildDueAfterDays = 15;

std::string TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

std::string FirstLineOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Record `recordNo` of the open file 1, with the bytes the file does not hold read as blanks: a
// configuration record the supervisor has not saved yet is all blank texts.
std::string ConfigRecord(long recordNo) {
    std::string record = core::ReadFileRecord(kScratchFile, recordNo);
    const long held = core::FileLength(kScratchFile) - (recordNo - 1) * kConfigRecordLength;
    const size_t kept = static_cast<size_t>(std::clamp<long>(held, 0, kConfigRecordLength));
    record.replace(kept, record.size() - kept, record.size() - kept, ' ');
    return record;
}

// False when the file could not be opened (and the program has ended).
bool LoadConfiguration() {
    core::OpenDataFile("config1", kScratchFile, kConfigRecordLength);
    if (!core::IsFileOpen(kScratchFile)) return false;
    core::ConfigRecord1 = ConfigRecord(1);
    core::ConfigRecord2 = ConfigRecord(2);
    core::CloseFile(kScratchFile);
    return true;
}

} // namespace

std::string FindDataFolder(std::string_view environmentValue, const std::string& programFolder) {
    std::string folder = TrimBlanks(environmentValue);
    if (folder.empty()) {
        const std::string settings = table::ResolveDataFile(programFolder, "vdenv.dat");
        if (FileExists(settings)) folder = TrimBlanks(FirstLineOf(settings));
    }
    if (folder.empty()) folder = programFolder + "data/";
    // Without it every file would land beside the folder ("/srv/dataconfig1.dat").
    if (folder.back() != '/') folder += '/';
    return folder;
}

int MaintenanceDue(const std::string& today) {
    if (!FileExists(table::ResolveDataFile(core::DataFolder, "schedule.dat"))) return 3;
    core::OpenDataFile("schedule", kScratchFile, kScheduleRecordLength);
    if (!core::IsFileOpen(kScratchFile)) return 0;
    int flags = 0;
    if (today > core::AddDays(core::ReadFileRecord(kScratchFile, 1), kPackDueAfterDays)) flags |= 1;
    if (today > core::AddDays(core::ReadFileRecord(kScratchFile, 2), kRebuildDueAfterDays)) flags |= 2;
    core::CloseFile(kScratchFile);
    return flags;
}

void Main() {
    core::CodeBaseHandle = table::code4initVB();
    // Index files are not opened with their tables, and a new index replaces an old file.
    core::LastResult = static_cast<std::int16_t>(table::code4autoOpen(core::CodeBaseHandle, 0));
    core::LastResult = static_cast<std::int16_t>(table::code4safety(core::CodeBaseHandle, 0));

    const char* environmentValue = std::getenv("VDENV");
    core::DataFolder = FindDataFolder(environmentValue ? environmentValue : "", ui::ProgramFolder());
    std::error_code error;
    if (!std::filesystem::is_directory(core::DataFolder, error)) {
        // Checked before the first open, which would otherwise make files in whatever folder exists.
        core::EndAfterFailure("The data folder " + core::DataFolder + " does not exist.");
        return;
    }
    print::SetEmailSettings(print::LoadEmailSettings(core::DataFolder));

    if (!LoadConfiguration()) return;
    // Open for the whole run: every GST look-up reads it there.
    core::OpenDataFile("gst", core::kGstRateFile, kGstRecordLength);
    if (!core::IsFileOpen(core::kGstRateFile)) return;

    core::Busy = 1;
    core::UserLevel = 0;
    {
        OpenScr login;
        ui::ShowModal(login);
    }
    if (core::UserLevel == 0) return; // the login was refused and the program has ended

    core::Today = core::SystemDate();
    if (const int due = MaintenanceDue(core::Today)) {
        core::LockUpdates();
        if (!core::IsFileOpen(core::kUpdateLockFile)) return;
        core::MasterRecord = std::to_string(due);
        core::PackIndex maintenance;
        ui::ShowModal(maintenance);
        core::CloseFile(core::kUpdateLockFile);
    }

    jobs::RegisterScreens();
    RunMenus();
}

} // namespace main_program
