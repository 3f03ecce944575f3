// The worksheet run of the WorkSheet screen: the cut sheets and summaries of the selected jobs
// into report 200, the report printer, and the worksheet number written into the jobs.
#include <algorithm>
#include <cmath>
#include <limits>

#include "WorkSheet.h"
#include "core/document_counters.h"
#include "core/formats.h"
#include "core/report/report_files.h"
#include "core/report/screens/Printing.h"
#include "core/report/screens/report_screen.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/table_access.h"
#include "main/jobs/task_state.h"
#include "main/worksheets/job_tasks.h"
#include "main/worksheets/worksheet_documents.h"
#include "main/worksheets/worksheet_lookups.h"
#include "main/worksheets/worksheet_numbers.h"
#include "platform/table/table.h"
#include "platform/text/list_order.h"
#include "platform/ui/vb.h"
#include "records/customer.h"
#include "records/job.h"
#include "records/product.h"
#include "records/task.h"

namespace worksheets {
namespace {

const char* const kCutSheetLayout = "120  2 3  6 4 11 4 16 4 21 9 3132 6455";
const char* const kMouldingLayout = "128  2 3  6 4 11 4 16 4 21 9 3116 48 9 5816 75 9 8516102 911216";
const char* const kSummaryLayout = " 70  2 4  7 4 12 4 17 9 2732";
const char* const kSummaryHeading = " Qty  Side Top  Code      Description";

std::string CutSheetHeading(const char* start) {
    return start + std::string(22, ' ') + "Special Instructions" + std::string(35, ' ');
}

std::string Task(const char* field) {
    return records::Task.get(core::WorkRecord, field);
}

// The size key with leading zeros, as the entries sort on it.
std::string KeyText(std::int32_t key) {
    return core::ZeroPad(std::to_string(key), 8);
}

const std::string kRule = "# 1" + std::string(130, '_');

} // namespace

void WorkSheet::Command2_Click() {
    if (core::Busy != 0) return;
    const std::string peeked = core::NextNumber(3, 0);
    if (peeked.empty()) return; // number.dat could not be opened: the program has ended
    SheetNumber = peeked + " (P) ";
    core::Busy = 1;
    core::ReportNumber = 200;
    if (!core::BeginReportFile(200)) {
        core::Busy = 0;
        return;
    }
    if (Check1(3).Value() == ui::vbChecked) WriteGlassCutSheet();
    if (Check1(1).Value() == ui::vbChecked) WriteMouldingCutSheet();
    if (Check1(7).Value() == ui::vbChecked) WriteMouldingSummary();
    if (Check1(2).Value() == ui::vbChecked) WriteBackboardCutSheet();
    if (Check1(8).Value() == ui::vbChecked) WriteBackboardSummary();
    if (Check1(0).Value() == ui::vbChecked) WriteMasterSheet();
    if (const std::string message = CloseWorksheetReport(); !message.empty()) {
        core::MsgBox(message);
        return;
    }
    core::ShowPrinting();
    if (core::MsgBox("Mark Jobs with Next Available Worksheet Number?", ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
        return;
    core::Busy = 1;
    // Reached only when the report closed without a message and the question was answered with
    // yes. The selection is read once more, so it must still be the one the documents were written
    // from. An empty result leaves the peeked number in SheetNumber.
    const std::string number = MarkWorksheetJobs(SelectedJobs());
    if (!number.empty()) SheetNumber = number;
    core::Busy = 0;
    ShowMarkedJobs();
}

// Works on WorkRecord, and each call overwrites the members. Image top 300 and side 400 with one
// board of margins T 50, B 60 and S 40 give a top of 300 + 2 * 40 = 380 and a side of 400 + 50 +
// 60 = 510. The key is then 193800 in modes 0 and 2, and 890 in mode 1.
void WorkSheet::GetSize(std::int16_t mode) {
    const std::string& task = core::WorkRecord;
    SizeTop = core::NumericValue(Mid(task, 96, 4));
    SizeSide = core::NumericValue(Mid(task, 100, 4));
    for (int k = 1; k <= 3; ++k) {
        const int matt = records::TaskMattPosition(k);
        // If board 1 is not found, the margins of boards 2 and 3 are ignored too.
        if (!FindProduct(Mid(task, matt, 9))) break;
        // The side margin lies at both ends of the top edge, hence twice; the top and bottom
        // margins can differ and are added singly.
        SizeTop += 2 * core::NumericValue(Mid(task, matt + 18, 4));
        SizeSide += core::NumericValue(Mid(task, matt + 10, 4)) + core::NumericValue(Mid(task, matt + 14, 4));
    }
    double key;
    if (mode == 0 || mode == 2)
        key = SizeTop * SizeSide;
    else if (mode == 1)
        key = SizeTop + SizeSide;
    else
        return;
    // Halves to the even neighbour (the default rounding mode).
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    // Casting a value beyond 32 bits is undefined, and the area can get there: with 9999 in every
    // size and margin of three known boards both edges are 69993, an area of about 4.9 thousand
    // million.
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    SizeKey = static_cast<std::int32_t>(std::clamp(std::nearbyint(key), kLow, kHigh));
}

// Afterwards WorkRecord holds the last task visited, not that of the first entry, so the cut
// sheets load each task again from its entry. Equal entries keep the order in which their tasks
// were visited.
void WorkSheet::FillWorkList(const std::function<std::string(const std::string& jobNumber)>& makeEntry) {
    workList_.clear();
    for (const std::string& job : SelectedJobs()) {
        ForEachTask(job, kTaskSlot, [&](const std::string& task) {
            core::WorkRecord = task;
            std::string entry = makeEntry(job);
            if (!entry.empty()) workList_.push_back(std::move(entry));
        });
    }
    std::stable_sort(workList_.begin(), workList_.end(), text::ListOrderLess);
}

// Code, size key, job, task number (3 digits), job again: the cut sheets' sort order.
static std::string CutEntry(const std::string& code, std::int32_t key, const std::string& job) {
    // With a nine-character code the key stands at 9 to 16, the job at 17 to 24 and the task
    // number at 25 to 27, counted from 0; the readers cut at these places. The task number is
    // turned from two hex digits to decimal, FF to 255, and LookUpEntry turns it back for the
    // table key.
    return code + KeyText(key) + Task("JOBNUM") + core::FromHex2(Task("TASKNUM")) + job;
}

void WorkSheet::LookUpEntry(const std::string& entry) {
    jobs::JobNumber = entry.substr(17, 8);
    core::FindRecord(jobs::JobNumber + core::ToHex2(entry.substr(25, 3)), kTaskSlot);
    // Copied before the customer is looked up, because a further lookup may overwrite the shared
    // buffer.
    core::WorkRecord = core::RecordBuffer;
    LookUpJobCustomer();
}

void WorkSheet::LookUpJobCustomer() {
    core::MasterRecord = JobCustomer(FindJob(jobs::JobNumber));
}

// Takes the two codes of the task in WorkRecord in order. A code without a record adds nothing, so
// the first text returned can belong to the second code; two Z codes give the free text twice.
std::vector<std::string> WorkSheet::InstructionTexts(char letter) const {
    std::vector<std::string> texts;
    for (int n = 1; n <= 2; ++n) {
        const std::string code = Mid(core::WorkRecord, records::TaskSpecialPosition(n), 3);
        const char first = code.empty() ? ' ' : code[0];
        // The first character routes a code: G to the glass sheet, B to the backboard sheet, M to
        // the moulding sheet, while Z passes for each of them.
        if (letter != 0 && first != letter && first != 'Z') continue;
        if (first == 'Z')
            texts.push_back(Task("FREETEXT"));
        else if (core::FindRecord(IsBlank(code) ? std::string() : code, kSpecInstSlot) == 0)
            texts.push_back(Mid(core::RecordBuffer, 5, 54));
    }
    return texts;
}

// JobNumber, MasterRecord and WorkRecord must belong to the same task, which LookUpEntry sees to
// beforehand.
std::string WorkSheet::JobLine() const {
    std::string line = "# 1Job:" + core::RightAlignNum(jobs::JobNumber, 8) + "  " + Mid(core::MasterRecord, 8, 10) + " " +
                       Mid(core::MasterRecord, 18, 32) + " " + Task("DESCRIPTN") + "  ";
    if (Task("C1FLAG") == "Y") line += "OVAL";
    return line;
}

void WorkSheet::WriteGlassCutSheet() {
    WriteFlatCutSheet('G', 0, " Glass Cut Sheet Date ", CutSheetHeading(" Tsk  Qty Side  Top  Code       Description"));
}

void WorkSheet::WriteBackboardCutSheet() {
    WriteFlatCutSheet('B', 2, " Backboard Cut Sheet Date ",
                      CutSheetHeading(" Tsk Qty  Side Top  Code       Description"));
}

// Works in two passes: the first turns each task into a sort entry, the second loads the task of
// each sorted entry again and works out its size afresh. Both modes in use sort by area, so within
// one code small pieces come before large ones.
void WorkSheet::WriteFlatCutSheet(char letter, std::int16_t mode, const char* title, const std::string& heading) {
    WriteDocumentHeader(kCutSheetLayout, WorksheetTitle(SheetNumber, title), heading);
    FillWorkList([&](const std::string& job) -> std::string {
        const std::string code = Task(letter == 'G' ? "GLASSCODE" : "BACKCODE");
        if (!IsBlank(code)) {
            // A code that is filled in but not found drops the task from the sheet; the component
            // is tried only for a blank code.
            if (!FindProduct(code)) return {};
            GetSize(mode);
            return CutEntry(code, SizeKey, job);
        }
        // Glass-less work on the glass sheet under its component 17 (perspex, say), unsized.
        const std::string item = Mid(core::WorkRecord, records::TaskItemPosition(1), 9);
        if (letter == 'G' && FindProduct(item)) return CutEntry(item, 0, job);
        return {};
    });
    for (const std::string& entry : workList_) {
        LookUpEntry(entry);
        // A zero key marks work listed without a size. GetSize would still take the image size
        // from the record, so the sizes are cleared instead; an area that comes to 0 is treated
        // alike.
        if (entry.substr(9, 8) == "00000000")
            SizeTop = SizeSide = 0;
        else
            GetSize(mode);
        WriteDocumentLine(JobLine());
        // Taken from the entry, not the record, since the work may be listed under its component.
        const std::string code = entry.substr(0, 9);
        const std::string line = " " + entry.substr(25, 3) + " " + Task("QTY") + RightAlignNumber(SizeSide, 5) +
                                 RightAlignNumber(SizeTop, 5) + " " + code + " " + ProductDescription(code);
        const std::vector<std::string> texts = InstructionTexts(letter);
        if (texts.empty()) {
            WriteDocumentLine(line);
        } else {
            WriteDocumentLine(line + std::string(12, ' ') + texts[0]);
            for (size_t t = 1; t < texts.size(); ++t)
                WriteDocumentLine(std::string(75, ' ') + texts[t]);
        }
        WriteDocumentLine(kRule);
    }
    EndDocument();
}

void WorkSheet::WriteMouldingCutSheet() {
    std::string heading = " Tsk  Qty Side  Top ";
    for (int k = 1; k <= 4; ++k)
        heading += " Moulding  " + std::to_string(k) + std::string(15, ' ');
    WriteDocumentHeader(kMouldingLayout, WorksheetTitle(SheetNumber, " Moulding Cut Sheet Date "), heading);
    FillWorkList([&](const std::string& job) -> std::string {
        // The first moulding alone decides whether and where a task is listed; the other three are
        // only printed with it.
        const std::string code = Mid(core::WorkRecord, records::TaskMouldingPosition(1), 9);
        if (!FindProduct(code)) return {};
        GetSize(1);
        return CutEntry(code, SizeKey, job);
    });
    for (const std::string& entry : workList_) {
        LookUpEntry(entry);
        GetSize(1);
        WriteDocumentLine(JobLine());
        std::string line = " " + entry.substr(25, 3) + " " + Task("QTY") + RightAlignNumber(SizeSide, 5) +
                           RightAlignNumber(SizeTop, 5);
        for (int k = 1; k <= 4; ++k) {
            const std::string code = Mid(core::WorkRecord, records::TaskMouldingPosition(k), 9);
            line += " " + code + " " + ProductDescription(code).substr(0, 16);
        }
        WriteDocumentLine(line);
        for (const std::string& text : InstructionTexts('M'))
            WriteDocumentLine("# 1" + text);
        WriteDocumentLine(kRule);
    }
    EndDocument();
}

// Code, size key, top, side, quantity: tasks of one material and size sort together.
static std::string SummaryEntry(const std::string& code, std::int32_t key, double top, double side) {
    // Top stands at 17, side at 22 and the quantity with its leading blank at 27, each five wide,
    // where WriteSummary cuts them. Job and task are left out, as quantities are added up across
    // jobs.
    return code + KeyText(key) + RightAlignNumber(top, 5) + RightAlignNumber(side, 5) + " " + Task("QTY");
}

void WorkSheet::WriteMouldingSummary() {
    WriteDocumentHeader(kSummaryLayout, WorksheetTitle(SheetNumber, " Moulding Summary Cut Sheet Date "),
                        kSummaryHeading);
    FillWorkList([&](const std::string&) -> std::string {
        const std::string code = Mid(core::WorkRecord, records::TaskMouldingPosition(1), 9);
        if (!FindProduct(code)) return {};
        GetSize(1);
        return SummaryEntry(code, SizeKey, SizeTop, SizeSide);
    });
    WriteSummary();
    EndDocument();
}

void WorkSheet::WriteBackboardSummary() {
    WriteDocumentHeader(kSummaryLayout, WorksheetTitle(SheetNumber, " Backboard Summary Cut Sheet Date "),
                        kSummaryHeading);
    FillWorkList([&](const std::string&) -> std::string {
        const std::string code = Task("BACKCODE");
        if (!IsBlank(code)) {
            if (!FindProduct(code)) return {};
            GetSize(2);
            return SummaryEntry(code, SizeKey, SizeTop, SizeSide);
        }
        const std::string item = Mid(core::WorkRecord, records::TaskItemPosition(2), 9);
        // Listed with zero sizes, so the tasks with the same component share one key and come out
        // as one line with their total.
        if (FindProduct(item)) return SummaryEntry(item, 0, 0, 0);
        return {};
    });
    WriteSummary();
    EndDocument();
}

void WorkSheet::WriteSummary() {
    // A group: one code and size key, sized top by side either way round.
    std::string key, top, side;
    double total = 0;
    bool open = false;
    auto write = [&] {
        const std::string code = key.substr(0, 9);
        WriteDocumentLine(RightAlignNumber(total, 5) + top + side + " " + code + " " + ProductDescription(code));
    };
    for (const std::string& entry : workList_) {
        const std::string entryTop = entry.substr(17, 5);
        const std::string entrySide = entry.substr(22, 5);
        const double quantity = core::NumericValue(entry.substr(27, 5));
        // With equal keys, one matching edge settles the other. 300 by 400 and 400 by 300 both
        // have the area 120000, so quantities 2 and 3 give one line of 5 in the size of the
        // earlier entry; 200 by 600 has that area too but does not join them.
        if (open && entry.compare(0, 17, key) == 0 && (top == entryTop || top == entrySide)) {
            total += quantity;
            continue;
        }
        if (open) write();
        key = entry.substr(0, 17);
        top = entryTop;
        side = entrySide;
        total = quantity;
        open = true;
    }
    // The last group has no following entry to cause its writing; the flag keeps an empty list
    // from producing a line.
    if (open) write();
}

} // namespace worksheets
