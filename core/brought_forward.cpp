#include "ageing.h"

#include <vector>

#include "formats.h"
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
constexpr int kSupplierInvoices = 4;
constexpr int kPayments = 5;
constexpr int kExpenses = 6;
constexpr int kDefaultCodeColumn = 24;

// Walks the records of `code` (in the field `codeField`) dated before PeriodFrom along the slot's
// code + date tag.
template <class Each>
void BeforePeriod(int slot, const records::Layout& layout, const char* codeField, const std::string& code,
                  Each each) {
    table::Data4* d = Slot(slot);
    for (int rc = table::d4seek(d, code + " "); Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string r = GetRecord(slot);
        if (layout.get(r, codeField) != code || layout.get(r, "DATE") >= PeriodFrom) break;
        each(r);
    }
}

// Adds the numeric values of the record's `fields` to BroughtForward, each with `sign`.
auto AddFields(std::vector<const char*> fields, const records::Layout& layout, double sign) {
    return [fields = std::move(fields), &layout, sign](const std::string& r) {
        for (const char* field : fields)
            BroughtForward += sign * NumericValue(layout.get(r, field));
    };
}

} // namespace

void CustomerBroughtForward() {
    const std::string customer = PadRight(MasterRecord, static_cast<int>(records::Customer.recordWidth()));
    const std::string own = records::Customer.get(customer, "CODE");
    const std::string headOffice = records::Customer.get(customer, "HEADOFFICE");
    const std::string account = NumericValue(headOffice) != 0 ? headOffice : own;
    BroughtForward = 0;
    BeforePeriod(kAdjustments, records::Adjust, "CUSTCODE", own, AddFields({"TOTAL"}, records::Adjust, 1));
    // Only the invoices the customer's listing shows: standard, finished, and its own at the
    // listing column.
    BeforePeriod(kInvoices, records::Invoice, "CUSTCODE", account, [&own](const std::string& r) {
        const bool branch = records::Invoice.get(r, "BRANCHCODE") != "      ";
        const int column = branch && CustomerCodeColumn != 0 ? CustomerCodeColumn : kDefaultCodeColumn;
        if (records::Invoice.get(r, "INVTYPE2") != "0" || records::Invoice.get(r, "UNFINISHED") == "1" ||
            r.substr(static_cast<size_t>(column - 1), 6) != own)
            return;
        const StoredDocumentTotals t = StoredInvoiceTotals(r);
        BroughtForward += t.nett + t.gst;
    });
    BeforePeriod(kReceipts, records::Receipt, "CUSTCODE", own,
                 AddFields({"PAID90", "PAID60", "PAID30", "PAIDCUR"}, records::Receipt, -1));
}

void SupplierBroughtForward() {
    const std::string own = records::Supplier.get(PadRight(MasterRecord, 7), "CODE");
    BroughtForward = 0;
    BeforePeriod(kAdjustments, records::Sadjust, "SUPPCODE", own, AddFields({"TOTAL"}, records::Sadjust, 1));
    BeforePeriod(kSupplierInvoices, records::Sinvoice, "SUPPCODE", own,
                 AddFields({"TOTALEX", "GST"}, records::Sinvoice, 1));
    BeforePeriod(kPayments, records::Spayment, "CODE", own, AddFields({"AMOUNT"}, records::Spayment, -1));
    BeforePeriod(kExpenses, records::Expense, "SUPPCODE", own, AddFields({"TOTAL"}, records::Expense, 1));
}

} // namespace core
