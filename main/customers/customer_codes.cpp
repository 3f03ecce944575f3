/*
 * Draws codes for new customers and reps and finds the free record a new customer can overwrite.
 * The customer code tag is selected first, because the seek for the free record follows whichever
 * tag is selected. A rep code is the lowest number missing from the codes read in one pass over
 * the table.
 */
#include "customer_codes.h"

#include <set>

#include "core/formats.h"
#include "core/record_codes.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "customer_slots.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/reps.h"

namespace customers {
namespace {

constexpr int kHighestRepCode = 999;

using core::Slot;

// The code field of the slot's current record.
std::string CurrentCode(table::Data4* d, const records::Layout& layout) {
    return layout.get(table::d4recordLow(d), "CODE");
}

} // namespace

long FreeRecordNumber(int slot, std::string_view freeCode) {
    table::Data4* d = Slot(slot);
    return table::d4seek(d, freeCode) == table::r4success ? table::d4recNoLow(d) : 0;
}

NewCustomerCode NextCustomerCode() {
    NewCustomerCode result;
    table::d4tagSelect(Slot(kCustomerSlot), core::TagHandles[kCodeTagSlot]);
    result.freeRecordNo = FreeRecordNumber(kCustomerSlot, records::kFreeCustomerCode);
    result.code = core::NextRecordCode(kCustomerSlot, kCodeTagSlot, records::Customer);
    return result;
}

std::string NextRepCode(int slot) {
    table::Data4* d = Slot(slot);
    std::set<std::string> taken;
    for (int rc = table::d4top(d); rc == table::r4success; rc = table::d4skip(d, 1))
        taken.insert(CurrentCode(d, records::Reps));
    // Codes are compared as text, so a candidate needs the table's padding: with "  1" and "  3"
    // taken, n = 2 gives "  2".
    for (int n = 1; n <= kHighestRepCode; ++n) {
        std::string code = core::RightAlignNum(std::to_string(n), 3);
        if (!taken.count(code)) return code;
    }
    return {};
}

} // namespace customers
