#pragma once
// The runs behind the report screens' buttons.
namespace salesreports {

class SalesReportScreen;

// "&Produce Report" of the invoice screen (report 1, or the pass file of AutoReportName).
void ProduceInvoiceReport(SalesReportScreen& screen);
// "&Produce Report" of the quote screen (report 2, or the pass file of pass "4").
void ProduceQuoteReport(SalesReportScreen& screen);
// "AutoReport": the screen's automatic period passes.
void RunAutoReports(SalesReportScreen& screen);
// "Activate n": pass n copied over the screen's report.
void ActivateAutoReport(SalesReportScreen& screen, int pass);

} // namespace salesreports
