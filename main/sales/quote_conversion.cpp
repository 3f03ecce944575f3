/*
 * Turns a stored quote, or the product lines chosen from it, into an unfinished invoice.
 * ConversionCreditQuestion only yields the text of a question, and ConvertQuote does not call it,
 * so the caller has to ask first. ConvertQuote checks the quote again under the update lock,
 * writes the invoice header, has the helpers write the lines and move the commitments, and copies
 * the notes. The helpers pass records through core::RecordBuffer and rely on the current position
 * of the tables, so the order of reads and writes matters. What the caller needs to know comes
 * back in the QuoteConversion.
 */
#include "quote_conversion.h"

#include "commitments.h"
#include "core/customer_fields.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/notes_files.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "document_lines.h"
#include "invoice_fields.h"
#include "main/jobs/job_records.h"
#include "platform/table/folder_files.h"
#include "platform/table/table.h"
#include "quote_save.h"
#include "quote_slots.h"
#include "records/invoice.h"
#include "records/job.h"
#include "records/layout.h"
#include "records/prodmore.h"
#include "records/quote.h"
#include "stock_job.h"

namespace sales {
namespace {

using namespace quote_slots;

// Each quote line table's invoice counterpart is its slot plus 20.
constexpr int kInvoiceLineOffset = 20;
constexpr int kUnfinishedCommitment = 59; // prodmore.ONUNFIN
// A reference must be shorter than this to take the quote number: 20 characters, " Q" and the
// 8-character number fill exactly the 30 that are written.
constexpr int kShortReference = 21;
// Chosen lines of a quote worth no more than this are converted without the credit question.
constexpr double kNoChosenTotal = 0.1;

using core::Slot;
using records::Mid;
using records::Put;

// The quantity leaves the quote kind's counter (no floor) and joins the unfinished invoices'.
void MoveCommitment(const std::string& code, int kind, double fromQuote, double toInvoice) {
    // A kind outside 0 to 3 has no quote counter to reduce; the unfinished counter still rises.
    if (kind >= 0 && kind < 4)
        AdjustCommitment(code, records::QuoteCommitmentPosition(static_cast<char>('0' + kind)), -fromQuote,
                         false);
    AdjustCommitment(code, kUnfinishedCommitment, toInvoice, false);
}

// The invoice header made from the quote header: extended to the invoice width, discount base
// and e-mail moved to the invoice's positions, dispatch details blank.
std::string InvoiceHeader(const std::string& quote, const std::string& invoiceNumber, bool whole,
                          const std::string& quoteNumber) {
    std::string header = core::PadRight(quote, records::Quote.recordWidth()) + std::string(16, ' ');
    // These moves run from the back to the front because source and target overlap. The 44
    // characters from 185 land on 206 to 249, over the 7 at 229, so those go to 250 first. The
    // blanks then cover 184 to 205, which is free only once the 44 have moved.
    Put(header, 250, Mid(header, 229, 7));
    Put(header, 206, Mid(header, 185, 44));
    Put(header, 184, std::string(22, ' '));
    records::Invoice.set(header, "INVNUM", invoiceNumber);
    records::Invoice.set(
        header, "INVTYPE2",
        std::string(1, records::InvoiceKindOfQuote(records::Invoice.get(header, "INVTYPE2")[0])));
    records::Invoice.set(header, "UNFINISHED", "1");
    records::Invoice.set(header, "DATE", core::Today);
    // Only an invoice made from chosen lines is given the quote number in its reference. A
    // reference that is too long stays as it is.
    if (!whole) {
        const std::string reference = core::TrimRight(records::Invoice.get(header, "REFERENCE"));
        if (static_cast<int>(reference.size()) < kShortReference)
            records::Invoice.set(header, "REFERENCE", core::PadRight(reference + " Q" + quoteNumber, 30));
    }
    return core::PadRight(header, records::Invoice.recordWidth());
}

void CopyNotes(const std::string& quoteNumber, const std::string& invoiceNumber) {
    std::string notes;
    const std::string quoteNotes = core::NotesFileName("Q" + quoteNumber);
    // A quote without readable notes leaves the invoice without a notes file; the conversion goes
    // on.
    if (quoteNotes.empty() || table::ReadWholeFile(quoteNotes, notes) != table::WholeFile::Read) return;
    core::WriteNotesFile("V" + invoiceNumber, notes);
}

// Every record of the quote in a line table, with the invoice number, into its invoice table.
void CopyLines(int slot, const std::string& quoteNumber, const std::string& invoiceNumber) {
    table::Data4* lines = Slot(slot);
    for (int rc = table::d4seek(lines, quoteNumber); rc == table::r4success; rc = table::d4skip(lines, 1)) {
        std::string record = core::GetRecord(slot);
        if (Mid(record, 2, 8) != quoteNumber) break;
        // The record number is kept so that d4go can put the quote table back on the line just
        // copied. The skip then goes on from that line, and the loop ends if the return fails.
        const long recordNo = table::d4recNoLow(lines);
        Put(record, 2, invoiceNumber);
        core::RecordBuffer = record;
        core::WriteRecord(slot + kInvoiceLineOffset, 0);
        if (table::d4go(lines, recordNo) != table::r4success) break;
    }
}

void ConvertWholeLines(QuoteConversion& c, int kind) {
    table::Data4* lines = Slot(kQprod);
    for (int rc = table::d4seek(lines, c.quoteNumber); rc == table::r4success; rc = table::d4skip(lines, 1)) {
        const std::string stored = core::GetRecord(kQprod);
        if (records::Qprod.get(stored, "INVNUM") != c.quoteNumber) break;
        // X marks a line that an earlier conversion of chosen lines has already put on an invoice.
        // Taking it again would invoice it twice and move its commitment twice.
        if (records::Qprod.get(stored, "LINEFLAG") == "X") continue;
        const long recordNo = table::d4recNoLow(lines);
        std::string record = stored;
        Put(record, 2, c.invoiceNumber);
        core::RecordBuffer = record;
        core::WriteRecord(kInvprod, 0);
        const int quantity = core::ParseInt(records::Qprod.get(stored, "QTY"));
        // The same quantity leaves one counter and joins the other, since a whole conversion takes
        // the lines as stored.
        MoveCommitment(records::Qprod.get(stored, "PRODCODE"), kind, quantity, quantity);
        if (c.addToStockJob) {
            if (std::string job = AddToStockJob(stored); !job.empty()) c.stockJob = job;
        }
        if (table::d4go(lines, recordNo) != table::r4success) break;
    }
}

struct ChosenTotals {
    double products = 0, discountBase = 0, cost = 0;
};

ChosenTotals ConvertChosenLines(QuoteConversion& c, int kind) {
    ChosenTotals totals;
    // The look-up key below is the product code padded to 9 and then the quote number, which needs
    // the product tag rather than the table's own.
    SelectTag(kQprod, kQprodProductTag);
    for (const std::string& line : c.chosenLines) {
        const std::string code = ProductLineCode(line);
        // What the stored line committed is what goes back, whatever the screen's quantity now.
        double committed = 0;
        // A line already flagged X gives back 0, so its commitment is not released twice. If no
        // stored line is found, the chosen line is still invoiced, with nothing to give back.
        if (core::FindRecord(core::PadRight(code, 9) + c.quoteNumber, kQprod) == 0) {
            const std::string before = core::RecordBuffer;
            std::string stored = before;
            if (records::Qprod.get(stored, "LINEFLAG") != "X")
                committed = core::ParseInt(records::Qprod.get(stored, "QTY"));
            records::Qprod.set(stored, "LINEFLAG", "X");
            core::RecordBuffer = stored;
            core::WriteRecord(kQprod, table::d4recNoLow(Slot(kQprod)));
            c.markedLines.emplace_back(before, stored);
        }
        // Built to the stored line layout: a blank, the invoice number from position 2, the code
        // in 9 characters, the quantity in 6 and the price in 8.
        const std::string record = " " + c.invoiceNumber + core::PadRight(code, 9) + Mid(line, 44, 6) +
                                   core::FormatMoney(core::FieldVal8(line, 51), 8);
        core::RecordBuffer = record;
        core::WriteRecord(kInvprod, 0);
        const int quantity = ProductLineQuantity(line);
        const double amount = quantity * core::FieldVal8(line, 51);
        totals.products += amount;
        // Special lines count towards the product total but not the discount base. With 4 at 12.50
        // and a special line of 2 at 10.00, products is 70.00 and discountBase is 50.00.
        if (!ProductLineSpecial(line)) totals.discountBase += amount;
        totals.cost += core::FieldVal8(line, 71);
        // If 10 were stored and the screen now says 6, the quote counter drops by 10 and the
        // unfinished counter rises by 6.
        MoveCommitment(code, kind, committed, quantity);
        if (c.addToStockJob) {
            if (std::string job = AddToStockJob(record); !job.empty()) c.stockJob = job;
        }
    }
    // Back to the table's own tag, which the walk by quote number in ConvertWholeLines depends on.
    SelectTag(kQprod, kQprod);
    return totals;
}

} // namespace

std::string ConversionCreditQuestion(const QuoteEntry& entry, const DocumentFigures& figures, bool whole) {
    if (!core::HasCreditLimit(core::MasterRecord)) return "";
    const double total = QuoteTotals(entry, figures).Total();
    // A whole quote is not let off for a small total, so it can still raise the question when the
    // customer is already over the limit.
    if (!whole && total <= kNoChosenTotal) return "";
    // No tolerance here, unlike the invoice save's check: any cent beyond the limit asks.
    if (core::CreditExcess(core::MasterRecord, total) <= 0) return "";
    return whole ? "The customer credit limit will be exceeded!  Proceed anyway!"
                 : "The customer credit limit will be exceeded!  Do you wish to Proceed?";
}

void ConvertQuote(QuoteConversion& c) {
    // This first look-up spares taking the lock for a quote that does not exist. On either early
    // exit `converted` stays false.
    if (core::FindRecord(c.quoteNumber, kQuote) != 0) return;
    core::UpdateLockHold lock;
    // Read again under the lock: another desk may have converted or deleted it meanwhile.
    if (core::FindRecord(c.quoteNumber, kQuote) != 0) return;
    std::string quote = core::RecordBuffer;
    if (records::Quote.get(quote, "CONVERTED") == "1") {
        c.message = "Quote has been Converted to an Invoice!";
        return;
    }
    const long quoteRecord = table::d4recNoLow(Slot(kQuote));
    const int kind = core::ParseInt(records::Quote.get(quote, "INVTYPE2"));
    // Only a whole conversion marks the quote header. After a conversion of chosen lines the
    // header stays open and the X flags tell which lines are gone, so the rest can be converted
    // later.
    if (c.whole) {
        records::Quote.set(quote, "CONVERTED", "1");
        records::Quote.set(quote, "UNFINISHED", "1");
        core::RecordBuffer = quote;
        core::WriteRecord(kQuote, quoteRecord);
    }
    c.invoiceNumber = NextInvoiceNumber(kInvoice);
    core::LastConvertedInvoice = c.invoiceNumber;
    c.header = InvoiceHeader(quote, c.invoiceNumber, c.whole, c.quoteNumber);
    core::RecordBuffer = c.header;
    core::WriteRecord(kInvoice, 0);
    // Kept because the header is written a second time for chosen lines, whose totals are known
    // only after the lines have been converted. It has to be read before anything else moves the
    // invoice table.
    const long invoiceRecord = table::d4recNoLow(Slot(kInvoice));
    if (!c.whole) CopyNotes(c.quoteNumber, c.invoiceNumber);

    if (c.whole) {
        ConvertWholeLines(c, kind);
    } else {
        // The GST of the chosen lines is at the quote's own tax code and date.
        const double gstRate = core::GstRateOn(records::Quote.get(quote, "DATE"),
                                               core::ParseInt(records::Quote.get(quote, "TAXCODE")));
        const ChosenTotals t = ConvertChosenLines(c, kind);
        records::Invoice.set(c.header, "COSTTOTAL", core::FormatMoney(t.cost, 8));
        records::Invoice.set(c.header, "PRODTOTAL", core::FormatMoney(t.products, 8));
        records::Invoice.set(c.header, "GST", core::FormatMoney(t.products * gstRate, 8));
        records::Invoice.set(c.header, "DISCBASE", core::FormatMoney(t.discountBase, 7));
        // Positions 135 to 166 of the quote header are not carried over for chosen lines; a whole
        // conversion keeps them.
        Put(c.header, 135, std::string(32, ' '));
        core::RecordBuffer = c.header;
        core::WriteRecord(kInvoice, invoiceRecord);
    }
    // Both tables are copied in full, even when only some product lines were chosen.
    CopyLines(kQserv, c.quoteNumber, c.invoiceNumber);
    CopyLines(kQdeliv, c.quoteNumber, c.invoiceNumber);
    if (c.whole) {
        // The job the stored quote names: the one the invoice carries.
        const std::string job = records::Quote.get(quote, "JOBNUM");
        // FindJob leaves the job in core::RecordBuffer and the table on its record, so the changed
        // type is written back in place. A blank or unknown job is passed over.
        if (!core::Trim(job).empty() && jobs::FindJob(job, kJob) == 0) {
            records::Job.set(core::RecordBuffer, "JOBTYPE", std::string(1, records::kCustomerJob));
            core::WriteRecord(kJob, table::d4recNoLow(Slot(kJob)));
        }
        CopyNotes(c.quoteNumber, c.invoiceNumber);
    }
    lock.Release();
    c.converted = true;
}

} // namespace sales
