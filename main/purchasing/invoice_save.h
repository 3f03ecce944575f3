#pragma once
// The supplier invoice screen's save and its pending-stock move, as plain functions over the
// screen's tables (purchasing_slots.h): under the update lock the stored version is reversed from
// what is stored now, then the header and lines are written, the costs taken, the supplier aged,
// the ledger posted, and the stock (or pending stock) and the order's lines received.
#include <string>
#include <vector>

#include "core/answers.h"

namespace purchasing {

// What the screen holds when it saves.
struct SupplierInvoiceEntry {
    std::string numberBox;        // the invoice number box (blank for an unfinished invoice to number)
    std::string supplierCode;     // the supplier code label
    std::string documentDate;     // the invoice date (yyyymmdd), empty until a valid one was entered
    std::string detail;           // the detail box
    std::string totalEx;          // the invoice totals labels, ex and inc GST
    std::string totalInc;
    bool unfinished = false;         // "No Invoice Number  Unfinished.. Goods Only"
    bool completeOrder = false;      // "Mark selected Order as complete"
    bool completeUnfinished = false; // "Mark selected invoice as completed"
    bool pending = false;            // "Mark Products as Pending"
    std::string selectedOrder;    // the order number of the selected outstanding row; "" when none
    std::string pickedUnfinished; // the unfinished invoice picked to be completed
    int takenProductCount = 0;    // the open lines taken from the order picked
    int takenServiceCount = 0;
    std::vector<std::string> productLines; // the lines being saved
    std::vector<std::string> serviceLines;
};

struct SupplierInvoiceResult {
    bool done = false;     // something was written; the screen resets
    bool deleted = false;  // the stored invoice was deleted (total 0)
    std::string message;   // the message to show; empty after a refusal already shown
    std::string numberBox; // the number box afterwards: an unfinished number drawn stays there
};

// What the checks of a supplier invoice save read besides the entry: the run state and what the
// tables hold as the save begins.
struct SupplierInvoiceCheckFacts {
    std::string earliestOpenDate; // EarliestOpenDate
    int userLevel = 0;
    std::string number;         // the number box, or the unfinished number drawn for a blank one
    bool numberStored = false;  // an invoice of `number` is stored (read only where a check asks)
    bool supplierStored = false; // the supplier code names a stored supplier
};

// Why the invoice may not be saved, of the refusals that apply the one the save says; empty when
// it may be.
std::string SupplierInvoiceRefusal(const SupplierInvoiceEntry& entry, const SupplierInvoiceCheckFacts& facts);

// Opens the supplier invoice screen's tables into their slots and tags; false when one could not
// be opened (the program has ended).
bool OpenSupplierInvoiceTables();

// Checks the entry (SupplierInvoiceRefusal), asks "Re-Establish Order?" through `answers` for a
// stored invoice received against an order, then under the update lock checks again what other desks
// saved, gives back the stored versions, builds and writes the header and lines, and applies the
// effects: costs, the supplier's ageing, the ledger, the stock and the order's lines. With a total
// of 0 a stored invoice is deleted instead. "Supplier Invoice saved!" / "Supplier Invoice deleted!".
SupplierInvoiceResult SaveSupplierInvoice(const SupplierInvoiceEntry& entry, const core::Answers& answers);

// "Put Pending Products into Current Stock" for the invoice of the number box: its mark blanked,
// its products' quantities moved from pending into current stock. The message to show (empty
// when the user's level refused, already shown); `done` when moved.
std::string MovePendingStock(const std::string& numberBox, bool& done);

} // namespace purchasing
