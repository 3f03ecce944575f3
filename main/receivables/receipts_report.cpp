/*
 * Prints the receipts of a number or date range to the open report file, together with their
 * totals. The range decides which index is used: a seek finds the starting record, and the loop
 * reads forward in that order until a record passes the upper bound. Customer, reference and type
 * filters then drop records, and what remains is totalled and written as one line in the chosen
 * layout. The column headings, the detail lines and the closing sums are built separately but
 * share the same character columns, so a change of width in one has to be made in the others.
 */
#include "receipts_report.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/sought_records.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/receipt.h"

namespace receivables {
namespace {

constexpr int kCustomers = 1;
constexpr const char* kTypeCaptions[] = {"Cash", "Cheque", "Credit Card", "Direct Deposit", "Bpay", "Other"};
constexpr const char* kTypeCodes[] = {"Ca", "Ch", "CC", "DD", "Bp", "Ot"};
// Start of the four paid amounts in the receipt record, eight characters each, in the order of the
// age headings: 90+, 60+, 30+, current.
constexpr int kPaidPositions[] = {24, 32, 40, 48};

void Write(const std::string& line) {
    core::ReportOutput().PrintLine(line);
}

std::string Block(const std::string& r, records::ReceiptBlockField f) {
    return records::Mid(r, f.position, f.width);
}

const char* LayoutLine(ReceiptLayout l) {
    switch (l) {
    case ReceiptLayout::AgeAnalysis:
        return " 7122  2 8 11 8 20 2 23 2 2610 3710 4832 8110 91101011011110";
    case ReceiptLayout::ChequeDetail:
        return " 7121  2 8 11 8 20 2 23 2 2610 3710 48 9 5814 7320 9425";
    case ReceiptLayout::CardDetail:
        return " 7121  2 8 11 8 20 2 23 2 2610 3710 48 2 5124 7619 96 4";
    case ReceiptLayout::Details:
        break;
    }
    return " 7110  2 8 11 8 20 2 23 2 2610 3710 4832 8126";
}

// The 36 blanks keep the customer name's place under a heading that ends at column 44, so the four
// age amounts start after column 80.
std::string ColumnHeading(ReceiptLayout l) {
    const std::string start = " Rec Num  Date     Tp Rf     Amount Customer";
    switch (l) {
    case ReceiptLayout::AgeAnalysis:
        return start + std::string(36, ' ') + "   90+       60+       30+    Current  ";
    case ReceiptLayout::ChequeDetail:
        return start + "   " + "Cheque No Bank           Branch               Drawer" + std::string(19, ' ');
    case ReceiptLayout::CardDetail:
        return start + "   " + "Tp CC name                  Number              ExpD";
    case ReceiptLayout::Details:
        break;
    }
    return start + std::string(36, ' ') + "Details                  ";
}

// The reference filters match a receipt whose reference begins with their trimmed text.
bool ReferenceMatches(const std::string& reference, const std::string& filter) {
    // A reference shorter than the filter compares unequal. An empty filter would match any
    // reference, so the loop tests for that before calling.
    return reference.compare(0, filter.size(), filter) == 0;
}

} // namespace

long WriteReceiptsReport(const ReceiptReportChoice& c, const std::function<void(const std::string&)>& progress) {
    table::Data4* receipts = core::Slot(kReceiptReportSlot);
    int rc = 0;
    if (c.numberRange) {
        core::SelectTag(kReceiptReportSlot, kReceiptReportSlot);
        rc = table::d4seek(receipts, c.numberFrom);
    } else {
        // Keys put the year first, so comparing them as text follows the calendar. A number range
        // leaves PeriodFrom and PeriodTo as they were.
        core::PeriodFrom = core::DateToKey(c.dateFrom);
        core::PeriodTo = core::DateToKey(c.dateTo);
        core::SelectTag(kReceiptReportSlot, kReceiptReportDateTag);
        rc = table::d4seek(receipts, core::PeriodFrom);
    }
    Write(LayoutLine(c.layout));
    Write("Receipt Report from " + (c.numberRange ? c.numberFrom : c.dateFrom) + " to " +
          (c.numberRange ? c.numberTo : c.dateTo) + ".");
    std::string kinds = "# 1  Receipts: ";
    // A type that is not chosen still adds its two blanks, so the gaps in this line vary with the
    // choice.
    for (size_t t = 0; t < c.types.size(); ++t)
        kinds += std::string(c.types[t] ? kTypeCaptions[t] : "") + "  ";
    Write(kinds);
    Write(ColumnHeading(c.layout));
    const std::string with = core::TrimRight(c.withReference);
    const std::string notWith = core::TrimRight(c.notWithReference);

    // Elements 0 to 3 add up the age buckets and element 4 the whole receipts.
    double totals[5] = {0, 0, 0, 0, 0};
    long listed = 0;
    // Each line names its customer; most customers have several receipts.
    core::SoughtRecords customers(kCustomers, core::CustomerCodeKey);
    for (; core::Positioned(rc); rc = table::d4skip(receipts, 1)) {
        const std::string r = core::GetRecord(kReceiptReportSlot);
        auto field = [&r](const char* name) { return records::Receipt.get(r, name); };
        // The upper bound is inclusive. Because the records come in index order, the first one
        // beyond it ends the run, whereas the filters below only skip a record.
        if (c.numberRange ? field("RECEIPTNUM") > c.numberTo : field("DATE") > core::PeriodTo) break;
        // Called ahead of the filters, so receipts that are not listed are reported too.
        progress(field("RECEIPTNUM"));
        if (!c.customerCode.empty() && field("CUSTCODE") != c.customerCode) continue;
        const std::string reference = field("REFERENCE");
        if (!with.empty() && !ReferenceMatches(reference, with)) continue;
        if (!notWith.empty() && ReferenceMatches(reference, notWith)) continue;
        const int type = core::ParseInt(field("TYPE"));
        // The range test must come first, as the type indexes both the choice array and
        // kTypeCodes. A receipt with another type is neither listed nor totalled.
        if (type < 0 || type > 5 || !c.types[static_cast<size_t>(type)]) continue;

        double paid[4];
        double total = 0;
        // Amounts of 10, 0, 5 and 20 give a receipt total of 35; each also goes into its own
        // bucket total.
        for (int i = 0; i < 4; ++i) {
            paid[i] = core::FieldVal8(r, kPaidPositions[i]);
            totals[i] += paid[i];
            total += paid[i];
        }
        totals[4] += total;
        bool found = false;
        const std::string& sought = customers.Find(field("CUSTCODE"), &found);
        // A receipt whose customer is not found is still listed and counted, with blank customer
        // fields that keep the columns in place.
        const std::string customer = found ? sought : records::Customer.blankRecord();
        std::string line = " " + field("RECEIPTNUM") + " " + core::DateToShortDisplay(field("DATE")) + " " +
                           kTypeCodes[type] + " " + reference + " " + core::FormatMoney(total, 10) + " " +
                           records::Customer.get(customer, "SEARCHKEY") + " ";
        switch (c.layout) {
        case ReceiptLayout::AgeAnalysis:
            line += records::Customer.get(customer, "NAME") + " ";
            for (double amount : paid)
                line += core::FormatMoney(amount, 10);
            break;
        case ReceiptLayout::ChequeDetail:
            line += Block(r, records::kReceiptChequeNumber) + " " + Block(r, records::kReceiptBank) + " " +
                    Block(r, records::kReceiptBranch) + " " + Block(r, records::kReceiptDrawer);
            break;
        case ReceiptLayout::CardDetail:
            // Stored numbers are masked already; one from an old record is masked here.
            line += Block(r, records::kReceiptCardType) + " " + Block(r, records::kReceiptCardName) + " " +
                    records::MaskCardNumber(Block(r, records::kReceiptCardNumber)) + " " +
                    Block(r, records::kReceiptCardExpiry);
            break;
        case ReceiptLayout::Details:
            line += records::Customer.get(customer, "NAME") + " " + field("DETAILS");
            break;
        }
        Write(line);
        ++listed;
    }
    Write("# 1" + std::string(135, '_'));
    // Twenty-five blanks and a width of 10 end the sum at column 35, under the Amount heading.
    std::string sums = std::string(25, ' ') + core::FormatMoney(totals[4], 10);
    if (c.layout == ReceiptLayout::AgeAnalysis) {
        // 25 + 10 + 45 = 80, the column after which the age amounts start in the heading.
        sums += std::string(45, ' ');
        for (int i = 0; i < 4; ++i)
            sums += core::FormatMoney(totals[i], 10);
    }
    Write(sums);
    Write("# 1" + std::to_string(listed) + " Receipts.");
    return listed;
}

} // namespace receivables
