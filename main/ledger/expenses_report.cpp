/*
 * Lists a period's expenses from direct expense records and supplier invoice service lines, and in
 * the collated form from postings too, printing an item as it is scanned. ProduceExpensesReport
 * builds one ExpensesRun and picks the form; the scans hand back Sums, from which the two listings
 * make their total lines. A scan starts from a seek on a date, or on a ledger code followed by the
 * date, so the matching tag must be selected first, and it ends at the first record past its
 * range. Once the shared stop flag is set, later scans print no items, but the total lines still
 * come out.
 */
#include "expenses_report.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "postings_report.h"
#include "records/expense.h"
#include "records/genled.h"
#include "records/posting.h"
#include "records/sinvoice.h"
#include "records/sinvserv.h"

namespace ledger {
namespace {

using namespace postrep_slots;
using core::FormatMoney;

const std::string kShortRule = "# 1" + std::string(150, '_');
const std::string kLongRule = "# 1" + std::string(250, '-');

// Running totals with GST included and of the GST alone. The amount ex GST is not kept but worked
// out when printed: inc 110.00 and gst 10.00 print as 100.00, 10.00 and 110.00.
struct Sums {
    double inc = 0;
    double gst = 0;
    void Add(double incAmount, double gstAmount) {
        inc += incAmount;
        gst += gstAmount;
    }
    void Add(const Sums& o) { Add(o.inc, o.gst); }
};

// The ledger an item is listed under: its code and name (blanks when not in genled).
struct Ledger {
    std::string code;
    std::string name;
};

// Moves genled to another record and overwrites core::RecordBuffer, so it must not be called while
// a loop is skipping along genled. Collated keeps to this by handing its own Ledger down to the
// scans.
Ledger LookUpLedger(std::string_view code) {
    core::FindRecord(code, kGenled);
    return {records::Genled.get(core::RecordBuffer, "CODE"), records::Genled.get(core::RecordBuffer, "NAME")};
}

// The service lines stored under the invoice's number, in the order of its tag.
std::vector<std::string> ServiceLinesOf(const std::string& number) {
    std::vector<std::string> lines;
    table::Data4* stored = core::Slot(kSinvServ);
    if (!stored) return lines;
    // The seek can stop on the next higher number when the invoice has no service lines, so the
    // number is compared on the first record too, not just to find the end of the run.
    for (int rc = table::d4seek(stored, number); core::Positioned(rc); rc = table::d4skip(stored, 1)) {
        std::string line = core::GetRecord(kSinvServ);
        if (records::SinvServ.get(line, "INVNUM") != number) break;
        lines.push_back(std::move(line));
    }
    return lines;
}

// A service line's amounts ex GST and GST as the supplier invoice shows the line, each in cents:
// the lines of an invoice then add up to the GST stored with it, and their amounts ex GST are
// what the invoice posted to their ledgers.
Sums ServiceLineAmounts(const std::string& line) {
    const records::Layout& s = records::SinvServ;
    auto inCents = [](double amount) { return core::NumericValue(FormatMoney(amount, 12)); };
    const double quantity = core::NumericValue(s.get(line, "QTY"));
    const double ex = quantity * core::FieldVal8(line, s.field("PRICE").position);
    const double gst = quantity * core::FieldVal8(line, s.field("GSTEACH").position);
    // GST is what remains of the rounded total after the rounded amount ex GST, so the three
    // printed figures agree. With 10.004 ex and 1.004 GST the total 11.008 becomes 11.01, ex
    // becomes 10.00 and GST 1.01; rounding the GST by itself would give 1.00 and leave the line a
    // cent short.
    const double inc = inCents(gst + ex);
    return {inc, inc - inCents(ex)};
}

// One production of the listing. It keeps references to the choice and the progress function, so
// both must outlive it; the two dates are copied.
class ExpensesRun {
  public:
    ExpensesRun(const ExpensesChoice& choice, std::string_view from, std::string_view to,
                const ExpensesProgress& progress)
        : choice_(choice), from_(from), to_(to), progress_(progress), out_(core::ReportOutput()) {}

    void LedgerListings();
    void Collated();

  private:
    // The progress line before an item; true when the run stops there.
    bool Stop(const Ledger& ledger, std::string_view date) {
        // After a stop the progress function is not called again, and a scan that reaches this
        // test ends at once.
        if (stopped_) return true;
        stopped_ = progress_("  " + ledger.name.substr(0, 20) + ".." + core::DateToDisplay(date));
        return stopped_;
    }
    // The part of an item line the three sources share, 60 characters up to the end of the amount
    // ex GST: 50 for code, name, date and the blanks between, then 10 for the amount. The total
    // lines reach the same column with 49 characters of text and a width of 11, or 48 and 12 for
    // the grand total, so a change here has to be made there as well.
    static std::string ItemStart(const Ledger& ledger, std::string_view date, double ex) {
        return " " + core::PadRight(ledger.code, 4) + " " + core::PadRight(ledger.name, 32) + " " +
               core::DateToDisplay(date) + " " + FormatMoney(ex, 10);
    }
    // Tests the upper end alone, because the seeks start at from_ and the tags run upwards in
    // date. Dates are yyyymmdd, so comparing them as text gives calendar order.
    bool InPeriod(std::string_view date) const { return date <= to_; }

    // Direct expenses along the expense table's selected tag from `rc`; `ledger` set: that one's
    // (collated lines), else each under its own GLCODE.
    Sums Expenses(int rc, const Ledger* listed);
    // Every service line of each invoice of the period that passes `wanted`.
    Sums Services(const std::function<bool(const std::string& glCode)>& wanted, const Ledger* listed);
    // The ledger's postings as ledger 1 and as ledger 2, signed to its side.
    Sums Postings(const Ledger& ledger);
    void TotalLine(std::string_view text, int firstWidth, const Sums& s) {
        out_.PrintLine(std::string(text) + FormatMoney(s.inc - s.gst, firstWidth) + FormatMoney(s.gst, 11) +
                       FormatMoney(s.inc, 11));
    }

    // The service lines of an invoice number, read once a run: the collated listing walks the
    // period's invoices again for every ledger.
    const std::vector<std::string>& ServiceLinesOfInvoice(const std::string& invoice) {
        const std::string number = records::Sinvoice.get(invoice, "INVNUM");
        auto known = serviceLines_.find(number);
        // An invoice without service lines is remembered as an empty list, so it is not sought
        // again either. References into the map stay valid while further invoices are added.
        if (known == serviceLines_.end()) known = serviceLines_.emplace(number, ServiceLinesOf(number)).first;
        return known->second;
    }

    const ExpensesChoice& choice_;
    std::string from_;
    std::string to_;
    const ExpensesProgress& progress_;
    core::ReportWriter& out_;
    bool stopped_ = false;
    std::unordered_map<std::string, std::vector<std::string>> serviceLines_;
};

Sums ExpensesRun::Expenses(int rc, const Ledger* listed) {
    const records::Layout& e = records::Expense;
    table::Data4* expenses = core::Slot(kExpense);
    Sums sums;
    // `rc` is the result of the caller's seek on the tag now selected; r4eof, passed when there is
    // no table, gives an empty scan with zero sums.
    for (; expenses && core::Positioned(rc); rc = table::d4skip(expenses, 1)) {
        const std::string record = core::GetRecord(kExpense);
        const std::string date = e.get(record, "DATE");
        const std::string glCode = e.get(record, "GLCODE");
        if (!InPeriod(date)) break;
        // With one ledger wanted the scan runs on the GLCODE tag, where its records stand
        // together, so the first foreign code ends it. With no ledger wanted it runs in date
        // order, and the date test above is the end.
        if ((listed || !choice_.code.empty()) && glCode != (listed ? listed->code : choice_.code)) break;
        const Ledger ledger = listed ? *listed : LookUpLedger(glCode);
        if (Stop(ledger, date)) break;
        // Comes after the stop test, so a stop is noticed during a long stretch of left-out
        // ledgers too.
        if (!listed && choice_.expenseLedgersOnly && glCode < "5000") continue;
        const double total = core::FieldVal10(record, e.field("TOTAL").position);
        const double gst = core::FieldVal10(record, e.field("GST").position);
        sums.Add(total, gst);
        // Both forms fill 11 columns, which keeps the details in the same place in either listing.
        const std::string inc = listed ? " " + FormatMoney(total, 10) : FormatMoney(total, 11);
        out_.PrintLine(ItemStart(ledger, date, total - gst) + " " + FormatMoney(gst, 10) + inc + " " +
                       e.get(record, "DETAILS"));
    }
    return sums;
}

Sums ExpensesRun::Services(const std::function<bool(const std::string& glCode)>& wanted, const Ledger* listed) {
    const records::Layout& s = records::SinvServ;
    table::Data4* invoices = core::Slot(kSinvoice);
    Sums sums;
    if (!invoices) return sums;
    for (int rc = table::d4seek(invoices, from_); core::Positioned(rc); rc = table::d4skip(invoices, 1)) {
        const std::string invoice = core::GetRecord(kSinvoice);
        const std::string date = records::Sinvoice.get(invoice, "DATE");
        if (!InPeriod(date)) break;
        for (const std::string& line : ServiceLinesOfInvoice(invoice)) {
            const std::string glCode = s.get(line, "GLCODE");
            // Tested before the ledger lookup and the progress call, so lines of other ledgers
            // cost neither.
            if (!wanted(glCode)) continue;
            const Ledger ledger = listed ? *listed : LookUpLedger(glCode);
            // Leaves both loops at once; the sums so far still go into the totals.
            if (Stop(ledger, date)) return sums;
            const Sums amounts = ServiceLineAmounts(line);
            sums.Add(amounts);
            out_.PrintLine(ItemStart(ledger, date, amounts.inc - amounts.gst) + FormatMoney(amounts.gst, 11) +
                           FormatMoney(amounts.inc, 11) + " " + records::Mid(invoice, 49, 32));
        }
    }
    return sums;
}

Sums ExpensesRun::Postings(const Ledger& ledger) {
    const records::Layout& p = records::Posting;
    table::Data4* postings = core::Slot(kPosting);
    Sums sums;
    if (!postings) return sums;
    // A posting names two ledgers, so the ledger is sought once on either side. A posting between
    // a ledger and itself is met in both passes.
    const std::pair<int, const char*> sides[] = {{kCode1Tag, "CODE1"}, {kCode2Tag, "CODE2"}};
    for (const auto& [tagSlot, side] : sides) {
        core::SelectTag(kPosting, tagSlot);
        for (int rc = table::d4seek(postings, ledger.code + from_); core::Positioned(rc);
             rc = table::d4skip(postings, 1)) {
            const std::string record = core::GetRecord(kPosting);
            const std::string date = p.get(record, "DATE");
            if (!InPeriod(date) || p.get(record, side) != ledger.code) break;
            double amount = core::FieldVal10(record, p.field("AMOUNT").position);
            if (p.get(record, "ADDTAKE") == "F") amount = -amount;
            // The second ledger moves the opposite way when both are of the same nature. A "T"
            // posting of 100.00 between 5100 and 2100, both debit, counts +100.00 for 5100 as
            // ledger 1 and -100.00 for 2100 as ledger 2; with "F" both signs turn round. Between
            // 5100 and 1000 the sign is the same on both sides.
            if (tagSlot == kCode2Tag && SameNature(p.get(record, "CODE1"), p.get(record, "CODE2"))) amount = -amount;
            // Ends this side's pass only; the other pass then stops at its first record in range.
            if (Stop(ledger, date)) break;
            // A posting carries no GST, so its whole amount counts as ex GST and the GST column is
            // left blank.
            sums.Add(amount, 0);
            out_.PrintLine(ItemStart(ledger, date, amount) + std::string(11, ' ') + FormatMoney(amount, 11) + " " +
                           p.get(record, "DETAILS"));
        }
    }
    // Leaves the table on the tag it was opened with, whichever pass came last.
    core::SelectTag(kPosting, kCode1Tag);
    return sums;
}

void ExpensesRun::LedgerListings() {
    table::Data4* expenses = core::Slot(kExpense);
    out_.PrintLine("# 5From Direct Expense Entry");
    int rc = table::r4eof;
    if (expenses) {
        // One ledger is read along code and date, all ledgers along the date alone. The key sought
        // has to match the tag selected just before it.
        if (!choice_.code.empty()) {
            core::SelectTag(kExpense, kExpenseGlCodeTag);
            rc = table::d4seek(expenses, choice_.code + from_);
        } else {
            core::SelectTag(kExpense, kExpenseDateTag);
            rc = table::d4seek(expenses, from_);
        }
    }
    const Sums expenseSums = Expenses(rc, nullptr);
    // Undoes the switch to the date tag made when no ledger is chosen.
    core::SelectTag(kExpense, kExpenseGlCodeTag);
    out_.PrintLine(kShortRule);
    TotalLine(" Expense Total" + std::string(35, ' '), 11, expenseSums);
    out_.PrintLine(kShortRule);
    out_.PrintLine("# 5Supplier Invoices ... Services");
    const Sums invoiceSums = Services(
        [this](const std::string& glCode) {
            return (choice_.code.empty() || glCode == choice_.code) && (!choice_.expenseLedgersOnly || glCode > "5000");
        },
        nullptr);
    out_.PrintLine(kLongRule);
    TotalLine(" Invoice Total" + std::string(35, ' '), 11, invoiceSums);
    out_.PrintLine(kLongRule);
    Sums grand = expenseSums;
    grand.Add(invoiceSums);
    TotalLine(" Grand Total" + std::string(36, ' '), 12, grand);
}

void ExpensesRun::Collated() {
    table::Data4* ledgers = core::Slot(kGenled);
    table::Data4* expenses = core::Slot(kExpense);
    core::SelectTag(kExpense, kExpenseGlCodeTag);
    Sums grand;
    // Runs from 5001, or the next code after it, to the end of genled. The chosen code and
    // expenseLedgersOnly play no part in this form.
    for (int rc = ledgers ? table::d4seek(ledgers, "5001") : table::r4eof; core::Positioned(rc);
         rc = table::d4skip(ledgers, 1)) {
        const std::string record = core::GetRecord(kGenled);
        const Ledger ledger{records::Genled.get(record, "CODE"), records::Genled.get(record, "NAME")};
        // Passing &ledger spares the scans a lookup in genled, which would lose this loop's place
        // in the table.
        Sums sums = Expenses(expenses ? table::d4seek(expenses, ledger.code + from_) : table::r4eof, &ledger);
        sums.Add(Services([&](const std::string& glCode) { return glCode == ledger.code; }, &ledger));
        sums.Add(Postings(ledger));
        // A ledger without any items leaves nothing in the listing, neither rule nor sub total.
        if (sums.inc != 0) {
            out_.PrintLine(kShortRule);
            TotalLine(" Sub Total " + std::string(38, ' '), 11, sums);
            out_.PrintLine("  ");
        }
        grand.Add(sums);
    }
    out_.PrintLine(kLongRule);
    TotalLine(" Grand Total" + std::string(36, ' '), 12, grand);
}

} // namespace

// The report file must be open and the tables on their tags before this is called, as the run
// writes straight to the shared report writer.
void ProduceExpensesReport(const ExpensesChoice& choice, std::string_view from, std::string_view to,
                           const ExpensesProgress& progress) {
    ExpensesRun run(choice, from, to, progress);
    if (choice.collate) run.Collated();
    else run.LedgerListings();
}

} // namespace ledger
