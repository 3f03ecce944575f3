#pragma once
// Changing current stock outside the business documents: the stock editor's save over a list of
// products, and one adjustment of one product recorded in StockChg.
#include <string>
#include <string_view>
#include <vector>

namespace products {

// Where an entry of the stock editor's list keeps its code and its stock figure (1-based).
inline constexpr int kEntryStockPosition = 48;
inline constexpr int kEntryStockLength = 8;

// The entry of a product record: code, a blank, description, five blanks, current stock.
std::string StockListEntry(std::string_view product);

// Writes each entry's stock figure (48-55) over the stored current stock under the update lock.
// An entry is passed over when its product is gone, when the figure equals the stored stock as
// text, or when it is still the figure it was listed or last saved with (`listedFigures`, one per
// entry, updated for each entry written): a figure nobody typed never undoes a change made
// elsewhere or typed into a duplicate entry. With `updateLedger` each change posts
// (new - old) x unit cost to 2160 and 4910.
void SaveEditedStock(const std::vector<std::string>& entries, std::vector<std::string>& listedFigures,
                     bool updateLedger);

// What an adjustment did: the sequence number it was given (0: nothing written, the program has
// ended) and the change in stock value, (new - old stock) x the unit cost as stored.
struct StockAdjustment {
    int sequence = 0;
    double valueChange = 0.0;
};

// Records an adjustment of the product of `code` (9 characters) to `newStock` in StockChg
// (sequence within the product and today) and writes the new current stock, under the update
// lock. The old stock recorded is the one stored when the lock is held. Posts nothing.
StockAdjustment AdjustProductStock(std::string_view code, double newStock);

} // namespace products
