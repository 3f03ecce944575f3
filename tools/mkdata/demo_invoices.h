#pragma once
// The demo invoices, saved into a demo data folder whose other rows and files are written.
#include <string>

namespace tools {

// Saves the demo invoices into the data folder at `prefix` (ending in "/") as the invoice editor
// saves them, their effects included. False, with `error` set, when one could not be saved.
bool SaveDemoInvoices(const std::string& prefix, std::string& error);

// Saves the demo manual postings as the posting screen saves them, with the run state the invoice
// saves set up. False, with `error` set, when one could not be saved.
bool SaveDemoPostings(std::string& error);

// Saves the demo supplier invoices as the supplier invoice screen saves them (stock received against
// the demo order, an unfinished invoice). False, with `error` set, when one could not be saved.
bool SaveDemoSupplierInvoices(const std::string& prefix, std::string& error);

// Saves the demo supplier adjustments (an opening balance, a credit) as the supplier adjustments
// screen saves them. False, with `error` set, when one could not be saved.
bool SaveDemoSupplierAdjustments(const std::string& prefix, std::string& error);

} // namespace tools
