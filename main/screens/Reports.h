#pragma once
// The reports menu: the hub from which every report screen opens.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace main_program {

class Reports : public ui::Form {
  public:
    Reports();
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::Frame Frame1{*this};
    ui::Frame Frame2{*this};
    ui::Frame Frame3{*this};
    ui::Frame Frame4{*this};
    ui::Frame Frame5{*this};
    ui::ControlArray<ui::CommandButton> Command1{*this};
    ui::ControlArray<ui::CommandButton> Command4{*this};
    ui::ControlArray<ui::CommandButton> Command11{*this};
    ui::ControlArray<ui::CommandButton> Command7{*this};
    ui::CommandButton Command20{*this};
    ui::CommandButton Command2{*this};

  private:
    void Command1_Click(int Index);
    void Command4_Click(int Index);
    void Command11_Click(int Index);
    void Command7_Click(int Index);
    void Command20_Click();
    void Command2_Click();
    // Sets the report number, closes the menu and shows the report screen until it closes.
    void OpenReport(int reportNumber, const char* screen);
};

} // namespace main_program
