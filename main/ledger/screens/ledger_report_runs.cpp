/*
 * Starts the profit and loss and the sales analysis reports: sets the report number, opens the
 * output file or gives up, then lets the writer fill it. The automatic sales run resets the
 * selection and calls the ordinary run twice, with core::AutoReportName telling that run which
 * file to create. core::Busy bars a second sales run while one is under way, so code added after
 * it is set must still reach the line that clears it.
 */
#include "ledger_report_runs.h"

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/auto_report.h"
#include "core/report/column_report.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/report/screens/report_screen.h"
#include "core/report/tab_export.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "platform/ui/vb.h"

namespace ledger {

bool ProduceProfitLossReport(int month, bool yearToDate, bool previousYear, ProfitLossKind which,
                             const std::set<std::string>& excludedCodes) {
    core::ReportNumber = kProfitLossReport;
    if (!core::BeginReportFile(kProfitLossReport)) return false;
    WriteProfitLossReport(month, yearToDate, previousYear, which, excludedCodes);
    return true;
}

void ProduceSalesAnalysis(SalesAnalysisSelection& selection) {
    if (core::Busy != 0) return;
    core::ReportNumber = kSalesAnalysisReport;
    core::ReportWriter& out = core::ReportOutput();
    core::TabExport tab;
    const bool automatic = !core::AutoReportName.empty();
    if (automatic) {
        out.Close();
        if (!out.Create(core::AutoReportFileName(core::AutoReportName))) {
            core::WarnIfUnwritten(false);
            return;
        }
        if (selection.Check(14) == 1)
            tab.Create(core::AutoReportName == "11" ? "SalesMonth.tab" : "SalesFinYear.tab");
    } else {
        std::string message;
        // With box 0 ticked the run goes by invoice number: box 3 must be nonzero and the dates
        // are not looked at. Otherwise only the end date is required, and an empty start date
        // passes.
        if (selection.Check(0) == 1) {
            if (core::NumericValue(selection.Box(3)) == 0) message = "Need Invoice Number!";
        } else if (core::Trim(selection.Box(1)).empty()) {
            message = "You must specify a Valid Date!";
        }
        if (!core::BeginCheckedReportFile(kSalesAnalysisReport, message)) return;
    }

    core::Busy = 1;
    core::SetMousePointer(ui::vbHourglass);
    // GST-free is a document's switch; an earlier screen may have left it on.
    const int gstFree = core::GstFree;
    core::GstFree = 0;
    {
        // Every line looks its rate up: the periods are read once a run (so does the hold).
        const core::RunReadHold hold;
        WriteSalesAnalysis(selection, out, tab.IsOpen() ? &tab : nullptr);
    }
    core::GstFree = gstFree;
    // Both results are kept until the pointer is restored and Busy cleared, so a failure of either
    // file is reported with the screen usable again.
    const bool tabWritten = tab.Close();
    const bool written = out.Close();
    core::SetMousePointer(ui::vbArrow);
    core::IndexReportFile();
    selection.FocusDisplay();
    core::Busy = 0;
    core::WarnIfUnwritten(written && tabWritten);
}

void AutoReportSalesAnalysis(SalesAnalysisSelection& selection) {
    if (core::Busy != 0) return;
    const std::string today = core::Today;
    core::AutoReportName = "11";
    core::ReportPeriod period = core::AutoReportPeriod(today, "1");
    core::PeriodFrom = period.first;
    core::PeriodTo = period.last;
    selection.SetBox(0, core::DateToDisplay(period.first));
    selection.SetBox(1, core::DateToDisplay(period.last));

    selection.SetLabels(">All customers   ", ">All products   ");
    core::MasterRecord.clear();
    core::WorkRecord.clear();
    selection.SelectAllTypes();
    selection.SetStandardInCodeOrder();
    selection.SetGroupAndRepIndex(0, 0);
    for (int box : {1, 5, 7, 8})
        selection.SetCheck(box, 1);
    for (int box : {0, 2, 3, 4, 6, 9, 10})
        selection.SetCheck(box, 0);
    ProduceSalesAnalysis(selection);

    // Only the start moves for the second pass: box 1 and PeriodTo keep the end date set for the
    // first.
    core::AutoReportName = "12";
    period = core::AutoReportPeriod(today, "2");
    core::PeriodFrom = period.first;
    selection.SetBox(0, core::DateToDisplay(period.first));
    ProduceSalesAnalysis(selection);
    // Left set, the name would make the next ordinary run count as automatic and skip its checks.
    core::AutoReportName.clear();
}

} // namespace ledger
