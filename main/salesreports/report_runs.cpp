/*
 * Four empty functions taking the sales report screen; calling them changes nothing.
 */
#include "report_runs.h"

namespace salesreports {

void ProduceInvoiceReport(SalesReportScreen&) {}
void ProduceQuoteReport(SalesReportScreen&) {}
void RunAutoReports(SalesReportScreen&) {}
void ActivateAutoReport(SalesReportScreen&, int) {}

} // namespace salesreports
