#include "report_runs.h"

#include <algorithm>

#include "core/dates.h"
#include "core/formats.h"
#include "core/report/auto_report.h"
#include "core/report/column_report.h"
#include "core/report/report_files.h"
#include "core/report/report_state.h"
#include "core/report/screens/report_screen.h"
#include "core/report/tab_export.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "main/sales/screens/document_print.h"
#include "main/salesreports/invoice_report.h"
#include "main/salesreports/quote_report.h"
#include "main/salesreports/report_tables.h"
#include "main/salesreports/screens/sales_report_kind.h"
#include "main/salesreports/screens/sales_report_screen.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/layout.h"

namespace salesreports {
namespace {

constexpr int kProgressLabel = 11;
constexpr int kCustomerLabel = 16;

using records::Mid;

// The stored documents a run prints go through the sales documents' preview and printer.
DocumentShow SalesDocuments() {
    return {sales::InvoicePageCount, sales::PreviewInvoice, sales::PrintDocument};
}

InvoiceReportMode ModeOf(SalesReportScreen& s) {
    InvoiceReportMode mode = InvoiceReportMode::Standard;
    if (s.Option1(3).Value()) mode = InvoiceReportMode::RepCommission;
    if (s.Check1(15).Value() == 1 && mode == InvoiceReportMode::RepCommission)
        mode = InvoiceReportMode::RepCommissionFile;
    if (s.Option1(4).Value()) mode = InvoiceReportMode::Alternative;
    return mode;
}

// The criteria checks of an ordinary run, each failing one replacing the message of the one
// before; empty when all pass.
std::string InvoiceCriteriaMessage(SalesReportScreen& s, std::string message) {
    const bool numberRange = s.Check1(0).Value() == 1;
    core::RefuseRange(message, numberRange, s.Text1(3).Text(), s.Text1(1).Text(), "Need Invoice Number!");
    if (s.Check1(16).Value() == 1) {
        bool customerFound = false;
        if (!core::Trim(s.Text1(4).Text()).empty()) {
            core::SelectTag(kCustomerSlot, kSearchKeyTag);
            customerFound = core::FindRecord(s.Text1(4).Text(), kCustomerSlot) == 0;
            core::SelectTag(kCustomerSlot, kCustomerCodeTag);
        }
        if (numberRange)
            message = "Cannot be in Invoice Numnber order and Customer + Date order at the same time!";
        if (customerFound) message = "Cannot select specific customer if report in Customer + Date Order";
    }
    return message;
}

// What both screens take alike: ranges, customer, contained texts, rep, product, group, types.
template <class Criteria> void TakeCommonCriteria(SalesReportScreen& s, Criteria& c) {
    c.numberRange = s.Check1(0).Value() == 1;
    c.numberFrom = s.Text1(2).Text();
    c.numberTo = s.Text1(3).Text();
    c.dateFrom = s.Text1(0).Text();
    c.dateTo = s.Text1(1).Text();
    if (s.Label1(kCustomerLabel).Caption().substr(0, 13) == "All customers") core::MasterRecord.clear();
    if (!core::MasterRecord.empty()) c.customerCode = Mid(core::MasterRecord, 2, 6);
    c.reference = core::TrimRight(s.Text1(5).Text());
    c.orderNumber = core::TrimRight(s.Text1(6).Text());
    c.dept = core::TrimRight(s.Text1(7).Text());
    if (s.Combo1.ListIndex() > 0) c.rep = s.Combo1.List(s.Combo1.ListIndex()).substr(0, 3);
    if (!core::WorkRecord.empty()) c.productCode = core::PadRight(s.Text1(8).Text(), 9);
    c.productText = s.Text1(8).Text();
    if (s.Combo2.ListIndex() > 0) c.group = s.Combo2.List(s.Combo2.ListIndex()).substr(0, 4);
    c.typeFilter = !s.List1.Selected(0);
    for (int n = 1; n <= 99; ++n)
        c.types[static_cast<size_t>(n)] = n < s.List1.ListCount() && s.List1.Selected(n);
}

InvoiceReportCriteria InvoiceCriteriaOf(SalesReportScreen& s, InvoiceReportMode mode) {
    InvoiceReportCriteria c;
    c.mode = mode;
    c.check = [&s](int index) { return s.Check1.Exists(index) ? s.Check1(index).Value() : 0; };
    TakeCommonCriteria(s, c);
    c.dispatchWindow = s.Check1(25).Value() != 1;
    c.dispatchFrom = core::DateToKey(s.Text1(12).Text());
    c.dispatchTo = core::DateToKey(s.Text1(13).Text());
    c.conNote = core::TrimRight(s.Text1(11).Text());
    c.services = core::UpperCase(core::TrimRight(s.Text1(15).Text()));
    c.postFrom = core::Trim(s.Text1(9).Text());
    c.postTo = core::Trim(s.Text1(10).Text());
    if ((c.postTo.empty() && !c.postFrom.empty()) || c.postTo < c.postFrom) c.postTo = c.postFrom;
    c.customerOrder = s.Check1(16).Value() == 1;
    c.branchName = s.Check1(10).Value() == 1;
    c.printInvoices = s.Check1(7).Value() == 1;
    c.preview = s.Option1(0).Value();
    c.documents = SalesDocuments();
    // "Email  Despatched Invoices" e-mails without "As PDF" ticked: its invoices need an address too.
    c.asPdf = sales::EmailMode != 0;
    c.showDetail = s.Check1(11).Value() == 1;
    c.showUser = s.Check1(17).Value() == 1;
    c.showConNote = s.Check1(23).Value() == 1;
    return c;
}

// The period file of an automatic pass of the invoice screen.
std::string PeriodFileName(const std::string& pass) {
    if (pass == "1") return "InvMonth.tab";
    if (pass == "2") return "InvFinYear.tab";
    if (pass == "3") return "InvCalYear.tab";
    return "";
}

// Ends a run written into a rep commission export instead of a report: the file put in place,
// Busy 0, the arrow, and what became of the file.
void EndExportRun(core::TabExport& file, const std::string& name) {
    const bool written = file.Close();
    core::Busy = 0;
    ui::SetMousePointer(ui::vbArrow);
    core::MsgBox(written ? name + " file has been created in your data directory!"
                         : name + " could not be created" + core::WriteFailureCause() + "!");
}

} // namespace

void ProduceInvoiceReport(SalesReportScreen& s) {
    if (core::Busy != 0) return;
    sales::DispatchNotice = s.Check1(24).Value();
    sales::EmailMode = s.Check1(13).Value();
    if (sales::DispatchNotice != 0) {
        sales::EmailMode = 1;
        s.Check1(7).SetValue(ui::vbChecked);
        s.Option1(1).SetValue(true);
    }
    const InvoiceReportMode mode = ModeOf(s);
    core::ReportNumber = 1;
    core::ReportWriter& report = core::ReportOutput();
    core::TabExport repCom, period;
    std::string periodName;
    bool periodFailed = false;
    if (!core::AutoReportName.empty()) {
        // An automatic pass writes its own file, which no viewer locks, and needs no checks.
        report.Close();
        report.Create(core::AutoReportFileName(core::AutoReportName));
        if (s.Check1(14).Value() == 1) {
            periodName = PeriodFileName(core::AutoReportName);
            if (!periodName.empty() && !period.Create(periodName)) periodFailed = true;
        }
    } else {
        std::string message;
        if (mode == InvoiceReportMode::RepCommissionFile) {
            s.Check1(11).SetValue(ui::vbChecked);
            if (!repCom.Create("RepCom.tab"))
                message = "RepCom.tab could not be created" + core::WriteFailureCause() + "!";
        } else if (core::OpenReportFile(1) != 0) {
            message = core::ReportFileRefusal();
        }
        message = InvoiceCriteriaMessage(s, message);
        if (!message.empty()) {
            // Closed before the message, so that the viewer and the next run can open it.
            report.Close();
            repCom.Close();
            core::MsgBox(message);
            return;
        }
    }
    core::ReportWriter& out = repCom.IsOpen() ? repCom.Writer() : report;

    const InvoiceReportCriteria criteria = InvoiceCriteriaOf(s, mode);
    core::Busy = 1;
    core::SelectTag(kCustomerSlot, kCustomerCodeTag);
    s.Label1(kProgressLabel).SetVisible(true);
    core::PrintRunEnded = false;
    ui::SetMousePointer(ui::vbHourglass);
    InvoiceReportTotals totals;
    {
        const core::RunReadHold hold;
        totals = RunInvoiceReport(criteria, out, period.IsOpen() ? &period.Writer() : nullptr,
                                  [&s](const std::string& number, const std::string& date) {
                                      s.Label1(kProgressLabel).SetCaption(number + " " + date);
                                      ui::DoRunEvents();
                                  });
    }
    core::ReportFontSize = 7;
    if (repCom.IsOpen()) {
        EndExportRun(repCom, "RepCom.tab");
        return;
    }
    if (period.IsOpen() && !period.Close()) periodFailed = true;
    ui::SetMousePointer(ui::vbArrow);
    core::EndReportRun(report, criteria.printInvoices, s.Command2, nullptr);
    if (periodFailed) core::MsgBox(periodName + " could not be created" + core::WriteFailureCause() + "!");
    // A batch writes no report to show that nothing passed the criteria (no kind ticked, say).
    if (criteria.printInvoices && totals.documentsHanded == 0 && core::AutoReportName.empty())
        core::MsgBox("No invoices found!");
}

void ProduceQuoteReport(SalesReportScreen& s) {
    if (core::Busy != 0) return;
    // An automatic pass writes its report whatever the export choice says.
    const bool repComFile = s.Check1(16).Value() == 1 && core::AutoReportName.empty();
    core::ShowConvertedLines = s.Check1(19).Value();
    core::ReportNumber = 2;
    std::string message;
    const bool numberRange = s.Check1(0).Value() == 1;
    core::RefuseRange(message, numberRange, s.Text1(3).Text(), s.Text1(1).Text(), "Need Quote Number!");
    core::ReportWriter& report = core::ReportOutput();
    core::TabExport repComQ, period;
    bool periodFailed = false;
    if (!core::AutoReportName.empty()) {
        report.Close();
        report.Create(core::AutoReportFileName(core::AutoReportName));
        if (s.Check1(14).Value() == 1 && !period.Create("QuoteCalYr.tab")) periodFailed = true;
    } else if (repComFile) {
        s.Check1(6).SetValue(ui::vbChecked);
        if (!repComQ.Create("RepComQ.tab"))
            message = "RepComQ.tab could not be created" + core::WriteFailureCause() + "!";
    } else if (core::OpenReportFile(2) != 0) {
        message = core::ReportFileRefusal();
    }
    if (!message.empty()) {
        report.Close();
        repComQ.Close();
        period.Close();
        core::MsgBox(message);
        return;
    }
    core::ReportWriter& out = repComQ.IsOpen() ? repComQ.Writer() : report;
    if (s.Check1(1).Value() == 1 && s.Check1(2).Value() != 1) core::ShowConvertedLines = 1;

    QuoteReportCriteria c;
    c.check = [&s](int index) { return s.Check1.Exists(index) ? s.Check1(index).Value() : 0; };
    TakeCommonCriteria(s, c);
    c.services = core::UpperCase(core::TrimRight(s.Text1(9).Text()));
    c.branchOffice = s.Check1(5).Value() == 1;
    c.repComFile = repComFile;
    c.printQuotes = s.Check1(7).Value() == 1;
    c.preview = s.Option1(0).Value();
    c.documents = SalesDocuments();
    c.asPdf = s.Check1(13).Value() == 1;
    c.showDetail = s.Check1(6).Value() == 1;
    c.showUser = s.Check1(12).Value() == 1;
    core::EmailMode = s.Check1(13).Value();
    core::Busy = 1;
    s.Label1(kProgressLabel).SetVisible(true);
    ui::SetMousePointer(ui::vbHourglass);
    core::ReportFontSize = 7;
    {
        const core::RunReadHold hold;
        RunQuoteReport(c, out, period.IsOpen() ? &period.Writer() : nullptr, [&s](const std::string& number) {
            s.Label1(kProgressLabel).SetCaption(number);
            ui::DoRunEvents();
        });
    }
    if (repComQ.IsOpen()) {
        EndExportRun(repComQ, "RepComQ.tab");
        return;
    }
    if (period.IsOpen() && !period.Close()) periodFailed = true;
    ui::SetMousePointer(ui::vbArrow);
    core::EndReportRun(out, c.printQuotes, s.Command2, nullptr);
    if (periodFailed) core::MsgBox("QuoteCalYr.tab could not be created" + core::WriteFailureCause() + "!");
}
namespace {

// The criteria every pass resets: the customer, texts and product boxes from 4 to `lastBox`,
// the customer and product found, the rep and the customer types.
void ClearPassCriteria(SalesReportScreen& s, int lastBox) {
    // The program writes the boxes: no type-ahead list for them.
    s.PickListState = 3;
    for (int i = 4; i <= lastBox; ++i)
        s.Text1(i).SetText("");
    s.PickListState = 0;
    core::WorkRecord.clear();
    core::MasterRecord.clear();
    s.Combo1.SetListIndex(0);
    s.List1.SetSelected(0, true);
}

// Check boxes first .. last ticked when listed in `ticked`, cleared otherwise; `kept` left alone.
void SetChecks(SalesReportScreen& s, int first, int last, std::initializer_list<int> ticked, int kept = -1) {
    for (int i = first; i <= last; ++i)
        if (i != kept)
            s.Check1(i).SetValue(std::find(ticked.begin(), ticked.end(), i) != ticked.end() ? 1 : 0);
}

// Sets the pass's name and dates (shown in the date boxes) and produces it.
void ProducePass(SalesReportScreen& s, const char* pass) {
    core::AutoReportName = pass;
    const core::ReportPeriod period = core::AutoReportPeriod(core::Today, pass);
    core::PeriodFrom = period.first;
    core::PeriodTo = period.last;
    s.Text1(0).SetText(core::DateToDisplay(period.first));
    s.Text1(1).SetText(core::DateToDisplay(period.last));
    s.Command1_Click();
}

} // namespace

void RunAutoReports(SalesReportScreen& s) {
    // A running report keeps its criteria and its report file.
    if (core::Busy != 0) return;
    if (s.IsQuoteScreen()) {
        ClearPassCriteria(s, 8);
        SetChecks(s, 0, 13, {2, 3, 5, 8, 9, 10, 11}, 12);
        ProducePass(s, "4");
    } else {
        // Dispatch notices would print and e-mail each pass's invoices (twice for this month's)
        // instead of writing its report.
        s.Check1(24).SetValue(ui::vbUnchecked);
        ClearPassCriteria(s, 10);
        s.Label1(kCustomerLabel).SetCaption("All customers   ");
        s.Option1(4).SetValue(true);
        s.Combo2.SetListIndex(0);
        SetChecks(s, 0, 13, {1, 5, 8, 10});
        ProducePass(s, "1");
        ProducePass(s, "2");
        s.Option1(2).SetValue(true);
        SetChecks(s, 0, 13, {1, 4, 5, 10});
        ProducePass(s, "3");
    }
    core::AutoReportName.clear();
}

void ActivateAutoReport(SalesReportScreen& s, int pass) {
    // The running report's file is not replaced under it.
    if (core::Busy != 0) return;
    const std::string message = core::CopyAutoReport(std::to_string(pass), s.Kind().reportNumber);
    if (!message.empty()) {
        core::MsgBox(message);
        return;
    }
    s.Command2.SetFocus();
}

} // namespace salesreports
