/*
 * Writes changed stock figures back to the product table, either for a whole edited list or for
 * one product with a change record beside it. Both saves work while the update lock file is open
 * and go through core::RecordBuffer, which a successful find fills and a write takes its record
 * from, so a record needed later is copied out first. The list save compares text to decide what
 * to write and numbers to decide what to post; the single adjustment hands the value change back
 * to its caller.
 */
#include "stock_editing.h"

#include "core/formats.h"
#include "core/ledger_posting.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "main/products/product_slots.h"
#include "platform/table/table.h"
#include "records/product.h"
#include "records/stockchg.h"

namespace products {
namespace {

std::string EntryFigure(const std::string& entry) {
    return records::Mid(entry, {kEntryStockPosition, kEntryStockLength});
}

} // namespace

// The widths must add up to the position EntryFigure reads from: 9 for the code, 1, 32 for the
// description and 5 make 47, so the stock starts at 48.
std::string StockListEntry(std::string_view product) {
    return records::Product.get(product, "CODE") + " " + records::Product.get(product, "DESCRIPTIN") +
           std::string(5, ' ') + records::Product.get(product, "CURSTOCK");
}

void SaveEditedStock(const std::vector<std::string>& entries, std::vector<std::string>& listedFigures,
                     bool updateLedger) {
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string figure = EntryFigure(entries[i]);
        if (i < listedFigures.size() && figure == listedFigures[i]) continue;
        const std::string code = entries[i].substr(0, records::kProductCodeLength);
        if (core::FindRecord(code, kProductSlot) != 0) continue;
        const std::string stored = records::Product.get(core::RecordBuffer, "CURSTOCK");
        if (figure == stored) continue;
        const long recordNo = table::d4recNoLow(core::DataHandles[kProductSlot]);
        const double oldStock = core::NumericValue(stored);
        const double newStock = core::NumericValue(figure);
        const double unitCost = core::NumericValue(records::Product.get(core::RecordBuffer, "UNITCOST"));
        records::Product.set(core::RecordBuffer, "CURSTOCK", figure);
        core::WriteRecord(kProductSlot, recordNo);
        // The text can differ while the number does not, so a figure that is only laid out
        // differently is written but posts nothing. Going from 10.00 to 12.00 at a unit cost of
        // 4.00 posts 8.00.
        if (updateLedger && newStock != oldStock)
            core::PostStandardPairs(0, 0, (newStock - oldStock) * unitCost, core::Today, kGenledSlot);
        if (i < listedFigures.size()) listedFigures[i] = figure;
    }
    core::CloseFile(core::kUpdateLockFile);
}

StockAdjustment AdjustProductStock(std::string_view code, double newStock) {
    const std::string key = core::PadRight(code, records::kProductCodeLength) + core::Today;
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return {};
    int sequence = 1;
    // Walks forward to the last change of this product and day. The key is matched from index 1 of
    // the record, and a last SEQ of 3 gives 4.
    if (core::FindRecord(key, kStockChgSlot) == 0) {
        table::Data4* changes = core::DataHandles[kStockChgSlot];
        std::string last = core::RecordBuffer;
        while (table::d4skip(changes, 1) == table::r4success) {
            const std::string next = core::GetRecord(kStockChgSlot);
            if (next.substr(1, key.size()) != key) break;
            last = next;
        }
        sequence = core::ParseInt(records::StockChg.get(last, "SEQ")) + 1;
    }
    double oldStock = 0.0;
    long productNo = 0;
    std::string product;
    if (core::FindRecord(key.substr(0, records::kProductCodeLength), kProductSlot) == 0) {
        // Copied because RecordBuffer is about to hold the StockChg record. productNo stays 0 when
        // there is no product, and then only the change is written, with an old stock of 0.
        product = core::RecordBuffer;
        productNo = table::d4recNoLow(core::DataHandles[kProductSlot]);
        oldStock = core::NumericValue(records::Product.get(product, "CURSTOCK"));
    }
    std::string change = records::StockChg.blankRecord();
    records::StockChg.set(change, "CODE", key.substr(0, records::kProductCodeLength));
    records::StockChg.set(change, "DATE", core::Today);
    records::StockChg.set(change, "OLDSTOCK", core::FormatMoney(oldStock, 8));
    records::StockChg.set(change, "NEWSTOCK", core::FormatMoney(newStock, 8));
    records::StockChg.set(change, "USERID", core::PadRight(core::UserId, 2));
    records::StockChg.set(change, "SEQ", core::RightAlignNum(std::to_string(sequence), 2));
    core::RecordBuffer = change;
    core::WriteRecord(kStockChgSlot, 0);
    StockAdjustment done{sequence, 0.0};
    if (productNo != 0) {
        records::Product.set(product, "CURSTOCK", core::FormatMoney(newStock, 8));
        core::RecordBuffer = product;
        core::WriteRecord(kProductSlot, productNo);
        // Read back from the record, so the value follows the figure as formatted, not newStock
        // itself.
        done.valueChange = (core::NumericValue(records::Product.get(product, "CURSTOCK")) - oldStock) *
                           core::NumericValue(records::Product.get(product, "UNITCOST"));
    }
    core::CloseFile(core::kUpdateLockFile);
    return done;
}

} // namespace products
