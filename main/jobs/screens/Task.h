#pragma once
// The task entry screen: one task of the job at a time, its header, the entry row of the element
// being edited, the list of its elements with their costs, and the moves between tasks.
#include <string>

#include "main/jobs/task_elements_file.h"
#include "main/products/sell_prices.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class QVBoxLayout;

namespace jobs {

class Task : public ui::Form {
  public:
    Task();
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_Resize() override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ComboBox Combo1{*this};
    ui::ComboBox Combo2{*this};
    ui::CheckBox Check1{*this};
    ui::ControlArray<ui::TextBox> Text2{*this};
    ui::ControlArray<ui::ListBox> List2{*this};
    ui::ControlArray<ui::CommandButton> Command2{*this};
    ui::ControlArray<ui::Image> Image1{*this};
    ui::ListBox List1{*this};
    ui::ControlArray<ui::CommandButton> Command3{*this};
    ui::CommandButton Command1{*this};

    // From TaskElem.dat.
    const ElementLines& Elements() const { return elements_; }
    // 1 when a header box had the focus last.
    int HeaderHasFocus = 0;

    // For the job screen and the tests: the check of the task shown.
    std::string CheckTask(int direction);

  private:
    // The constructor's steps: the controls, their captions and tips, their fonts and styles,
    // the rows of the form from the top, and the handlers.
    void AddControls();
    void SetCaptions();
    void SetLooks();
    void LayOutHeader(QVBoxLayout& page);
    void LayOutEntryRow(QVBoxLayout& page, double charWidth);
    void LayOutTaskList(QVBoxLayout& page, double charWidth);
    void LayOutTotals(QVBoxLayout& page);
    void ConnectEvents();
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void Text2_Change(int Index);
    void Text2_GotFocus(int Index);
    void Text2_KeyDown(int Index, int& KeyCode, int Shift);
    void Text2_KeyPress(int Index, int& KeyAscii);
    void Text2_LostFocus(int Index);
    void List2_ItemCheck(int Index, int Item);
    void List1_Click();
    void Command2_Click(int Index);
    void Image1_Click(int Index);
    void Command3_Click(int Index);

    void FillGroups();
    void SelectGroup(const std::string& group);
    std::string GroupEntry() const;
    ui::TextBox& FixedPriceBox();
    void StoreRow();
    void NextElem(int n);
    bool PutInList();
    void ShowInfo();
    bool FrameTot(int show);
    bool NextPrevTask(int direction, int mode);
    void LeaveCodeColumn();
    void LeaveProductCode();
    void GetOriginalDetails(const std::string& product);
    void ShowFreeText();
    void ProductSearch();
    int EnabledColumnFrom(int column) const;
    bool Enabled(int column) const;
    void CloseAfterFault();

    ElementLines elements_;
    // The sell prices of the task shown, as its last costing pass left them.
    products::SellPrices prices_;
    int ListClickQuiet = 0;
    bool faultClosing_ = false;
    bool unloading_ = false;
};

} // namespace jobs
