#pragma once
// The invoice save, in its steps: the checks of what the invoice editor shows (a refusal decided
// from the entry and what was read for it) and the questions; then, under the update lock, the
// checks against what other desks saved, the stored version given back or a new number drawn, the
// job linked, the header built, the header and lines written and the effects applied. A
// consignment invoice converted under a new number is saved in two passes, the second rewriting
// the consignment invoice with what remains on it. Works on the invoice editor's table slots
// (invoice_slots.h).
#include <string>
#include <string_view>

#include "core/answers.h"
#include "document_entry.h"

namespace sales {

// What the invoice editor shows, as the save reads it.
struct InvoiceEntry : DocumentHeaderEntry {
    std::string commission; // the rep commission percentage as typed
    int taxIndex = 0;       // 0 taxable, any other GST-free
    bool consignment = false;
    bool proforma = false;
    bool unfinished = false;
    // The job of the invoice as it was called up; empty for a new invoice.
    std::string loadedJobNumber;
    // The total with GST of the invoice as it was called up, which the credit-limit check leaves
    // out of the balance; 0 for a new, unfinished, consignment or proforma one.
    double loadedTotal = 0;
};

struct InvoiceSaveResult {
    enum Outcome {
        Refused,   // `message` says why; nothing written
        Cancelled, // by the credit-limit check: `message` tells it; nothing written
        Saved,
        Deleted, // an emptied invoice: its header is gone
    };
    Outcome outcome = Refused;
    std::string message; // the refusal, the cancellation, or "Invoice saved!" / "Invoice deleted!"
    // The header written by the first pass: the invoice to print.
    std::string header;
    // "Print as PDF": the account customer and its address for the e-mailed copy, and the date
    // (yyyymmdd) its attachment is named by: the invoice's as entered.
    std::string emailCustomerRecord;
    std::string emailAddress;
    std::string emailAttachmentDate;
    // An unfinished invoice saved as finished on a later day: it was saved under Today, in `date`.
    bool redated = false;
    std::string date; // the date (yyyymmdd) the invoice was saved under
};

// What the checks of an invoice save read besides the entered invoice: its figures, the run state
// and what the tables hold as the save begins.
struct InvoiceCheckFacts {
    std::string documentDate;     // the invoice's date; empty when not a valid date
    std::string earliestOpenDate; // EarliestOpenDate
    int userLevel = 0;
    std::string jobNumber;         // the job on the invoice, empty for none
    bool storedUnfinished = false; // the invoice of the number entered is stored unfinished
    std::string accountFault;      // why the customer's account was not found; empty when it was
    bool jobOnWorksheet = false;   // the job is stored and on a worksheet
};

// Why the invoice may not be saved, of the refusals that apply the one the save says; empty when
// it may be. The stored version's own refusal comes later, after the credit-limit questions.
std::string InvoiceRefusal(const InvoiceEntry& entry, const InvoiceCheckFacts& facts);

// A product line of a stored invoice as the editor shows it at `priceLevel`, from its Invprod
// record and its product (`productFound` false: the product is gone, shown as such at no cost).
std::string LoadedInvoiceProductLine(std::string_view stored, bool productFound, std::string_view product,
                                     int priceLevel);

// The choice the invoice save asks of kConsignmentAction: a finished consignment invoice saved as
// a standard one is converted under the same number (1), or under a new number with the
// consignment invoice kept for the products still on it (2).
inline constexpr const char* kConsignmentAction = "Consignment Action";

// Saves the invoice `entry` describes with its `figures` (lines, job, date, price level). Tells
// "No email Address!" (and then unticks entry.printAsPdf) and a frame formula found incomplete,
// asks the credit-limit question and chooses the consignment action, all through `answers` and
// with no update lock held. An unfinished invoice saved as finished on a later day takes today's
// date (result.redated, result.date). Empties entry.loadedJobNumber.
InvoiceSaveResult SaveInvoice(InvoiceEntry& entry, const DocumentFigures& figures,
                              const core::Answers& answers = {});

} // namespace sales
