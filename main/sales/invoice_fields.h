#pragma once
// Fields of an invoice header (records/invoice.h) stored in two pieces, and the drawing of a new
// invoice number.
#include <string>
#include <string_view>

namespace sales {

// The rep commission percentage as typed (up to 4 characters): characters 1-2 at REPCOMM1, 3-4
// at REPCOMM2. Read back joined in that order and trimmed.
void SetInvoiceRepCommission(std::string& record, std::string_view typed);
std::string InvoiceRepCommission(std::string_view record);

// The customer order number (up to 13 characters): 1-10 at ORDERNUM, 11-13 at positions 181-183.
// Read back joined, without trailing blanks.
void SetInvoiceOrderNumber(std::string& record, std::string_view typed);
std::string InvoiceOrderNumber(std::string_view record);

// Takes numbers of document counter 1 until one that no invoice of `invoiceSlot` (its INVNUM tag
// selected) has; the numbers passed over stay used. The caller holds the update lock. Empty when
// number.dat cannot be opened (the program has then ended). RecordBuffer is left alone.
std::string NextInvoiceNumber(int invoiceSlot);

} // namespace sales
