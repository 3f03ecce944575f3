// "Create &Label File" of the WorkSheet screen: Labels.tab in the data folder, one line for every
// item to be made of the selected jobs, for the label printing software.

#include "WorkSheet.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "main/jobs/orientations.h"
#include "main/worksheets/job_tasks.h"
#include "main/worksheets/worksheet_lookups.h"
#include "platform/table/folder_files.h"
#include "platform/table/resolve_data_file.h"
#include "platform/ui/app.h"
#include "records/prodgrp.h"
#include "records/task.h"

namespace worksheets {
namespace {

// The name of the hanging option a task stores; a character without one names nothing.
std::string HangingName(char stored) {
    const int index = static_cast<unsigned char>(stored) - 48;
    return index >= 0 && index < static_cast<int>(jobs::OrientationNames.size()) ? jobs::OrientationNames[index] : "";
}

// The seven TAB-separated fields of a task's label.
std::string LabelLine(const std::string& task) {
    const auto field = [&task](const char* name) { return records::Task.get(task, name); };
    const std::string groupNumber = field("PRODGRP");
    const std::string group = core::FindRecord(IsBlank(groupNumber) ? std::string() : groupNumber, kProdGrpSlot) == 0
                                  ? core::RecordBuffer
                                  : std::string(100, ' ');
    return "Job " + field("JOBNUM") + "\tProd Code:" + field("PRODCODE") + "\t" + field("DESCRIPTN") + "\tMoulding " +
           Mid(task, records::TaskMouldingPosition(1), 9) + "\tOverall Framed Size " + field("FRAMESIZE") +
           "\tHanging Option " + HangingName(field("HANGOPT")[0]) + "\tGroup " + Mid(group, 2, 4) + " " +
           Mid(group, 6, 30);
}

// Replaces the file with the lines, each ended by CR LF, as a whole: written beside it first, so
// that a failed write leaves the last run's labels. False when it could not be written.
bool ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return table::ReplaceWholeFile(path, text);
}

} // namespace

void WorkSheet::Command7_Click() {
    const std::vector<std::string> jobs = SelectedJobs();
    int taskCount = 0;
    for (const std::string& job : jobs)
        taskCount += CountTasks(job, kTaskSlot);
    if (taskCount == 0) {
        core::MsgBox("There are NO tasks selected!");
        return;
    }
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return; // the program has ended
    ui::SetMousePointer(ui::vbHourglass);
    std::vector<std::string> lines = {
        "Job Number\tProduct Code\tDescription\tMoulding Code\tOverall Framed Size\tHanging Option\tProduct Group"};
    const auto copy = [&lines](const std::string& label, int copies) {
        for (int n = 0; n < copies; ++n)
            lines.push_back(label);
    };
    if (Check1(6).Value() == ui::vbChecked) {
        // By description, then by the number of copies, then job and task.
        FillWorkList([](const std::string&) {
            const std::string& task = core::WorkRecord;
            return records::Task.get(task, "DESCRIPTN") +
                   core::RightAlignNum(std::to_string(core::ParseInt(records::Task.get(task, "QTY"))), 4) +
                   LabelLine(task);
        });
        for (const std::string& entry : workList_) {
            copy(entry.substr(36), static_cast<int>(core::NumericValue(entry.substr(32, 4))));
        }
    } else {
        for (const std::string& job : jobs)
            ForEachTask(job, kTaskSlot, [&](const std::string& task) {
                copy(LabelLine(task), core::ParseInt(records::Task.get(task, "QTY")));
            });
    }
    const bool written = ReplaceTextFile(table::ResolveDataFile(core::DataFolder, "Labels.tab"), lines);
    core::CloseFile(core::kUpdateLockFile);
    ui::SetMousePointer(ui::vbDefault);
    core::MsgBox(written ? "Labels.tab file has been created in the system data folder."
                         : "Labels.tab could not be created" + core::WriteFailureCause() + "!");
}

} // namespace worksheets
