// The demo supplier invoices, saved as the supplier invoice screen saves them: in November 40 of
// the 60 metres of MLD-BLK35 on the demo order 00003305 arrive with its freight (the mat boards
// are still to come), and Clearview's UV glass arrives before its invoice, as an unfinished one;
// in December Swift Freight bills a delivery and its packing, two service lines on two expense
// ledgers.
// The demo supplier adjustments are saved as the supplier adjustments screen saves them.
#include "core/formats.h"
#include "demo_invoices.h"
#include "demo_run_state.h"
#include "main/purchasing/invoice_save.h"
#include "main/purchasing/order_lines.h"
#include "main/purchasing/sadjustment_save.h"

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
    std::vector<purchasing::SupplierInvoiceEntry> invoices(3);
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
    purchasing::SupplierInvoiceEntry& swift = invoices[2];
    swift.numberBox = "SF20902 ";
    swift.supplierCode = "000003";
    swift.documentDate = "20261213";
    swift.detail = "Freight and handling";
    swift.serviceLines = {purchasing::BuildOrderServiceLine("Freight Melbourne to workshop", "1", "6160", 60, 6),
                          purchasing::BuildOrderServiceLine("Handling and packing", "2", "6150", 12.5, 1.25)};
    for (purchasing::SupplierInvoiceEntry& e : invoices) {
        const purchasing::LineTotals t = purchasing::TotalsOfLines(e.productLines, e.serviceLines);
        e.totalEx = core::FormatMoney(t.Ex(), 8);
        e.totalInc = core::FormatMoney(t.Inc(), 8);
        const purchasing::SupplierInvoiceResult r = purchasing::SaveSupplierInvoice(e, NoToEveryQuestion());
        if (!r.done || !shown.empty()) {
            error = "cannot save the demo supplier invoice of " + e.documentDate + ": " +
                    (shown.empty() ? r.message : shown);
            return false;
        }
    }
    return true;
}

bool SaveDemoSupplierAdjustments(const std::string& prefix, std::string& error) {
    RunStateKept kept;
    std::string shown;
    StartDemoSaves(prefix, shown);
    if (!core::OpenAdjustmentTables("supplier", "SAdjust", "genled")) {
        error = "cannot open the tables of the demo supplier adjustments";
        return false;
    }
    // Swift Freight came over with a balance owing; Alpine credits two damaged mouldings.
    std::vector<purchasing::SupplierAdjustmentEntry> adjustments(2);
    adjustments[0].code = "000003";
    adjustments[0].date = "01-12-2026";
    adjustments[0].amount = "385.00";
    adjustments[0].gst = "0";
    adjustments[0].details = "Opening Balance";
    adjustments[0].type = 1;
    adjustments[0].period = 1;
    adjustments[1].code = "000001";
    adjustments[1].date = "09-12-2026";
    adjustments[1].taxInvoice = "AMC1187";
    adjustments[1].amount = "-46.20";
    adjustments[1].gst = "-4.20";
    adjustments[1].details = "Credit for damaged mouldings";
    adjustments[1].period = 0;
    adjustments[1].account = "5020";
    for (const purchasing::SupplierAdjustmentEntry& a : adjustments) {
        const purchasing::SupplierAdjustmentResult r = purchasing::SaveSupplierAdjustment(a);
        if (!r.saved || !shown.empty()) {
            error = "cannot save the demo supplier adjustment of " + a.date + ": " +
                    (shown.empty() ? r.message : shown);
            return false;
        }
    }
    return true;
}

} // namespace tools
