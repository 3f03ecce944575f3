#pragma once
// The standard texts the document editors offer: delivery instructions and comments (DelivIns,
// told apart by FLAG "0" and "1") and service descriptions (ServDes), by CommentsMode. Entries
// are added, changed in place by record number, and deleted.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace sales {

class Comments : public ui::Form {
  public:
    Comments();
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ListBox List1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command3{*this}; // "&Delete"
    ui::CommandButton Command2{*this}; // "E&xit"

    // The record number of the entry chosen for change; 0 when none.
    int EditLineIndex = 0;

  private:
    // The entry as shown when picked for changing: a save writes only what changed since.
    std::string loaded_;
    bool deletedHere_ = false; // the entry picked was deleted on this screen
    std::string EntryRecord() const;
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void List1_Click();
    void Command1_Click();
    void Command3_Click();
    void FillList();

    bool services_ = false;
    std::string flag_ = "0";
};

} // namespace sales
