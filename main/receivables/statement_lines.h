#pragma once
// The lines that make a customer's transactions listing a statement in report 9: the e-mail
// instruction block for the PDF printer, the letterhead, the address block, the remittance
// advice and the directive that closes each customer's statement. Each writes to the open
// report file (core::ReportOutput()).
#include <string>
#include <string_view>

namespace receivables {

// The body of the statement e-mail: "Email Message.txt" of the data folder, read whole as bytes.
struct StatementEmailText {
    bool ok = false;
    std::string text;
    std::string message; // why the run is refused when not ok
};
// Refuses a missing or unreadable file, and a text of more than 25 lines (as the report reader
// splits them), which would not fit on the instruction page.
StatementEmailText LoadStatementEmailText();

// "PDFinstructions" and the e-mail instruction block to `recipient` for the statement of
// customer `customerCode` ending `periodTo` (yyyymmdd), padded with empty lines to the 30 lines
// the report printer takes onto the instruction page.
void StatementEmailBlock(std::string_view recipient, std::string_view periodTo, std::string_view customerCode,
                         std::string_view messageText);
// The business's name, ABN, address and phones from ConfigRecord1, then "STATEMENT".
void StatementLetterhead();
// The customer's address, with the credit limit when the address takes three lines.
void StatementAddressBlock(const std::string& customer);
// The remittance advice: the business's bank details, the customer's name, the age analysis when
// asked for, and the balance owing: the closing balance, or with a bucket offset (the last-month
// balances) the four last-month buckets added.
void RemittanceAdvice(const std::string& customer, double closingBalance, int bucketOffset, bool ageAnalysis);
// "EndDoc" for a statement as PDF (one print job each), else "NeNewPage" unless the run is for
// one customer.
void StatementEndDirective(bool statement, bool pdf, bool oneCustomer);

} // namespace receivables
