#pragma once
// Converting a stored quote into an unfinished invoice: the whole quote from the quote editor, or
// the product lines chosen in the product lines editor. One update under the update lock writes
// the invoice with its lines, moves the converted quantities from the quote kind's commitment to
// the unfinished-invoice counter and adds manufactured products to the current stock job.
#include <string>
#include <utility>
#include <vector>

#include "quote_save.h"

namespace sales {

// The credit question of a conversion, asked before anything else; empty when the customer of
// MasterRecord has no credit limit above 0.1, when the total of the quote as its entry and figures
// show it fits what the limit leaves, or (chosen lines) when that total is not above 0.1.
std::string ConversionCreditQuestion(const QuoteEntry& entry, const DocumentFigures& figures, bool whole);

struct QuoteConversion {
    std::string quoteNumber;
    bool whole = true;
    bool addToStockJob = false;
    // Chosen lines: the product lines (ProductLine layout) to convert, in list order.
    std::vector<std::string> chosenLines;

    bool converted = false;    // false: the quote was not found, nothing changed
    std::string message;       // a refusal to show (the quote was converted meanwhile)
    std::string invoiceNumber; // the new unfinished invoice
    std::string stockJob;      // the current stock job when a line was added to it, for the screen
    std::string header;        // its header as written
    // Chosen lines: each stored quote line the conversion marked converted, as it was before and
    // as written, so that the editor's image of the loaded quote follows this desk's own change.
    std::vector<std::pair<std::string, std::string>> markedLines;
};

// The conversion, on the quote editor's table slots; takes and releases the update lock.
void ConvertQuote(QuoteConversion& conversion);

} // namespace sales
