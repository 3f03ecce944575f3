#pragma once
// The money totals of the invoice or quote being edited (DocumentTotalArray), and those of a
// stored one read back from its header record (StoredTotals).
#include <string>
#include <string_view>

namespace sales {

// What the totals read of the editor of a document: the invoice screen and the quote screen
// implement it and register themselves while they are loaded.
class DocumentScreen {
  public:
    virtual ~DocumentScreen() = default;
    // The tax-code list's index: 0 "1  Taxable Supply" charges GST, any other none.
    virtual int TaxCodeIndex() const = 0;
    // The deposit label's text.
    virtual std::string DepositText() const = 0;
    // The discount box's text as typed (an amount, or a percentage with "%").
    virtual std::string DiscountText() const = 0;
    // Shows the number of the current stock job (the quote screen's "Current Stock Job").
    virtual void ShowStockJob(const std::string& jobNumber) { (void)jobNumber; }
    // Shows the last unfinished invoice made from the quote.
    virtual void ShowLastConvertedInvoice(const std::string& invoiceNumber) { (void)invoiceNumber; }
    // Shows the freight calculator's result in the freight label.
    virtual void SetFreightText(std::string_view text) { (void)text; }
    // How many lines the list of the attached job's tasks shows.
    virtual int TaskListCount() const { return 0; }
};

// The screen DocumentTotals reads for DocumentKind 0 (invoice) or 1 (quote); nullptr when the
// screen closes.
void SetDocumentScreen(int documentKind, DocumentScreen* screen);
// The screen registered for the kind, nullptr when none is loaded.
DocumentScreen* DocumentScreenOf(int documentKind);

// Fills DocumentTotalArray (1..11) and GstRate from the lines, the screen, the attached job's
// totals and DocumentDate. Nothing is rounded.
void DocumentTotals(const DocumentScreen& screen);
// The same for the screen registered for DocumentKind; calling it with none registered is a
// programming error.
void DocumentTotals();

// The main program's reading of a stored invoice (DocumentKind 0 or less) or quote (above 0):
// StoredTotals (1..4), GstFree from its tax code, GstRate for its date, PriceLevel. No table is
// read, nothing rounded.
void StoredInvoiceTotals(std::string_view record);

} // namespace sales
