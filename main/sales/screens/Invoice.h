#pragma once
// The invoice editor: a new invoice is entered, or a stored one called up by its number, changed
// and saved again. The header is in the boxes, the product and service lines in ProductLines and
// ServiceLines (run state), the attached framing job in JobNumber, JobCharges and JobTaskTotals.
// The line editors, the job pick list, the totals breakdown, the freight calculator, the dispatch
// details, the invoice list, the receipts screen and the customer screens open by name and work
// on this screen's tables (invoice_slots.h), which are open while it is loaded.
#include <string>
#include <string_view>

#include "document_editor.h"

namespace sales {

// Text1: 0 number, 1 customer search key, 2 date, 3 order number, 4 department, 5 reference,
// 6 discount, 7 rep commission %, 8 e-mail. Check1: 0 "Print as PDF", 1 "Consignment",
// 2 "Proforma", 3 "Unfinished", 4 "URGENT", 5 "ID Order". Command3 "&Job ", Command7
// "Freight  Calc", Command9 "Dispatch Information".
class Invoice : public DocumentEditor {
  public:
    Invoice();
    ~Invoice() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    ui::ControlArray<ui::Image> Image1{*this};

    // The job number of the stored invoice as it was loaded; empty for a new invoice.
    std::string LoadedJobNumber;
    // The total with GST of the stored invoice as it was loaded, which the credit-limit check
    // leaves out of the balance when it is saved again; 0 for a new, unfinished, consignment or
    // proforma one.
    double LoadedTotal = 0;

    // Lists the tasks of JobNumber with the job's charges and totals.
    void GetTaskLst();
    // Shows whether the invoice record was dispatched.
    void DispatchInfo(std::string_view record);
    // Loads the stored invoice whose number the number box shows.
    void InvThere();
    // Finds the customer of the customer box and shows it.
    void CustomerLookup() override;

  private:
    void Command1_Click() override;
    void Command3_Click() override;
    void Command4_Click() override;
    void Command7_Click() override;
    void Command8_Click() override;
    void Command9_Click() override;
    void Check1_Click(int Index);
    void Combo1_KeyPress(int Index, int& KeyAscii);
    void Combo1_LostFocus(int Index);
    void Text1_Change(int Index) override;
    void Text1_GotFocus(int Index) override;

    void LeaveNumber() override;
    void LeaveOrderNumber() override;
    // Empties the lines and their lists for another invoice.
    void ClearLines();
    // Fills List1(0) from the product lines; `ending` is "Ex" or "ex".
    void ShowProductLines(std::string_view ending);
    void DropJob();
    // Empties the screen for the next invoice after a save ("Print as PDF" keeps its tick).
    void ClearForNextInvoice();
    // A new invoice after a stored one: nothing of the stored one stays, and its customer is
    // entered again, so that the new invoice takes what a fresh screen takes.
    void StartAfterStoredInvoice();
    // The deposit of the invoice on the screen, taken from `customerCode`, shown in Label2.
    void SetDeposit(const std::string& amount, const std::string& customerCode);
    // Label2 shows the deposit while its customer is the one shown, else 0.00.
    void ShowDeposit();

    // A stored invoice was loaded since the screen was last cleared: its values are on the screen.
    bool storedInvoiceShown_ = false;
    std::string deposit_;
    std::string depositCustomer_;
};

} // namespace sales
