#pragma once
// The product list: a report of the chosen product fields for the products that pass the
// screen's ranges, bounds, flags, groups and containing text, in the chosen order, as report 20
// or as a TAB-separated file in the data folder.
#include <functional>
#include <string>
#include <vector>

#include "main/products/product_selection.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace core {
class ReportWriter;
}

namespace products {

class ProdList : public ui::Form {
  public:
    ProdList();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::Label> Label1{*this};
    ui::ControlArray<ui::TextBox> Text1{*this};
    ui::ControlArray<ui::ListBox> List1{*this};        // 0 fields, 1 groups
    ui::Frame Frame1{*this};                           // inventory flag
    ui::Frame Frame2{*this};                           // exclusive flag
    ui::Frame Frame3{*this};                           // "Order"
    ui::Frame Frame4{*this};                           // "Type"
    ui::Frame Frame5{*this};                           // "Output"
    ui::Frame Frame6{*this};                           // " Inventory Adjustment History "
    ui::ControlArray<ui::OptionButton> Option1{*this}; // order 0-2, 5; output 3-4
    ui::ControlArray<ui::OptionButton> Option2{*this}; // type
    ui::ControlArray<ui::OptionButton> Option3{*this}; // inventory
    ui::ControlArray<ui::OptionButton> Option4{*this}; // exclusive
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::CommandButton Command1{*this}; // "&Produce Report"
    ui::CommandButton Command2{*this}; // "&Display Report"
    ui::CommandButton Command3{*this}; // "E&xit"
    ui::CommandButton Command4{*this}; // "Select  &All  Fields"

    // The three fixed reports: the product status report (report 200), the inventory adjustment
    // history (report 201) and the pre-defined product information TAB file.
    void ProdStatusRep();
    void InventoryAdjustReport();
    void PreDefined2();

  private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);

    // The configurable report.
    void ProduceList();
    // The screen's product filters as they stand; the pick-face range and the exclusive flag
    // only when asked for.
    ProductSelection Selection(bool pickFace, bool exclusive) const;
    // Positions the product table at the first product to read: one group alone (without
    // "Any Group") in code order from its seek, returned in `singleGroup`; else the whole table in
    // the "Order" chosen. Returns 0 when positioned on a product.
    int StartReading(std::string& singleGroup);
    // The product table back on its code order.
    void EndReading();
    // Reads the products from StartReading on, showing each one's progress (its description, or
    // its code and description) and honouring a stop request with "# 2User terminated!" in `out`;
    // hands each one that passes the selection to `report`. Ends with EndReading.
    void ReadProducts(const ProductSelection& selection, bool codeInProgress, core::ReportWriter& out,
                      const std::function<void(const std::string& product)>& report);
    // The product's outstanding supplier orders in the order of a sorted list (by due date): each
    // the stored due date followed by `entry`(due date, stored quantity).
    static std::vector<std::string> CollectOrders(
        const std::string& code,
        const std::function<std::string(const std::string& due, const std::string& quantity)>& entry);
    // The end of report 200 or 201: the count line, the file closed and its page index built,
    // the focus on "&Display Report".
    void EndReportFile(long listed);
    // The group list's description of a group (30 characters), blanks when it is not listed.
    std::string GroupName(const std::string& group) const;
};

} // namespace products
