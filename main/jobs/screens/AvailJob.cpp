/*
 * Builds the list of a customer's jobs open to billing and lets the user pick one. Form_Load
 * passes the shared customer, invoice and tick values to AvailableJobLines, which walks the Job
 * table in customer order and checks each candidate against the Quote table. The choice travels
 * back through WorkRecord, which is set on loading and changed by a click in the list or by
 * "Unselect Job".
 */
#include "AvailJob.h"

#include <QHBoxLayout>

#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "records/job.h"
#include "records/quote.h"
#include "job_list_page.h"
#include "main/jobs/task_state.h"

namespace jobs {
namespace {

constexpr int kQuoteSlot = 10;
constexpr int kJobSlot = 12;
constexpr int kJobNumberTag = 12;
constexpr int kJobCustomerTag = 25;

using core::Positioned;

// An open quote of the customer names the job: the quote will bill it.
bool NamedByOpenQuote(const std::string& customerCode, const std::string& jobNumber) {
    table::Data4* quotes = core::DataHandles[kQuoteSlot];
    if (!quotes) return false;
    // The seek lands on the customer's first quote, and the walk ends at the first quote with
    // another code. The code must come padded to the field's width, or the comparison below fails
    // at once.
    for (int rc = table::d4seek(quotes, customerCode); Positioned(rc); rc = table::d4skip(quotes, 1)) {
        const std::string quote = core::GetRecord(kQuoteSlot);
        if (records::Quote.get(quote, "CUSTCODE") != customerCode) break;
        if (records::Quote.get(quote, "UNFINISHED") != "1" && records::Quote.get(quote, "JOBNUM") == jobNumber)
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> AvailableJobLines(const std::string& customerCode, const std::string& invoice,
                                           bool unfinished) {
    std::vector<std::string> lines;
    table::Data4* jobTable = core::DataHandles[kJobSlot];
    if (!jobTable) return lines;
    // Padded to the field widths, as the values read back from the records are compared whole:
    // "AB" becomes "AB" and four blanks. The padding also lines up the worksheet part of the seek
    // key.
    const std::string code = core::PadRight(customerCode, 6);
    const std::string ownInvoice = core::PadRight(invoice, 8);
    // Under CUST a job off any worksheet (blank number) sorts first: without the tick the walk
    // starts past them.
    table::d4tagSelect(jobTable, core::TagHandles[kJobCustomerTag]);
    int rc = table::d4seek(jobTable, code + (unfinished ? std::string(8, ' ') : std::string("00000001")));
    for (; Positioned(rc); rc = table::d4skip(jobTable, 1)) {
        const std::string job = core::GetRecord(kJobSlot);
        if (records::Job.get(job, "CUSTCODE") != code) break;
        const std::string billedBy = records::Job.get(job, "INVOICENUM");
        // With the tick, jobs already billed by this same invoice stay in the list, so they can be
        // picked again.
        const bool candidate = core::Trim(billedBy).empty() || (unfinished && billedBy == ownInvoice);
        if (!candidate) continue;
        const std::string number = records::Job.get(job, "JOBNUM");
        // This check moves only the Quote table, so the walk keeps its place in the Job table.
        if (NamedByOpenQuote(code, number)) continue;
        lines.push_back(number + " " + core::DateToDisplay(records::Job.get(job, "DATE")) + " " +
                        core::DateToDisplay(records::Job.get(job, "DUEDATE")));
    }
    // Back to number order, as the walk had switched the shared table to the customer tag.
    table::d4tagSelect(jobTable, core::TagHandles[kJobNumberTag]);
    return lines;
}

AvailJob::AvailJob() : ui::Form("AvailJob") {
    SetCaption("Available Jobs");
    Label1.SetCaption("Job Num   Date       Due Date");
    Command2.SetCaption("Unselect Job");
    Command1.SetCaption("E&xit");
    QHBoxLayout* buttons = JobListPage(*this, Label1, List1, 300, 260);
    buttons->addWidget(Command2.widget());
    buttons->addStretch(1);
    buttons->addWidget(Command1.widget());

    List1.On().Click = [this](int) {
        // A line starts with the 8-character job number. The index test skips a click that leaves
        // nothing selected.
        if (List1.ListIndex() >= 0) core::WorkRecord = List1.List(List1.ListIndex()).substr(0, 8);
    };
    Command2.On().Click = [this](int) {
        List1.SetListIndex(-1);
        core::WorkRecord = "0";
    };
    Command1.On().Click = [this](int) { Unload(); };
}

void AvailJob::Form_Load() {
    List1.Clear();
    const std::string attached = core::Trim(JobNumber);
    const auto lines = AvailableJobLines(core::MasterRecord.substr(0, 6), core::PickedText, core::InvoiceCheckState != 0);
    for (const std::string& line : lines) {
        List1.AddItem(line);
        // The attached job is shown selected if it is listed; if not, it still goes into
        // WorkRecord below.
        if (!attached.empty() && line.substr(0, 8) == attached) List1.SetListIndex(List1.ListCount() - 1);
    }
    // Leaving without a click keeps the job that is attached; only "Unselect Job" drops it.
    core::WorkRecord = attached.empty() ? "0" : attached;
}

} // namespace jobs
