/*
 * Saves and deletes accounts of the chart in genled, working on the typed code padded to four
 * digits. A save tests its refusals first and then, under the update lock, looks the code up to
 * decide between changing the stored record and appending a new one. A delete makes its record
 * checks under that lock, including a search for the account in the posting and expense tables
 * through a borrowed slot. Once the lock is held, both functions run through to the line that
 * closes it, so a return added in between must close it too.
 */
#include "ledger_accounts.h"

#include <algorithm>
#include <array>

#include "core/formats.h"
#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/slot_guard.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "platform/table/table.h"
#include "records/genled.h"

namespace ledger {
namespace {

// The standard postings and the year-end carries rely on these accounts.
constexpr std::array<int, 22> kSaveProtected = {1000, 1010, 1040, 2000, 2100, 2110, 2140, 2160,
                                                2300, 3000, 3110, 3300, 4000, 4010, 4910, 5000,
                                                5010, 5020, 6000, 6050, 6060, 6500};
// Compared as text with the padded code, while the list for saving is compared as numbers. The two
// lists are separate: 1020 refuses a delete but can be given a new name.
constexpr std::array<std::string_view, 31> kDeleteProtected = {
    "1000", "1010", "1020", "2000", "2100", "2110", "2120", "2140", "2160", "2300", "2400",
    "3000", "3100", "3110", "3120", "3300", "4000", "4010", "4910", "5000", "5010", "5020",
    "5030", "6000", "6050", "6160", "6500", "6510", "6520", "6530", "6540"};

// The scratch slot of the use check.
constexpr int kCheckSlot = 2;
constexpr int kCheckTagSlot = 2;
constexpr int kSecondTagSlot = 3;

// The code is just the front of the tag's key, which goes on with the date. A seek on a shorter
// character key succeeds at the first key that begins with it, so one record of whatever date is
// enough.
bool SeekFinds(int slot, std::string_view code) {
    table::Data4* d = core::Slot(slot);
    return d && table::d4seek(d, code) == table::r4success;
}

// A posting with the account on either side, or an expense charged to it.
bool AccountInUse(const std::string& code) {
    // Kept outside the block because the answer from the posting table must outlast its guard. The
    // block ends that guard before the next one takes the same slot for the expense table.
    bool used = false;
    {
        core::SlotGuard guard({kCheckSlot}, {kCheckTagSlot, kSecondTagSlot});
        core::OpenTable("posting", kCheckSlot, "CODE1", kCheckTagSlot);
        used = SeekFinds(kCheckSlot, code);
        if (core::TakeTag(kCheckSlot, "CODE2", kSecondTagSlot)) {
            // The seek follows the selected tag, so without this line the ledger 1 side would be
            // searched a second time.
            core::SelectTag(kCheckSlot, kSecondTagSlot);
            used = SeekFinds(kCheckSlot, code) || used;
        }
    }
    core::SlotGuard guard({kCheckSlot}, {kCheckTagSlot});
    core::OpenTable("Expense", kCheckSlot, "GLCODE", kCheckTagSlot);
    return SeekFinds(kCheckSlot, code) || used;
}

} // namespace

std::string LedgerTypeLabel(std::string_view code) {
    return "Ledger type is " + std::string(records::LedgerTypeText(core::ParseInt(code))) + ".";
}

std::string SaveLedgerAccount(std::string_view typedCode, std::string_view description) {
    const int n = core::ParseInt(typedCode);
    const std::string code = core::ZeroPad(typedCode, 4);
    const std::string name = core::PadRight(description, 32);
    // The later tests overwrite the earlier ones: a user above level 1 sees the access message
    // whatever was typed, and a code that comes to 0 is reported as missing.
    std::string refusal;
    if (std::find(kSaveProtected.begin(), kSaveProtected.end(), n) != kSaveProtected.end())
        refusal = "Protected Account!";
    if (n == 0) refusal = "Must have a code!";
    if (core::UserLevel > 1) refusal = "You have No Access to this function!";
    if (!refusal.empty()) return refusal;

    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    // Looked up under the lock, so two desks saving the same new code cannot both find it missing
    // and append it twice.
    if (core::FindRecord(code, kGenledSlot) == 0) {
        // Only the code and the name are this screen's: the month cells stay as stored now.
        const std::string stored = core::RecordBuffer;
        // The record before and after the edit both go to WriteMerged, so the two differ in
        // nothing but the code and the name.
        std::string edited = stored;
        records::Genled.set(edited, "CODE", code);
        records::Genled.set(edited, "NAME", name);
        core::WriteMerged(kGenledSlot, table::d4recNoLow(core::Slot(kGenledSlot)), records::Genled, "CODE", stored,
                          edited);
    } else {
        core::RecordBuffer = records::Genled.blankRecord();
        records::Genled.set(core::RecordBuffer, "CODE", code);
        records::Genled.set(core::RecordBuffer, "NAME", name);
        core::WriteRecord(kGenledSlot, 0);
    }
    core::CloseFile(core::kUpdateLockFile);
    core::SetMousePointer(core::vbDefault);
    return "Information Saved";
}

std::string DeleteLedgerAccount(std::string_view typedCode) {
    if (!core::UserMay(core::UserAction::Delete)) return {};
    const std::string code = core::ZeroPad(typedCode, 4);
    // Under the lock no posting or expense can land on the account between the check and the mark.
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    std::string message;
    // A test is reached only when the ones before it let the code through. The last branch finds
    // the account again because d4delete marks whichever record the table stands on.
    if (core::FindRecord(code, kGenledSlot) != 0)
        message = "Ledger does not exist!";
    else if (std::find(kDeleteProtected.begin(), kDeleteProtected.end(), code) != kDeleteProtected.end())
        message = "Protected Ledger!";
    else if (AccountInUse(code))
        message = "Transactions are present for the Ledger!";
    else if (core::FindRecord(code, kGenledSlot) == 0) {
        (void)table::d4delete(core::Slot(kGenledSlot));
        message = "Ledger deleted!";
    }
    core::CloseFile(core::kUpdateLockFile);
    return message;
}

} // namespace ledger
