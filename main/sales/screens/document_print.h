#pragma once
// The printed invoice or quote: one print job per copy on the shared printer, each page headed by
// the business heading, the address block, the delivery information and the column heads; the
// lines with their page breaks; the totals block on the last page. A copy to be e-mailed through
// the PDF device starts with the e-mail instruction block on a page of its own.
//
// The caller opens the document print set (document_drawing.h), sets DocumentKind (0 invoice,
// -1 an invoice printed from the quote screen, 1 quote), CustomerCodeColumn and PageCount, and
// runs StoredInvoiceTotals for the same record.
#include <string>
#include <string_view>

#include "core/run_state.h"

namespace sales {

// Non-zero: the printer dialog belongs to the entry screen (invoice or quote editor), 0: to the
// report screen printing stored documents.
inline int DialogOwnerIsEntryForm = 0;
// Non-zero: each copy starts with the e-mail instruction block. Kept with the document's other
// values in the run state, which resets them together.
inline int& EmailMode = core::EmailMode;
// The customer record of the document e-mailed: its code (characters 2-7) names the attachment.
inline std::string& EmailCustomerRecord = core::EmailCustomerRecord;
// Non-zero: the e-mail body is the dispatch notice instead of the short covering text.
inline int DispatchNotice = 0;

// Prints Copies copies of the document `record`, after the print dialog when `ask` is not 0
// (which sets Copies). False when the dialog was cancelled or the printer failed: "Printer
// Problem" has been shown. A cancelled dialog also sets PrintCancelled to 1, which ends a run of
// documents; after a printer failure the run goes on.
bool PrintDocument(std::string_view record, int ask);

// Opens the document print set of table slots (document_drawing.h) and the header's slot 4 with
// its tags, over the quote or the invoice tables.
void OpenDocumentPrintSet(bool quote);

// An entry screen's print of the document it just stored, after the print dialog of `dialogOwner`
// (see DialogOwnerIsEntryForm): its totals, page count and branch column set first. The caller
// opens the print set and sets DocumentKind and the e-mail values.
bool PrintFromEntryScreen(std::string_view record, int dialogOwner);

// The page total of the document: its product lines (converted quote lines too), tasks and
// service lines at ProductsPerPage lines a page.
int InvoicePageCount(std::string_view record);

// The header of the page CurrentPage, preceded on page 1 by the e-mail block in EmailMode.
// Sets MasterRecord to the document's customer.
void PrintDocHeader(std::string_view record);
// The lines from row 1 of the first page, with page breaks, then the discount line; returns the
// document's deposit.
double PrintDocLines(std::string_view record);
// The totals block of the document in PickedText, with the note of its deposit.
void PrintDocTotals(double deposit);

// Shows the document on the preview screen "InvCanvas" from page 1; returns when it closes
// (PrintRunEnded when the user ended the run).
void PreviewInvoice(std::string_view record);

// The body of the dispatch notice e-mail: its pieces joined by CR LF and four blanks, naming the
// business, its consignment-note prefix, e-mail address and telephone of ConfigRecord1.
std::string DispatchNoticeText();

} // namespace sales
