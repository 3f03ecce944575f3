#include "record_codes.h"

#include "formats.h"
#include "run_state.h"
#include "table_access.h"
#include "platform/table/table.h"
#include "records/layout.h"

namespace core {
namespace {

constexpr long kHighestCode = 999999;

} // namespace

std::string NextRecordCode(int slot, int codeTagSlot, const records::Layout& layout) {
    table::Data4* d = Slot(slot);
    table::d4tagSelect(d, TagHandles[static_cast<size_t>(codeTagSlot)]);
    auto currentCode = [&] { return layout.get(table::d4recordLow(d), "CODE"); };

    const double last = table::d4bottom(d) == table::r4success ? NumericValue(currentCode()) : 0;
    if (last + 1 <= kHighestCode) return ZeroPad(std::to_string(static_cast<long>(last) + 1), 6);

    // Every code up to the highest is spoken for at the end: take the first gap in code order.
    long candidate = 1;
    std::string wanted = ZeroPad("1", 6);
    for (int rc = table::d4seek(d, wanted); Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string code = currentCode();
        if (code < wanted) continue;
        if (code > wanted) break;
        if (++candidate > kHighestCode) return {};
        wanted = ZeroPad(std::to_string(candidate), 6);
    }
    return wanted;
}

} // namespace core
