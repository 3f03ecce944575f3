#pragma once
// The web-quote import screen: a web shop's order file chosen from the folders, then imported as
// quotes of the web customer.
#include "import/screens/waiting_run.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace data_import {

class ImportWeb : public ui::Form {
  public:
    ImportWeb();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    ui::DriveListBox Drive1{*this};
    ui::DirListBox Dir1{*this};
    ui::FileListBox File1{*this};
    ui::ControlArray<ui::Label> Label1{*this}; // (0) the file to import
    ui::ControlArray<ui::Label> Label2{*this}; // captions
    ui::Label Label3{*this};                   // the folder the lists show
    ui::ListBox List1{*this};
    ui::CommandButton Command1{*this};
    ui::CommandButton Command2{*this};
    ui::CommandButton Command3{*this}; // "Cancel": stops waiting for another desk's import

  private:
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void Command1_Click();

    WaitingRun wait_{Command3, [this](const std::string& caption) {
                         List1.Clear();
                         List1.AddItem(caption);
                     }};
};

} // namespace data_import
