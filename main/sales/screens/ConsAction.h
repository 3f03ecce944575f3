#pragma once
// The question the invoice save asks when a finished consignment invoice is saved as a standard
// one: keep its number, or take a new number and keep the consignment invoice for the products
// still on consignment.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace sales {

// The invoice save's consignment question (InvoiceSaveAsks::consignmentAction), asked with this
// dialog: its answer.
int AskConsignmentAction();

class ConsAction : public ui::Form {
  public:
    ConsAction();

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

    ui::Label Label1{*this};
    ui::ControlArray<ui::OptionButton> Option1{*this};
    ui::CommandButton Command1{*this}; // "E&xit"

    // The answer, once the dialog has closed: 1 convert under the same number, 2 a new number and
    // the consignment invoice kept; 0 while it is open.
    int ConsignmentChoice = 0;
};

} // namespace sales
