#pragma once
// The freight calculator of the invoice and quote editors: the basic charge, rate per kilogram and
// markup of the customer's postcode (Freight table), each product line charged by the greater of
// its carton weight and cubic weight, each task of the attached job by the cubic weight of its
// packed box. The result goes on the form and into the calling editor's freight label.
//
// The caller sets FreightMode, ListedTasks, ShowFreight and MasterRecord (the document's
// customer), and holds open prodmore (slot 16), Freight (slot 20) and, for the
// invoice, Job (slot 12) and Task (slot 13, JOBNUM tag); the quote's tasks are its temp task file.
#include <functional>
#include <string_view>

#include <vector>

#include "main/sales/freight.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace sales {

inline constexpr int kFreightSlot = 20;
inline constexpr int kInvoiceJobSlot = 12;
inline constexpr int kInvoiceTaskSlot = 13;

class CalculateFreight : public ui::Form {
  public:
    CalculateFreight();

    void Form_Load() override;

    ui::ControlArray<ui::Label> Label1{*this};  // 0-4 the boxes' captions, 5 the result
    ui::ControlArray<ui::TextBox> Text1{*this}; // 0 postcode, 1 factor, 2 basic, 3 rate, 4 markup
    ui::CommandButton Command1{*this};          // "Calculate "
    ui::CommandButton Command2{*this};          // "Exit"

    // Set by the editor that opens the calculator: which editor it is (0 the invoice editor, 100
    // the quote editor), where the result goes, and how many of the attached job's tasks it lists
    // for an invoice's freight (none charged at 0).
    inline static int FreightMode = 0;
    inline static std::function<void(std::string_view)> ShowFreight;
    inline static int ListedTasks = 0;

  private:
    void Command1_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    // Puts the Freight record of the postcode's rates into the boxes; false when there is none.
    bool LoadRates(const std::string& postcode);
    // The tasks of the attached job as the freight charge reads them: each costed for its size.
    std::vector<FreightTask> Tasks();
};

} // namespace sales
