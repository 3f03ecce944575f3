#pragma once
// The printed purchase order and its preview, for the orders report: the order printed Copies
// times and the order shown on the preview screen.
//
// The caller opens the order print set (order_figures.h) and sets PageCount before printing or
// previewing an order. Nothing here writes a table or takes a lock.
#include <string_view>

#include "main/purchasing/order_figures.h"

namespace purchasing {

// Prints the order Copies times, after the print dialog when `showDialog` is not 0 (its copies
// into Copies). False when that dialog was cancelled ("Printer Problem" shown, nothing printed):
// the run of orders stops. A printer failure shows "Printer Problem", abandons the rest of this
// order and returns true: the run goes on.
bool PrintOrder(std::string_view order, int showDialog);

// One copy's three steps on the shared printer.
void PrintOrderHeader(std::string_view order);
void PrintOrderLines(std::string_view order);
void PrintOrderTotals(const OrderTotal& totals);

// CurrentPage 1, PickedText the order, then the preview screen "OrdCanvas" until it closes
// (PrintRunEnded when the user ended the run).
void PreviewOrder(std::string_view order);

} // namespace purchasing
