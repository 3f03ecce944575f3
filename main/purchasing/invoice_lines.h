#pragma once
// Supplier invoice lines: the same product and service line texts as a purchase order's
// (order_lines.h), to and from the SinvProd and SinvServ records, and the unfinished invoice
// number.
#include <string>
#include <string_view>

namespace purchasing {

// The line of a SinvProd record, with its product's description (blank when not found).
std::string InvoiceProductLine(std::string_view record, std::string_view description);
// The SinvProd record (42) of a product line for invoice `invoiceNumber`.
std::string InvoiceProductRecord(std::string_view line, std::string_view invoiceNumber);

// The line of a SinvServ record: QTY as stored, no item number.
std::string InvoiceServiceLine(std::string_view record);
// The SinvServ record (88) of a service line: account, description, quantity, price, GST each.
std::string InvoiceServiceRecord(std::string_view line, std::string_view invoiceNumber);

// The invoice number as stored and sought: the typed text filled with blanks to 8.
std::string InvoiceNumberKey(std::string_view typed);

// The first of U0000001, U0000002, ... that no invoice in `slot` bears, sought along the tag of
// `invnumTagSlot` (selected).
std::string NextUnfinishedNumber(int slot, int invnumTagSlot);

} // namespace purchasing
