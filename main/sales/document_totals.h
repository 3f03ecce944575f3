#pragma once
// The money totals of the invoice or quote being edited, and those of a stored one read back
// from its header record.
#include <string>
#include <string_view>

#include "core/edited_document_totals.h"
#include "core/stored_invoice_totals.h"
#include "document_entry.h"

namespace sales {

// The totals of the document's lines and attached job (the job's discount only while a job is
// attached) under its header as the editor shows it: its tax-code index (0 "1  Taxable Supply"
// charges GST at the document's date, any other none), its deposit label's text and its discount
// as typed (an amount, or a percentage with "%" of the discountable base). Sets nothing.
core::EditedDocumentTotals DocumentTotals(const DocumentFigures& figures, int taxIndex,
                                          const std::string& depositText, const std::string& discountText);

// The totals of a stored invoice (DocumentKind 0 or less) or quote (above 0) from its header
// record alone. No table is read, nothing rounded.
core::StoredDocumentTotals StoredTotalsOf(std::string_view record);

// The main program's reading of a stored document before it is shown or printed: its totals
// (StoredTotalsOf), and GstFree from its tax code, GstRate for its date, PriceLevel.
core::StoredDocumentTotals StoredInvoiceTotals(std::string_view record);

} // namespace sales
