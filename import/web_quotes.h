#pragma once
// The web-quote import: each line of a web shop's order file (comma-separated) becomes a quote of
// the web customer with its product lines, priced as the file says.
#include <functional>
#include <string>
#include <vector>

namespace data_import {

// Table slots the import works on, opened by the screen: customers by search key, products by code,
// quotes and their product lines by number.
inline constexpr int kWebCustomerSlot = 1;
inline constexpr int kWebProductSlot = 2;
inline constexpr int kWebQuoteSlot = 4;
inline constexpr int kWebQuoteLineSlot = 6;

// Opens the four tables into their slots; false when the program is ending instead.
bool OpenWebQuoteTables();

struct WebImportOutcome {
    enum Kind {
        Done,
        NoFile,             // "No file selected!"
        NoWebCustomer,      // "No Web customer!"
        NotFoundUnwritable, // NotFound.txt could not be created: nothing read
        Stopped,            // a read or write failed (or the program is ending) after `lines` lines
    } kind = Done;
    int quotesAdded = 0;
    long lines = 0;
};

// Imports the file at `path` (trimmed; the tables open). Refused lines go to NotFound.txt unchanged.
// `showLines` receives, for each line, the product lines of its quote as they are listed.
WebImportOutcome ImportWebQuotes(const std::string& path,
                                 const std::function<void(const std::vector<std::string>&)>& showLines = {});

} // namespace data_import
