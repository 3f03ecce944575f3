#pragma once
// What the product lines editor shows of the product in hand: its stock position, its carton and
// its outstanding supplier orders; and the carton volume and weight of a list of product lines.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sales {

struct StockPosition {
    std::string currentStock; // CURSTOCK as stored
    // Empty when the product has no prodmore record.
    std::array<std::string, 5> committed; // back order, unpaid proforma, awaiting order, unfinished, proforma
    std::string nett, pending;
    std::string length, width, depth, volume, weight;
    // Outstanding supplier order lines in list order (see OutstandingOrders).
    std::vector<std::string> orders;
};

// The position of a Product record, reading prodmore (slot 16, CODE), SordProd (slot 17, PROD)
// and Sorder (slot 18, ORDERNUM) as the document editor holds them. RecordBuffer is overwritten.
StockPosition ReadStockPosition(std::string_view product);

// The open lines of open supplier orders of the product: not received, the order header there
// and not finished. Each is DUEDATE + SUPPCODE + " " + ORDNUM + " " + QTY, in ascending order
// without regard to letter case, so back orders ("99990909") come last.
std::vector<std::string> OutstandingOrders(std::string_view code);

// An order entry as shown: from its 9th character on, a blank, and the due date as dd-mm-yyyy
// or "BACK ORDER".
std::string OrderEntryText(std::string_view entry);

// Quantity x carton volume and quantity x carton weight over the product lines whose product has
// a prodmore record (slot 16).
struct VolumeWeight {
    double volume = 0;
    double weight = 0;
};
VolumeWeight TotalVolumeWeight(const std::vector<std::string>& lines);

} // namespace sales
