#pragma once
// The product editor's business operations: the checks of a save, the save of the product and its
// extension record with the ledger posting of a change in stock value, and the delete.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace products {

// What the editor's controls hold when it saves.
struct ProductEntry {
    std::array<std::string, 22> text; // Text1(0) .. Text1(21)
    int groupItem = 0;                // Combo1 selection: 0 "No Group Selected"
    std::string group;                // the first 4 characters of the selected Combo1 item
    int productType = 0;              // Combo2
    int costType = 0;                 // Combo3
    bool inventory = true;            // Check1(0)
    bool priceList = true;            // Check1(1)
    int exclusive = 0;                // Check1(4): any set state marks an exclusive product
    bool excludeCommission = false;   // Check1(5)
    // Text1(14) as the product was shown (or as a stock screen left it): an unchanged stock box
    // keeps the stock stored meanwhile.
    std::string shownStock;
    // The product and prodmore records as this screen would have written them when the product was
    // shown (ProductRecordOf, ProdmoreRecordOf): a save writes only what was changed since, over the
    // records as stored now. Empty: no image (a new product, no prodmore record), written whole.
    std::string loadedProduct;
    std::string loadedMore;
};

// The message of the last failing check of a save, or "" when it may be saved.
std::string ProductSaveFault(const ProductEntry& entry);

// Writes the product under the code of Text1(0) (rewritten when it exists, else appended) and
// its prodmore record (created when missing) under the update lock. The stock value change is
// what this save makes of the product as stored (current stock x unit cost, before and after the
// write; 0 before for an appended product) plus `unposted`, the change the editor's adjustments
// made without a posting; with `updateLedger` it is posted to 2160 and 4910 when not 0.00. What
// another desk moved meanwhile is not counted: its own save posted it. Returns the change (posted
// or not). Nothing, and nothing written, when the product shown was deleted at another desk
// meanwhile (core::kRecordGoneMessage).
std::optional<double> SaveProduct(const ProductEntry& entry, double unposted, bool updateLedger);

// `record` (a product record) with the entry's boxes put in as a save writes them: the stock only
// when its box no longer shows what it showed.
std::string ProductRecordOf(std::string record, const ProductEntry& entry);
// `more` (a prodmore record) with the entry's extension boxes put in.
std::string ProdmoreRecordOf(std::string more, const ProductEntry& entry);

// True when an invoice or supplier invoice product line names the code (9 characters). Opens
// Invprod into slot 6 and SinvProd into slot 9 for the look-up and closes them again.
bool ProductOnInvoices(std::string_view code);

// Marks the product and its own prodmore record deleted, as one update: under the update lock the
// product is found afresh and looked for on invoice lines (ProductOnInvoices) first. The message of
// the check that failed then ("Product does not exist!", "Invoices are present which contain this
// product!"), or empty when deleted (or the program ended); the lock is let go on return.
std::string DeleteProduct(std::string_view code);

} // namespace products
