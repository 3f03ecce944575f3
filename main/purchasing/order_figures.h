#pragma once
// The order print set and the figures of one order read from it: its line counts, its totals and
// its pages. The printed order, its preview and the orders report work on them.
//
// The set: slot 1 Supplier (code tag), 2 Product (CODE), 4 Sorder, 5 SordProd and 6 SordServ
// (ORDNUM), 7 Genled.
#include <string>
#include <string_view>

#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"

namespace purchasing {

// The order print set's slots.
inline constexpr int kOrderSupplierSlot = 1;
inline constexpr int kOrderProductSlot = 2;
inline constexpr int kOrderSlot = 4;
inline constexpr int kOrderProductLineSlot = 5;
inline constexpr int kOrderServiceLineSlot = 6;
inline constexpr int kOrderLedgerSlot = 7;

// Calls `each` for the records of `slot` from a seek of `number` while they hold that number, and
// while `each` returns true.
template <typename Each> void ForEachOrderLine(int slot, const std::string& number, Each each) {
    table::Data4* d = core::Slot(slot);
    if (d == nullptr) return;
    for (int rc = table::d4seek(d, number); core::Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string line = core::GetRecord(slot);
        if (line.substr(1, 8) != number) return;
        if (!each(line)) return;
    }
}

// The numbers of product and service lines of the order `order` (its Sorder record).
struct OrderLineCount {
    int products = 0;
    int services = 0;
};
OrderLineCount CountOrderLines(std::string_view order);

// The totals block of an order: over its product lines and then its service lines, q x g to the
// GST and q x p + q x g to the total (a service's quantity is the value of its four characters).
// Received lines count as well; nothing is rounded.
struct OrderTotal {
    double total = 0;
    double gst = 0;
};
OrderTotal OrderTotals(std::string_view order);

// The pages of the order at ProductsPerPage rows a page, each product line taking two rows.
int OrderPages(std::string_view order);

} // namespace purchasing
