#include "supplier_save.h"

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/record_merge.h"
#include "core/record_codes.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "platform/table/table.h"
#include "purchasing_slots.h"
#include "records/supplier.h"

namespace purchasing {
namespace {

using records::Supplier;

// The boxes 0..12 write their fields from position 8 on, in this order.
constexpr const char* kBoxFields[] = {"SEARCHKEY", "NAME",  "ADDR1", "ADDR2", "ADDR3", "POSTCODE", "PHONE1",
                                      "PHONE2",    "FAX",   "EMAIL", "ABN",   "TERMS", "CONTACT"};
constexpr int kOnOrderBox = 13;

// `record` with the boxes put in: both images of a merge are built by this one function, so a box
// counts as changed only when typed over.
std::string WithBoxes(std::string record, const std::array<std::string, kSupplierBoxes>& text, bool inactive) {
    for (int box = 1; box < kOnOrderBox; ++box)
        Supplier.set(record, kBoxFields[box], text[static_cast<size_t>(box)]);
    Supplier.set(record, "ONORDER", core::FormatMoney(core::NumericValue(text[static_cast<size_t>(kOnOrderBox)]), 10));
    Supplier.set(record, "INACTIVE", inactive ? "X" : " ");
    return record;
}

// Ends the save: the lock released, the find order selected again.
void FinishSave(const SupplierEntry& entry) {
    core::CloseFile(core::kUpdateLockFile);
    core::SelectTag(kSupplierSlot, entry.findTagSlot);
}

} // namespace

SupplierSaveResult SaveSupplier(const SupplierEntry& entry) {
    SupplierSaveResult result;
    if (core::Trim(entry.text[0]).empty()) {
        result.message = "Need Searchkey!";
        return result;
    }
    if (!core::UserMay(core::UserAction::Save)) return result;

    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return result; // the program has ended

    // The supplier of the whole key, read afresh under the lock: a shorter key that begins a
    // stored one is a new supplier, never that one.
    const std::string key = core::PadRight(core::UpperCase(core::Trim(entry.text[0])), 10);
    core::SelectTag(kSupplierSlot, kSearchKeyTagSlot);
    std::string record;
    long recordNo = 0;
    if (core::FindRecord(key, kSupplierSlot) == 0 && Supplier.get(core::RecordBuffer, "SEARCHKEY") == key) {
        record = core::RecordBuffer;
        recordNo = table::d4recNoLow(core::Slot(kSupplierSlot));
    } else {
        const std::string code = core::NextRecordCode(kSupplierSlot, kCodeTagSlot, Supplier);
        if (code.empty()) {
            FinishSave(entry);
            result.message = "Every supplier code is in use!";
            return result;
        }
        record = Supplier.blankRecord();
        Supplier.set(record, "CODE", code);
    }

    // On the supplier shown only what was typed over is written over the record as stored now: the
    // buckets, the value on order and every untouched box keep what another desk may have stored.
    const bool sameSupplier = recordNo != 0 && Supplier.get(record, "CODE") == entry.shownCode;
    if (sameSupplier)
        record = core::MergeEdits(Supplier, WithBoxes(record, entry.shownText, entry.shownInactive),
                                  WithBoxes(record, entry.text, entry.inactive), record);
    else
        record = WithBoxes(record, entry.text, entry.inactive);
    Supplier.set(record, "SEARCHKEY", key);

    core::RecordBuffer = record;
    core::WriteRecord(kSupplierSlot, recordNo);
    FinishSave(entry);

    result.saved = true;
    result.code = Supplier.get(record, "CODE");
    result.message = "Information Saved!";
    return result;
}

} // namespace purchasing
