/*
 * Selects stored quotes by number or date and turns those that pass the filters into report lines,
 * commission rows, or previewed, printed or e-mailed documents. Run positions the quote table,
 * walks it in key order and hands each record to Kept, which does all the filtering and returns
 * the customer record and the chosen product's line for Run to use. Run and Kept share the member
 * totals and line readers, and also globals such as CustomerCodeColumn and the selected index
 * tags, so Run must set these before its loop starts. The title, selection line and header
 * builders depend on the criteria alone.
 */
#include "quote_report.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/customer_fields.h"
#include "main/sales/document_totals.h"
#include "main/salesreports/invoice_report.h"
#include "main/salesreports/report_tables.h"
#include "main/salesreports/tab_rows.h"
#include "platform/table/table.h"
#include "records/layout.h"

namespace salesreports {
namespace {

using records::Mid;

// An empty criterion matches every text, so a box left blank never filters.
bool Contains(std::string_view text, const std::string& part) {
    return part.empty() || text.find(part) != std::string_view::npos;
}

// Holds the state of one run. The criteria, writer and progress callback are kept by reference and
// must outlive the object.
class QuoteRun {
  public:
    QuoteRun(const QuoteReportCriteria& c, core::ReportWriter& out, core::ReportWriter* period,
             const QuoteProgress& progress)
        : c_(c), out_(out), period_(period), progress_(progress), batch_(c.preview, c.documents) {}
    QuoteReportTotals Run();

  private:
    bool Kept(const std::string& quote, std::string& customer, std::string& productLine);
    // Without a check function every box reads as 0, so Kept rejects every quote, since the kind
    // test needs a box equal to 1.
    int Check(int index) const { return c_.check ? c_.check(index) : 0; }

    const QuoteReportCriteria& c_;
    core::ReportWriter& out_;
    core::ReportWriter* period_;
    const QuoteProgress& progress_;
    QuoteReportTotals totals_;
    DocumentBatch batch_;
    // The customer criterion, put back after each quote printed.
    const std::string master_ = core::MasterRecord;
    SoughtRecords customers_{kCustomerSlot, CustomerCodeKey};
    SoughtRecords products_{kProductSlot, ProductCodeKey};
    DocumentLines lines_;
    core::GstRatesHeld rates_;
};

QuoteReportTotals QuoteRun::Run() {
    // Kept reads the customer code at this column, so it has to be set before the loop.
    core::CustomerCodeColumn = c_.branchOffice ? 30 : 24;
    core::SelectTag(kCustomerSlot, kCustomerCodeTag);
    core::PeriodTo = core::DateToKey(c_.dateTo);
    table::Data4* quotes = core::Slot(kInvoiceSlot);
    int rc;
    if (c_.numberRange) {
        core::SelectTag(kInvoiceSlot, kInvoiceNumberTag);
        rc = table::d4seek(quotes, c_.numberFrom);
    } else {
        core::PeriodFrom = core::DateToKey(c_.dateFrom);
        core::SelectTag(kInvoiceSlot, kInvoiceDateTag);
        rc = table::d4seek(quotes, core::PeriodFrom);
    }
    if (!c_.printQuotes) {
        std::vector<std::string> header = QuoteReportHeader(c_);
        // The commission file keeps the title and selection line of the normal header, which ties
        // this line to the order QuoteReportHeader returns them in.
        if (c_.repComFile) header = {"", header[1], header[2], RepComQHeading()};
        for (const std::string& line : header)
            out_.PrintLine(line);
        if (period_) period_->PrintLine(QuoteCalYrHeading());
    }
    // DocumentBatch::Show reads this flag after a preview without clearing it first, so a value
    // left from earlier would stop the run at its first quote.
    core::PrintRunEnded = false;

    const bool skipConverted = core::ShowConvertedLines == 0;
    for (; core::Positioned(rc); rc = table::d4skip(quotes, 1)) {
        const std::string quote = core::GetRecord(kInvoiceSlot);
        // The selected tag sorts by the field compared here, so the first record past the end
        // closes the range. Text comparison works because both keys have fixed width: "00000121"
        // is above "00000120".
        if (c_.numberRange ? Mid(quote, 2, 8) > c_.numberTo : Mid(quote, 16, 8) > core::PeriodTo) break;
        if (progress_) progress_(Mid(quote, 2, 8));
        std::string customer, productLine;
        if (!Kept(quote, customer, productLine)) continue;

        // The quantity of the chosen product counts for the quotes kept only.
        if (!c_.productCode.empty()) totals_.productQuantity += core::NumericValue(Mid(productLine, 19, 4));
        const core::StoredDocumentTotals stored = sales::StoredInvoiceTotals(quote);
        // Added before the output is chosen, so elements 1 to 3 also cover printed quotes and
        // commission rows, whereas quoteCount grows only for report lines.
        totals_.totals[1] += stored.nett;
        totals_.totals[2] += stored.gst;
        totals_.totals[3] += stored.nett + stored.gst;
        const std::string shown = UrgentMarked(quote);
        const std::string type = core::ParseInt(Mid(quote, 11, 1)) != 0 ? "Tr" : "Ws";
        if (period_) period_->PrintLine(QuoteCalYrRow(shown, customer, type, stored));
        if (c_.printQuotes) {
            // False means the preview was left, the print dialog was cancelled or the table could
            // not be put back on this quote. The loop then ends with this quote already in the
            // totals.
            if (!batch_.Show(quote, table::d4recNoLow(quotes), master_)) break;
            continue;
        }
        if (c_.repComFile) {
            // Adds the per-line amounts to elements 7 to 10 of the same totals array, which
            // RepComTotalsRow reads at the end.
            WriteRepComRows(out_, quote, shown, customer, CommissionRate(quote, customer), totals_.totals,
                            lines_, products_, true);
            continue;
        }
        out_.PrintLine(InvoiceLine(InvoiceReportMode::Standard, shown, customer, type, 0, stored));
        ++totals_.quoteCount;
        if (c_.showUser) out_.PrintLine(UserLine(quote));
        if (c_.showDetail) WriteDetailLines(out_, quote, skipConverted, lines_, products_);
    }
    core::SelectTag(kProductLineSlot, kProductLineNumberTag);

    core::PrintRunEnded = false;

    if (c_.repComFile) {
        out_.PrintLine(std::string(210, '_'));
        out_.PrintLine(RepComTotalsRow(totals_.totals));
    } else if (!c_.printQuotes) {
        for (const std::string& line :
             ClosingLines(InvoiceTotalsLine(InvoiceReportMode::Standard, totals_.totals), totals_.quoteCount,
                          " Quotes.", totals_.productQuantity, c_.productText))
            out_.PrintLine(line);
        if (period_)
            for (const std::string& line : QuoteCalYrEndLines(totals_.totals))
                period_->PrintLine(line);
    }
    return totals_;
}

// Tests the quote's own fields first and looks up the customer last. `customer` is filled before
// the type and e-mail tests, so the caller may use it only when the result is true.
bool QuoteRun::Kept(const std::string& quote, std::string& customer, std::string& productLine) {
    if (!Contains(Mid(quote, 39, 32), c_.reference) ||
        !Contains(Mid(quote, 71, 10) + Mid(quote, 181, 3), c_.orderNumber) ||
        !Contains(Mid(quote, 81, 6), c_.dept))
        return false;
    const std::string number = Mid(quote, 2, 8);
    if (!c_.services.empty() && !AnyLineHolds(lines_.services, number, c_.services)) return false;
    const bool idOrder = Mid(quote, 180, 1) == "1";
    // Box 15 demands the flag in column 179, box 17 demands the one in column 180 and box 18
    // demands its absence, so ticking both 17 and 18 keeps nothing.
    if ((Check(15) == 1 && Mid(quote, 179, 1) != "1") || (Check(17) == 1 && !idOrder) ||
        (Check(18) == 1 && idOrder))
        return false;
    const int converted = core::ParseInt(Mid(quote, 13, 1));
    // Each state needs its own box, so with both boxes clear neither converted nor unconverted
    // quotes pass.
    if ((converted == 1 && Check(1) != 1) || (converted == 0 && Check(2) != 1)) return false;
    const int prices = core::ParseInt(Mid(quote, 11, 1));
    if ((prices == 0 && Check(3) != 1) || (prices == 1 && Check(4) != 1)) return false;
    const int kind = core::ParseInt(Mid(quote, 12, 1));
    // A kind outside 0, 1, 2 and 4 has no box and is dropped: kind 4 asks for box 11, kind 3 gives
    // -1 and fails.
    const int kindBox = kind == 0 ? 8 : kind == 1 ? 9 : kind == 2 ? 10 : kind == 4 ? 11 : -1;
    if (kindBox < 0 || Check(kindBox) != 1) return false;
    // A blank field at column 30 falls back to the code at column 24, even when CustomerCodeColumn
    // is 30.
    const int column =
        Mid(quote, 30, 6).find_first_not_of(' ') == std::string::npos ? 24 : core::CustomerCodeColumn;
    const std::string customerCode = Mid(quote, column, 6);
    if (!c_.customerCode.empty() && customerCode != c_.customerCode) return false;
    if (!c_.rep.empty() && Mid(quote, 36, 3) != c_.rep) return false;
    if (!c_.productCode.empty()) {
        core::SelectTag(kProductLineSlot, kProductLineProductTag);
        // The product tag's key is the 9-character product code followed by the 8-digit quote
        // number. The line found is handed back so that Run can add its quantity.
        const bool found = core::FindRecord(c_.productCode + number, kProductLineSlot) == 0;
        productLine = core::RecordBuffer;
        // Restored before the possible return, because the line readers look lines up by document
        // number.
        core::SelectTag(kProductLineSlot, kProductLineNumberTag);
        if (!found || (IsConverted(productLine) && core::ShowConvertedLines == 0)) return false;
    }
    if (!c_.group.empty() && !AnyProductOfGroup(number, c_.group, core::ShowConvertedLines != 1, lines_, products_))
        return false;
    customer = customers_.Find(customerCode);
    core::EmailCustomerRecord = customer;
    if (c_.typeFilter) {
        const int type = core::ParseInt(Mid(customer, 281, 2));
        // The range test protects the index into the 100-element array.
        if (type < 0 || type > 99 || !c_.types[static_cast<size_t>(type)]) return false;
    }
    if (c_.printQuotes && c_.asPdf) {
        // The whole address, as the customer editor keeps it over its two fields.
        const std::string address = core::CustomerEmail(customer);
        if (address.size() < 5 || address.find('@') == std::string::npos) return false;
        core::EmailAddress = address;
    }
    return true;
}

} // namespace

std::string QuoteReportTitle(const QuoteReportCriteria& c) {
    return (c.repComFile ? "Rep Commissions from " : "Quote Report from ") +
           (c.numberRange ? c.numberFrom + " to " + c.numberTo : c.dateFrom + " to " + c.dateTo) + ".";
}

std::string QuoteSelectionLine(const std::function<int(int)>& check) {
    // An empty function counts as nothing ticked.
    auto ticked = [&check](int i) { return check && check(i) == 1; };
    std::string line = "# 1  Quotes: ";
    // The two blanks are added whether or not the box is ticked, so they stand even where a state
    // name is left out.
    line += std::string(ticked(1) ? "Converted to Invoice" : "") + "  ";
    line += std::string(ticked(2) ? "Not Converted to Invoice" : "") + "  ";
    const std::pair<int, const char*> kinds[] = {{8, "BOR "}, {9, "UPR "}, {10, "AON "}, {11, "QUO "}};
    for (const auto& [index, name] : kinds)
        if (ticked(index)) line += name;
    return line;
}

// Run picks elements 1 and 2 by position for the commission file, so the order of these four lines
// must stay.
std::vector<std::string> QuoteReportHeader(const QuoteReportCriteria& c) {
    return {" 7131  2 8 11 8 2032 53 2 5613 7020 92 8100101101012011", QuoteReportTitle(c),
            QuoteSelectionLine(c.check),
            " Quo Num  Date     Customer" + std::string(25, ' ') + "Tp Order No.     Reference" +
                std::string(13, ' ') + "Job Num    Nett ex    GST     Total  "};
}

QuoteReportTotals RunQuoteReport(const QuoteReportCriteria& criteria, core::ReportWriter& out,
                                 core::ReportWriter* periodFile, const QuoteProgress& progress) {
    QuoteRun run(criteria, out, periodFile, progress);
    return run.Run();
}

} // namespace salesreports
