/*
 * Brings the program up in a fixed order and then hands over to the menu loop. The data folder
 * comes first, since the e-mail settings, configuration and GST file depend on it; then come the
 * login, any maintenance that is due, and the screen registration. A step that fails makes Main
 * return early. State passes between the steps through core globals, such as Busy and UserLevel
 * for the login.
 */
#include "program_start.h"

#include <filesystem>
#include <utility>

#include "core/configuration.h"
#include "core/data_folder.h"
#include "core/dates.h"
#include "core/gst_rates.h"
#include "core/maintenance/screens/PackIndex.h"
#include "core/maintenance/catalogue_repair.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/update_lock.h"
#include "main/screens/OpenScr.h"
#include "main/customers/screens/screens.h"
#include "main/jobs/screens/screens.h"
#include "main/ledger/screens/screens.h"
#include "main/screens/menu_loop.h"
#include "main/products/screens/screens.h"
#include "main/payables/screens/screens.h"
#include "main/purchasing/screens/screens.h"
#include "main/receivables/screens/screens.h"
#include "main/sales/screens/screens.h"
#include "main/salesreports/screens/screens.h"
#include "main/worksheets/screens/screens.h"
#include "platform/print/email_device.h"
#include "platform/table/resolve_data_file.h"
#include "platform/table/table.h"
#include "platform/ui/dialogs.h"

namespace main_program {
namespace {

// Used for schedule.dat only while MaintenanceDue reads it, and closed again before the result is
// returned.
constexpr int kScratchFile = 1;
constexpr int kGstRecordLength = 20;
constexpr int kScheduleRecordLength = 8;
constexpr int kPackDueAfterDays = 30;
constexpr int kRebuildDueAfterDays = 15;

bool FileExists(const std::string& path) {
    // The error_code overload reports a failed look-up as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// False when the file could not be opened (and the program has ended).
bool LoadConfiguration() {
    // Both records are read before either is stored, so a failure on the second leaves the globals
    // untouched.
    auto record1 = core::ReadConfigRecord(1);
    if (!record1) return false;
    auto record2 = core::ReadConfigRecord(2);
    if (!record2) return false;
    core::ConfigRecord1 = std::move(*record1);
    core::ConfigRecord2 = std::move(*record2);
    return true;
}

} // namespace

// Returns a bit mask: 1 for packing, 2 for rebuilding, 0 for nothing due. Dates 40 and 10 days old
// in records 1 and 2 give 1; 40 and 20 give 3. Exactly 30 or 15 days is not yet due. The dates are
// compared as text, so their format must sort in date order. A missing schedule counts as both
// due, one that cannot be opened as nothing due.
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
    table::code4autoOpen(core::CodeBaseHandle, 0);
    table::code4safety(core::CodeBaseHandle, 0);
    core::RepairIndexesFrom(core::CatalogueVariant::Main);

    if (!core::FixDataFolder()) return;
    print::SetEmailSettings(print::LoadEmailSettings(core::DataFolder, core::ProgramFolder()));

    if (!LoadConfiguration()) return;
    // Open for the whole run: every GST look-up reads it there.
    core::OpenDataFile("gst", core::kGstRateFile, kGstRecordLength);
    if (!core::IsFileOpen(core::kGstRateFile)) return;

    // Holds the login form shut until its Form_Load has finished and clears this.
    core::Busy = 1;
    core::UserLevel = 0;
    {
        // The inner block destroys the login form before maintenance or a menu appears.
        OpenScr login;
        ui::ShowModal(login);
    }
    if (core::UserLevel == 0) return; // the login was refused and the program has ended

    core::Today = core::SystemDate();
    if (const int due = MaintenanceDue(core::Today)) {
        // Maintenance runs only while the update lock is held; if the lock file did not open, the
        // start stops here.
        core::LockUpdates();
        if (!core::IsFileOpen(core::kUpdateLockFile)) return;
        // Passes the mask on as text, "1", "2" or "3", before the maintenance screen is created.
        core::MasterRecord = std::to_string(due);
        core::PackIndex maintenance;
        ui::ShowModal(maintenance);
        core::CloseFile(core::kUpdateLockFile);
    }

    // Must come before the menus, which know their screens only by name.
    RegisterMainScreens();
    RunMenus();
}

void RegisterMainScreens() {
    jobs::RegisterScreens();
    products::RegisterScreens();
    customers::RegisterScreens();
    worksheets::RegisterScreens();
    sales::RegisterScreens();
    purchasing::RegisterScreens();
    ledger::RegisterScreens();
    receivables::RegisterScreens();
    salesreports::RegisterScreens();
    payables::RegisterScreens();
}

} // namespace main_program
