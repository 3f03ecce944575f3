#include "customer_codes.h"

#include <set>

#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "customer_slots.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/reps.h"

namespace customers {
namespace {

constexpr double kHighestCustomerCode = 999999;
constexpr int kHighestRepCode = 999;

using core::Slot;

// The code field of the slot's current record.
std::string CurrentCode(table::Data4* d, const records::Layout& layout) {
    return layout.get(table::d4recordLow(d), "CODE");
}

} // namespace

long FreeRecordNumber(int slot, std::string_view freeCode) {
    table::Data4* d = Slot(slot);
    core::LastResult = static_cast<std::int16_t>(table::d4seek(d, freeCode));
    return core::LastResult == table::r4success ? table::d4recNoLow(d) : 0;
}

NewCustomerCode NextCustomerCode() {
    table::Data4* d = Slot(kCustomerSlot);
    table::d4tagSelect(d, core::TagHandles[kCodeTagSlot]);
    NewCustomerCode result;
    result.freeRecordNo = FreeRecordNumber(kCustomerSlot, records::kFreeCustomerCode);

    core::LastResult = static_cast<std::int16_t>(table::d4bottom(d));
    const double last =
        core::LastResult == table::r4success ? core::NumericValue(CurrentCode(d, records::Customer)) : 0;
    if (last + 1 <= kHighestCustomerCode) {
        result.code = core::ZeroPad(std::to_string(static_cast<long>(last) + 1), 6);
        return result;
    }
    // Every code up to the highest is spoken for at the end: take the first gap in code order.
    long candidate = 1;
    std::string wanted = core::ZeroPad("1", 6);
    for (int rc = table::d4seek(d, wanted); rc == table::r4success || rc == table::r4after;
         rc = table::d4skip(d, 1)) {
        const std::string code = CurrentCode(d, records::Customer);
        if (code < wanted) continue;
        if (code > wanted) break;
        if (++candidate > kHighestCustomerCode) return result;
        wanted = core::ZeroPad(std::to_string(candidate), 6);
    }
    result.code = wanted;
    return result;
}

std::string NextRepCode(int slot) {
    table::Data4* d = Slot(slot);
    std::set<std::string> taken;
    for (int rc = table::d4top(d); rc == table::r4success; rc = table::d4skip(d, 1))
        taken.insert(CurrentCode(d, records::Reps));
    for (int n = 1; n <= kHighestRepCode; ++n) {
        std::string code = core::RightAlignNum(std::to_string(n), 3);
        if (!taken.count(code)) return code;
    }
    return {};
}

} // namespace customers
