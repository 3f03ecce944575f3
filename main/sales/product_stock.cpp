/*
 * Turns a product's stored records into the texts of a stock display, and adds up carton figures
 * for a list of lines. ReadStockPosition takes the figures from the product record and its
 * prodmore record, then has OutstandingOrders walk the supplier order lines; OrderEntryText
 * renders one of those entries. The readers share core::RecordBuffer, which a look-up overwrites,
 * so a record needed after the next look-up has to be copied first.
 */
#include "product_stock.h"

#include <algorithm>

#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "document_lines.h"
#include "main/products/product_slots.h"
#include "main/products/stock_figures.h"
#include "platform/table/table.h"
#include "records/prodmore.h"
#include "records/product.h"
#include "records/sorder.h"
#include "records/sordprod.h"

namespace sales {
namespace {

using products::kProdmoreSlot;
using products::kSorderSlot;
using products::kSordProdSlot;

std::string Money(double value) {
    return core::FormatMoney(value, 8);
}

bool CaseBlindLess(const std::string& a, const std::string& b) {
    return core::UpperCase(a) < core::UpperCase(b);
}

} // namespace

std::vector<std::string> OutstandingOrders(std::string_view code) {
    std::vector<std::string> entries;
    table::Data4* lines = core::DataHandles[kSordProdSlot];
    if (!lines) return entries;
    const std::string product = core::PadRight(code, 9);
    // A seek without an exact match stops on the next key, so r4after is let through as well. The
    // PRODCODE test in the loop then decides whether that line still belongs to the product, and
    // ends the walk at the first one that does not.
    for (int rc = table::d4seek(lines, product + std::string(8, ' ')); rc == table::r4success || rc == table::r4after;
         rc = table::d4skip(lines, 1)) {
        const std::string line = core::GetRecord(kSordProdSlot);
        if (records::SordProd.get(line, "PRODCODE") != product) break;
        if (!core::Trim(records::SordProd.get(line, "DELIVDATE")).empty()) continue;
        const std::string number = records::SordProd.get(line, "ORDNUM");
        if (core::FindRecord(number, kSorderSlot) != 0) continue;
        const std::string order = core::RecordBuffer;
        if (!core::Trim(records::Sorder.get(order, "FINDATE")).empty()) continue;
        entries.push_back(records::Sorder.get(order, "DUEDATE") + records::Sorder.get(order, "SUPPCODE") + " " +
                          number + " " + records::SordProd.get(line, "QTY"));
    }
    // The due date stands at the front, so text order is date order. Entries that differ only in
    // letter case keep the order in which they were read.
    std::stable_sort(entries.begin(), entries.end(), CaseBlindLess);
    return entries;
}

// "99990909ABC 00000012 5" becomes "ABC 00000012 5 BACK ORDER". The size checks keep substr in
// range for an entry shorter than 8 characters, which has no rest.
std::string OrderEntryText(std::string_view entry) {
    const std::string due(entry.substr(0, std::min<size_t>(8, entry.size())));
    const std::string rest(entry.size() > 8 ? entry.substr(8) : std::string_view{});
    return rest + " " + (due == records::kBackOrderDueDate ? std::string("BACK ORDER") : core::DateToDisplay(due));
}

// `product` must not be a view of core::RecordBuffer: the prodmore look-up overwrites that buffer
// before NettStock reads `product` again.
StockPosition ReadStockPosition(std::string_view product) {
    StockPosition position;
    position.currentStock = records::Product.get(product, "CURSTOCK");
    const std::string code = records::Product.get(product, "CODE");
    if (core::FindRecord(code, kProdmoreSlot) == 0) {
        const std::string more = core::RecordBuffer;
        // The five commitments are adjacent 8-character fields, so k = 0 to 4 reads at offsets 0,
        // 8, 16, 24 and 32 from the first.
        for (size_t k = 0; k < position.committed.size(); ++k)
            position.committed[k] = Money(core::FieldVal8(more, records::kFirstCommitmentPosition + 8 * static_cast<int>(k)));
        position.nett = Money(products::NettStock(product, more));
        position.pending = Money(core::NumericValue(records::Prodmore.get(more, "PENDING")));
        position.length = core::Trim(records::Prodmore.get(more, "CARTONLEN"));
        position.width = core::Trim(records::Prodmore.get(more, "CARTONWID"));
        position.depth = core::Trim(records::Prodmore.get(more, "CARTONDEP"));
        position.volume = core::Trim(core::Format4Dec(core::NumericValue(records::Prodmore.get(more, "CARTONVOL")), 8));
        position.weight = core::Trim(records::Prodmore.get(more, "CARTONWT"));
    }
    position.orders = OutstandingOrders(code);
    return position;
}

VolumeWeight TotalVolumeWeight(const std::vector<std::string>& lines) {
    VolumeWeight total;
    for (int i = 0; i < LineCount(lines); ++i) {
        const std::string& line = lines[static_cast<size_t>(i)];
        if (core::FindRecord(ProductLineCode(line), kProdmoreSlot) != 0) continue;
        const int quantity = ProductLineQuantity(line);
        total.volume += quantity * core::NumericValue(records::Prodmore.get(core::RecordBuffer, "CARTONVOL"));
        total.weight += quantity * core::NumericValue(records::Prodmore.get(core::RecordBuffer, "CARTONWT"));
    }
    return total;
}

} // namespace sales
