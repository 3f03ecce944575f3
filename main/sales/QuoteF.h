#pragma once
// The quote editor: a new quote is entered, or a stored one loaded by its number, changed, saved,
// deleted or converted into an unfinished invoice. The header is in the boxes, the product and
// service lines in ProductLines and ServiceLines, the attached framing job in JobNumber,
// JobCharges, JobTaskTotals and the temp task file (file 4). The line editors, the job screen,
// the totals breakdown, the freight calculator, the quote list, the receipts screen and the
// customer screens open by name and work on this screen's tables (quote_slots.h).
#include <string>
#include <string_view>
#include <vector>

#include "document_totals.h"
#include "main/jobs/quote_job_link.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "quote_save.h"

namespace sales {

class InvProds;

class QuoteF : public ui::Form, public DocumentScreen, public jobs::QuoteJobLink {
  public:
    QuoteF();
    ~QuoteF() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Resize() override;

    // What the document totals, the stock job and the conversions reach of this screen.
    int TaxCodeIndex() const override;
    std::string DepositText() const override;
    std::string DiscountText() const override;
    void ShowStockJob(const std::string& jobNumber) override;
    void ShowLastConvertedInvoice(const std::string& invoiceNumber) override;
    // What the job screen reads of this screen in quote mode.
    std::string CustomerBoxText() const override;
    std::string QuoteNumberText() const override;
    ui::ListBox& QuoteTaskList() override;
    void SetFreightText(std::string_view text) override;

    // 0 number, 1 customer search key, 2 date, 3 order number, 4 department, 5 reference,
    // 6 discount, 7 e-mail.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 0 tax code, 1 comment, 2 delivery instruction.
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    // 0 "Print as PDF", 1-3 the quote kind, 4 "URGENT", 5 "Add Manufactured Prods to Job",
    // 6 "ID Order".
    ui::ControlArray<ui::CheckBox> Check1{*this};
    // 0 product lines, 1 service lines, 2 the job's tasks.
    ui::ControlArray<ui::ListBox> List1{*this};
    // The customer type-ahead list under the customer box.
    ui::ListBox List2{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::Label Label2{*this};            // the deposit
    ui::CommandButton Command1{*this};  // "&Products"
    ui::CommandButton Command2{*this};  // "&Services"
    ui::CommandButton Command3{*this};  // "&Job"
    ui::CommandButton Command4{*this};  // "Sa&ve"
    ui::CommandButton Command5{*this};  // "E&xit"
    ui::CommandButton Command6{*this};  // "Show Detail"
    ui::CommandButton Command7{*this};  // "&Convert to Unfinished Invoice"
    ui::CommandButton Command8{*this};  // "&Deposit"
    ui::CommandButton Command9{*this};  // "&Delete"
    ui::CommandButton Command10{*this}; // "NEW"
    ui::CommandButton Command11{*this}; // "Freight  Calc"
    ui::ControlArray<ui::Image> Image1{*this};
    ui::Image Image2{*this};

    // 1 while the loaded quote belongs to the web customer.
    int WebQuoteFlag = 0;
    // The stored quote as it was loaded (header, then its line records); empty for a new quote.
    std::vector<std::string> LoadedQuote;

    // What the save reads of the screen.
    QuoteEntry Entry() const;

    // Finds the customer of the customer box and shows it.
    void CustomerLookup();
    // Loads the stored quote whose number the number box shows, with its job.
    void InvThere();
    void GetTaskList();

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
    void Command10_Click();
    void Command11_Click();
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void List2_ItemCheck(int Item);

    void LeaveNumber();
    void LeaveDate();
    void LeaveOrderNumber();
    // Empties the document after a save or a delete.
    void ClearDocument();
    // Prints the quote just saved and closes the editor.
    void PrintSavedQuote(const QuoteSave& save);
    // The product lines editor's "Convert Selected Products to Unfinished Inv".
    void ConvertChosenLines(InvProds& editor);
    // Prints the invoice a conversion made.
    void PrintConvertedInvoice(const std::string& header);
    // The editor holds a new quote after a number that cannot be loaded.
    void StayNewQuote();
    // Whether the stored quote's open product lines and its service lines fit the line lists.
    bool LinesFit(const std::string& number);
    // Shows the next quote number, looked at without taking it.
    void ShowNextNumber();
    // Products and services need a date and the cash customer or a customer code above 0.
    bool CustomerAndDateGiven() const;
    // The same, with the refusal shown.
    bool LinesMayOpen();
    void ShowProductLines(std::string_view ending);
    void ShowServiceLines(std::string_view ending);
    // Sets a box's text while its change handler does nothing.
    void SetBoxText(int index, std::string_view text);

    bool unloading_ = false;
};

} // namespace sales
