#pragma once
// Saving and deleting a quote: the checks and questions run first, then one update under the
// update lock writes the quote's job, header, lines and stock commitments (or removes them). The
// quote editor gathers what it shows into QuoteEntry and its figures into DocumentFigures, answers
// what the steps ask and shows their messages with the lock released.
#include <string>
#include <vector>

#include "core/answers.h"
#include "core/edited_document_totals.h"
#include "document_entry.h"

namespace sales {

// What the save reads of the quote editor.
struct QuoteEntry : DocumentHeaderEntry {
    int taxCode = 0; // the tax-code list index
    bool unpaidProforma = false, awaitingOrder = false, trueQuote = false;
    int listedTasks = 0; // lines of the job's task list
    int webQuoteFlag = 0;
    // The stored quote as the editor loaded it: its header and its Qprod, Qserv and Qdeliv
    // records; empty for a new quote.
    std::string loadedHeader;
    std::vector<std::string> loadedLines;
};

// The quote's totals as its entry and figures show them: DocumentTotals at its tax code, deposit and
// discount.
core::EditedDocumentTotals QuoteTotals(const QuoteEntry& entry, const DocumentFigures& figures);

// The stored quote's header and every line record of it, as they stand in the editor's tables
// (slot 4 on INVNUM; Qprod 6, Qserv 7, Qdeliv 8): what a save compares with what was loaded.
std::vector<std::string> StoredQuoteLines(const std::string& number);

struct QuoteSave {
    std::string message;   // a refusal to show; nothing was stored
    bool declined = false; // No to the question about the stored job: nothing stored, nothing to say
    std::string number;    // the quote stored
    std::string header;    // the header as written
    // Worked out by the checks for the update.
    std::string customerRecord; // the head office when the customer has one
    std::string branchCode;
    std::string repCode;
    enum class Job { None, New, Replace, Delete } job = Job::None;
    // The job the update writes, replaces or deletes: the job screen's number, blank for a new job
    // until the update draws it (then the number drawn).
    std::string jobNumber;
    // What the checks decided the quote is stored with, and what they checked: its figures (the
    // job's number as above, its task totals from its tasks; no job once it is deleted) and the
    // totals of those figures, which the update writes as they are.
    DocumentFigures figures;
    core::EditedDocumentTotals totals;
};

// What the first checks of a quote save read besides the entered quote: its figures, the run state
// and what the tables hold as the save begins.
struct QuoteCheckFacts {
    std::string documentDate; // the quote's date; empty when not a valid date
    int userLevel = 0;
    std::string accountFault; // why the customer's account was not found; empty when it was
    bool stored = true;       // the quote of the number entered is stored (always, for a new quote)
};

// Why the quote may not be saved, of the refusals that apply the one the save says; empty when it
// may be. The amounts and the job are checked after it.
std::string QuoteRefusal(const QuoteEntry& entry, const QuoteCheckFacts& facts);

// The checks of a save, in its steps: "No email Address!" told (and the tick cleared) for "Print as
// PDF" without an address; the refusal of the entered quote and what was read for it; the amounts
// the header can hold, of the figures as the job's checks decide them; then the job's refusals and
// the question about a stored job. Asks and tells through `answers`; reads the editor's tables,
// writes nothing.
QuoteSave CheckQuoteSave(QuoteEntry& entry, const DocumentFigures& figures,
                         const core::Answers& answers = {});

// The update of a save the checks passed, with the figures and totals they decided (`save`): under
// the update lock the stored quote is read again (gone, converted or changed since it was loaded
// refuses the save), the job is replaced or deleted, the header written, the stored lines deleted
// with their commitments given back and the quote's lines written with their commitments. The lock
// is released before it returns; a refusal leaves save.message and the tables unchanged.
void StoreQuote(const QuoteEntry& entry, QuoteSave& save);

// Removes every Qprod, Qserv and Qdeliv record of the quote; an open product line of a stored
// kind below 4 gives back its quantity, never leaving a commitment below 0. Under the lock.
void DeleteOrig(const std::string& number, int storedKind);

struct QuoteDelete {
    std::string message;    // a refusal to show; nothing was removed
    std::string jobNumber;  // the job the stored quote names
    bool deleteJob = false; // the answer to "Delete Job ... attached to this quote?"
};

// The delete's checks; asks whether the job goes too when the stored quote names one.
QuoteDelete CheckQuoteDelete(const std::string& number, const core::Answers& answers = {});
// Under the update lock: the quote's lines (with their give-back) and header, and its job when
// asked and the stored quote still names it. A quote gone meanwhile refuses with its message.
void DeleteQuote(const std::string& number, QuoteDelete& del);

} // namespace sales
