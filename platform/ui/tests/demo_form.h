#pragma once
// A small screen that uses every control kind, to exercise the forms layer and the driver.
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace demo {

// Picks a code from a list; the pick is left in PickedCode.
class DemoPick : public ui::Form {
public:
    DemoPick();
    void Form_Load() override;
    ui::ListBox List1{*this};
    ui::ControlArray<ui::CommandButton> Command1{*this};
    static inline std::string PickedCode;

private:
    void Command1_Click(int Index);
};

class DemoForm : public ui::Form {
public:
    DemoForm();
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::Frame Frame1{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::CommandButton> Command1{*this};
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::ControlArray<ui::OptionButton> Option1{*this};
    ui::ListBox List1{*this};
    ui::ComboBox Combo1{*this};
    ui::Line Line1{*this};
    ui::Image Image1{*this};
    ui::PictureBox Picture1{*this};
    ui::VScrollBar VScroll1{*this};
    ui::Timer Timer1{*this};
    ui::DriveListBox Drive1{*this};
    ui::DirListBox Dir1{*this};
    ui::FileListBox File1{*this};

    // What happened, in order ("LostFocus 0", "Click 0", "KeyDown 114" ...).
    std::vector<std::string> log;
    int activations = 0;
    bool refuseClose = false;

private:
    void Text1_LostFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Command1_Click(int Index);
};

} // namespace demo
