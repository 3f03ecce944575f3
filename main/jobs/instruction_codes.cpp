/*
 * Checks special instruction codes and keeps the SpecInst table, whose records are built as
 * fixed-width text. Save and delete both take the update lock first, search the table only while
 * holding it, and release it by closing the lock file. Records pass through the shared
 * core::RecordBuffer, so its content has to be copied before a new record is put there.
 */
#include "instruction_codes.h"

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/instruction_codes.h"

namespace jobs {
namespace {

constexpr int kHighestLabourCode = 15;

} // namespace

bool IsLabourCode(std::string_view code) {
    if (code.size() != 3 || code[0] != 'H') return false;
    for (char c : code.substr(1))
        if (c < '0' || c > '9') return false;
    // Both characters are known to be digits here, so "H07" gives 7, while "H00" and "H16" fall
    // outside the range.
    const int number = (code[1] - '0') * 10 + (code[2] - '0');
    return number >= 1 && number <= kHighestLabourCode;
}

// Later checks overwrite earlier messages: "A 1" fails on its letter but reports the space. The H
// check runs only when nothing else failed, which also keeps code[0] from being read on an empty
// code.
std::string SpecInstCodeFault(std::string_view code) {
    std::string message;
    if (code.size() < 3) message = "Code must be 3 characters!";
    if (!code.empty() && std::string_view("GBMSHX").find(code[0]) == std::string_view::npos)
        message = "First character must be G,B,M,H or X";
    for (size_t k = 1; k <= 2 && k < code.size(); ++k)
        if (code[k] == ' ') message = "No spaces allowed!";
    if (message.empty() && code[0] == 'H' && !IsLabourCode(code)) message = "H codes must be H01 to H15!";
    return message;
}

namespace {

// Always 1 + 3 + 54 + 8 = 66 characters when the values fit, the leading blank being the flag byte
// of a record that is not deleted.
std::string SpecInstRecord(std::string_view code, std::string_view text, std::string_view priceText) {
    return " " + core::PadRight(code, 3) + core::PadRight(text, 54) + core::FormatMoney(core::NumericValue(priceText), 8);
}

} // namespace

bool SaveSpecInst(std::string_view code, std::string_view text, std::string_view priceText,
                  const ShownSpecInst* shown) {
    core::LockUpdates();
    // LockUpdates returns no result; the open lock file is the sign that the lock was obtained.
    if (!core::IsFileOpen(core::kUpdateLockFile)) return false;
    core::SetMousePointer(core::vbHourglass);
    // If the code was changed on the screen, what was shown belongs to another instruction and is
    // no basis for a merge.
    const bool wasShown = shown && shown->code == code;
    long recordNo = 0;
    bool written = true;
    if (core::FindRecord(code, kSpecInstSlot) == 0) {
        recordNo = table::d4recNoLow(core::DataHandles[kSpecInstSlot]);
        const std::string stored = core::RecordBuffer;
        // If only the text was edited and another desk changed the price from 10 to 12 meanwhile,
        // the 12 stays.
        core::RecordBuffer = wasShown ? core::MergeEdits(records::SpecInst,
                                                         SpecInstRecord(code, shown->text, shown->priceText),
                                                         SpecInstRecord(code, text, priceText), stored)
                                      : SpecInstRecord(code, text, priceText);
        core::WriteRecord(kSpecInstSlot, recordNo);
    } else if (wasShown) {
        written = false;
    } else {
        core::RecordBuffer = SpecInstRecord(code, text, priceText);
        // Record number 0 appends.
        core::WriteRecord(kSpecInstSlot, 0);
    }
    core::SetMousePointer(core::vbArrow);
    core::CloseFile(core::kUpdateLockFile);
    return written;
}

bool DeleteSpecInst(std::string_view code) {
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return false;
    const bool found = core::FindRecord(code, kSpecInstSlot) == 0;
    // Deletes the record the search has just positioned the table on.
    if (found) (void)table::d4delete(core::DataHandles[kSpecInstSlot]);
    core::CloseFile(core::kUpdateLockFile);
    return found;
}

} // namespace jobs
