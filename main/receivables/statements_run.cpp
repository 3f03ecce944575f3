/*
 * Walks the customer table in code or name order and writes a transactions listing, optionally
 * dressed as a statement, for each customer that passes the tests. Per customer the balance
 * brought forward is computed first, the three transaction tables are merged into lines that carry
 * it on, and the closing balance goes to the remittance advice. Control data passes through shared
 * core state: MasterRecord holds the current customer, PeriodFrom and PeriodTo the dates,
 * CustomerCodeColumn the invoice column and EmailAddress the recipient. These must be set before
 * the steps that read them, so the order within the loop matters.
 */
#include "statements_run.h"

#include <cstdint>
#include <memory>

#include "core/ageing.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/held_tags.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "core/transaction_merge.h"
#include "core/customer_fields.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/custadd.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "statement_lines.h"

namespace receivables {
namespace {

constexpr int kCustomers = 1;
constexpr int kSearchKeyTag = 21;
constexpr int kAdjustments = 3;
constexpr int kInvoices = 4;
constexpr int kReceipts = 5;
constexpr int kCustAdd = 12;
// Added to a current bucket's position to reach the same bucket of last month; 0 selects the
// current ones.
constexpr int kLastMonthOffset = 40;
// The last column runs from 62 to the page's edge at 94, wide enough for a receipt's details and
// reference or an adjustment's details; its heading and every line's reference fill it to the edge,
// so that its cells begin at 63 as printed under "Order Num".
constexpr int kReferenceWidth = 32;
const std::string kColumnHeading =
    " Date       Typ Number           Cr           Dr      Balance    Order Num" + std::string(20, ' ');

void Write(const std::string& line) {
    core::ReportOutput().PrintLine(line);
}

std::string Field(const records::Layout& layout, const std::string& record, const char* name) {
    return layout.get(record, name);
}

// The transaction lines of the customer in MasterRecord; returns the closing balance.
double WriteTransactions(double balance, const core::HeldTags* held) {
    const std::string& c = core::MasterRecord;
    const std::string own = Field(records::Customer, c, "CODE");
    const std::string headOffice = Field(records::Customer, c, "HEADOFFICE");
    // Invoices are sought under the head office when there is one, since a branch's invoices carry
    // that code in CUSTCODE; invoiceListed then narrows them to this customer. Adjustments and
    // receipts are sought under the customer's own code. A HEADOFFICE of zero means the customer
    // stands alone.
    const std::string account = core::NumericValue(headOffice) != 0 ? headOffice : own;
    // The head office's invoices that the listing shows under this customer: standard, finished,
    // with its code at the listing column.
    auto invoiceListed = [&own](const std::string& r) {
        const bool branch = Field(records::Invoice, r, "BRANCHCODE") != "      ";
        // Columns count from 1 and substr from 0, so column 30 reads offsets 29 to 34. Only an
        // invoice with a BRANCHCODE follows the run's choice of 24 or 30; others are matched at
        // 24.
        const int column = branch ? core::CustomerCodeColumn : 24;
        return r.substr(static_cast<size_t>(column - 1), 6) == own &&
               Field(records::Invoice, r, "INVTYPE2") == "0" && Field(records::Invoice, r, "UNFINISHED") != "1";
    };
    enum { kAdjustment, kInvoice, kReceipt };
    // The entries must stay in the order of the enum above, because Next returns a position in
    // this list and the branches below compare it with those names.
    core::TransactionMerge merge({{kAdjustments, &records::Adjust, "CUSTCODE", own, {}},
                                  {kInvoices, &records::Invoice, "CUSTCODE", account, invoiceListed},
                                  {kReceipts, &records::Receipt, "CUSTCODE", own, {}}},
                                 held);
    merge.Start();
    for (int source = merge.Next(); source >= 0; source = merge.Next()) {
        const std::string& r = merge.Record(source);
        if (source == kAdjustment) {
            const double total = core::NumericValue(Field(records::Adjust, r, "TOTAL"));
            // The signed total moves the balance, while the line gets the amount without its sign
            // and a flag for the credit side. A total of -50 on a balance of 200 leaves 150 and
            // prints 50 as a credit.
            balance += total;
            Write(core::TransactionLine(
                merge.Date(source), "ADJ", Field(records::Adjust, r, "NUMBER"), total < 0 ? -total : total,
                total < 0, balance, core::PadRight(Field(records::Adjust, r, "DETAILS"), kReferenceWidth)));
        } else if (source == kInvoice) {
            const core::StoredDocumentTotals t = core::StoredInvoiceTotals(r);
            balance += t.nett + t.gst;
            Write(core::TransactionLine(
                merge.Date(source), "INV", Field(records::Invoice, r, "INVNUM"), t.nett + t.gst, false,
                balance,
                core::PadRight(Field(records::Invoice, r, "ORDERNUM") + r.substr(180, 3), kReferenceWidth)));
        } else {
            double paid = 0;
            // A receipt is stored split over the ages it paid; the four parts together are the
            // amount that lowers the balance.
            for (const char* field : {"PAID90", "PAID60", "PAID30", "PAIDCUR"})
                paid += core::NumericValue(Field(records::Receipt, r, field));
            balance -= paid;
            Write(core::TransactionLine(merge.Date(source), "REC", Field(records::Receipt, r, "RECEIPTNUM"),
                                        paid, true, balance,
                                        core::PadRight(Field(records::Receipt, r, "DETAILS") + "    " +
                                                           Field(records::Receipt, r, "REFERENCE"),
                                                       kReferenceWidth)));
        }
        // Moves on only the source just written. It comes last because r refers to the merge's
        // current record; leaving it out would repeat the same line forever.
        merge.Advance(source);
    }
    return balance;
}

// Adds the buckets from index 0 up to and including upTo, so 3 gives the whole balance. The offset
// picks current or last-month figures.
double Buckets(const std::string& customer, int offset, int upTo) {
    double sum = 0;
    for (int i = 0; i <= upTo; ++i)
        sum += core::FieldVal10(customer, records::kCustomerBucketPositions[i] + offset);
    return sum;
}

} // namespace

// The tests run in order and the first failure ends them. With PDF the call also sets the shared
// EmailAddress, so the statement must be written before the next customer is tested.
bool StatementSelects(const StatementChoice& ch, const std::string& c) {
    const std::string trade = Field(records::Customer, c, "TRADE");
    if (ch.tradeOnly && trade != "T") return false;
    if (ch.wholesaleOnly && trade == "T") return false;
    if (!PassesTypeAndRep(ch.lists, c)) return false;
    const int offset = ch.lastMonth ? kLastMonthOffset : 0;
    if (ch.ageOption > 0 && Buckets(c, offset, ch.ageOption - 1) == 0) return false;
    if (ch.minimumCheck && Buckets(c, offset, 3) < ch.minimum) return false;
    const std::string headOffice = Field(records::Customer, c, "HEADOFFICE");
    // A head office may name itself in HEADOFFICE, so only a code that is above zero and differs
    // from the customer's own marks a branch.
    if (ch.noBranches && core::NumericValue(headOffice) > 0 &&
        headOffice != Field(records::Customer, c, "CODE"))
        return false;
    if (ch.pdf) {
        core::EmailAddress = core::CustomerEmail(c);
        if (ch.emailTickedOnly || ch.accountEmailOnly || ch.eitherEmail) {
            const std::string code = Field(records::Customer, c, "CODE");
            // The code is compared again after the search, so that a record of another customer
            // left in RecordBuffer does not supply the address.
            const bool found = core::FindRecord(code, kCustAdd) == 0 &&
                               Field(records::CustAdd, core::RecordBuffer, "CODE") == code;
            if (!found) {
                // Without a CustAdd record only eitherEmail goes on, keeping the address
                // CustomerEmail gave; the other two options need the record.
                if (ch.emailTickedOnly || ch.accountEmailOnly) return false;
            } else {
                core::EmailAddress = core::Trim(Field(records::CustAdd, core::RecordBuffer, "ACCEMAIL"));
                if (ch.emailTickedOnly && Field(records::CustAdd, core::RecordBuffer, "EMAILSTMT") != "1")
                    return false;
            }
        }
        // A rough test of shape only: at least 7 characters and an "@". An empty address fails
        // here, so the customer gets no PDF statement.
        if (core::EmailAddress.size() < 7 || core::EmailAddress.find('@') == std::string::npos) return false;
    }
    return true;
}

void WriteStatements(const StatementChoice& ch, const std::function<void(const std::string&)>& progress,
                     std::optional<std::size_t> holdAfter) {
    const int offset = ch.lastMonth ? kLastMonthOffset : 0;
    // Set before the loop because the invoice test in WriteTransactions reads it for every invoice
    // with a branch code.
    core::CustomerCodeColumn = ch.useBranch ? 30 : 24;
    core::PeriodFrom = core::DateToKey(ch.dateFrom);
    core::PeriodTo = core::DateToKey(ch.dateTo);
    table::Data4* customers = core::Slot(kCustomers);
    // kCustomers serves here also as tag slot 1, the CODE order. The tag must match the start key
    // sought below: firstCode in code order, firstKey in name order.
    core::SelectTag(kCustomers, ch.byCode ? kCustomers : kSearchKeyTag);

    Write(" 8 94  210 13 3 17 8 2612 3812 5012 6233");
    Write("STATEMENT " + ch.dateFrom + " to " + ch.dateTo + ".");
    Write("# 1   ");
    Write(kColumnHeading);

    // Past `holdAfter` listed customers the transaction tables are read once and held: a run over
    // many customers would otherwise seek each table twice a customer. A run over every customer
    // holds them from the start, a range after 2,000 customers, a single customer never.
    if (!holdAfter)
        holdAfter = ch.mode == StatementChoice::Mode::All     ? 0
                    : ch.mode == StatementChoice::Mode::Range ? std::size_t{2000}
                                                              : SIZE_MAX;
    std::unique_ptr<core::HeldTags> held;
    std::size_t listed = 0;
    int rc = ch.mode == StatementChoice::Mode::All
                 ? table::d4top(customers)
                 : table::d4seek(customers, ch.byCode ? ch.firstCode : ch.firstKey);
    for (; rc != table::r4eof && core::Positioned(rc); rc = table::d4skip(customers, 1)) {
        core::MasterRecord = core::GetRecord(kCustomers);
        // A copy, not a reference, so that later changes to MasterRecord leave this customer's
        // data intact for the rest of the loop.
        const std::string c = core::MasterRecord;
        progress(Field(records::Customer, c, "NAME"));
        if (StatementSelects(ch, c)) {
            // Counts only customers that passed the tests, and before the increment: with 2000 the
            // first 2,000 are sought singly and the 2,001st builds the held tables; with 0 the
            // first one does. Once held is set, counting stops and the tables serve the rest of
            // the run.
            if (!held && listed++ >= *holdAfter)
                held = std::make_unique<core::HeldTags>(std::initializer_list<int>{kAdjustments, kInvoices, kReceipts});
            if (ch.statement) {
                if (ch.pdf)
                    StatementEmailBlock(core::EmailAddress, core::PeriodTo,
                                        Field(records::Customer, c, "CODE"), ch.emailText);
                StatementLetterhead();
            }
            Write("");
            Write(core::StyledReportLine(false, false, 10, 6,
                                         "Period from " + ch.dateFrom + " to " + ch.dateTo));
            Write("");
            Write(core::StyledReportLine(true, false, 10, 15,
                                         Field(records::Customer, c, "NAME") +
                                             "          Code:" + Field(records::Customer, c, "CODE")));
            if (ch.statement) StatementAddressBlock(c);
            Write(kColumnHeading);
            // Put back before the calls that take the customer from MasterRecord rather than as an
            // argument, in case a step above changed it.
            core::MasterRecord = c;
            const double broughtForward = core::CustomerBroughtForward(held.get());
            Write(core::BroughtForwardLine(broughtForward));
            const double closing = WriteTransactions(broughtForward, held.get());
            Write("# 1" + std::string(135, '_'));
            if (ch.remittance) RemittanceAdvice(c, closing, offset, ch.ageAnalysis);
            StatementEndDirective(ch.statement, ch.pdf, ch.mode == StatementChoice::Mode::One);
        }
        // Stands outside the selection, so a single customer who fails the tests ends the run with
        // no listing instead of passing it to the next customer.
        if (ch.mode == StatementChoice::Mode::One) break;
        // The last customer is included, and ends the range even when the tests left it out. The
        // match is on the whole SEARCHKEY as stored, also when the walk is in code order.
        if (ch.mode == StatementChoice::Mode::Range && Field(records::Customer, c, "SEARCHKEY") == ch.lastKey)
            break;
    }
}

} // namespace receivables
