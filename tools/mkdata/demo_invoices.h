#pragma once
// The demo invoices, saved into a demo data folder whose other rows and files are written.
#include <string>
#include <vector>

namespace tools {

struct DemoInvoiceLine {
    std::string code;
    std::string quantity;
    std::string price;
};

// An invoice as entered in the invoice editor.
struct DemoInvoice {
    std::string date; // yyyymmdd
    std::string customer;
    std::string reference;
    std::string job; // blank: none
    bool unfinished = false;
    std::vector<DemoInvoiceLine> lines;
    std::string delivery = ""; // the delivery instruction the editor offered from the customer's
    std::string order = "";
    std::string commission = ""; // the rep's commission as typed
    bool urgent = false;
    std::string conNote = ""; // dispatched on its day with this consignment note
    bool consignment = false;
    bool proforma = false;
};

// Saves `d` as the invoice editor saves it, its effects included, on the invoice editor's tables
// (OpenInvoiceTables) with the saves' run state set up. Empty, with `header` the header written,
// or what went wrong (`shown`: the first message the save showed).
std::string SaveEnteredInvoice(const DemoInvoice& d, const std::string& shown, std::string& header);

// Saves the demo invoices into the data folder at `prefix` (ending in "/") as the invoice editor
// saves them, their effects included. False, with `error` set, when one could not be saved.
bool SaveDemoInvoices(const std::string& prefix, std::string& error);

// Saves the demo manual postings as the posting screen saves them, with the run state the invoice
// saves set up. False, with `error` set, when one could not be saved.
bool SaveDemoPostings(std::string& error);

// Saves the demo stock adjustments as the product screen's "Adjust Current Stock" saves them.
// False, with `error` set, when one could not be saved.
bool SaveDemoStockAdjustments(const std::string& prefix, std::string& error);

// Saves the demo purchase order as the purchase order screen saves it, its lines put on order.
// False, with `error` set, when it could not be saved or drew another number than 00003305.
bool SaveDemoPurchaseOrders(const std::string& prefix, std::string& error);

// Saves the demo supplier invoices as the supplier invoice screen saves them (stock received against
// the demo order, an unfinished invoice). False, with `error` set, when one could not be saved.
bool SaveDemoSupplierInvoices(const std::string& prefix, std::string& error);

// Saves the demo supplier adjustments (an opening balance, a credit) as the supplier adjustments
// screen saves them. False, with `error` set, when one could not be saved.
bool SaveDemoSupplierAdjustments(const std::string& prefix, std::string& error);

} // namespace tools
