/*
 * Reads the product, service and task lines under a document, either to test them against a
 * criterion or to write them as detail lines or commission rows, and shows whole documents one by
 * one. The line walks go through ForEachLine, whose callback returns false to stop early. The
 * search functions stop at the first hit, while the writers run through all lines and end each
 * document with a blank line. DocumentBatch::Show puts back the global state and table position
 * that the caller's loop relies on.
 */
#include "report_tables.h"

#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "main/salesreports/invoice_report.h"
#include "main/salesreports/tab_rows.h"
#include "platform/table/table.h"
#include "records/layout.h"

namespace salesreports {
namespace {

using records::Mid;

// Calls `each` with every line of document `key` until it returns false; a blank key has none.
template <class Each> void ForEachLine(core::LinesByOwner& lines, const std::string& key, Each each) {
    if (key.find_first_not_of(' ') == std::string::npos) return;
    lines.ForEach(key, each);
}

} // namespace

bool IsConverted(std::string_view line) {
    return Mid(line, 24, 1) == "X";
}

// Only the line is upper-cased here, so the text sought must already be in upper case or it never
// matches.
bool AnyLineHolds(core::LinesByOwner& lines, const std::string& number, const std::string& upperText) {
    bool found = false;
    ForEachLine(lines, number, [&](const std::string& line) {
        found = core::UpperCase(line).find(upperText) != std::string::npos;
        // Stops the walk at the first hit, which also keeps a later line from overwriting `found`.
        return !found;
    });
    return found;
}

// A line counts only when its product record exists and columns 2 to 5 of that record equal the
// group.
bool AnyProductOfGroup(const std::string& number, const std::string& group, bool skipConverted,
                       DocumentLines& lines, SoughtRecords& products) {
    bool found = false;
    ForEachLine(lines.products, number, [&](const std::string& line) {
        if (skipConverted && IsConverted(line)) return true;
        bool known = false;
        const std::string& product = products.Find(Mid(line, 10, 9), &known);
        found = known && Mid(product, 2, 4) == group;
        return !found;
    });
    return found;
}

std::string UrgentMarked(std::string_view record) {
    std::string shown(record);
    // Index 1 is column 2, the first digit of the number. Lookups by number therefore need the
    // unmarked record, not this copy.
    if (Mid(record, 179, 1) == "1" && shown.size() > 1) shown[1] = '*';
    return shown;
}

void WriteDetailLines(core::ReportWriter& out, std::string_view document, bool skipConverted,
                      DocumentLines& lines, SoughtRecords& products) {
    const std::string number = Mid(document, 2, 8);
    ForEachLine(lines.products, number, [&](const std::string& line) {
        if (skipConverted && IsConverted(line)) return true;
        out.PrintLine(ProductDetailLine(line, products.View(Mid(line, 10, 9))));
        return true;
    });
    ForEachLine(lines.services, number, [&](const std::string& line) {
        out.PrintLine(ServiceDetailLine(line));
        return true;
    });
    // Tasks hang on the key in columns 135 to 142 rather than on the document number; a document
    // with that field blank has none.
    ForEachLine(lines.tasks, Mid(document, 135, 8), [&](const std::string& task) {
        out.PrintLine(TaskDetailLine(task));
        return true;
    });
    out.PrintLine("");
}

// Writes one row per product, service and task line, each starting with the same document columns
// in `part`. `record` supplies the key for the lookups, because the number in `shown` may carry
// the urgent marker.
void WriteRepComRows(core::ReportWriter& out, std::string_view record, std::string_view shown,
                     std::string_view customer, double rate, std::array<double, 11>& totals,
                     DocumentLines& lines, SoughtRecords& products, bool quote) {
    const std::vector<std::string> part =
        quote ? RepComQuotePart(shown, customer, rate) : RepComInvoicePart(shown, customer, rate);
    const std::string number = Mid(record, 2, 8);
    const std::string discount = Mid(shown, 95, 8);
    auto add = [&](const LineAmounts& a) {
        totals[7] += a.nett;
        totals[8] += a.gst;
        totals[9] += a.total;
        totals[10] += a.commission;
    };
    std::string delivery;
    // Only invoices look up a delivery record, under the number followed by "0"; its text starts
    // after the first ten characters. Without a record the column stays empty.
    if (!quote && core::FindRecord(number + "0", kDeliverySlot) == 0)
        delivery = core::Trim(core::RecordBuffer.size() > 10 ? core::RecordBuffer.substr(10) : "");
    ForEachLine(lines.products, number, [&](const std::string& line) {
        if (quote && core::ShowConvertedLines == 0 && IsConverted(line)) return true;
        double nett = core::NumericValue(Mid(line, 19, 6)) * core::FieldVal8(line, 25);
        // A percentage discount lowers every product line; an amount is not spread over them.
        if (discount.find('%') != std::string::npos) nett -= core::AmountOrPercent(discount, nett);
        const std::string& product = products.Find(Mid(line, 10, 9));
        const LineAmounts amounts = AmountsOf(nett, rate, true);
        add(amounts);
        out.PrintLine(quote ? RepComQuoteProductRow(part, line, product, amounts)
                            : RepComProductRow(part, line, product, amounts, delivery, Mid(shown, 185, 8)));
        return true;
    });
    ForEachLine(lines.services, number, [&](const std::string& line) {
        const double nett = core::NumericValue(Mid(line, 66, 3)) * core::FieldVal8(line, 69);
        // Services earn commission or not according to their description, whereas product and task
        // lines always pass true.
        const LineAmounts amounts = AmountsOf(nett, rate, ServiceEarnsCommission(Mid(line, 11, 55)));
        add(amounts);
        out.PrintLine(RepComServiceRow(part, line, amounts));
        return true;
    });
    ForEachLine(lines.tasks, Mid(shown, 135, 8), [&](const std::string& task) {
        const LineAmounts amounts =
            AmountsOf(core::NumericValue(Mid(task, 57, 4)) * core::FieldVal8(task, 70), rate, true);
        add(amounts);
        out.PrintLine(RepComTaskRow(part, task, amounts));
        return true;
    });
    out.PrintLine("");
}

// Returns whether the caller may go on to the next document. A preview reports its end through
// PrintRunEnded, which the caller clears before the batch; printing uses PrintCancelled, cleared
// here for each document.
bool DocumentBatch::Show(const std::string& record, long recordNumber, const std::string& masterRecord) {
    core::PageCount = show_.pageCount(record);
    bool goOn;
    if (preview_) {
        show_.preview(record);
        goOn = !core::PrintRunEnded;
    } else {
        core::PrintCancelled = 0;
        // A printer failure has been reported and the batch goes on; a cancelled dialog ends it.
        show_.print(record, firstPrint_);
        // Only the first document of the batch is printed with the initial value of this flag.
        firstPrint_ = 0;
        goOn = core::PrintCancelled == 0;
        // The document printer ends its own Busy; the run is still going.
        core::Busy = 1;
    }
    core::MasterRecord = masterRecord;
    // The table goes back to the document's record so that the caller's next skip continues from
    // there. The move stands before `goOn` in the condition, so it happens even when the batch is
    // ending.
    return table::d4go(core::Slot(kInvoiceSlot), recordNumber) == table::r4success && goOn;
}

} // namespace salesreports
