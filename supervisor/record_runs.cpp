#include "record_runs.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "records/customer.h"

namespace supervisor {
namespace {

constexpr int kFirstSlot = 1;
constexpr int kSecondSlot = 2;

constexpr int kBucketWidth = 10;

// Adds a positive age bucket of the customer record to the next older one and empties it; false
// when it is not positive.
bool MoveOlder(std::string& record, const char* from, const char* to) {
    const auto& layout = records::Customer;
    const double amount = core::FieldVal10(record, layout.field(from).position);
    if (amount <= 0) return false;
    const double older = core::FieldVal10(record, layout.field(to).position);
    layout.set(record, to, core::FormatMoney(amount + older, kBucketWidth));
    layout.set(record, from, std::string(kBucketWidth, ' '));
    return true;
}

void EndRun() {
    core::CloseAllTables();
    core::CloseFile(core::kUpdateLockFile);
}

// The record numbers of the slot's table in the order of its selected tag.
std::vector<long> RecordsInKeyOrder(int slot) {
    std::vector<long> numbers;
    table::Data4* d = core::DataHandles[static_cast<size_t>(slot)];
    for (int rc = table::d4top(d); rc == table::r4success; rc = table::d4skip(d, 1))
        numbers.push_back(table::d4recNoLow(d));
    return numbers;
}

} // namespace

bool AgeCustomerBalances() {
    core::LockUpdates();
    core::OpenTable("customer", kFirstSlot, "CODE", kFirstSlot);
    table::Data4* customers = core::DataHandles[kFirstSlot];
    if (!customers) {
        core::CloseFile(core::kUpdateLockFile);
        return false;
    }
    // The buckets are not part of the key, so the scan may go on from a rewritten record.
    for (int rc = table::d4top(customers); rc == table::r4success; rc = table::d4skip(customers, 1)) {
        std::string record = core::GetRecord(kFirstSlot);
        bool moved = MoveOlder(record, "DAYS60", "DAYS90");
        moved = MoveOlder(record, "DAYS30", "DAYS60") || moved;
        moved = MoveOlder(record, "CURRENT", "DAYS30") || moved;
        if (!moved) continue;
        core::RecordBuffer = record;
        core::WriteRecord(kFirstSlot, table::d4recNoLow(customers));
        if (!core::DataHandles[kFirstSlot]) return false;
    }
    EndRun();
    return true;
}

bool StripTabCharacters(TabStripTables tables) {
    core::LockUpdates();
    const bool products = tables == TabStripTables::Product;
    core::OpenTable(products ? "product" : "customer", kFirstSlot, "CODE", kFirstSlot);
    if (core::DataHandles[kFirstSlot])
        core::OpenTable(products ? "prodmore" : "custadd", kSecondSlot, "CODE", kSecondSlot);
    if (!core::DataHandles[kFirstSlot] || !core::DataHandles[kSecondSlot]) {
        core::CloseFile(core::kUpdateLockFile);
        return false;
    }
    for (int slot : {kFirstSlot, kSecondSlot}) {
        // A TAB in a code changes the record's key, and a scan going on from the rewritten record
        // would pass over the records between its old key and its new one; so the records are
        // taken in code order first and rewritten after.
        for (long recordNo : RecordsInKeyOrder(slot)) {
            table::Data4* d = core::DataHandles[static_cast<size_t>(slot)];
            if (table::d4go(d, recordNo) != table::r4success) continue;
            std::string record = core::GetRecord(slot);
            if (record.find('\t') == std::string::npos) continue;
            std::replace(record.begin(), record.end(), '\t', ' ');
            core::RecordBuffer = record;
            core::WriteRecord(slot, recordNo);
            if (!core::DataHandles[static_cast<size_t>(slot)]) return false;
        }
    }
    EndRun();
    return true;
}

} // namespace supervisor
