#pragma once
// The invoice save, in its steps: the checks of what the invoice editor shows (a refusal decided
// from the entry and what was read for it) and the questions; then, under the update lock, the
// checks against what other desks saved, the stored version given back or a new number drawn, the
// job linked, the header built, the header and lines written and the effects applied. A
// consignment invoice converted under a new number is saved in two passes, the second rewriting
// the consignment invoice with what remains on it. Works on the invoice editor's table slots
// (invoice_slots.h).
#include <functional>
#include <string>
#include <string_view>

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
    // An unfinished invoice saved as finished on a later day: DocumentDate is now Today.
    bool redated = false;
};

// What the checks of an invoice save read besides the entered invoice: the run state and what the
// tables hold as the save begins.
struct InvoiceCheckFacts {
    std::string documentDate;     // DocumentDate; empty when not a valid date
    std::string earliestOpenDate; // EarliestOpenDate
    int userLevel = 0;
    std::string jobNumber;         // JobNumber: the job on the invoice, empty for none
    bool storedUnfinished = false; // the invoice of the number entered is stored unfinished
    std::string accountFault;      // why the customer's account was not found; empty when it was
    bool jobOnWorksheet = false;   // the job is stored and on a worksheet
};

// Why the invoice may not be saved, of the refusals that apply the one the save says; empty when
// it may be. The stored version's own refusal comes later, after the credit-limit questions.
std::string InvoiceRefusal(const InvoiceEntry& entry, const InvoiceCheckFacts& facts);

// A product line of a stored invoice as the editor shows it, from its Invprod record and its
// product (`productFound` false: the product is gone, shown as such at no cost).
std::string LoadedInvoiceProductLine(std::string_view stored, bool productFound, std::string_view product);

// What the save asks of the screen that saves, besides its messages.
struct InvoiceSaveAsks {
    // A finished consignment invoice saved as a standard one: 1 to convert it under the same
    // number, 2 to take a new number and keep the consignment invoice for the products still on it.
    std::function<int()> consignmentAction;
    // A question answered Yes or No (the credit limit's): core::vbYes or core::vbNo.
    std::function<int(const std::string& question)> yesNo;
    // A message told while the save goes on, with no lock held: "No email Address!", a frame
    // formula found incomplete.
    std::function<void(const std::string& message)> tell;
};

// Saves the invoice `entry` describes, with ProductLines, ServiceLines, LineScratchB, JobNumber,
// JobCharges, JobTaskTotals, PriceLevel and DocumentDate. Tells "No email Address!" (and then
// unticks entry.printAsPdf), asks the credit-limit question and the consignment action, all
// through `asks` and before the update lock is taken; a question or message without its callback
// throws core::UnansweredQuestion. An unfinished invoice saved as finished on a later day takes
// today's date (DocumentDate and entry's date both follow). Empties entry.loadedJobNumber.
InvoiceSaveResult SaveInvoice(InvoiceEntry& entry, const InvoiceSaveAsks& asks = {});

} // namespace sales
