#pragma once
// The run of the supplier orders report: the orders of a date or number range, incomplete and/or
// completed, of one supplier or all, written as report 33 with their product lines (all, or those
// of one product) and service lines; or, in print mode, each such order previewed or printed as
// the ORDER document.
//
// It works on the orders report's tables: the order print set (order_figures.h) with Sorder's
// ORDERNUM tag in tag slot 4 and its DATE tag in tag slot 24.
#include <functional>
#include <string>
#include <string_view>

namespace purchasing {

inline constexpr int kOrderReportNumber = 33;
inline constexpr int kOrderNumberTagSlot = 4;
inline constexpr int kOrderDateTagSlot = 24;

struct OrderReportChoice {
    bool numberRange = false;    // "Use Order # range"
    std::string dateFrom;        // dd-mm-yyyy, as the boxes show them
    std::string dateTo;
    std::string numberFrom;      // 8 digits
    std::string numberTo;
    bool incomplete = false;     // "Incomplete Orders"
    bool completed = false;      // "Completed Orders"
    bool showProducts = false;
    bool showServices = false;
    bool allProducts = false;    // forced on when products are not shown
    std::string productCode;     // the product filter, padded to 9
    bool printOrders = false;    // "Print Order(s)": documents instead of the report
    bool toScreen = true;        // the documents on the preview, or on the printer
    // The supplier to keep (its record, code at 2-7); empty: every supplier.
    std::string supplier;
};

// How print mode shows an order, the screens' part of it: `preview` shows it on the preview screen
// until that closes (PrintRunEnded when the user ended the run); `print` prints it Copies times,
// after the print dialog when its second argument is not 0, and answers false when the run is to
// stop.
struct OrderDocumentShow {
    std::function<void(std::string_view order)> preview;
    std::function<bool(std::string_view order, int showDialog)> print;
};

// Runs the report into ReportOutput(), opened by the caller (left empty in print mode); the caller
// closes and indexes it. `progress` gets each order number read. Busy stays 1 throughout, also
// after the document printer cleared it. Returns the number of orders listed.
int RunOrderReport(const OrderReportChoice& choice, const std::function<void(const std::string&)>& progress,
                   const OrderDocumentShow& show);

} // namespace purchasing
