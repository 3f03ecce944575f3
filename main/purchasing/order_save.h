#pragma once
// The purchase order screen's save and delete, as plain functions over the screen's tables
// (purchasing_slots.h): an order's header and open lines written under the update lock, and the
// supplier's value on order and each product's stock on order moved with them.
#include <string>
#include <vector>

#include "core/answers.h"

namespace purchasing {

// What the screen holds when it saves.
struct OrderEntry {
    std::string orderBox;      // the order number box: 0 for a new order
    std::string supplierCode;  // the supplier code label
    std::string documentDate;  // the order date (yyyymmdd), empty until the date box was left
    std::string dueBox;        // the due-date box (dd-mm-yyyy)
    std::string delivery;      // the delivery instructions
    std::vector<std::string> productLines; // the lines being saved
    std::vector<std::string> serviceLines;
    // The open lines as they were loaded from the stored order (empty for a new order).
    std::vector<std::string> loadedProductLines;
    std::vector<std::string> loadedServiceLines;
};

struct OrderResult {
    bool done = false;
    std::string message; // the message to show; empty after a refusal that has been shown
    std::string number;  // the order's number
};

// The lines of an array up to its first empty element.
std::vector<std::string> LinesOf(const std::vector<std::string>& lines);

// Checks the entry (the message of the last failing check), then writes the order: a stored one
// replaces its open lines (refused when another desk changed or completed it since it was
// loaded), a new one takes the next free order number. "Order Saved" when done.
OrderResult SavePurchaseOrder(const OrderEntry& entry);

// Deletes the order of the number box once "Proceed to delete Order n?" is answered Yes through
// `answers`, taking its open lines back; received lines stay. "Order Number n deleted!" when done.
OrderResult DeletePurchaseOrder(const std::string& orderBox, const core::Answers& answers);

} // namespace purchasing
