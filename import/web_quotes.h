#pragma once
// The web-quote import: each line of a web shop's order file (comma-separated) becomes a quote of
// the web customer with its product lines, priced as the file says.
#include <functional>
#include <string>
#include <vector>

#include "import/import_progress.h"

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
        Unreadable,         // the file could not be opened or read (`cause`); nothing was touched
        NotText,            // the file is a workbook or other bytes, not text (`cause`: the message);
                            // nothing was touched
        Cancelled,          // the user chose to import nothing (an earlier run of the file)
        NotFoundUnwritable, // NotFound.txt, its reasons file or the progress file (`unwritable`)
                            // could not be opened
        Stopped,            // a read or write failed (`cause`), or the program is ending, after
                            // `lines` lines
    } kind = Done;
    int quotesAdded = 0;
    long lines = 0;
    // Lines left out (to NotFound.txt): none of their products known, or refused; the unknown
    // products left out of the quotes added; warnings of the quotes added.
    // A run gone on after an earlier one counts the lines of the whole file.
    long notFound = 0, refused = 0, productsLeftOut = 0, warnings = 0;
    std::string unwritable, cause;
    std::string wentOn; // what the end message says of a run gone on; "" for a run from the top
};

// The message that ends an import: "File Imported! " with the quotes added and what was left out.
std::string EndMessage(const WebImportOutcome& outcome);

// Imports the file at `path` (trimmed; the tables open). Lines left out go to NotFound.txt unchanged,
// with their reasons beside it. Blank lines are passed over.
// `showLines` receives, for each line, the product lines of its quote as they are listed. `ask`
// decides where a run of a file with an earlier run on record starts; without it every run
// starts at the first line. `busy` decides whether to wait for another import that has the
// not-found lists (empty: wait); `waiting` is called while it waits.
WebImportOutcome ImportWebQuotes(const std::string& path,
                                 const std::function<void(const std::vector<std::string>&)>& showLines = {},
                                 const AskAboutEarlierRun& ask = {}, const AskAboutRunningImport& busy = {},
                                 const WhileWaiting& waiting = {});

} // namespace data_import
