#pragma once
// What the invoice and quote saves both read of their editor's header.
#include <string>

namespace sales {

struct DocumentHeaderEntry {
    std::string number;       // blank or zeros for a new document
    std::string customerCode; // the customer shown; "$$$$$$" the cash customer
    std::string orderNumber;  // up to 13 characters
    std::string department;
    std::string reference;
    std::string discount; // as typed: an amount, or a percentage with "%"
    std::string email;
    std::string deposit; // the deposit label's caption
    std::string comment;
    std::string deliveryInstruction;
    bool printAsPdf = false;
    bool urgent = false;
    bool idOrder = false;
};

} // namespace sales
