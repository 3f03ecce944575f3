// "Print List" of the WorkSheet screen: the tasks of one or two product groups of the selected
// jobs, collated by image size, description and product code with their total quantity, as
// report 200 for the report printer.
#include <algorithm>

#include "WorkSheet.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/screens/Printing.h"
#include "core/report/screens/report_screen.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "main/jobs/task_state.h"
#include "main/worksheets/job_tasks.h"
#include "main/worksheets/worksheet_documents.h"
#include "platform/text/list_order.h"
#include "records/task.h"

namespace worksheets {
namespace {

// Top, side, description and code of a group line (the key of an entry), with its total.
std::string GroupLine(const std::string& key, int total) {
    return " " + key.substr(0, 4) + " " + key.substr(4, 4) + " " + key.substr(8, 32) + " " + key.substr(40, 9) +
           core::RightAlignNum(std::to_string(total), 6);
}

} // namespace

void WorkSheet::Command8_Click() {
    PrintListw();
}

void WorkSheet::PrintListw() {
    if (core::Busy != 0) return;
    core::Busy = 1;
    core::ReportNumber = 200;
    if (!core::BeginReportFile(200)) {
        core::Busy = 0;
        return;
    }
    // Two groups, not a range; a box without a number names group 0.
    const std::string g1 = core::RightAlignNum(Text1(3).Text(), 4);
    const std::string g2 = core::RightAlignNum(Text1(4).Text(), 4);
    WriteDocumentHeader(" 90  2 4  7 4 1232 45 9 55 6",
                        " Product Group(s) " + g1 + g2 + " Date " + core::DateToDisplay(core::Today) + ".",
                        "  Top Side Description" + std::string(22, ' ') + "Code      Qty");

    workList_.clear();
    for (const std::string& job : SelectedJobs()) {
        jobs::JobNumber = job;
        ForEachTask(job, kTaskSlot, [&](const std::string& task) {
            core::WorkRecord = task;
            const auto field = [&task](const char* name) { return records::Task.get(task, name); };
            const std::string group = field("PRODGRP");
            if (group != g1 && group != g2) return;
            const std::string top = field("IMGTOP");
            const std::string side = field("IMGSIDE");
            const std::string description = field("DESCRIPTN");
            // By image area, then by the description.
            workList_.push_back(RightAlignNumber(core::NumericValue(top) * core::NumericValue(side), 8) +
                                description.substr(0, 15) + top + side + description + field("PRODCODE") +
                                field("QTY"));
        });
    }
    std::stable_sort(workList_.begin(), workList_.end(), text::ListOrderLess);

    const std::string separator = "# 1" + std::string(100, '_');
    std::string key;
    int total = 0;
    for (const std::string& entry : workList_) {
        const int quantity = core::ParseInt(entry.substr(72, 4));
        if (!key.empty() && entry.compare(23, 49, key) == 0) {
            total += quantity;
            continue;
        }
        if (!key.empty()) {
            WriteDocumentLine(GroupLine(key, total));
            WriteDocumentLine(separator);
        }
        key = entry.substr(23, 49);
        total = quantity;
    }
    if (!key.empty()) {
        WriteDocumentLine(GroupLine(key, total));
        WriteDocumentLine(separator);
    }
    WriteDocumentLine(GroupLine(std::string(49, ' '), 0));

    if (const std::string message = CloseWorksheetReport(); !message.empty())
        core::MsgBox(message);
    else
        core::ShowPrinting();
}

} // namespace worksheets
