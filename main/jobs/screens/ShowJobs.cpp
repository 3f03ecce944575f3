/*
 * Fills one list with a customer's uninvoiced jobs, each job line followed by its numbered tasks.
 * The load seeks the first job of core::JobsListCustomer and skips forward until the customer
 * changes; for each job it lists, it walks the task table by job number in the same way.
 */
#include "ShowJobs.h"

#include <QHBoxLayout>

#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "records/job.h"
#include "records/task.h"
#include "job_list_page.h"

namespace jobs {
namespace {

constexpr int kJobSlot = 12;
constexpr int kTaskSlot = 13;

using core::Positioned;

} // namespace

ShowJobs::ShowJobs() : ui::Form("ShowJobs") {
    SetCaption("Jobs / Tasks");
    KeyPreview = true;
    Label1.SetCaption("Job Num   Date      Due Date    WkSheet#  ");
    Command1.SetCaption("E&xit");
    QHBoxLayout* buttons = JobListPage(*this, Label1, List1, 440, 320);
    buttons->addStretch(1);
    buttons->addWidget(Command1.widget());

    Command1.On().Click = [this](int) { Unload(); };
}

void ShowJobs::Form_Load() {
    if (core::PickedText == "open") {
        // The job screen may hold Job and Task in these slots: they come back when the list closes.
        ownTables_.emplace(std::initializer_list<int>{kJobSlot, kTaskSlot}, std::initializer_list<int>{kJobSlot, kTaskSlot});
        core::OpenTable("job", kJobSlot, "CUST", kJobSlot);
        core::OpenTable("task", kTaskSlot, "JOBNUM", kTaskSlot);
    }
    List1.Clear();
    table::Data4* jobTable = core::DataHandles[kJobSlot];
    table::Data4* taskTable = core::DataHandles[kTaskSlot];
    const std::string customer = core::JobsListCustomer;
    // With a table not open or a blank customer the list just stays empty.
    if (!jobTable || !taskTable || core::Trim(customer).empty()) return;
    for (int rc = table::d4seek(jobTable, customer + " "); Positioned(rc); rc = table::d4skip(jobTable, 1)) {
        const std::string job = core::GetRecord(kJobSlot);
        // The tag keeps a customer's jobs together, so the first other code ends the list. The
        // comparison is exact: JobsListCustomer must have the form in which CUSTCODE reads back.
        if (records::Job.get(job, "CUSTCODE") != customer) break;
        if (!core::Trim(records::Job.get(job, "INVOICENUM")).empty()) continue;
        const std::string number = records::Job.get(job, "JOBNUM");
        List1.AddItem(number + " " + core::DateToDisplay(records::Job.get(job, "DATE")) + " " +
                      core::DateToDisplay(records::Job.get(job, "DUEDATE")) + " " + records::Job.get(job, "WKSHTNUM"));
        int n = 0;
        for (int t = table::d4seek(taskTable, number); Positioned(t); t = table::d4skip(taskTable, 1)) {
            const std::string task = core::GetRecord(kTaskSlot);
            if (records::Task.get(task, "JOBNUM") != number) break;
            // The count restarts at 1 for each job; it is a place in this list, not a number read
            // from the task.
            List1.AddItem(std::string(20, ' ') + core::RightAlignNum(std::to_string(++n), 2) + " " +
                          records::Task.get(task, "DESCRIPTN"));
        }
    }
}

void ShowJobs::Form_Unload(int& Cancel) {
    (void)Cancel;
    // PickedText must still read "open" at this point for the caller's tables to come back now;
    // otherwise the guard waits until the form is destroyed.
    if (core::PickedText != "open") return;
    core::PickedText.clear();
    ownTables_.reset();
}

void ShowJobs::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode != ui::vbKeyEscape) return;
    KeyCode = 0;
    Unload();
}

} // namespace jobs
