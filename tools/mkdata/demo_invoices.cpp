// The demo invoices: saved by the invoice save itself once every other demo row and file is
// written, so that their numbers, headers, lines, the jobs they name, the customers' balances, the
// ledger, stock and the counters of unfinished invoices stand as such saves leave them.
#include "demo_invoices.h"

#include "demo_run_state.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/formats.h"
#include "core/formula_file.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/customer_fields.h"
#include "main/jobs/task_state.h"
#include "main/sales/dispatch_details.h"
#include "main/sales/invoice_save.h"
#include "main/sales/invoice_slots.h"
#include "platform/table/table.h"
#include "records/customer.h"
#include "records/invprod.h"
#include "records/job.h"

namespace tools {
namespace {

using namespace sales::invoice_slots;

// In the order they were saved: the counter draws 00010479 to 00010483 for them.
const std::vector<DemoInvoice>& Invoices() {
    static const std::vector<DemoInvoice> invoices = {
        // For the branch of the Harbourside group: the head office's account owes it.
        {"20261209", "000002", "Stock order", "", false,
         {{"MLD-OAK20", "12", "7.50"}, {"MAT-WHT", "4", "14.00"}, {"GLS-2MM", "2", "18.70"}},
         "",
         "",
         "12.5"},
        {"20261211", "000005", "Stock order", "", false,
         {{"MLD-OAK20", "6", "7.50"}, {"MAT-BLK", "3", "14.60"}, {"BCK-MDF3", "5", "5.40"}},
         "",
         "",
         "",
         true},
        {"20261214", "000001", "Framing job 5228", "00005228", false, {},
         "Deliver to the rear loading dock in Wharf Lane.\r\nRing 03 9555 0100 on arrival.", "HS-2291", "",
         false, "TN4471"},
        // Still open: its moulding is counted on unfinished invoices, its job takes no stock yet.
        {"20261215", "000003", "Framing job 5229", "00005229", true, {{"MLD-OAK20", "12", "6.72"}}},
        // A wholesale customer's stock order at the wholesale prices.
        {"20261215", "000003", "Stock order", "", false, {{"MAT-WHT", "10", "14.00"}, {"GLS-UV", "2", "58.00"}},
         "", "GO-4490"},
    };
    return invoices;
}

// The invoice editor's sales entry for one invoice, with its lines, job, date and level as the
// editor holds them; empty message when it is ready to save.
std::string Prepare(const DemoInvoice& d, sales::InvoiceEntry& entry, sales::DocumentFigures& figures) {
    core::Today = d.date;
    if (core::FindRecord(d.customer, kCustomer) != 0) return "no customer " + d.customer;
    const std::string customer = core::RecordBuffer;
    figures = {};
    figures.date = d.date;
    figures.priceLevel = records::Customer.get(customer, "TRADE") == "T" ? 1 : 0;

    if (!d.job.empty()) {
        if (core::FindRecord(d.job, kJob) != 0) return "no job " + d.job;
        const std::string job = core::RecordBuffer;
        figures.jobNumber = d.job;
        figures.jobCharges = {d.job, records::Job.get(job, "DATE"), records::Job.get(job, "DUEDATE"),
                              records::Job.get(job, "DISCOUNT")};
        figures.priceLevel = core::ParseInt(records::Job.get(job, "TRADE"));
        // The totals the job's own save kept of its tasks.
        auto& t = figures.jobTaskTotals;
        t[1] = core::NumericValue(records::Job.get(job, "TOTCOST"));
        t[2] = core::NumericValue(records::Job.get(job, "TOTEX"));
        t[4] = core::NumericValue(records::Job.get(job, "TOTGST"));
        t[3] = t[2] + t[4];
    }

    for (const DemoInvoiceLine& l : d.lines) {
        std::string stored = records::Invprod.blankRecord();
        records::Invprod.set(stored, "PRODCODE", l.code);
        records::Invprod.set(stored, "QTY", core::RightAlignNum(l.quantity, 4));
        records::Invprod.set(stored, "PRICE", core::FormatMoney(core::NumericValue(l.price), 8));
        if (core::FindRecord(l.code, kProduct) != 0) return "no product " + l.code;
        figures.productLines.push_back(
            sales::LoadedInvoiceProductLine(stored, true, core::RecordBuffer, figures.priceLevel));
    }

    entry = {};
    entry.number = "";
    entry.customerCode = d.customer;
    // The editor offers the customer's e-mail address for the "As PDF" print.
    entry.email = core::CustomerEmail(customer);
    entry.reference = d.reference;
    entry.deliveryInstruction = d.delivery;
    entry.orderNumber = d.order;
    entry.deposit = core::FormatMoney(0, 8);
    entry.unfinished = d.unfinished;
    entry.consignment = d.consignment;
    entry.proforma = d.proforma;
    entry.commission = d.commission;
    entry.urgent = d.urgent;
    return {};
}

// The invoice just saved marked dispatched on its day with the consignment note.
std::string Dispatch(const std::string& header, const DemoInvoice& d) {
    const std::string number = records::Mid(header, 2, 8);
    core::SelectTag(kInvoice, kInvoice);
    if (core::FindRecord(number, kInvoice) != 0) return "no invoice " + number;
    sales::DispatchDetails details;
    details.dispatched = true;
    details.date = core::DateToDisplay(d.date);
    details.conNote = d.conNote;
    if (!sales::SaveDispatchDetails(table::d4recNoLow(core::Slot(kInvoice)), number, details).empty())
        return "cannot dispatch " + number;
    return {};
}

} // namespace

std::string SaveEnteredInvoice(const DemoInvoice& d, const std::string& shown, std::string& header) {
    sales::InvoiceEntry entry;
    sales::DocumentFigures figures;
    std::string error = Prepare(d, entry, figures);
    if (!error.empty()) return error;
    const sales::InvoiceSaveResult r = sales::SaveInvoice(entry, figures);
    if (!shown.empty()) return shown;
    if (r.outcome != sales::InvoiceSaveResult::Saved) return r.message;
    header = r.header;
    return {};
}

bool SaveDemoInvoices(const std::string& prefix, std::string& error) {
    RunStateKept kept;
    std::string shown;
    StartDemoSaves(prefix, shown);
    core::OpenDataFile("gst", core::kGstRateFile, 20);
    core::LoadFormulaRecord();
    if (!core::IsFileOpen(core::kGstRateFile) || !OpenInvoiceTables()) {
        error = "cannot open the tables of the demo invoices";
        return false;
    }
    for (const DemoInvoice& d : Invoices()) {
        std::string header;
        error = SaveEnteredInvoice(d, shown, header);
        if (error.empty() && !d.conNote.empty()) error = Dispatch(header, d);
        if (!error.empty()) {
            error = "cannot save the demo invoice of " + d.date + ": " + error;
            return false;
        }
    }
    core::CloseAllTables();
    return SaveDemoPostings(error);
}

} // namespace tools
