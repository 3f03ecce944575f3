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

#include "document_editor.h"
#include "main/jobs/screens/quote_job_link.h"
#include "main/sales/quote_save.h"

namespace sales {

class InvProds;
struct QuoteConversion;

// Text1: 0 number, 1 customer search key, 2 date, 3 order number, 4 department, 5 reference,
// 6 discount, 7 e-mail. Check1: 0 "Print as PDF", 1-3 the quote kind, 4 "URGENT", 5 "Add
// Manufactured Prods to Job", 6 "ID Order". Command3 "&Job", Command7 "&Convert to Unfinished
// Invoice", Command9 "De&lete".
class QuoteF : public DocumentEditor, public jobs::QuoteJobLink {
  public:
    QuoteF();
    ~QuoteF() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // What the stock job, the conversions and the job screen in quote mode reach of this screen.
    int TaxCodeIndex() const override;
    std::string CustomerBoxText() const override;
    std::string QuoteNumberText() const override;
    ui::ListBox& QuoteTaskList() override;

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
    void CustomerLookup() override;
    // Loads the stored quote whose number the number box shows, with its job.
    void InvThere();
    void GetTaskList();

  private:
    // The figures the save takes: those the editor holds, with the tasks of its temp task file.
    static DocumentFigures Figures();
    // What a conversion gives the screen to show: the current stock job, the last invoice made.
    void ShowConversion(const QuoteConversion& conversion);
    void Command1_Click() override;
    void Command3_Click() override;
    void Command4_Click() override;
    void Command7_Click() override;
    void Command8_Click() override;
    void Command9_Click() override;
    void Command10_Click();
    void Command11_Click();
    void Text1_Change(int Index) override;
    void Text1_GotFocus(int Index) override;

    void LeaveNumber() override;
    void LeaveOrderNumber() override;
    // Empties the document after a save or a delete.
    void ClearDocument();
    // Empties the screen for the next quote as a save leaves it, with the next number shown.
    void ClearForNextQuote();
    // A new quote after a stored one: nothing of the stored one stays (the number box keeps what
    // was typed), so that the new quote takes what a fresh screen takes.
    void StartAfterStoredQuote();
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
    void ShowProductLines(std::string_view ending);

    // A stored quote was loaded since the screen was last cleared: its values are on the screen.
    bool storedQuoteShown_ = false;
};

} // namespace sales
