/*
 * Works out what each customer owed at a date by adding up the documents dated up to it, and
 * prints that beside the balance held in the customer record. BalanceAtDate does this for one
 * customer by seeking in each table, while BalancesUpTo reads each table once and keeps the
 * amounts by customer code for the whole report. The two have to take the same records and add
 * them in the same order, so a change to one needs the same change in the other. WriteBalancesAt
 * builds the BalancesUpTo first, then walks the customers by search key.
 */
#include "balances_at.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/customer_fields.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/run_state.h"
#include "core/stored_invoice_totals.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/receipt.h"

namespace receivables {
namespace {

constexpr int kCustomers = 1;
constexpr int kSearchKeyTag = 21;
constexpr int kInvoices = 4;
constexpr int kAdjustments = 5;
constexpr int kReceipts = 6;

void Write(const std::string& line) {
    core::ReportOutput().PrintLine(line);
}

// Calls `each` with every record of the customer's, in date order, dated up to periodTo.
template <typename Each>
void ScanUpTo(int slot, const records::Layout& layout, const std::string& code, const std::string& periodTo,
              Each each) {
    table::Data4* d = core::Slot(slot);
    // A blank sorts before any digit, so the seek lands ahead of the customer's first dated key,
    // and the scan begins at the earliest record.
    for (int rc = table::d4seek(d, code + " "); core::Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string r = core::GetRecord(slot);
        // Ends the scan instead of skipping the record: in CODE tag order, another customer or a
        // later date means nothing further can match.
        if (layout.get(r, "CUSTCODE") != code || layout.get(r, "DATE") > periodTo) return;
        each(r);
    }
}

// A customer falls on one side of each pair, active or inactive and wholesale or retail, and the
// flag for that side must be set. With both flags of a pair off, nobody passes.
bool Passes(const BalancesAtChoice& c, const std::string& customer) {
    const bool inactive = records::Customer.get(customer, "INACTIVE") == "X";
    if (!((c.active && !inactive) || (c.inactive && inactive))) return false;
    const bool retail = records::Customer.get(customer, "TRADE") == "Y";
    if (!((c.wholesale && !retail) || (c.retail && retail))) return false;
    return PassesTypeAndRep(c.lists, customer);
}

// By customer code, what each record dated up to the date adds to the balance, each table read
// once in record order instead of sought customer by customer: a run over every customer would
// otherwise seek each of the three tables once a customer. The amounts are added in the order
// the CODE tags give the records (date, then record), adjustments, invoices, then receipts, as
// BalanceAtDate adds them.
class BalancesUpTo {
  public:
    explicit BalancesUpTo(const std::string& periodTo) : periodTo_(periodTo) {
        Read(kAdjustmentOrder, kAdjustments, records::Adjust, [](const std::string& r, Entry& e) {
            e.amounts[e.count++] = core::FieldVal10(r, 24);
            return true;
        });
        Read(kInvoiceOrder, kInvoices, records::Invoice, [](const std::string& r, Entry& e) {
            // Returning false drops the invoice altogether. This test must stay the same as the
            // one in BalanceAtDate.
            if (records::Invoice.get(r, "INVTYPE2") != "0" || records::Invoice.get(r, "UNFINISHED") == "1")
                return false;
            const core::StoredDocumentTotals t = core::StoredInvoiceTotals(r);
            e.amounts[e.count++] = t.nett + t.gst;
            return true;
        });
        Read(kReceiptOrder, kReceipts, records::Receipt, [](const std::string& r, Entry& e) {
            // The four paid amounts are kept apart, not summed, because subtracting them one at a
            // time gives the same floating-point result as BalanceAtDate.
            for (int position : {24, 32, 40, 48})
                e.amounts[e.count++] = core::FieldVal8(r, position);
            return true;
        });
        // Read meets the records in record order, and a stable sort keeps that order among entries
        // of the same kind and date.
        for (auto& [code, entries] : byCode_)
            std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
                return x.order != y.order ? x.order < y.order : x.date < y.date;
            });
    }

    // A customer with no entries up to the date gets 0. An adjustment of 50, an invoice of 110 and
    // a receipt paying 40 and 20 give 50 + 110 - 40 - 20 = 100.
    double Of(const std::string& code) const {
        double balance = 0;
        const auto found = byCode_.find(code);
        if (found == byCode_.end()) return balance;
        for (const Entry& e : found->second)
            for (int i = 0; i < e.count; ++i) {
                // A receipt's amounts are taken off one by one.
                if (e.order == kReceiptOrder)
                    balance -= e.amounts[i];
                else
                    balance += e.amounts[i];
            }
        return balance;
    }

  private:
    // These values are also the first sort key, so their sequence sets the order in which the
    // kinds are added.
    enum { kAdjustmentOrder, kInvoiceOrder, kReceiptOrder };
    struct Entry {
        int order = 0;
        std::string date;
        // Sized for a receipt's four amounts; adjustments and invoices use one. The take functions
        // add without a bounds check, so a kind with more amounts needs a larger array.
        double amounts[4] = {0, 0, 0, 0};
        int count = 0;
    };

    template <typename Take> void Read(int order, int slot, const records::Layout& layout, Take take) {
        table::Data4* d = core::Slot(slot);
        if (!d) return;
        table::Tag4* tag = table::d4tagSelected(d);
        // With no tag selected the table is read in record order. The earlier tag is put back at
        // the end, because ScanUpTo depends on it for its seeks.
        table::d4tagSelect(d, nullptr);
        for (int rc = table::d4top(d); core::Positioned(rc); rc = table::d4skip(d, 1)) {
            const std::string& r = table::d4recordLow(d);
            // The tags keep deleted records out.
            if (r.empty() || r[0] == '*') continue;
            Entry e;
            e.order = order;
            e.date = layout.get(r, "DATE");
            // The date is tested before the amounts are worked out, so later documents cost no
            // more than reading the record. A document dated on the day itself counts.
            if (e.date > periodTo_) continue;
            if (take(r, e)) byCode_[layout.get(r, "CUSTCODE")].push_back(std::move(e));
        }
        table::d4tagSelect(d, tag);
    }

    std::string periodTo_;
    std::unordered_map<std::string, std::vector<Entry>> byCode_;
};

} // namespace

// Adjustments and invoices add to the balance and receipts take from it, in that order, to match
// BalancesUpTo.
double BalanceAtDate(const std::string& code, const std::string& periodTo) {
    double balance = 0;
    ScanUpTo(kAdjustments, records::Adjust, code, periodTo,
             [&](const std::string& r) { balance += core::FieldVal10(r, 24); });
    ScanUpTo(kInvoices, records::Invoice, code, periodTo, [&](const std::string& r) {
        if (records::Invoice.get(r, "INVTYPE2") != "0" || records::Invoice.get(r, "UNFINISHED") == "1") return;
        const core::StoredDocumentTotals t = core::StoredInvoiceTotals(r);
        balance += t.nett + t.gst;
    });
    ScanUpTo(kReceipts, records::Receipt, code, periodTo, [&](const std::string& r) {
        for (int position : {24, 32, 40, 48})
            balance -= core::FieldVal8(r, position);
    });
    return balance;
}

long WriteBalancesAt(const BalancesAtChoice& c, const std::function<void(const std::string&)>& progress) {
    Write(" 9 80  2 6  910 1932 5411 6711");
    Write("Trial Balance at " + c.date + ".");
    Write("# 5Balances at " + c.date);
    Write(" Code   SearchKey Customer" + std::string(25, ' ') + "  Current Bal  Bal at Date  ");
    core::PeriodTo = core::DateToKey(c.date);
    double totalCurrent = 0, totalAt = 0;
    long listed = 0;
    // Built once, after PeriodTo is set and before the customer loop, so each customer below costs
    // a lookup and no seeks.
    const BalancesUpTo balances(core::PeriodTo);
    core::SelectTag(kCustomers, kSearchKeyTag);
    table::Data4* customers = core::Slot(kCustomers);
    for (int rc = table::d4top(customers); core::Positioned(rc); rc = table::d4skip(customers, 1)) {
        const std::string customer = core::GetRecord(kCustomers);
        const std::string code = records::Customer.get(customer, "CODE");
        if (code == "000000") continue;
        // Called before the filters, so progress also moves for customers who are not listed.
        progress(records::Customer.get(customer, "NAME"));
        if (!Passes(c, customer)) continue;
        ++listed;
        const double at = balances.Of(code);
        // This figure comes from the customer record itself, not from the documents, so the two
        // columns are reached independently.
        const double current = core::CustomerBalance(customer);
        totalCurrent += current;
        totalAt += at;
        Write(" " + code + " " + records::Customer.get(customer, "SEARCHKEY") + " " +
              records::Customer.get(customer, "NAME") + core::FormatMoney(current, 13) + core::FormatMoney(at, 13));
    }
    Write("# 1" + std::string(180, '_'));
    // The 51 blanks match the heading before its balance columns: 26 characters of text and 25
    // blanks. Each amount is 13 wide, as are the two balance captions.
    Write(std::string(51, ' ') + core::FormatMoney(totalCurrent, 13) + core::FormatMoney(totalAt, 13));
    Write("# 5Number = " + std::to_string(listed));
    // Takes the customer table off the search key order used for the walk.
    core::SelectTag(kCustomers, kCustomers);
    return listed;
}

} // namespace receivables
