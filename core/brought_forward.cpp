/*
 * Works out a balance as it stood before PeriodFrom by adding up dated records, without using the
 * age buckets. The party comes from MasterRecord, which must be loaded along with PeriodFrom. Each
 * table is walked by BeforePeriod, which hands the matching records to a callback that adds to one
 * running total. Without a held tag the walk follows whatever tag is selected on the slot, so the
 * code + date tag must be selected beforehand.
 */
#include "ageing.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "formats.h"
#include "held_tags.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/expense.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "records/sadjust.h"
#include "records/sinvoice.h"
#include "records/spayment.h"
#include "records/supplier.h"
#include "run_state.h"
#include "stored_invoice_totals.h"
#include "table_access.h"

namespace core {
namespace {

constexpr int kAdjustments = 3;
constexpr int kInvoices = 4;
constexpr int kReceipts = 5;
// Slots 4 and 5 hold different tables for a supplier than for a customer, so the right set must be
// open before either function runs.
constexpr int kSupplierInvoices = 4;
constexpr int kPayments = 5;
constexpr int kExpenses = 6;
constexpr int kDefaultCodeColumn = 24;

// The bytes of `field` in `record` (fewer when the record is short).
std::string_view FieldIn(std::string_view record, const records::Field& field) {
    // Field positions count from 1. The start is held to the record's length because substr throws
    // beyond it.
    const auto start = std::min(static_cast<size_t>(field.position - 1), record.size());
    return record.substr(start, static_cast<size_t>(field.length));
}

// Walks the records of `code` (in the field `codeField`) dated before PeriodFrom along the slot's
// code + date tag, or along its held tag.
template <class Each>
void BeforePeriod(const HeldTags* held, int slot, const records::Layout& layout, const char* codeField,
                  const std::string& code, Each each) {
    const records::Field& codeAt = layout.field(codeField);
    const records::Field& dateAt = layout.field("DATE");
    // Dates compare as text, which is also their time order in yyyymmdd form. A record dated on
    // PeriodFrom itself is left out.
    auto before = [&](std::string_view r) {
        return FieldIn(r, codeAt) == code && FieldIn(r, dateAt) < PeriodFrom;
    };
    if (const HeldTag* tag = held ? held->Of(slot) : nullptr) {
        // Stopping at the first record that fails is right only because the tag runs by code and
        // then date: no earlier record of this code can follow.
        for (std::size_t at = tag->Seek(code + " "); at < tag->size() && before(tag->Record(at)); ++at)
            each(tag->Record(at));
        return;
    }
    table::Data4* d = Slot(slot);
    for (int rc = table::d4seek(d, code + " "); Positioned(rc); rc = table::d4skip(d, 1)) {
        // The callback gets a view of this copy, valid only during the call.
        const std::string r = GetRecord(slot);
        if (!before(r)) break;
        each(r);
    }
}

// Adds the numeric values of the record's `fields` to `total`, each with `sign`.
auto AddFields(double& total, std::initializer_list<const char*> names, const records::Layout& layout,
               double sign) {
    // Looked up by name once here, not again for each record.
    std::vector<const records::Field*> fields;
    for (const char* name : names)
        fields.push_back(&layout.field(name));
    // The total is held by reference, so the callback must not outlive the caller's variable. The
    // field list moves into the callback.
    return [&total, fields = std::move(fields), sign](std::string_view r) {
        for (const records::Field* field : fields)
            total += sign * NumericValue(FieldIn(r, *field));
    };
}

} // namespace

double CustomerBroughtForward(const HeldTags* held) {
    // Padded to full width so that fields can be read from a MasterRecord that is short or not
    // loaded.
    const std::string customer = PadRight(MasterRecord, static_cast<int>(records::Customer.recordWidth()));
    const std::string own = records::Customer.get(customer, "CODE");
    const std::string headOffice = records::Customer.get(customer, "HEADOFFICE");
    // A blank or zero head office code means the customer has its own account.
    const std::string account = NumericValue(headOffice) != 0 ? headOffice : own;
    double total = 0;
    BeforePeriod(held, kAdjustments, records::Adjust, "CUSTCODE", own,
                 AddFields(total, {"TOTAL"}, records::Adjust, 1));
    // Only the invoices the customer's listing shows: standard, finished, and its own at the
    // listing column.
    const records::Field& branchAt = records::Invoice.field("BRANCHCODE");
    const records::Field& kindAt = records::Invoice.field("INVTYPE2");
    const records::Field& unfinishedAt = records::Invoice.field("UNFINISHED");
    // Invoices are walked under the account, so for a branch this passes all the head office's
    // invoices, and the code test below picks out its own.
    BeforePeriod(held, kInvoices, records::Invoice, "CUSTCODE", account, [&](std::string_view r) {
        const bool branch = FieldIn(r, branchAt) != "      ";
        // Columns count from 1: with no branch on the invoice, the code is compared at column 24,
        // offset 23.
        const int column = branch && CustomerCodeColumn != 0 ? CustomerCodeColumn : kDefaultCodeColumn;
        // Returning skips this one invoice; the walk goes on to the next.
        if (FieldIn(r, kindAt) != "0" || FieldIn(r, unfinishedAt) == "1" ||
            r.substr(static_cast<size_t>(column - 1), 6) != own)
            return;
        const StoredDocumentTotals t = StoredInvoiceTotals(r);
        total += t.nett + t.gst;
    });
    // A receipt is spread over four amounts, one for each age bucket, and all of them reduce the
    // balance.
    BeforePeriod(held, kReceipts, records::Receipt, "CUSTCODE", own,
                 AddFields(total, {"PAID90", "PAID60", "PAID30", "PAIDCUR"}, records::Receipt, -1));
    return total;
}

double SupplierBroughtForward(const HeldTags* held) {
    // Seven characters are enough to reach the end of the code, at 2-7.
    const std::string own = records::Supplier.get(PadRight(MasterRecord, 7), "CODE");
    double total = 0;
    BeforePeriod(held, kAdjustments, records::Sadjust, "SUPPCODE", own,
                 AddFields(total, {"TOTAL"}, records::Sadjust, 1));
    // The amount and its GST are separate fields here, so both are added.
    BeforePeriod(held, kSupplierInvoices, records::Sinvoice, "SUPPCODE", own,
                 AddFields(total, {"TOTALEX", "GST"}, records::Sinvoice, 1));
    BeforePeriod(held, kPayments, records::Spayment, "CODE", own,
                 AddFields(total, {"AMOUNT"}, records::Spayment, -1));
    BeforePeriod(held, kExpenses, records::Expense, "SUPPCODE", own,
                 AddFields(total, {"TOTAL"}, records::Expense, 1));
    return total;
}

} // namespace core
