#pragma once
// Report 11, the sales analysis: the products sold on stored invoices over a period or a range of
// invoice numbers, per product (standard) or per product and invoice (invoice list), with the two
// automatic period reports "11" (month to date) and "12" (financial year to date) and their TAB
// files. The runs read the screen's choices through SalesAnalysisSelection, so the boxes read per
// invoice or product see a change made during a run.
#include <string>

namespace core {
class ReportWriter;
class TabExport;
} // namespace core

namespace ledger {

inline constexpr int kSalesAnalysisReport = 11;

namespace sales_analysis_slots {
inline constexpr int kCustomer = 1; // CODE in tag slot 1, SEARCHKEY in tag slot 21
inline constexpr int kSearchKeyTag = 21;
inline constexpr int kProduct = 2; // CODE in tag slot 2, GROUP in tag slot 32
inline constexpr int kProductGroupTag = 32;
inline constexpr int kProdGrp = 3;
inline constexpr int kInvoice = 4; // INVNUM in tag slot 4, DATE in tag slot 24
inline constexpr int kInvoiceDateTag = 24;
inline constexpr int kInvprod = 5; // PROD
inline constexpr int kReps = 10;
} // namespace sales_analysis_slots

// The selection on the screen, read and (by AutoReport) reset by the runs.
class SalesAnalysisSelection {
  public:
    virtual ~SalesAnalysisSelection() = default;

    // Text1(index): 0, 1 the dates as shown, 2, 3 the invoice numbers.
    virtual std::string Box(int index) const = 0;
    virtual void SetBox(int index, const std::string& text) = 0;
    // Check1(index), 0 clear or 1 ticked.
    virtual int Check(int index) const = 0;
    virtual void SetCheck(int index, int value) = 0;
    // The customer and product labels: a text beginning with ">" means all.
    virtual std::string CustomerLabel() const = 0;
    virtual std::string ProductLabel() const = 0;
    virtual void SetLabels(const std::string& customer, const std::string& product) = 0;
    // The group and rep lists: the chosen index and its entry.
    virtual int GroupIndex() const = 0;
    virtual std::string GroupEntry() const = 0;
    virtual int RepIndex() const = 0;
    virtual std::string RepEntry() const = 0;
    virtual void SetGroupAndRepIndex(int group, int rep) = 0;
    // The customer type list: entry 0 "** All Customer Types", entry n type n.
    virtual int TypeCount() const = 0;
    virtual bool TypeSelected(int entry) const = 0;
    virtual void SelectAllTypes() = 0;
    // "Invoice List (Each Instance)" rather than "Standard  (cumulative)"; "Product Code" rather
    // than "Product Group" order.
    virtual bool InvoiceList() const = 0;
    virtual bool ProductCodeOrder() const = 0;
    virtual void SetStandardInCodeOrder() = 0;
    // The progress label made visible with `text`; pending window events processed.
    virtual void Progress(const std::string& text) = 0;
    // The focus on "&Display Report".
    virtual void FocusDisplay() = 0;
};

// Opens the six tables into their slots: customer, Product, Invoice, Invprod, ProdGrp, reps, with
// the SEARCHKEY, GROUP and DATE tags fetched beside them.
void OpenSalesAnalysisTables();

// The run of report 11 over the selection: its lines into `out` and, when given, into the TAB file
// `tab`.
void WriteSalesAnalysis(SalesAnalysisSelection& selection, core::ReportWriter& out, core::TabExport* tab);

// "Activate 1" / "Activate 2": the automatic report "11" or "12" over report 11. Nothing while
// Busy. Gives back the message for the screen to show when the report was not copied, else "".
std::string ActivateSalesAnalysis(SalesAnalysisSelection& selection, int n);

} // namespace ledger
