#pragma once
// The invoice editor: a new invoice is entered, or a stored one called up by its number, changed
// and saved again. The header is in the boxes, the product and service lines in ProductLines and
// ServiceLines (run state), the attached framing job in JobNumber, JobCharges and JobTaskTotals.
// The line editors, the job pick list, the totals breakdown, the freight calculator, the dispatch
// details, the invoice list, the receipts screen and the customer screens open by name and work
// on this screen's tables (invoice_slots.h), which are open while it is loaded.
#include <string>
#include <string_view>

#include "document_totals.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace sales {

struct InvoiceSaveResult;

class Invoice : public ui::Form, public DocumentScreen {
  public:
    Invoice();
    ~Invoice() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Resize() override;

    // What the document totals read of this screen.
    int TaxCodeIndex() const override;
    std::string DepositText() const override;
    std::string DiscountText() const override;

    // 0 number, 1 customer search key, 2 date, 3 order number, 4 department, 5 reference,
    // 6 discount, 7 rep commission %, 8 e-mail.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 0 tax code, 1 comment, 2 delivery instruction.
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    // 0 "Print as PDF", 1 "Consignment", 2 "Proforma", 3 "Unfinished", 4 "URGENT", 5 "ID Order".
    ui::ControlArray<ui::CheckBox> Check1{*this};
    // 0 product lines, 1 service lines, 2 the attached job's tasks.
    ui::ControlArray<ui::ListBox> List1{*this};
    // The customer type-ahead list under the customer box.
    ui::ListBox List2{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::Label Label2{*this}; // the deposit
    ui::CommandButton Command1{*this}; // "&Products"
    ui::CommandButton Command2{*this}; // "&Services"
    ui::CommandButton Command3{*this}; // "&Job "
    ui::CommandButton Command4{*this}; // "Sa&ve"
    ui::CommandButton Command5{*this}; // "E&xit"
    ui::CommandButton Command6{*this}; // "Show Detail"
    ui::CommandButton Command7{*this}; // "Freight  Calc"
    ui::CommandButton Command8{*this}; // "&Deposit"
    ui::CommandButton Command9{*this}; // "Dispatch Information"
    ui::ControlArray<ui::Image> Image1{*this};

    // The job number of the stored invoice as it was loaded; empty for a new invoice.
    std::string LoadedJobNumber;

    // Lists the tasks of JobNumber with the job's charges and totals.
    void GetTaskLst();
    // Shows whether the invoice record was dispatched.
    void DispatchInfo(std::string_view record);
    // Loads the stored invoice whose number the number box shows.
    void InvThere();
    // Finds the customer of the customer box and shows it.
    void CustomerLookup();
    // The freight calculator's result.
    void SetFreightText(std::string_view text);

  private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Check1_Click(int Index);
    void Combo1_KeyPress(int Index, int& KeyAscii);
    void Combo1_LostFocus(int Index);
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void List2_ItemCheck(int Item);

    void LeaveNumber();
    void LeaveDate();
    void LeaveOrderNumber();
    // A customer is shown: the cash customer, or a code above 0.
    bool CustomerShown() const;
    // Empties the lines and their lists for another invoice.
    void ClearLines();
    // Fills List1(0) and List1(1) from the line arrays; `ending` is "Ex" or "ex".
    void ShowProductLines(std::string_view ending);
    void ShowServiceLines(std::string_view ending);
    void DropJob();
    // Empties the screen for the next invoice after a save ("Print as PDF" keeps its tick).
    void ClearForNextInvoice();
    // Prints the invoice just saved and closes the screen.
    void PrintSavedInvoice(const InvoiceSaveResult& saved);
    // Sets a box's text while its change handler does nothing.
    void SetBoxText(int index, std::string_view text);

    bool unloading_ = false;
};

} // namespace sales
