#pragma once
// What the invoice and quote saves read of their editor: its header boxes (DocumentHeaderEntry)
// and, beside them, the figures of the document (DocumentFigures), which the saves, the totals and
// the conversions take as they are given.
#include <array>
#include <string>
#include <vector>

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

// The document's lines, its attached job, its date and its price level.
struct DocumentFigures {
    std::string date;   // yyyymmdd; empty when no valid date was taken
    int priceLevel = 0; // 0 wholesale, 1 trade
    // The product and service lines in list order (layouts in document_lines.h), no empty one.
    std::vector<std::string> productLines;
    std::vector<std::string> serviceLines;
    // The attached job: its number (empty for none), its header as four 8-character texts (number,
    // date, due date, discount as typed), and its task totals (1) cost, (2) price ex GST, (3) price
    // inc GST, (4) GST, (5) discount, (6) GST on the discount.
    std::string jobNumber;
    std::array<std::string, 4> jobCharges{};
    std::array<double, 7> jobTaskTotals{};
    // The quote's own job: its task records in order, as the temp task file holds them.
    std::vector<std::string> tasks;
};

// The figures an editor holds in the run state, as it hands them to a save: ProductLines and
// ServiceLines, JobNumber, JobCharges and JobTaskTotals, DocumentDate and PriceLevel. The tasks
// stay empty; the quote editor adds those of its temp task file.
DocumentFigures HeldDocumentFigures();

} // namespace sales
