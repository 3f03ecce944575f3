#include "ageing.h"
#include "formats.h"
#include "platform/table/table.h"
#include "records/adjust.h"
#include "records/customer.h"
#include "records/invoice.h"
#include "records/receipt.h"
#include "run_state.h"
#include "stored_invoice_totals.h"
#include "table_access.h"

namespace core {
namespace {

constexpr int kAdjustments = 3;
constexpr int kInvoices = 4;
constexpr int kReceipts = 5;
constexpr int kDefaultCodeColumn = 24;

// Walks the records of `code` dated before PeriodFrom along the slot's code + date tag.
template <class Each>
void BeforePeriod(int slot, const records::Layout& layout, const std::string& code, Each each) {
    table::Data4* d = Slot(slot);
    for (int rc = table::d4seek(d, code + " "); Positioned(rc); rc = table::d4skip(d, 1)) {
        const std::string r = GetRecord(slot);
        if (layout.get(r, "CUSTCODE") != code || layout.get(r, "DATE") >= PeriodFrom) break;
        each(r);
    }
}

} // namespace

void CustomerBroughtForward() {
    const std::string customer = PadRight(MasterRecord, static_cast<int>(records::Customer.recordWidth()));
    const std::string own = records::Customer.get(customer, "CODE");
    const std::string headOffice = records::Customer.get(customer, "HEADOFFICE");
    const std::string account = NumericValue(headOffice) != 0 ? headOffice : own;
    BroughtForward = 0;
    BeforePeriod(kAdjustments, records::Adjust, own, [](const std::string& r) {
        BroughtForward += NumericValue(records::Adjust.get(r, "TOTAL"));
    });
    // Only the invoices the customer's listing shows: standard, finished, and its own at the
    // listing column.
    BeforePeriod(kInvoices, records::Invoice, account, [&own](const std::string& r) {
        const bool branch = records::Invoice.get(r, "BRANCHCODE") != "      ";
        const int column = branch && CustomerCodeColumn != 0 ? CustomerCodeColumn : kDefaultCodeColumn;
        if (records::Invoice.get(r, "INVTYPE2") != "0" || records::Invoice.get(r, "UNFINISHED") == "1" ||
            r.substr(static_cast<size_t>(column - 1), 6) != own)
            return;
        const StoredDocumentTotals t = StoredInvoiceTotals(r);
        BroughtForward += t.nett + t.gst;
    });
    BeforePeriod(kReceipts, records::Receipt, own, [](const std::string& r) {
        for (const char* paid : {"PAID90", "PAID60", "PAID30", "PAIDCUR"})
            BroughtForward -= NumericValue(records::Receipt.get(r, paid));
    });
}

} // namespace core
