// The demo supplier invoices, saved as the supplier invoice screen saves them: in November 40 of
// the 60 metres of MLD-BLK35 on the demo order 00003305 arrive with its freight (the mat boards
// are still to come), and Clearview's UV glass arrives before its invoice, as an unfinished one.
#include "core/formats.h"
#include "demo_invoices.h"
#include "demo_run_state.h"
#include "main/purchasing/invoice_save.h"
#include "main/purchasing/order_lines.h"

namespace tools {

bool SaveDemoSupplierInvoices(const std::string& prefix, std::string& error) {
    RunStateKept kept;
    std::string shown;
    StartDemoSaves(prefix, shown);
    core::Today = "20261214";
    if (!purchasing::OpenSupplierInvoiceTables()) {
        error = "cannot open the tables of the demo supplier invoices";
        return false;
    }
    std::vector<purchasing::SupplierInvoiceEntry> invoices(2);
    purchasing::SupplierInvoiceEntry& alpine = invoices[0];
    alpine.numberBox = "AM50211 ";
    alpine.supplierCode = "000001";
    alpine.documentDate = "20261118";
    alpine.detail = "Part delivery, mats to follow";
    alpine.selectedOrder = "00003305";
    alpine.takenProductCount = 2;
    alpine.takenServiceCount = 1;
    alpine.productLines = {
        purchasing::BuildOrderProductLine("MLD-BLK35", "Black Gloss Moulding 35mm", 40, 5.8, 0.58)};
    alpine.serviceLines = {purchasing::BuildOrderServiceLine("Freight to the workshop", "1", "6160", 50, 5)};
    purchasing::SupplierInvoiceEntry& clearview = invoices[1];
    clearview.numberBox = std::string(8, ' ');
    clearview.unfinished = true;
    clearview.supplierCode = "000002";
    clearview.documentDate = "20261125";
    clearview.detail = "Glass, invoice to come";
    clearview.productLines = {purchasing::BuildOrderProductLine("GLS-UV", "UV Protective Glass 2mm", 10, 32, 3.2)};
    for (purchasing::SupplierInvoiceEntry& e : invoices) {
        const purchasing::LineTotals t = purchasing::TotalsOfLines(e.productLines, e.serviceLines);
        e.totalEx = core::FormatMoney(t.Ex(), 8);
        e.totalInc = core::FormatMoney(t.Inc(), 8);
        const purchasing::SupplierInvoiceResult r =
            purchasing::SaveSupplierInvoice(e, [](const std::string&) { return false; });
        if (!r.done || !shown.empty()) {
            error = "cannot save the demo supplier invoice of " + e.documentDate + ": " +
                    (shown.empty() ? r.message : shown);
            return false;
        }
    }
    return true;
}

} // namespace tools
