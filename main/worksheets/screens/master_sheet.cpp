// The master work sheet, the last document of the worksheet run: part A (job, customer,
// description, sizes, object, mouldings) and part B (matt boards with their margins, fillets,
// glass, backboard), written line for line alike so that the two can be laid side by side.
#include "WorkSheet.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "main/worksheets/job_tasks.h"
#include "main/jobs/task_state.h"
#include "platform/ui/vb.h"
#include "records/job.h"
#include "records/task.h"
#include "main/worksheets/worksheet_documents.h"
#include "main/worksheets/worksheet_lookups.h"

namespace worksheets {
namespace {

const char* const kPartALayout = "130  2 8 11 3 1510 2732 66 4 71 4 76 4 83 9 96 9108 9120 9";
const char* const kPartAHeading = " Job No   Tsk Customer    Frame Description                       Qty  Side Top    "
                                  "Object      Mould'g 1   Mould'g 2   Mould'g 3";
// Part B has two forms, two matt boards by description or three by code. Layout, heading and the
// columns built by writeTask in WriteMasterPartB belong together for each form, so a changed width
// has to be changed in all three.
const char* const kPartBTwoMattsLayout = "120  2 4  728 36 2 3928 68 2 71 9 83 9 95 9107 9";
const char* const kPartBThreeMattsLayout = "120  2 4  710 18 5 2310 34 5 3910 50 5 5510 66 5 71 9 83 9 95 9107 9";
const char* const kPartBThreeMattsHeading = " Oval MattBrd 1  Oval MattBrd 2  Oval MattBrd 3  Oval Not Used   Oval "
                                            "Fillet 1    Fillet 2    Glass       Backboard ";

std::string PartBTwoMattsHeading() {
    return " Oval MattBrd 1 " + std::string(18, ' ') + " Ov MattBrd 2 " + std::string(18, ' ') +
           " Ov  Fillet 1    Fillet 2    Glass       Backboard ";
}

std::string Task(const char* field) {
    return records::Task.get(core::WorkRecord, field);
}

std::string TaskAt(int position, int length) {
    return Mid(core::WorkRecord, position, length);
}

std::string Moulding(int k) {
    return TaskAt(records::TaskMouldingPosition(k), 9);
}

// A margin of part B: its letter and value left-aligned in 4, or blanks when it is 0.
std::string Margin(const char* letter, int position) {
    // A T margin of 50 gives T50 and two blanks, a zero gives five blanks. The text is built
    // before the test so that the blanks take its length and the columns stay in place.
    const std::int16_t value = core::ParseInt(TaskAt(position, 4));
    const std::string shown = std::string(letter) + core::PadRight(std::to_string(value), 4);
    return value != 0 ? shown : std::string(shown.size(), ' ');
}

// "T" top, "B" bottom, " S" side of matt board k: 16 characters.
std::string MarginBlock(int k) {
    // Each board is stored as its nine-character code, an oval flag, then the top, bottom and side
    // margins of four characters each. The printed widths are 5 + 5 + 6, as the side letter has a
    // leading blank.
    const int matt = records::TaskMattPosition(k);
    return Margin("T", matt + 10) + Margin("B", matt + 14) + Margin(" S", matt + 18);
}

} // namespace

void WorkSheet::WriteMasterSheet() {
    const bool descriptionOrder = Check1(6).Value() == ui::vbChecked;
    // Part A has to run first: in description order part B prints from the work list that part A
    // filled.
    WriteMasterPartA(descriptionOrder);
    WriteMasterPartB(descriptionOrder);
}

void WorkSheet::WriteMasterPartA(bool descriptionOrder) {
    WriteDocumentHeader(kPartALayout, WorksheetTitle(SheetNumber, " Master Sheet  Part A  Date "), kPartAHeading);
    const std::string separator = "# 1" + std::string(170, '=');
    std::string job;
    // Prints one task from WorkRecord, JobNumber, MasterRecord and job, so both branches below set
    // all four before calling it.
    auto writeTask = [&] {
        GetSize(0);
        WriteDocumentLine(" " + jobs::JobNumber + " " + core::FromHex2(Task("TASKNUM")) + " " +
                          core::PadRight(Mid(core::MasterRecord, 8, 10), 10) + "  " + Task("DESCRIPTN") +
                          std::string(7, ' ') + Task("QTY") + RightAlignNumber(SizeSide, 5) +
                          RightAlignNumber(SizeTop, 5) + "   " + Task("C1CODE") + "    " + Moulding(1) + "   " +
                          Moulding(2) + "   " + Moulding(3));
        WriteDocumentLine("#20Due Date: " + core::DateToDisplay(records::Job.get(job, "DUEDATE")) +
                          "      Moulding 4 " + Moulding(4) + "     Stockframe " + Task("C10CODE"));
        const std::vector<std::string> texts = InstructionTexts(0);
        if (!texts.empty()) WriteDocumentLine("# 1> " + texts[0]);
        WriteDocumentLine("# 1" + std::string(170, '_'));
    };
    if (descriptionOrder) {
        // By description, then job and task: the record follows its description in the entry.
        FillWorkList([](const std::string&) { return Task("DESCRIPTN") + core::WorkRecord; });
        for (const std::string& entry : workList_) {
            // The description takes 32 characters, so the rest of the entry is the whole task
            // record and need not be read from the table again.
            core::WorkRecord = entry.substr(32);
            jobs::JobNumber = Task("JOBNUM");
            job = FindJob(jobs::JobNumber);
            core::MasterRecord = JobCustomer(job);
            WriteDocumentLine(separator);
            writeTask();
        }
    } else {
        // In job order the separator stands once before each job, in description order before
        // every task. Part B follows the same rule; otherwise the two parts would no longer line
        // up.
        for (const std::string& number : SelectedJobs()) {
            jobs::JobNumber = number;
            job = FindJob(number);
            core::MasterRecord = JobCustomer(job);
            WriteDocumentLine(separator);
            ForEachTask(number, kTaskSlot, [&](const std::string& task) {
                core::WorkRecord = task;
                writeTask();
            });
        }
    }
    EndDocument();
}

void WorkSheet::WriteMasterPartB(bool descriptionOrder) {
    const bool twoMatts = Check1(5).Value() == ui::vbChecked;
    const std::string title = WorksheetTitle(SheetNumber, " Master Sheet  Part B  Date ");
    if (twoMatts)
        WriteDocumentHeader(kPartBTwoMattsLayout, title, PartBTwoMattsHeading());
    else
        WriteDocumentHeader(kPartBThreeMattsLayout, title, kPartBThreeMattsHeading);
    const std::string separator = "# 1" + std::string(150, '=');
    auto writeTask = [&] {
        // The oval mark with its blanks takes six characters, like the start of the second line,
        // so that the margins stand under their boards.
        std::string first = " " + std::string(Task("C1FLAG") == "Y" ? "OVAL" : "    ") + " ";
        std::string second(6, ' ');
        for (int k = 1; k <= (twoMatts ? 2 : 3); ++k) {
            const int matt = records::TaskMattPosition(k);
            const std::string code = TaskAt(matt, 9);
            const bool oval = TaskAt(matt + 9, 1) == "Y";
            // A board takes 32 columns here: 28 of description, a blank and three for the oval
            // mark, above 16 of margins and 16 blanks. In the other form it takes 16: nine of
            // code, two blanks and five for the mark.
            if (twoMatts) {
                first += ProductDescription(code).substr(0, 28) + " " + (oval ? "Ov " : "   ");
                second += MarginBlock(k) + std::string(16, ' ');
            } else {
                first += code + "  " + (oval ? "OVAL " : "     ");
                second += MarginBlock(k);
            }
        }
        // Fills the place of a fourth board. Four blocks of 16 make the same 64 columns as two of
        // 32, so the fillets start at the same column in both forms.
        if (!twoMatts) {
            first += std::string(16, ' ');
            second += std::string(16, ' ');
        }
        for (int k = 1; k <= 2; ++k) {
            const int fillet = records::TaskFilletPosition(k);
            first += TaskAt(fillet, 9) + "   ";
            second += " MatB# " + TaskAt(fillet + 9, 1) + "   ";
        }
        std::string glass = Task("GLASSCODE");
        std::string backboard = Task("BACKCODE");
        // The glass-less work of the description order shows what stands in for glass and board.
        if (descriptionOrder && IsBlank(glass)) glass = TaskAt(records::TaskItemPosition(1), 9);
        if (descriptionOrder && IsBlank(backboard)) backboard = TaskAt(records::TaskItemPosition(2), 9);
        first += glass + "   " + backboard;
        WriteDocumentLine(first);
        WriteDocumentLine(second);
        const std::vector<std::string> texts = InstructionTexts(0);
        // Keeps the line count equal to part A, which prints the first text if there is one. With
        // two texts the second is printed here, with one only a marker line, with none nothing in
        // either part.
        if (texts.size() >= 2)
            WriteDocumentLine("# 1> " + texts[1]);
        else if (texts.size() == 1)
            WriteDocumentLine("# 1 >");
        WriteDocumentLine("# 1" + std::string(130, '_'));
    };
    if (descriptionOrder) {
        // These are still the entries of part A. No job or customer is looked up, since part B
        // prints neither.
        for (const std::string& entry : workList_) {
            core::WorkRecord = entry.substr(32);
            WriteDocumentLine(separator);
            writeTask();
        }
    } else {
        for (const std::string& number : SelectedJobs()) {
            WriteDocumentLine(separator);
            ForEachTask(number, kTaskSlot, [&](const std::string& task) {
                core::WorkRecord = task;
                writeTask();
            });
        }
    }
}

} // namespace worksheets
