#pragma once
// The demo receipts, saved by the receipts save once the demo invoices are in.
#include <string>

namespace tools {

// ccard.dat of the demo folder: three card types.
std::string DemoCardTypes();

// "Email Message.txt": the body of the statement e-mails.
std::string DemoStatementMessage();

// Saves the demo receipts into the data folder at `prefix`. False, with `error` set, when one
// could not be saved.
bool SaveDemoReceivables(const std::string& prefix, std::string& error);

} // namespace tools
