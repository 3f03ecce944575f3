/*
 * Reads stored invoices by number, by date or customer by customer, keeps those that meet the
 * criteria, and either writes report lines with totals or hands each document on to be shown or
 * printed. RunInvoiceReport sets the period and starts InvoiceRun, whose reading loop takes each
 * invoice through Passes and then Output. They share program-wide state: table slots with their
 * selected tags, MasterRecord and the period keys. Whatever moves a tag or position needed by the
 * reading has to restore it. The text functions build lines in fixed columns, and record columns
 * count from 1.
 */
#include "invoice_report.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/purge_cut_offs.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/sales/document_totals.h"
#include "main/salesreports/report_tables.h"
#include "main/salesreports/tab_rows.h"
#include "platform/table/table.h"
#include "records/layout.h"

namespace salesreports {
namespace {

using records::Mid;

const std::string kRule = "# 1" + std::string(135, '_');

// Formats at the given width and then strips the padding, so that amounts in running text stand
// right after their labels.
std::string Trimmed(double amount, int width) {
    return core::Trim(core::FormatMoney(amount, width));
}

// An empty text counts as blank too, since nothing other than a space is found in it.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// An empty criterion matches everything, so a filter that was not filled in lets each invoice
// through. The match is case-sensitive and may start anywhere in the field.
bool Contains(std::string_view text, const std::string& part) {
    return part.empty() || text.find(part) != std::string_view::npos;
}

// The 6 characters of the customer an invoice is filed under: its branch with "Use Branch Name".
std::string CustomerCodeOf(std::string_view document) {
    // Column 24 holds the customer and column 30 the branch. An invoice with no branch falls back
    // to 24 even when branch names are asked for.
    const int column = IsBlank(Mid(document, 30, 6)) ? 24 : core::CustomerCodeColumn;
    return Mid(document, column, 6);
}

// One run over the invoices. It keeps references to the criteria, the writers and the progress
// callback, so these must outlive it; RunInvoiceReport makes and uses it within a single call.
class InvoiceRun {
  public:
    InvoiceRun(const InvoiceReportCriteria& c, core::ReportWriter& out, core::ReportWriter* period,
               const InvoiceProgress& progress)
        : c_(c), out_(out), period_(period), progress_(progress), batch_(c.preview, c.documents) {}

    InvoiceReportTotals Run();

  private:
    // Reads slot 4 from where it stands along the selected tag until `past` says an invoice lies
    // beyond the range, or the batch ends.
    template <class Past> void ReadInvoices(int rc, Past past);
    // Fills `passing` as it goes, so after a false answer its contents are incomplete and must not
    // be used. `productLine` is filled when a product is asked for.
    bool Passes(const std::string& invoice, PassingInvoice& passing, std::string& productLine);
    void Output(PassingInvoice& passing, const std::string& productLine);
    // Without a callback every box counts as not ticked, and then no invoice passes, because its
    // kind has to be ticked.
    int Check(int index) const { return c_.check ? c_.check(index) : 0; }

    const InvoiceReportCriteria& c_;
    bool Alternative() const { return c_.mode == InvoiceReportMode::Alternative; }

    core::ReportWriter& out_;
    // Null when no period file is wanted, so each use tests it first.
    core::ReportWriter* period_;
    const InvoiceProgress& progress_;
    InvoiceReportTotals totals_;
    DocumentBatch batch_;
    // What a printed invoice puts back into MasterRecord: the criterion, or in customer order
    // the customer being read, so that the reading goes on with that customer's invoices.
    std::string master_ = core::MasterRecord;
    // Set when the batch wants no more documents. It ends the reading of invoices and, in customer
    // order, the walk through the customers as well.
    bool batchEnded_ = false;
    SoughtRecords customers_{kCustomerSlot, CustomerCodeKey};
    SoughtRecords products_{kProductSlot, ProductCodeKey};
    DocumentLines lines_;
    core::GstRatesHeld rates_;
};

InvoiceReportTotals InvoiceRun::Run() {
    // CustomerCodeOf reads this global, so it has to be set before the first invoice is tested.
    core::CustomerCodeColumn = c_.branchName ? 30 : 24;
    const bool repComFile = c_.mode == InvoiceReportMode::RepCommissionFile;
    if (!c_.printInvoices) {
        std::vector<std::string> header = InvoiceReportHeader(c_);
        // The commission file keeps the title and the kinds line but has an empty layout line and
        // a heading of its own. This relies on the order of lines that InvoiceReportHeader
        // returns.
        if (repComFile) header = {"", header[1], header[2], RepComHeading()};
        for (const std::string& line : header)
            out_.PrintLine(line);
        // Left out for a number range, for which RunInvoiceReport does not set PeriodFrom.
        if (!repComFile && !c_.numberRange)
            for (const std::string& line :
                 core::PurgedPeriodLines({core::PurgedDocuments::Customer}, core::PeriodFrom))
                out_.PrintLine(line);
        if (period_) period_->PrintLine(PeriodHeading(Alternative()));
    }

    table::Data4* invoices = core::Slot(kInvoiceSlot);
    if (c_.numberRange) {
        core::SelectTag(kInvoiceSlot, kInvoiceNumberTag);
        // The seek goes to the start of the range and reading runs on from there. Numbers are
        // compared as 8-character texts, and numberTo itself is still included.
        ReadInvoices(table::d4seek(invoices, c_.numberFrom),
                     [&](const std::string& inv) { return Mid(inv, 2, 8) > c_.numberTo; });
        // The flag is global; cleared here so that a run the user ended does not also end the next
        // one.
        core::PrintRunEnded = false;
    } else if (!c_.customerOrder) {
        core::SelectTag(kInvoiceSlot, kInvoiceDateTag);
        // Dates are year-month-day keys, so comparing them as text follows the calendar, and the
        // last day of the period is included.
        ReadInvoices(table::d4seek(invoices, core::PeriodFrom),
                     [&](const std::string& inv) { return Mid(inv, 16, 8) > core::PeriodTo; });
        core::PrintRunEnded = false;
    } else {
        core::SelectTag(kInvoiceSlot, kInvoiceCustomerTag);
        table::Data4* customers = core::Slot(kCustomerSlot);
        // Customers are walked in search key order, while looking one up needs the code tag. The
        // loop therefore switches between the two tags for every customer.
        core::SelectTag(kCustomerSlot, kSearchKeyTag);
        for (int rc = table::d4top(customers); core::Positioned(rc);) {
            // Looking up customers while their invoices are read can move this table, so the place
            // is kept by record number.
            const long place = table::d4recNoLow(customers);
            core::SelectTag(kCustomerSlot, kCustomerCodeTag);
            // MasterRecord and master_ both get this customer, so that showing a document can put
            // the right one back.
            core::MasterRecord = master_ = core::GetRecord(kCustomerSlot);
            const std::string code = Mid(core::MasterRecord, 2, 6);
            // The tag joins customer code and date: code 000123 with a period from 1 March 2025
            // seeks "00012320250301". Reading stops at a later date or at another customer's code.
            ReadInvoices(table::d4seek(invoices, code + core::PeriodFrom), [&](const std::string& inv) {
                return Mid(inv, 16, 8) > core::PeriodTo || Mid(inv, 24, 6) != code;
            });
            core::PrintRunEnded = false;
            core::SelectTag(kCustomerSlot, kSearchKeyTag);
            // Tested after the tag is switched back and before the table is moved on, as no
            // further customer is wanted.
            if (batchEnded_) break;
            // Goes back to the customer just handled and steps on from there. If that fails, the
            // skip is left out and the loop condition judges the failing code.
            rc = table::d4go(customers, place);
            if (rc == table::r4success) rc = table::d4skip(customers, 1);
        }
        // Leaves the customers on their code tag, also when the loop ended early or found no
        // customer.
        core::SelectTag(kCustomerSlot, kCustomerCodeTag);
    }

    // When documents are printed or previewed, neither branch writes closing lines, unless the
    // mode is the commission file.
    if (repComFile) {
        out_.PrintLine(std::string(210, '_'));
        out_.PrintLine(RepComTotalsRow(totals_.ReportTotals));
    } else if (!c_.printInvoices) {
        for (const std::string& line :
             ClosingLines(InvoiceTotalsLine(c_.mode, totals_.ReportTotals), totals_.invoiceCount, " Invoices.",
                          totals_.productQuantity, c_.productText))
            out_.PrintLine(line);
    }
    if (period_ && !c_.printInvoices)
        for (const std::string& line : PeriodEndLines(Alternative(), totals_.ReportTotals))
            period_->PrintLine(line);
    return totals_;
}

template <class Past> void InvoiceRun::ReadInvoices(int rc, Past past) {
    table::Data4* invoices = core::Slot(kInvoiceSlot);
    // The skip stands in the loop header so that a refused invoice, left by `continue`, still
    // moves on to the next.
    for (; core::Positioned(rc); rc = table::d4skip(invoices, 1)) {
        const std::string invoice = core::GetRecord(kInvoiceSlot);
        if (past(invoice)) break;
        // Reported for every invoice read within the range, including those that are then refused.
        if (progress_) progress_(Mid(invoice, 2, 8), Mid(invoice, 16, 8));
        PassingInvoice passing;
        std::string productLine;
        if (!Passes(invoice, passing, productLine)) continue;
        // Taken before Output, while the table still stands on this invoice.
        passing.recordNumber = table::d4recNoLow(invoices);
        Output(passing, productLine);
        if (batchEnded_) break;
    }
}

// Tests on the invoice's own columns come largely first and the lookups in other tables later, so
// that many invoices are refused without a search. All criteria have to hold together.
bool InvoiceRun::Passes(const std::string& inv, PassingInvoice& passing, std::string& productLine) {
    // The order number is stored in two pieces, 10 characters at column 71 and 3 at 181. They are
    // joined before the search so that a match may run across the split.
    if (!Contains(Mid(inv, 39, 32), c_.reference) || !Contains(Mid(inv, 71, 10) + Mid(inv, 181, 3), c_.orderNumber) ||
        !Contains(Mid(inv, 81, 6), c_.dept) || !Contains(Mid(inv, 196, 10), c_.conNote))
        return false;
    const std::string number = Mid(inv, 2, 8);
    if (!c_.services.empty() && !AnyLineHolds(lines_.services, number, c_.services)) return false;
    if (c_.dispatchWindow) {
        const std::string sent = Mid(inv, 185, 8);
        // An invoice not marked as dispatched is refused whatever its date. Both ends of the
        // window are included.
        if (Mid(inv, 184, 1) != "1" || sent < c_.dispatchFrom || sent > c_.dispatchTo) return false;
    }
    // Kinds 0, 1 and 2 belong to boxes 1, 2 and 3, so kind 2 passes when box 3 is ticked.
    const int kind = core::ParseInt(Mid(inv, 12, 1));
    if (Check(kind + 1) != 1) return false;
    const int state = core::ParseInt(Mid(inv, 13, 1));
    // State 1 needs box 4 and state 0 needs box 8; with neither ticked, both are refused.
    if ((state == 1 && Check(4) != 1) || (state == 0 && Check(8) != 1)) return false;
    const int price = core::ParseInt(Mid(inv, 11, 1));
    // Price 0 needs box 5 and price 1 needs box 6; another value is not held back here.
    if ((price == 0 && Check(5) != 1) || (price == 1 && Check(6) != 1)) return false;
    passing.typeCode = InvoiceTypeCode(inv);
    const double job = core::NumericValue(Mid(inv, 135, 8));
    // These boxes work the other way round from those above: ticking one narrows the report. Box 9
    // keeps invoices with a job number, box 12 those without, and both together keep nothing.
    if ((Check(9) == 1 && job == 0) || (Check(12) == 1 && job != 0)) return false;
    const bool urgent = Mid(inv, 179, 1) == "1", idOrder = Mid(inv, 180, 1) == "1",
               dispatched = Mid(inv, 184, 1) == "1";
    // Each of these boxes also narrows when ticked and has no effect when not. Boxes 19 and 20 are
    // opposites, as are 21 and 22.
    if ((Check(18) == 1 && !urgent) || (Check(19) == 1 && !idOrder) || (Check(20) == 1 && idOrder) ||
        (Check(21) == 1 && !dispatched) || (Check(22) == 1 && dispatched))
        return false;
    const std::string customerCode = CustomerCodeOf(inv);
    // Customer order takes its customers from the walk in Run, so the customer criterion is
    // ignored there.
    if (!c_.customerOrder && !c_.customerCode.empty() && customerCode != c_.customerCode) return false;
    if (!c_.rep.empty() && Mid(inv, 36, 3) != c_.rep) return false;
    if (!c_.productCode.empty()) {
        // The tag joins product code and invoice number, so the code has to come padded to its
        // full width for the number to line up.
        core::SelectTag(kProductLineSlot, kProductLineProductTag);
        const bool found = core::FindRecord(c_.productCode + number, kProductLineSlot) == 0;
        // Copied at once, because RecordBuffer is shared and the next read overwrites it. Output
        // takes the quantity sold from this copy.
        productLine = core::RecordBuffer;
        // Put back before the result is acted on, so the number tag is selected again whether or
        // not the line was found.
        core::SelectTag(kProductLineSlot, kProductLineNumberTag);
        if (!found) return false;
    }
    if (!c_.group.empty() && !AnyProductOfGroup(number, c_.group, false, lines_, products_)) return false;

    passing.customer = customers_.Find(customerCode);
    // The record is also left in a global for the e-mailing of invoices.
    core::EmailCustomerRecord = passing.customer;
    if (c_.typeFilter) {
        // Types run from 1 to 99; a customer with type 0 is refused whenever the type filter is
        // on.
        const int type = core::ParseInt(Mid(passing.customer, 281, 2));
        if (type < 1 || type > 99 || !c_.types[static_cast<size_t>(type)]) return false;
    }
    if (c_.printInvoices && c_.asPdf) {
        const std::string address = core::Trim(Mid(inv, 206, 44));
        // An invoice to be sent as a PDF needs a plausible address: at least 5 characters and an
        // "@". Without one it is passed over.
        if (address.size() < 5 || address.find('@') == std::string::npos) return false;
        core::EmailAddress = address;
    }
    if (!c_.postFrom.empty()) {
        const std::string postCode = core::Trim(Mid(passing.customer, 125, 10));
        // Post codes are compared as text, so the order is right for codes of equal length; "800"
        // would sort after "2000".
        if (postCode < c_.postFrom || postCode > c_.postTo) return false;
    }
    passing.record = inv;
    return true;
}

// Adds the invoice to the totals before deciding where it goes, so the sums also cover documents
// that are handed on and not listed.
void InvoiceRun::Output(PassingInvoice& passing, const std::string& productLine) {
    if (!c_.productCode.empty()) totals_.productQuantity += core::NumericValue(Mid(productLine, 19, 6));
    const core::StoredDocumentTotals stored = sales::StoredInvoiceTotals(passing.record);
    // Slots 1 to 5 hold nett, GST, their sum, discount and cost; slot 6 holds the commission.
    // InvoiceTotalsLine reads them by the same numbers.
    auto& t = totals_.ReportTotals;
    t[1] += stored.nett;
    t[2] += stored.gst;
    t[3] += stored.nett + stored.gst;
    t[4] += stored.discount;
    t[5] += stored.cost;
    // The marked copy is for display; amounts, rates and detail lines are worked out from the
    // stored record.
    passing.shown = UrgentMarked(passing.record);
    if (period_)
        period_->PrintLine(
            PeriodRow(Alternative(), passing.shown, passing.customer, passing.typeCode, stored));
    if (c_.printInvoices) {
        ++totals_.documentsHanded;
        // Show answers false when the batch is over, and both reading loops then stop. The early
        // return keeps invoiceCount for listed invoices; handed documents have their own count.
        batchEnded_ = !batch_.Show(passing.record, passing.recordNumber, master_);
        return;
    }
    ++totals_.invoiceCount;
    if (c_.mode == InvoiceReportMode::RepCommissionFile) {
        WriteRepComRows(out_, passing.record, passing.shown, passing.customer, CommissionRate(passing.record, passing.customer), t,
                        lines_, products_);
        return;
    }
    const double rate =
        c_.mode == InvoiceReportMode::RepCommission ? CommissionRate(passing.record, passing.customer) : 0;
    // A nett amount of 200 at 7.5 per cent adds 200 * 7.5 / 100 = 15 to the commission.
    if (c_.mode == InvoiceReportMode::RepCommission) t[6] += stored.nett * rate / 100;
    out_.PrintLine(InvoiceLine(c_.mode, passing.shown, passing.customer, passing.typeCode, rate, stored));
    if (c_.showUser) out_.PrintLine(UserLine(passing.record));
    if (c_.showConNote) out_.PrintLine(ConNoteLine(passing.record));
    if (c_.showDetail) WriteDetailLines(out_, passing.record, false, lines_, products_);
}

} // namespace

// The period keys are set before the run starts, because Run seeks and stops by them.
InvoiceReportTotals RunInvoiceReport(const InvoiceReportCriteria& criteria, core::ReportWriter& out,
                                     core::ReportWriter* periodFile, const InvoiceProgress& progress) {
    if (!criteria.numberRange) {
        core::PeriodFrom = core::DateToKey(criteria.dateFrom);
        core::PeriodTo = core::DateToKey(criteria.dateTo);
    } else {
        // The e-mailed invoices' attachments are named by the day they were sent.
        core::PeriodTo = core::Today;
    }
    InvoiceRun run(criteria, out, periodFile, progress);
    return run.Run();
}

// The period or the number range, as the criteria choose: numbers 00000100 and 00000200 give
// "Invoice Report from 00000100 to 00000200." Both commission modes share one title.
std::string InvoiceReportTitle(const InvoiceReportCriteria& c) {
    const char* start = c.mode == InvoiceReportMode::Standard      ? "Invoice Report from "
                        : c.mode == InvoiceReportMode::Alternative ? "Alternative Invoice Report from "
                                                                   : "Rep Commissions from ";
    return start + (c.numberRange ? c.numberFrom + " to " + c.numberTo : c.dateFrom + " to " + c.dateTo) + ".";
}

// Names the ticked boxes among 1 to 9. Each box adds two spaces even when it is not ticked, and
// box 7 has no name. Without a callback just the start and the spaces remain.
std::string InvoiceKindsLine(const std::function<int(int)>& check) {
    static const char* const kNames[] = {"", "Standard", "Consignment", "Proforma", "Unfinished",
                                         "Wholesale", "Trade ", "", "Finished", "Job#"};
    std::string line = "# 1  Invoices: ";
    for (int i = 1; i <= 9; ++i)
        line += std::string(check && check(i) == 1 ? kNames[i] : "") + "  ";
    return line;
}

// Returns four lines in a fixed order: layout, title, kinds, heading. Run picks from them by
// index, so the order must stay.
std::vector<std::string> InvoiceReportHeader(const InvoiceReportCriteria& c) {
    std::string layout, heading;
    switch (c.mode) {
    case InvoiceReportMode::RepCommission:
    case InvoiceReportMode::RepCommissionFile:
        layout = " 7130  2 8 11 8 2010 3127 59 2 62 3 66 4 7109 81 6 88 8 97101081011910";
        heading = " Inv Num  Date     SearchKey  Customer" + std::string(20, ' ') + "Tp RCd ReCo Commision Dept" +
                  std::string(3, ' ') + "Job Num    Nett ex      GST    Total  ";
        break;
    case InvoiceReportMode::Alternative:
        layout = " 7128  2 8 11 8 2032 53 2 5810 6810 7810 89 8 97101071011711";
        heading = " Inv Num  Date     Customer" + std::string(25, ' ') + "Tp   Gross Ex Disc't Ex   Cost Ex  " +
                  " Margin    Nett ex    GST     Total  ";
        break;
    case InvoiceReportMode::Standard:
        layout = " 7131  2 8 11 8 2032 53 2 5613 7020 92 8100101101012011";
        heading = " Inv Num  Date     Customer" + std::string(25, ' ') + "Tp Order No.     Reference" +
                  std::string(13, ' ') + "Job Num    Nett ex    GST     Total  ";
        break;
    }
    return {layout, InvoiceReportTitle(c), InvoiceKindsLine(c.check), heading};
}

// The first letter gives the kind and the second the state: kind 0 with state 1 is "SU", kind 2
// with state 0 is "PF". A value out of range gives a blank, so the code keeps its two places.
std::string InvoiceTypeCode(std::string_view invoice) {
    const int kind = core::ParseInt(Mid(invoice, 12, 1));
    const int state = core::ParseInt(Mid(invoice, 13, 1));
    std::string code;
    code += kind >= 0 && kind <= 2 ? "SCP"[kind] : ' ';
    code += state >= 0 && state <= 1 ? "FU"[state] : ' ';
    return code;
}

// The invoice's own rate goes before the customer's. Its parts stand apart: " 7" at column 167 and
// ".5" at column 69 join to 7.5. If the first part is zero, the customer's standing rate is used,
// whatever the second part holds.
double CommissionRate(std::string_view invoice, std::string_view customer) {
    const std::string own = Mid(invoice, 167, 2);
    if (core::NumericValue(own) != 0) return core::NumericValue(own + Mid(invoice, 69, 2));
    const std::string standing = core::PadRight(Mid(customer, 495, 4), 4);
    const size_t percent = standing.find('%');
    // A standing rate of "7.5%" is read up to the sign, giving 7.5; without a sign the whole field
    // is read.
    if (percent != std::string::npos && percent >= 1) return core::NumericValue(standing.substr(0, percent));
    return core::NumericValue(standing);
}

std::string InvoiceLine(InvoiceReportMode mode, std::string_view shown, std::string_view customer,
                        std::string_view typeCode, double rate, const core::StoredDocumentTotals& stored) {
    const double nett = stored.nett, gst = stored.gst;
    const double cost = stored.cost, discount = stored.discount;
    const std::string number = Mid(shown, 2, 8);
    const std::string date = core::DateToShortDisplay(Mid(shown, 16, 8));
    std::string line;
    if (mode == InvoiceReportMode::RepCommission) {
        // Four blanks go in front so that the last four characters can be taken: 7.5 is shown
        // right-aligned after one blank.
        const std::string shownRate = "    " + core::GeneralNumber(rate);
        line = " " + number + " " + date + " " + core::PadRight(Mid(customer, 8, 10), 10) + " " +
               core::PadRight(Mid(customer, 18, 27), 27) + " " + std::string(typeCode) + " " + Mid(shown, 36, 3) +
               " " + shownRate.substr(shownRate.size() - 4) + core::FormatMoney(nett * rate / 100, 10) + " " +
               Mid(shown, 81, 6) + " " + Mid(shown, 135, 8) + " ";
    } else {
        line = " " + number + " " + date + " " + core::PadRight(Mid(customer, 18, 32), 32) + " " + std::string(typeCode) +
               " ";
        // The alternative layout shows the amount before discount (nett + discount), the discount,
        // the cost and the margin (nett - cost).
        if (mode == InvoiceReportMode::Alternative)
            line += core::FormatMoney(nett + discount, 10) + core::FormatMoney(discount, 10) +
                    core::FormatMoney(cost, 10) + core::FormatMoney(nett - cost, 10);
        else
            line += Mid(shown, 71, 10) + Mid(shown, 181, 3) + " " + Mid(shown, 39, 20) + "  " + Mid(shown, 135, 8);
    }
    // Every mode ends in the same three columns, 10, 10 and 11 wide; InvoiceTotalsLine uses the
    // same widths.
    return line + core::FormatMoney(nett, 10) + core::FormatMoney(gst, 10) + core::FormatMoney(nett + gst, 11);
}

std::string UserLine(std::string_view document) {
    return "#10   User : " + Mid(document, 169, 2) + "  Date " + core::DateToDisplay(Mid(document, 171, 8));
}

// Shows 13 characters from column 193, while the con note criterion in Passes searches the last 10
// of them, from column 196.
std::string ConNoteLine(std::string_view invoice) {
    return "#10   Con Note : " + Mid(invoice, 193, 13) + "  Dispatch Date " +
           core::DateToDisplay(Mid(invoice, 185, 8));
}

namespace {

// The quantity, price and amounts that end a service or task detail line.
std::string AmountsPart(double quantity, int quantityWidth, double price) {
    // Worked out afresh from quantity and price: 3 at 50.00 with a GstRate of 0.1 shows GST 5.00
    // each, 150.00 extended and 165.00 in total.
    const double extended = quantity * price;
    return "   Qty  " + Trimmed(quantity, quantityWidth) + " Unit Pr $" + Trimmed(price, 8) + "  GST ea $" +
           Trimmed(price * core::GstRate, 8) + "   Ext $" + Trimmed(extended, 10) + "  Tot $" +
           Trimmed(extended + extended * core::GstRate, 10);
}

const std::string kDetailStart = "# " + std::string(15, ' ');

} // namespace

// Code, quantity and price come from the sold line, while the description comes from the product's
// record as it stands now.
std::string ProductDetailLine(std::string_view line, std::string_view product) {
    const double quantity = core::NumericValue(Mid(line, 19, 6));
    const double price = core::FieldVal8(line, 25);
    const double extended = quantity * price;
    return kDetailStart + core::PadRight(Mid(line, 10, 9), 9) + " " + core::PadRight(Mid(product, 15, 32), 32) +
           " Qty  " + Trimmed(quantity, 7) + "  Unit Pr $" + Trimmed(price, 9) + "   GST ea $" +
           Trimmed(price * core::GstRate, 9) + "  Ext $" + Trimmed(extended, 9) + "  Tot $" +
           Trimmed(extended + extended * core::GstRate, 9);
}

// The text is trimmed, so the amounts follow it directly and do not line up from one service to
// the next.
std::string ServiceDetailLine(std::string_view line) {
    return kDetailStart + core::TrimRight(Mid(line, 11, 55)) +
           AmountsPart(core::NumericValue(Mid(line, 66, 3)), 3, core::FieldVal8(line, 69));
}

std::string TaskDetailLine(std::string_view task) {
    return kDetailStart + core::TrimRight(Mid(task, 12, 9)) + " " + core::TrimRight(Mid(task, 21, 32)) +
           AmountsPart(core::NumericValue(Mid(task, 57, 4)), 6, core::FieldVal8(task, 70));
}

// The leading blanks put each sum under its column of InvoiceLine. In the commission mode 70
// blanks and 9 places end at column 79, where the line's commission ends, and 17 more lead to the
// nett amount.
std::string InvoiceTotalsLine(InvoiceReportMode mode, const std::array<double, 11>& t) {
    using core::FormatMoney;
    switch (mode) {
    case InvoiceReportMode::RepCommission:
    case InvoiceReportMode::RepCommissionFile:
        return std::string(70, ' ') + FormatMoney(t[6], 9) + std::string(17, ' ') + FormatMoney(t[1], 10) +
               FormatMoney(t[2], 10) + FormatMoney(t[3], 11);
    case InvoiceReportMode::Alternative:
        return std::string(55, ' ') + FormatMoney(t[4] + t[1], 10) + FormatMoney(t[4], 10) + FormatMoney(t[5], 10) +
               FormatMoney(t[1] - t[5], 10) + FormatMoney(t[1], 10) + FormatMoney(t[2], 10) + FormatMoney(t[3], 11);
    case InvoiceReportMode::Standard:
        // Leaves the switch for the return below, where 99 blanks cover everything ahead of the
        // nett column.
        break;
    }
    return std::string(99, ' ') + FormatMoney(t[1], 10) + FormatMoney(t[2], 10) + FormatMoney(t[3], 11);
}

std::vector<std::string> ClosingLines(std::string_view totalsLine, long count, const char* countWord,
                                      double productQuantity, std::string_view productText) {
    std::vector<std::string> lines = {kRule, std::string(totalsLine),
                                      "# 1 " + core::GeneralNumber(static_cast<double>(count)) + countWord};
    // A quantity of zero means that no product was asked for or that its sales cancel out, and the
    // product line is then left off.
    if (productQuantity != 0)
        lines.push_back("# 1 " + core::GeneralNumber(productQuantity) + " of product " + std::string(productText));
    return lines;
}

} // namespace salesreports
