#pragma once
// The start-up screen of the import program: one of 43 import options run over its fixed-name
// file, and the way to the web-quote import.
#include <chrono>
#include <string>

#include "import/screens/waiting_run.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace data_import {

class ImportD : public ui::Form {
  public:
    ImportD();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::Frame Frame1{*this};
    ui::ControlArray<ui::OptionButton> Option1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::Label Label2{*this}; // title
    ui::Label Label3{*this}; // version
    ui::Label Label4{*this}; // instruction
    ui::Label Label5{*this}; // progress
    ui::Label Label6{*this}; // note on saving the file
    ui::Label Label7{*this}; // note on the modes
    ui::Label Label8{*this}; // "Filenames"
    ui::ControlArray<ui::Label> Label9{*this}; // the file names, one per option
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};
    ui::CommandButton Command3{*this};
    ui::CommandButton Command4{*this}; // "Cancel": stops waiting for another desk's import

  private:
    void Option1_Click(int Index);
    void Command1_Click();
    void Command3_Click();
    // The import folder the path starts from.
    static std::string StartFolder();
    // The run's progress in the label, cut to its width: a long line never widens the screen.
    void ShowProgress(const std::string& text);
    // A line's progress: shown at most once a repaint's pace, the others kept for the next.
    void ShowLine(const std::string& text);
    void ShowLastLine();

    // The label's width when last measured, and how many characters surely fit it.
    int progressWidth_ = -1;
    size_t progressFits_ = 0;
    std::chrono::steady_clock::time_point lineShown_;
    std::string lineToShow_;
    WaitingRun wait_{Command4, [this](const std::string& caption) { ShowProgress(caption); }};
};

} // namespace data_import
