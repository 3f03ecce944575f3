/*
 * Writes consignment amounts, delivery instructions and reps to tables the screens have already
 * opened. Each save takes the update lock, finds the record again, builds the new contents in
 * RecordBuffer, writes them and releases the lock; if the lock is not obtained, nothing is
 * written. RecordBuffer is shared by search and write, so what a search put there has to be used
 * or copied before it is filled anew.
 */
#include "side_saves.h"

#include "core/formats.h"
#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "customer_codes.h"
#include "customer_slots.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/delivery_instructions.h"
#include "records/reps.h"

namespace customers {
namespace {

constexpr int kRepSlot = 2;
constexpr std::string_view kFreeOwnerCode = "000000";

// The rep boxes' widths, from the code on: the record is the boxes in order from position 2.
constexpr int kRepWidths[11] = {3, 25, 25, 25, 25, 10, 12, 12, 12, 10, 40};

} // namespace

std::string SaveConsignment(std::string_view searchKey, double amount) {
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    table::Data4* customers = core::DataHandles[kCustomerSlot];
    // Selected here so that the search does not depend on the order the opener last used.
    table::d4tagSelect(customers, core::TagHandles[kSearchKeyTagSlot]);
    const std::string key = core::PadRight(searchKey, 10);
    std::string written;
    // The key is compared again in the record itself, over all ten padded characters, before
    // anything is changed.
    if (core::FindRecord(key, kCustomerSlot) == 0 &&
        records::Customer.get(core::RecordBuffer, "SEARCHKEY") == key) {
        records::Customer.set(core::RecordBuffer, "ONCONSIGN", core::FormatMoney(amount, 10));
        core::WriteRecord(kCustomerSlot, table::d4recNoLow(customers));
        written = core::RecordBuffer;
    }
    core::CloseFile(core::kUpdateLockFile);
    return written;
}

void WriteDeliveryInstruction(std::string_view ownerCode, std::string_view text) {
    // Under the lock: two desks must not take the same free record.
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return;
    table::Data4* instructions = core::DataHandles[kDeliverySlot];
    long recordNo = 0;
    // The position counts from 1 and substr from 0, hence the minus one.
    if (core::FindRecord(ownerCode, kDeliverySlot) == 0 &&
        core::RecordBuffer.substr(records::kDeliveryCodePosition - 1, 6) == ownerCode)
        recordNo = table::d4recNoLow(instructions);
    else
        recordNo = FreeRecordNumber(kDeliverySlot, kFreeOwnerCode);
    const std::string code =
        core::TrimRight(text).empty() ? std::string(kFreeOwnerCode) : std::string(ownerCode);
    // A blank, six characters of code, the text padded to its full width and a closing blank.
    core::RecordBuffer =
        " " + core::PadRight(code, 6) + core::PadRight(text, records::kDeliveryTextWidth) + " ";
    core::WriteRecord(kDeliverySlot, recordNo);
    core::CloseFile(core::kUpdateLockFile);
}

namespace {

// The loop starts at 1 because the code arrives already aligned to its three characters. The other
// texts are padded on the right, which keeps each field at its fixed position.
std::string RepRecord(const std::string& code, const std::array<std::string, 11>& text) {
    std::string record = " " + code;
    for (size_t i = 1; i < text.size(); ++i)
        record += core::PadRight(text[i], kRepWidths[i]);
    return record;
}

} // namespace

RepSaveResult SaveRep(const std::array<std::string, 11>& text, const std::array<std::string, 11>* shown) {
    RepSaveResult result;
    result.code = text[0];
    if (!core::UserMay(core::UserAction::Save)) return result;
    if (core::Trim(text[1]).empty()) {
        result.message = "No Name!";
        return result;
    }
    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return result;

    std::string code = core::RightAlignNum(text[0], 3);
    // The snapshot counts only while the code box still names the rep that was shown. Once another
    // code is typed it belongs to a different rep, and all boxes are written as they stand.
    const bool wasShown = shown && core::ParseInt(code) != 0 && core::RightAlignNum((*shown)[0], 3) == code;
    long recordNo = 0;
    std::string stored;
    if (core::ParseInt(code) != 0) {
        if (core::FindRecord(code, kRepSlot) == 0 && records::Reps.get(core::RecordBuffer, "CODE") == code) {
            recordNo = table::d4recNoLow(core::DataHandles[kRepSlot]);
            // Copied because RecordBuffer is filled anew before the write.
            stored = core::RecordBuffer;
        }
    } else {
        const std::string free = NextRepCode(kRepSlot);
        if (!free.empty()) code = free;
    }
    // This way out comes before any write and has to release the lock itself.
    if (wasShown && stored.empty()) {
        core::SetMousePointer(core::vbDefault);
        core::CloseFile(core::kUpdateLockFile);
        result.message = core::kRecordGoneMessage;
        return result;
    }
    if (recordNo == 0) recordNo = FreeRecordNumber(kRepSlot, records::kFreeRepCode);

    // Snapshot and boxes are both laid out as whole records, so padding makes no difference
    // between them. If another desk changed the phone number while this one changed the name, both
    // changes survive.
    core::RecordBuffer = wasShown ? core::MergeEdits(records::Reps, RepRecord(code, *shown), RepRecord(code, text), stored)
                                  : RepRecord(code, text);
    core::WriteRecord(kRepSlot, recordNo);
    core::SetMousePointer(core::vbDefault);
    core::CloseFile(core::kUpdateLockFile);

    result.saved = true;
    result.code = code;
    result.message = "Information Saved!";
    return result;
}

} // namespace customers
