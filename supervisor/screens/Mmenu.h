#pragma once
// The supervisor's main menu: every configuration editor and maintenance run opens from here,
// modally, and the menu is back when it closes. Closing the menu in any way ends the program.
#include "core/maintenance/maintenance_runs.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

class Mmenu : public ui::Form {
  public:
    Mmenu();
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // The runs the menu starts itself. Each one lives in the file of its run (Mmenu_*.cpp).
    // The index rebuild, after its question.
    void RebuildIndexes();
    void PackFiles();
    void Age();
    // On the product tables while Option1 is chosen, else on the customer tables.
    void StripTAB();

    ui::Frame Frame1{*this};
    ui::Frame Frame2{*this};
    ui::Frame Frame3{*this};
    ui::CommandButton Command1{*this};
    ui::ControlArray<ui::CommandButton> Command2{*this};
    ui::CommandButton Command12{*this};
    ui::CommandButton Command11{*this};
    ui::CommandButton Command4{*this};
    ui::CommandButton Command6{*this};
    ui::CommandButton Command9{*this};
    ui::ControlArray<ui::CommandButton> Command5{*this};
    ui::OptionButton Option1{*this};
    ui::OptionButton Option2{*this};
    ui::CommandButton Command7{*this};
    // Label1(1): the status line of the index and pack runs, hidden until one runs or the data
    // folder's log tells of a repair (an update rolled back, a table repaired) of the last week.
    ui::ControlArray<ui::Label> Label1{*this};

  private:
    // The index and pack runs report to the status line and through message boxes.
    core::MaintenanceHooks RunHooks();
    // The rebuild once it is agreed to, passing over the tables a pack run before it has just
    // indexed.
    void RunRebuild(const core::IndexedTables& indexedByPack);
    void Command2_Click(int Index);
    void Command5_Click(int Index);
};

} // namespace supervisor
