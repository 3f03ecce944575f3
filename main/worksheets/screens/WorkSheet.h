#pragma once
// The workshop's job desk: jobs waiting for a worksheet (List1) and unfinished jobs already on
// one (List3(0)). From here a worksheet is produced, released or recalled, labels and the group
// list are written, and stock jobs are finished into stock.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "main/worksheets/worksheet_slots.h"

namespace worksheets {

class WorkSheet : public ui::Form {
  public:
    WorkSheet();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ListBox List1{*this};
    ui::ListBox List2{*this};
    ui::ControlArray<ui::ListBox> List3{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::CommandButton Command1{*this}; // "E&xit"
    ui::CommandButton Command2{*this}; // "&Create Worksheet"
    ui::CommandButton Command3{*this}; // "Jobs on Worksheets from"
    ui::CommandButton Command4{*this}; // "&Release from Worksheet"
    ui::CommandButton Command5{*this}; // "&Get Jobs"
    ui::CommandButton Command6{*this}; // "Mark selected Stock Jobs as finished"
    ui::CommandButton Command7{*this}; // "Create &Label File"
    ui::CommandButton Command8{*this}; // "Print List"

    // Refills List1 with the jobs not on a worksheet, the totals and the next worksheet number.
    void GetJobs();
    // Shows the tasks of the job in List2 and recounts the selection.
    void ShowTasks(const std::string& jobNumber);

    // Sets SizeTop, SizeSide and SizeKey for the task in WorkRecord: the image plus the margins
    // of the matt boards up to the first one not in Product; the key is the area (modes 0 and 2)
    // or the top plus the side (mode 1); other modes leave the key.
    void GetSize(std::int16_t mode);

    // The worksheet number of the titles: the peeked number + " (P) " until the jobs are marked.
    std::string SheetNumber;
    double SizeTop = 0.0;
    double SizeSide = 0.0;
    std::int32_t SizeKey = 0;

  private:
    // The entries of the run's documents in the order of a sorted list: the cut sheets, the
    // labels, the group list and the master sheet's description order.
    std::vector<std::string> workList_;

    void BuildLayout();
    void Command1_Click();
    void Command2_Click();
    void Command7_Click();
    void Command8_Click();
    void PrintListw();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void List1_KeyPress(int& KeyAscii);
    void List1_MouseDown(int Button, int Y);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    // The job numbers of the selected List1 lines, in list order.
    std::vector<std::string> SelectedJobs() const;
    // Shows the tasks of the focus line once the list has taken the key or click that asked.
    void ShowFocusLineTasks();
    // The selected counts of List1.
    void CountSelection();
    // The jobs on worksheets dated from Text1(0) to Text1(1) into List3(0).
    void ListWorksheetJobs();
    // Both lists and the counts after the selected jobs were marked with a worksheet number.
    void ShowMarkedJobs();

    // The documents of a worksheet run.
    void WriteGlassCutSheet();
    void WriteBackboardCutSheet();
    void WriteMouldingCutSheet();
    void WriteMouldingSummary();
    void WriteBackboardSummary();
    // Written by the run as its last document when "Master Work Sheet" is ticked: parts A and B.
    void WriteMasterSheet();
    void WriteMasterPartA(bool descriptionOrder);
    void WriteMasterPartB(bool descriptionOrder);

    // Makes the work list the entries `makeEntry` gives for the tasks of the selected jobs (the
    // task in WorkRecord, the job's List1 line start as its argument; an empty entry adds
    // nothing), in the order of a sorted list.
    void FillWorkList(const std::function<std::string(const std::string& jobNumber)>& makeEntry);
    // The glass and backboard cut sheets: one layout, their own code, letter and size mode.
    void WriteFlatCutSheet(char letter, std::int16_t mode, const char* title, const std::string& heading);
    // The summary lines of the work list: quantities of one code and size added up.
    void WriteSummary();
    // JobNumber, WorkRecord and MasterRecord for a cut-sheet entry.
    void LookUpEntry(const std::string& entry);
    // MasterRecord for the job of JobNumber: its customer, the stock text, or blanks.
    void LookUpJobCustomer();
    // The texts of the task's special instructions routed to `letter` (or "Z"); 0 takes every
    // code.
    std::vector<std::string> InstructionTexts(char letter) const;
    // The first line of a cut-sheet entry.
    std::string JobLine() const;

};

} // namespace worksheets
