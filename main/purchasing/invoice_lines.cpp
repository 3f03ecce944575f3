/*
 * Turns supplier invoice lines into text and back into fixed-width records. Product lines go
 * through the order functions; service lines are joined and cut by character position here, so
 * InvoiceServiceLine and InvoiceServiceRecord must keep to the same columns.
 */
#include "invoice_lines.h"

#include "core/formats.h"
#include "core/table_access.h"
#include "order_lines.h"
#include "records/layout.h"
#include "records/sinvoice.h"
#include "records/sinvserv.h"
#include "records/sinvprod.h"

namespace purchasing {

using records::Mid;

std::string InvoiceProductLine(std::string_view record, std::string_view description) {
    // A SinvProd record is the head of a SordProd record with the invoice number in the order's place.
    return OrderProductLine(record, description);
}

std::string InvoiceProductRecord(std::string_view line, std::string_view invoiceNumber) {
    return OrderProductRecord(line, invoiceNumber).substr(0, static_cast<size_t>(records::SinvProd.recordWidth()));
}

std::string InvoiceServiceLine(std::string_view record) {
    const records::Layout& r = records::SinvServ;
    return r.get(record, "DESCRIPTN") + " " + r.get(record, "QTY") + " " + r.get(record, "GLCODE") +
           OrderAmounts(core::NumericValue(r.get(record, "QTY")), core::NumericValue(r.get(record, "PRICE")),
                        core::NumericValue(r.get(record, "GSTEACH")));
}

std::string InvoiceServiceRecord(std::string_view line, std::string_view invoiceNumber) {
    // The line holds the description in 1-55, quantity in 57-60, account in 62-65, price from 67
    // and GST each from 94. The record comes to 1 + 8 + 4 + 55 + 4 + 8 + 8 = 88 characters.
    std::string record = " " + core::PadRight(invoiceNumber, 8) + core::PadRight(Mid(line, 62, 4), 4) +
                         core::PadRight(Mid(line, 1, 55), 55) + Mid(line, 57, 4) + Mid(line, 67, 8) + Mid(line, 94, 8);
    return core::PadRight(record, records::SinvServ.recordWidth());
}

std::string InvoiceNumberKey(std::string_view typed) {
    return core::PadRight(typed, 8);
}

std::string NextUnfinishedNumber(int slot, int invnumTagSlot) {
    core::SelectTag(slot, invnumTagSlot);
    // With U0000001 taken, U0000002 is tried next, so gaps are filled first. Nothing is reserved:
    // a second call gives the same number until an invoice is stored under it.
    for (int n = 1;; ++n) {
        const std::string candidate = "U" + core::ZeroPad(std::to_string(n), 7);
        if (core::FindRecord(candidate, slot) != 0) return candidate;
    }
}

} // namespace purchasing
