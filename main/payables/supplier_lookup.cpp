/*
 * Finds, locks and rewrites supplier records for the payables screens. The searches share one
 * table slot, and FindSupplierByKey puts it back on the CODE tag after using SEARCHKEY. Records
 * travel through the globals RecordBuffer and MasterRecord, so callers must copy what they need
 * before the next read. A change runs LockAndReadSupplier, AgeSupplier, then ReleaseUpdateLock.
 */
#include "supplier_lookup.h"

#include "core/ageing.h"
#include "core/formats.h"
#include "core/message_answers.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "payables_slots.h"
#include "platform/table/table.h"
#include "records/supplier.h"

namespace payables {

bool OpenSuppliers(const char* name) {
    core::SuppSrchCaller = 1;
    core::OpenTable(name, kSupplierSlot, "CODE", kSupplierCodeTag);
    return core::TakeTag(kSupplierSlot, "SEARCHKEY", kSupplierSearchTag);
}

std::string SupplierBoxKey(std::string_view typed) {
    return core::UpperCase(core::PadRight(typed, 10));
}

std::optional<std::string> FindSupplierByKey(std::string_view searchKey) {
    core::SelectTag(kSupplierSlot, kSupplierSearchTag);
    // A blank box names no supplier, whatever blank keys the table may hold.
    const bool found =
        core::FindRecord(core::Trim(searchKey).empty() ? std::string_view() : searchKey, kSupplierSlot) == 0;
    // Copied at once, so that later reads into the shared buffer cannot alter the result.
    const std::string record = core::RecordBuffer;
    core::SelectTag(kSupplierSlot, kSupplierCodeTag);
    if (!found) return std::nullopt;
    return record;
}

std::string LookUpReportSupplier(std::string_view searchKey) {
    const auto supplier = FindSupplierByKey(searchKey);
    // Done before the test, so MasterRecord is replaced on a miss too and no earlier supplier
    // stays chosen.
    core::MasterRecord = core::RecordBuffer;
    if (!supplier) return "All suppliers";
    return records::Supplier.get(*supplier, "CODE") + " " + records::Supplier.get(*supplier, "NAME");
}

std::optional<StoredSupplier> FindSupplierByCode(std::string_view code) {
    core::SelectTag(kSupplierSlot, kSupplierCodeTag);
    if (core::Trim(code).empty() || core::FindRecord(code, kSupplierSlot) != 0) return std::nullopt;
    const std::string record = core::RecordBuffer;
    // The stored code must equal `code` in full; a partial code is refused even if the search
    // accepts it.
    if (records::Supplier.get(record, "CODE") != code) return std::nullopt;
    // The record number is that of the table's current position, so nothing may move the slot
    // between the find and this line.
    return StoredSupplier{record, table::d4recNoLow(core::Slot(kSupplierSlot))};
}

// With a result the caller holds the lock and must call ReleaseUpdateLock; without one no lock is
// held, whether it was not obtained or the supplier is gone.
std::optional<StoredSupplier> LockAndReadSupplier(std::string_view code) {
    core::SetMousePointer(core::vbHourglass);
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return std::nullopt;
    auto stored = FindSupplierByCode(code);
    if (!stored) ReleaseUpdateLock();
    return stored;
}

void ReleaseUpdateLock() {
    core::SetMousePointer(core::vbDefault);
    core::CloseFile(core::kUpdateLockFile);
}

// Needs MasterRecord freshly read under the lock. RecordBuffer is overwritten here, so any other
// record waiting in it must be written first.
void AgeSupplier(double amount, int bucket, long recordNo) {
    core::AgeBuckets(amount, bucket, core::kSupplierParty);
    core::RecordBuffer = core::MasterRecord;
    core::WriteRecord(kSupplierSlot, recordNo);
}

std::array<std::string, 5> SupplierPanel(std::string_view supplier) {
    auto field = [supplier](const char* name) { return records::Supplier.get(supplier, name); };
    auto trimmed = [&field](const char* name) { return core::Trim(field(name)); };
    // Code, name and phones keep their field padding; an empty ADDR2 leaves two blanks between
    // ADDR1 and ADDR3.
    return {field("CODE") + ":" + field("NAME"),
            trimmed("ADDR1") + " " + trimmed("ADDR2") + " " + trimmed("ADDR3"),
            "Ph: " + field("PHONE1") + " " + field("PHONE2") + " Fax " + field("FAX"),
            "Current $" + trimmed("CURRENT") + "   30d $" + trimmed("DAYS30"),
            "60d $" + trimmed("DAYS60") + "   90d $" + trimmed("DAYS90")};
}

} // namespace payables
