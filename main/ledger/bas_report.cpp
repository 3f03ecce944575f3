/*
 * Prints the figures of a business activity report for one period, either sales by customer or
 * purchases by supplier. ProduceBasReport stores the period in shared state; a run then goes
 * through the owners in code order, walks each one's documents along their tags, adds the amounts
 * to two sets of totals and prints a line for the owner, with the grand totals at the end.
 * OpenBasTables has to open the tables in their slots beforehand. A run over all owners holds
 * whole tables first, while a run for one owner seeks in them instead.
 */
#include "bas_report.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/dates.h"
#include "core/formats.h"
#include "core/held_tags.h"
#include "core/ledger_carry.h"
#include "core/purge_cut_offs.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/layout.h"

namespace ledger {
namespace {

using records::Mid;
using namespace bas_slots;

// Totals 1..5 (element 0 unused), added unrounded.
using Totals = std::array<double, 6>;

const std::string kRule = "# 1" + std::string(135, '_');

// An empty text counts as blank too, so an unset period start and one of spaces are treated alike.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Whether a date is within the period for a walk that seeks the owner's code and PeriodFrom
// along a tag of code and date and stops past PeriodTo: the seek compares on PeriodFrom's length.
bool WithinSoughtPeriod(std::string_view date) {
    // Cutting both to the shorter length lets an empty PeriodFrom admit every date up to PeriodTo.
    // The comparison is of text and relies on the keys sorting in date order.
    const std::string_view from = core::PeriodFrom;
    const std::size_t n = std::min(from.size(), date.size());
    return date.substr(0, n) >= from.substr(0, n) && date <= std::string_view(core::PeriodTo);
}

// The records that a walk along the slot's selected tag from the key `start` passes while `within`
// holds, given to `take` in the tag's order: from the held tag when the run holds the table, else
// sought.
template <class Within, class Take>
void Walk(int slot, const std::optional<core::HeldTag>& held, const std::string& start, Within within, Take take) {
    // Both ways must pass the same records to `take`. The walk ends at the first record that
    // `within` refuses, so `within` may only test what the tag sorts by; a condition on anything
    // else belongs in `take`, or later matches would be lost.
    if (held && held->held()) {
        for (std::size_t at = held->Seek(start); at < held->size() && within(held->Record(at)); ++at)
            take(held->Record(at));
        return;
    }
    table::Data4* d = core::Slot(slot);
    for (int rc = table::d4seek(d, start); core::Positioned(rc); rc = table::d4skip(d, 1)) {
        // This copy lasts for one step only, and the view given to `take` ends with it, so
        // whatever is needed longer must be copied.
        const std::string record = core::GetRecord(slot);
        if (!within(std::string_view(record))) break;
        take(std::string_view(record));
    }
}

// One run over one side of the report. The meaning of the totals depends on the side: for sales 1
// is GST-free, 2 taxable, 3 both together and 4 the GST; for purchases 1 is capital, 2 other, 3
// acquisitions without GST, 4 those with GST and 5 the GST itself. Each run needs a new object, as
// grand_, count_ and customers_ are not reset.
class BasRun {
  public:
    BasRun(const BasSelection& selection, const BasProgress& progress)
        : s_(selection), progress_(progress), out_(core::ReportOutput()) {}

    void Sales();
    void Purchases();

  private:
    // What the purges removed of the period, said before the lines of what is left, with what the
    // ledger keeps of the removed documents dated in it: their figures with GST and their GST
    // (`withGst`, `gst`) in a line of `nameWidth` characters and the side's columns, `amounts` in
    // the report's own form (the figures in their columns, the others blank).
    void PurgedPeriod(std::initializer_list<core::PurgedDocuments> kinds, core::PurgedFigures::Figure withGst,
                      core::PurgedFigures::Figure gst, int nameWidth,
                      const std::function<std::string(double withGst, double gst)>& amounts);
    // Feeds the owner's line and the bottom line at once; Sales and Purchases clear own_ before
    // each owner and leave grand_ alone.
    void Add(int total, double amount) {
        own_[static_cast<size_t>(total)] += amount;
        grand_[static_cast<size_t>(total)] += amount;
    }
    bool Shown(int last) const;
    void ReadSalesWhole();
    void ReadPurchasesWhole();
    void CountInvoice(std::string_view invoice);
    void CustomerInvoices(const std::string& code);
    void BranchInvoices(const std::string& code);
    void CustomerAdjustments(const std::string& code);
    void Acquisition(double x, double g, std::string_view ledger, bool alwaysOther = false);
    void SupplierAcquisitions(const std::string& code);
    std::string SalesAmounts(const Totals& t) const;
    std::string PurchaseAmounts(const Totals& t) const;

    // Held by reference, so the caller's selection and progress function have to outlive the run.
    const BasSelection& s_;
    const BasProgress& progress_;
    core::ReportWriter& out_;
    Totals own_{};
    Totals grand_{};
    long count_ = 0;
    // The customer codes, for "Use Branch Office": a branch that is no customer leaves its
    // invoices with the account customer.
    std::set<std::string> customers_;
    // A run over every customer or supplier holds each table once, in the order of the tag it walks,
    // instead of seeking it once an owner (or once a supplier invoice for its lines).
    std::optional<core::HeldTag> invoices_, branchInvoices_, adjustments_;
    std::optional<core::HeldTag> supplierAdjustments_, supplierInvoices_, productLines_, serviceLines_, expenses_;
};

void BasRun::ReadSalesWhole() {
    // A HeldTag takes the order of the tag selected at that moment, so each selection has to come
    // before its emplace.
    core::SelectTag(kInvoice, kInvoice);
    invoices_.emplace(kInvoice);
    if (s_.useBranchOffice) {
        core::SelectTag(kInvoice, kInvoiceBranchTag);
        branchInvoices_.emplace(kInvoice);
        core::SelectTag(kInvoice, kInvoice);
    }
    adjustments_.emplace(kAdjust);
}

void BasRun::ReadPurchasesWhole() {
    // These tables are each opened with a single tag, so there is nothing to select first.
    supplierAdjustments_.emplace(kSadjust);
    supplierInvoices_.emplace(kSinvoice);
    productLines_.emplace(kSinvProd);
    serviceLines_.emplace(kSinvServ);
    expenses_.emplace(kExpense);
}

// `last` is the highest total the side uses, 4 for sales and 5 for purchases. An owner whose
// documents cancel out to exactly zero in all of them is hidden as well, which cannot change the
// bottom line.
bool BasRun::Shown(int last) const {
    if (!s_.onlyWithValues) return true;
    for (int i = 1; i <= last; ++i)
        if (own_[static_cast<size_t>(i)] != 0) return true;
    return false;
}

void BasRun::CountInvoice(std::string_view invoice) {
    // Called before the filters, so progress also moves on for invoices that are then left out.
    // The function may be empty.
    if (progress_) progress_(Mid(invoice, 2, 8));
    const int kind = core::ParseInt(Mid(invoice, 12, 1));
    if ((kind == 1 && !s_.includeConsignment) || (kind == 2 && !s_.includeProforma)) return;
    // A non-zero number in position 13 keeps the invoice out of every total.
    if (core::ParseInt(Mid(invoice, 13, 1)) != 0) return;
    const core::StoredDocumentTotals totals = core::StoredInvoiceTotals(invoice);
    // The nett amount lands in one of totals 1 and 2, by the flag in position 14, and again in 3.
    // A nett of 200 with GST of 20 and a zero flag gives 200 in 2 and 3, and 20 in 4.
    Add(core::ParseInt(Mid(invoice, 14, 1)) != 0 ? 1 : 2, totals.nett);
    Add(3, totals.nett);
    Add(4, totals.gst);
}

// The invoices of the account customer `code` in the period, along CUSTCODE+DATE.
void BasRun::CustomerInvoices(const std::string& code) {
    core::SelectTag(kInvoice, kInvoice);
    Walk(
        kInvoice, invoices_, code + core::PeriodFrom,
        [&](std::string_view invoice) {
            return Mid(invoice, 24, 6) == code && WithinSoughtPeriod(Mid(invoice, 16, 8));
        },
        [&](std::string_view invoice) {
            // BranchInvoices finds such an invoice when the loop reaches the branch's own customer
            // record, so it is counted once. In a run for the head office alone it therefore does
            // not appear.
            const std::string branch = Mid(invoice, 30, 6);
            // Counted under its branch instead.
            if (s_.useBranchOffice && !IsBlank(branch) && customers_.count(branch)) return;
            CountInvoice(invoice);
        });
}

// The period's invoices made out to a head office for the branch `code`, along BRANCHCODE.
void BasRun::BranchInvoices(const std::string& code) {
    core::SelectTag(kInvoice, kInvoiceBranchTag);
    Walk(
        kInvoice, branchInvoices_, code, [&](std::string_view invoice) { return Mid(invoice, 30, 6) == code; },
        [&](std::string_view invoice) {
            // The tag sorts by branch code and not by date, so a date outside the period skips the
            // invoice and must not end the walk.
            const std::string date = Mid(invoice, 16, 8);
            if (date >= core::PeriodFrom && date <= core::PeriodTo) CountInvoice(invoice);
        });
    core::SelectTag(kInvoice, kInvoice);
}

void BasRun::CustomerAdjustments(const std::string& code) {
    Walk(
        kAdjust, adjustments_, code + core::PeriodFrom,
        [&](std::string_view adjustment) {
            return Mid(adjustment, 2, 6) == code && WithinSoughtPeriod(Mid(adjustment, 8, 8));
        },
        [&](std::string_view adjustment) {
            if (Mid(adjustment, 76, 1) != "0") return;
            // The stored amount includes GST, so 110 with GST of 10 adds 100 to totals 2 and 3,
            // and 10 to 4. No GST-free flag is read here as it is for an invoice: a GST of zero
            // decides it.
            const double amount = core::FieldVal10(adjustment, 24), gst = core::FieldVal10(adjustment, 34);
            Add(gst != 0 ? 2 : 1, amount - gst);
            Add(3, amount - gst);
            Add(4, gst);
        });
}

std::string BasRun::SalesAmounts(const Totals& t) const {
    std::string amounts;
    // The last column is worked out here as the total ex GST plus GST. The columns are 13
    // characters wide, which the blanks in the purged line have to match.
    for (double amount : {t[1], t[2], t[3], t[4], t[3] + t[4]})
        amounts += core::FormatMoney(amount, 13);
    return amounts;
}

// Only prints: nothing here goes through Add, so the figures of removed documents are in neither
// the owners' lines nor the grand totals.
void BasRun::PurgedPeriod(std::initializer_list<core::PurgedDocuments> kinds,
                          core::PurgedFigures::Figure withGst, core::PurgedFigures::Figure gst, int nameWidth,
                          const std::function<std::string(double withGst, double gst)>& amounts) {
    const std::vector<core::PurgedPart> parts = core::PurgedParts(kinds, core::PeriodFrom);
    if (parts.empty()) return;
    std::string lastCutOff;
    for (const core::PurgedPart& part : parts) {
        out_.PrintLine(core::PurgedPartLine(part));
        // The keys are compared as text, so the greatest is the latest cut-off.
        lastCutOff = std::max(lastCutOff, part.cutOff.cutOff);
    }
    // A folder purged before the figures were kept has only the line above.
    bool kept = false;
    const core::PurgedFigures figures = core::ReadPurgedFigures(&kept);
    if (!kept) return;
    // Only what removed documents dated in the period made: the purge's own balances forward, dated
    // on its cut-off, are opening balances and feed no figure.
    const std::string to = std::min(core::PeriodTo, lastCutOff);
    // Rounded before the test for zero, so that tiny leftovers of adding doubles do not produce a
    // line of zeros.
    const double total = core::RoundCents(figures.Total(withGst, core::PeriodFrom, to));
    const double tax = core::RoundCents(figures.Total(gst, core::PeriodFrom, to));
    const bool nothing = total == 0 && tax == 0;
    out_.PrintLine(
        "# 1What the ledger keeps of the removed documents dated " +
        (IsBlank(core::PeriodFrom) ? std::string("to ") : core::DateToDisplay(core::PeriodFrom) + " to ") +
        core::DateToDisplay(to) + (nothing ? ": nothing." : ":"));
    // A leading space, the padded words and a trailing space make nameWidth characters. For sales
    // 1 + 39 + 1 is 41, the width of code and name in a customer's line.
    if (!nothing)
        out_.PrintLine(" " + core::PadRight("Removed documents", nameWidth - 2) + " " + amounts(total, tax));
}

void BasRun::Sales() {
    out_.PrintLine(" 7112  237 4312 5612 6912 8212 9512");
    out_.PrintLine("BAS   Report from " + s_.from + " to " + s_.to + "  Sales/Supplies.");
    out_.PrintLine(" Sales Dissection" + std::string(26, ' ') +
                   "GST free G3  Taxable  G6   Total            G9        Total  G1   ");
    out_.PrintLine("   Customer" + std::string(32, ' ') +
                   "Invoiced G5  Invoiced G8 Invoice (ex)         GST   Invoice(inc) ");
    // Their sales ex GST, GST and sales with GST, under "Total", "G9" and "Total  G1".
    const std::string blank(13, ' ');
    PurgedPeriod({core::PurgedDocuments::Customer}, core::PurgedFigures::SalesWithGst,
                 core::PurgedFigures::GstOnSales, 41, [&](double sales, double gst) {
                     return blank + blank + core::FormatMoney(sales - gst, 13) + core::FormatMoney(gst, 13) +
                            core::FormatMoney(sales, 13);
                 });

    table::Data4* customers = core::Slot(kCustomer);
    core::SelectTag(kCustomer, kCustomer);
    // All codes are collected even for one chosen customer, because a branch is tested against the
    // full list. This moves the table's position, so it has to come before the seek or top that
    // starts the loop.
    if (s_.useBranchOffice)
        for (int rc = table::d4top(customers); core::Positioned(rc); rc = table::d4skip(customers, 1))
            customers_.insert(Mid(core::GetRecord(kCustomer), 2, 6));
    const bool chosen = !s_.customerCode.empty();
    if (!chosen) ReadSalesWhole();
    int rc = chosen ? table::d4seek(customers, s_.customerCode) : table::d4top(customers);
    for (; core::Positioned(rc); rc = table::d4skip(customers, 1)) {
        const std::string customer = core::GetRecord(kCustomer);
        const std::string code = Mid(customer, 2, 6);
        // The loop would otherwise run on past the chosen customer to the end of the table; the
        // first different code ends it.
        if (chosen && code != s_.customerCode) break;
        own_ = {};
        // These calls move only the invoice and adjustment tables, so the customer table stays on
        // its record for the next skip.
        CustomerInvoices(code);
        if (s_.useBranchOffice) BranchInvoices(code);
        CustomerAdjustments(code);
        if (!Shown(4)) continue;
        out_.PrintLine(" " + code + " " + core::PadRight(Mid(customer, 18, 32), 32) + " " + SalesAmounts(own_));
        // Counts the customers printed, not those visited.
        ++count_;
    }
    out_.PrintLine(kRule);
    out_.PrintLine(std::string(41, ' ') + SalesAmounts(grand_));
    out_.PrintLine("# 5" + std::to_string(count_) + " customers");
}

// Takes an amount without GST and its GST. The amount enters one of totals 1 and 2 and one of 3
// and 4, so both pairs have the same sum. Ledger codes are compared as text: 3100 goes to capital,
// 4200 to other. An empty code would sort below 3999, so product lines, which pass none, set
// `alwaysOther`.
void BasRun::Acquisition(double x, double g, std::string_view ledger, bool alwaysOther) {
    Add(!alwaysOther && ledger <= "3999" ? 1 : 2, x);
    if (g != 0) {
        Add(4, x);
        Add(5, g);
    } else {
        Add(3, x);
    }
}

void BasRun::SupplierAcquisitions(const std::string& code) {
    Walk(
        kSadjust, supplierAdjustments_, code + core::PeriodFrom,
        [&](std::string_view adjustment) {
            return Mid(adjustment, 2, 6) == code && WithinSoughtPeriod(Mid(adjustment, 8, 8));
        },
        [&](std::string_view adjustment) {
            if (Mid(adjustment, 76, 1) != "0") return;
            const double gst = core::FieldVal10(adjustment, 34);
            // The amount includes GST and is reduced by it: 220 with GST of 20 passes on 200 and
            // 20.
            Acquisition(core::FieldVal10(adjustment, 24) - gst, gst, Mid(adjustment, 78, 4));
        });

    Walk(
        kSinvoice, supplierInvoices_, code + core::PeriodFrom,
        [&](std::string_view invoice) {
            return Mid(invoice, 2, 6) == code && WithinSoughtPeriod(Mid(invoice, 16, 8));
        },
        [&](std::string_view invoice) {
            const std::string number = Mid(invoice, 8, 8);
            auto ofInvoice = [&](std::string_view line) { return Mid(line, 2, 8) == number; };
            // The lines are found by invoice number in slots of their own, so these inner walks do
            // not move the invoice table.
            Walk(kSinvProd, productLines_, number, ofInvoice, [&](std::string_view product) {
                // Price and GST are per unit here, and the price is taken as it stands, without
                // subtracting GST: 3 at 20 with GST of 2 adds 60 to totals 2 and 4, and 6 to 5.
                const double quantity = core::FieldVal8(product, 19);
                Acquisition(quantity * core::FieldVal8(product, 27), quantity * core::FieldVal8(product, 35), "",
                            true);
            });
            Walk(kSinvServ, serviceLines_, number, ofInvoice, [&](std::string_view service) {
                // A service line has its quantity in four characters and carries a ledger code,
                // which decides between capital and other.
                const double quantity = core::NumericValue(Mid(service, 69, 4));
                Acquisition(quantity * core::FieldVal8(service, 73), quantity * core::FieldVal8(service, 81),
                            Mid(service, 10, 4));
            });
        });

    Walk(
        kExpense, expenses_, code + core::PeriodFrom,
        [&](std::string_view expense) {
            return Mid(expense, 2, 6) == code && WithinSoughtPeriod(Mid(expense, 16, 8));
        },
        [&](std::string_view expense) {
            // Like an adjustment, an expense has its GST inside the amount, so it is taken out
            // before the split by ledger code.
            const double gst = core::FieldVal10(expense, 38);
            Acquisition(core::FieldVal10(expense, 28) - gst, gst, Mid(expense, 24, 4));
        });
}

std::string BasRun::PurchaseAmounts(const Totals& t) const {
    std::string amounts;
    // The third and the last column are sums: with capital 100, other 300 and GST 30 they show 400
    // and 430.
    for (double amount : {t[1], t[2], t[1] + t[2], t[3], t[4], t[5], t[1] + t[2] + t[5]})
        amounts += core::FormatMoney(amount, 12);
    return amounts;
}

void BasRun::Purchases() {
    out_.PrintLine(" 7127  240 4210 5410 6610 7810 90101021011410");
    out_.PrintLine(" Business Activity Info  " + s_.from + " to " + s_.to + ".");
    out_.PrintLine(" Acquisitions" + std::string(28, ' ') +
                   " Total G10   Total G11  Combined    No GST      Creditable   G20          TOTAL ");
    out_.PrintLine(" Supplier    " + std::string(28, ' ') +
                   "  Capital     Other      Total G12  Total G14   Total G17   GST PAID      (INC)");
    // Their acquisitions ex GST, GST paid and total with GST, under "Combined", "G20" and "TOTAL".
    const std::string blank(12, ' ');
    PurgedPeriod({core::PurgedDocuments::SupplierInvoices, core::PurgedDocuments::Supplier},
                 core::PurgedFigures::PurchasesWithGst, core::PurgedFigures::GstOnPurchases, 39,
                 [&](double purchases, double gst) {
                     return blank + blank + core::FormatMoney(purchases - gst, 12) + blank + blank +
                            core::FormatMoney(gst, 12) + core::FormatMoney(purchases, 12);
                 });

    table::Data4* suppliers = core::Slot(kSupplier);
    const bool chosen = !s_.supplierEntry.empty();
    std::string chosenCode;
    int rc;
    if (chosen) {
        // Only the first six characters of the entry go into the lookup. The code is then taken
        // from the record in RecordBuffer, and the seek by it puts the table where the loop
        // starts.
        core::FindRecord(s_.supplierEntry.substr(0, 6), kSupplier);
        chosenCode = Mid(core::RecordBuffer, 2, 6);
        rc = table::d4seek(suppliers, chosenCode);
    } else {
        ReadPurchasesWhole();
        rc = table::d4top(suppliers);
    }
    for (; core::Positioned(rc); rc = table::d4skip(suppliers, 1)) {
        const std::string supplier = core::GetRecord(kSupplier);
        const std::string code = Mid(supplier, 2, 6);
        if (chosen && code != chosenCode) break;
        own_ = {};
        SupplierAcquisitions(code);
        if (!Shown(5)) continue;
        out_.PrintLine(" " + code + " " + core::PadRight(Mid(supplier, 18, 30), 30) + " " + PurchaseAmounts(own_));
        ++count_;
    }
    out_.PrintLine(kRule);
    out_.PrintLine(std::string(39, ' ') + PurchaseAmounts(grand_));
    out_.PrintLine("# 5" + std::to_string(count_) + " suppliers");
}

} // namespace

// Each table's first tag gets the same slot number as the table, which is what lets the run write
// SelectTag(kInvoice, kInvoice). The two extra tags come last, as their tables must be open
// already.
void OpenBasTables() {
    struct Opened {
        const char* name;
        int slot;
        const char* tag;
    };
    static constexpr Opened kTables[] = {
        {"customer", kCustomer, "CODE"}, {"Supplier", kSupplier, "CODE"},   {"Adjust", kAdjust, "CODE"},
        {"Invoice", kInvoice, "CODE"},   {"Sadjust", kSadjust, "CODE"},     {"Expense", kExpense, "CODE"},
        {"Sinvoice", kSinvoice, "CODE"}, {"SinvProd", kSinvProd, "INVNUM"}, {"SinvServ", kSinvServ, "INVNUM"},
    };
    for (const Opened& t : kTables) {
        core::OpenTable(t.name, t.slot, t.tag, t.slot);
        if (!core::Slot(t.slot)) return; // the program has ended
    }
    if (!core::TakeTag(kCustomer, "SEARCHKEY", kSearchKeyTag)) return;
    core::TakeTag(kInvoice, "BRANCHCODE", kInvoiceBranchTag);
}

void ProduceBasReport(const BasSelection& selection, const BasProgress& progress) {
    // 30 and 24 are the positions of the branch code and the customer code in an invoice record,
    // as the walks above read them.
    core::CustomerCodeColumn = selection.useBranchOffice ? 30 : 24;
    // The period keys are shared state read throughout the run, so they are set before it starts,
    // and the next report overwrites them.
    core::PeriodFrom = core::DateToKey(selection.from);
    core::PeriodTo = core::DateToKey(selection.to);
    BasRun run(selection, progress);
    if (selection.purchases)
        run.Purchases();
    else
        run.Sales();
}

} // namespace ledger
