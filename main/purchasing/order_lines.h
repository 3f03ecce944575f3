#pragma once
// The texts in which a purchase order's (or a supplier invoice's) lines travel between the
// document screen and its line editors, and their conversion to and from the line records.
//
// Product line (87): code 1-9, description 11-42, quantity 44-51 (FormatMoney 8), unit price
// 52-60, total ex GST 61-69, total inc GST 70-78 (FormatMoney 9 each), GST per unit 79-87
// (Format4Dec 9).
// Service line (101, 105 when loaded from a stored order): description 1-55, quantity 57-60
// (RightAlignNum 4), account 62-65, unit price 66-74, total ex GST 75-83, total inc GST 84-92
// (FormatMoney 9 each), GST per unit 93-101 (Format4Dec 9), the stored ITEM 102-105.
#include <string>
#include <string_view>
#include <vector>

namespace purchasing {

inline constexpr int kProductLineWidth = 87;
inline constexpr int kServiceLineWidth = 101;

// The product line of `code` (9) and `description` (32) for quantity q, unit price p and GST
// per unit g.
std::string BuildOrderProductLine(std::string_view code, std::string_view description, double q, double p,
                                  double g);
// The line of a SordProd record, with its product's description (blank when not found).
std::string OrderProductLine(std::string_view record, std::string_view description);
// The open SordProd record of a product line for order `orderNumber`.
std::string OrderProductRecord(std::string_view line, std::string_view orderNumber);

// The service line of the typed description, quantity (read with ParseInt, shown through
// RightAlignNum), account, unit price and GST per unit.
std::string BuildOrderServiceLine(std::string_view description, std::string_view quantityEntry,
                                  std::string_view account, double p, double g);
// The line of a SordServ record: QTY and ITEM as stored.
std::string OrderServiceLine(std::string_view record);
// The open SordServ record of the service line at `index` of the list, for order `orderNumber`.
std::string OrderServiceRecord(std::string_view line, std::string_view orderNumber, int index);

// The unit price, total ex GST, total inc GST (FormatMoney 9 each) and GST per unit (Format4Dec 9)
// of a line of quantity q, unit price p and GST per unit g.
std::string OrderAmounts(double q, double p, double g);

// A line's totals ex and inc GST.
double ProductLineTotalEx(std::string_view line);
double ProductLineTotalInc(std::string_view line);
double ServiceLineTotalEx(std::string_view line);
double ServiceLineTotalInc(std::string_view line);

// The totals ex and inc GST of product and service lines.
struct LineTotals {
    double productsEx = 0;
    double productsInc = 0;
    double servicesEx = 0;
    double servicesInc = 0;
    double Ex() const { return productsEx + servicesEx; }
    double Inc() const { return productsInc + servicesInc; }
};
LineTotals TotalsOfLines(const std::vector<std::string>& productLines, const std::vector<std::string>& serviceLines);

// False when a figure of the line would not be stored whole: a quantity, unit price or total
// outside -9999.99..99999.99, or a GST per unit outside -99.9999..999.9999.
bool OrderLineFits(double q, double p, double g);

} // namespace purchasing
