#pragma once
// What the invoice editor and the quote editor share: the controls both have, in the order both
// create them; the customer box with its type-ahead list and the customer shown beside it; the
// header keys; the product, service and job lists with their totals; the deposit. Each editor
// lays out its own screen from these pieces and keeps its own handlers, which call them.
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QStyle>

#include "main/sales/document_entry.h"
#include "main/sales/document_totals.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace records {
class Layout;
}

namespace sales {

// A header box: its index in Text1, its longest entry and its caption.
struct HeaderBox {
    int index;
    int length;
    const char* caption;
};

class DocumentEditor : public ui::Form {
  public:
    // What the document totals read of the editor.
    int TaxCodeIndex() const;
    std::string DepositText() const;
    std::string DiscountText() const;
    // DocumentTotals of the document as the editor shows it and holds its figures.
    core::EditedDocumentTotals ShownTotals() const;

    // Finds the customer of the customer box and shows it.
    virtual void CustomerLookup() = 0;
    // Keeps the type-ahead list floating under the customer box.
    void Form_Resize() override;

    // The header boxes; each editor names what its indices hold.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 0 tax code, 1 comment, 2 delivery instruction.
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    // 0 "Print as PDF"; the others are each editor's own.
    ui::ControlArray<ui::CheckBox> Check1{*this};
    // 0 product lines, 1 service lines, 2 the attached job's tasks.
    ui::ControlArray<ui::ListBox> List1{*this};
    // The customer type-ahead list under the customer box.
    ui::ListBox List2{*this};
    ui::ControlArray<ui::Label> Label1{*this};
    ui::Label Label2{*this};           // the deposit
    ui::CommandButton Command1{*this}; // "&Products"
    ui::CommandButton Command2{*this}; // "&Services"
    ui::CommandButton Command3{*this}; // the attached job
    ui::CommandButton Command4{*this}; // "Sa&ve"
    ui::CommandButton Command5{*this}; // "E&xit"
    ui::CommandButton Command6{*this}; // "Show Detail"
    ui::CommandButton Command7{*this}; // each editor's own
    ui::CommandButton Command8{*this}; // "&Deposit"
    ui::CommandButton Command9{*this}; // each editor's own

    // The document the editor holds: 0 a new one; the quote editor 1 for a stored quote loaded; the
    // invoice editor after a load 1 finished standard, 2 unfinished of any kind, 3 finished
    // consignment, 4 finished proforma.
    int DocumentState = 0;

  protected:
    // Up moves back from the boxes 1..`lastUpBox`; "E&xit" asks `exitQuestion` while a list holds
    // a line.
    DocumentEditor(std::string_view name, int lastUpBox, const char* exitQuestion);

    // The handlers both editors have; ConnectEditorEvents routes the controls' events to them.
    virtual void Command1_Click() = 0;
    virtual void Command3_Click() = 0;
    virtual void Command4_Click() = 0;
    virtual void Command7_Click() = 0;
    virtual void Command8_Click() = 0;
    virtual void Command9_Click() = 0;
    virtual void Text1_Change(int Index) = 0;
    virtual void Text1_GotFocus(int Index) = 0;
    // Leaving the number box and the order-number box.
    virtual void LeaveNumber() = 0;
    virtual void LeaveOrderNumber() = 0;

    // --- building the screen ---
    void AddHeaderBoxes(std::span<const HeaderBox> boxes);
    // Combo1: the tax code list, then the comment and delivery-instruction boxes.
    void AddTextCombos();
    void AddTicks(std::initializer_list<const char*> captions);
    // List1(0..2) and the type-ahead list.
    void AddLineLists();
    // The pictures beside the three lists' buttons, which click them.
    void AddListPictures(ui::ControlArray<ui::Image>& pictures);
    // A caption label of its own (Label1 from 100 up).
    QWidget* NewCaption(const char* text);
    // The caption of the header box `box`.
    QWidget* BoxCaption(int box);
    // The page; its top row; and in the top row, the header grid with the number box and
    // `leaveBlank` beside it in its first row.
    struct EditorPage {
        QVBoxLayout* page;
        QHBoxLayout* top;
        QGridLayout* header;
    };
    EditorPage NewPage(const char* leaveBlank);
    // The customer, date, order number, department and reference rows of the header from `row`.
    void AddCustomerRows(QGridLayout* header, int& row);
    // Fixes the widths of the boxes both headers have; the width of a character.
    int SizeHeaderBoxes();
    // The customer found: code and name, type, address, Label1(23), Label1(24), the ageing
    // heading and amounts (their label indices), terms. `row` is the next free row.
    QGridLayout* NewCustomerPanel(int bucketHeading, int bucketAmounts, int& row);
    // Puts the header and the customer panel (`row` its first free row) side by side in the top
    // row, and the top row on the page.
    void EndTopRow(const EditorPage& page, QGridLayout* customer, int row);
    // The three lists, each under its picture, button and totals; `jobCaption` is Command3's.
    void AddLineListsTo(QVBoxLayout* page, ui::ControlArray<ui::Image>& pictures, const char* jobCaption,
                        std::initializer_list<ui::Label*> productTotals);
    // The deposit button and label, then the freight button and label.
    QHBoxLayout* NewButtonRow(ui::CommandButton& freight);
    // Routes the events of the shared controls to the handlers; the last step of a constructor.
    void ConnectEditorEvents();

    // --- running ---
    // Sets a box's text while its change handler does nothing.
    void SetBoxText(int index, std::string_view text);
    // Empties the product and service lines and the line scratch.
    void ClearLineArrays();
    // The standard comments and delivery instructions, each in the order of the first 30
    // characters of their texts, then the tax codes with the first chosen.
    void FillStandardTexts();

    // The function keys and Esc, then a type-ahead key. F2 opens the notes of the document under
    // `notesPrefix` and its number, F3 the customer search, F4 the product search, F5 a new
    // customer, F6 the document list asked for `listKind`, F9 the customer's notes. With
    // `holdTypeAhead` the type-ahead list stays off while F3 or F5 is away, until the key ends.
    void DocumentKeyDown(int& KeyCode, std::string_view notesPrefix, std::string_view listKind,
                         bool holdTypeAhead);
    void LeaveDate();
    // The date the box shows becomes the document's date, as when the box is left. A stored
    // document's load fills the box while the document date waits for the box to be left; what
    // saves, shows totals or converts works on the date on the screen, never on none or another.
    void TakeShownDate();

    // The customer box: the type-ahead list for what is typed, and a customer taken from a list.
    void CustomerTypeAhead(int caller);
    void TakeCustomer(std::string_view searchKey);
    void ShowNoCustomer();
    void ShowCustomerDetails(const std::string& customer, int bucketAmounts);
    void ShowBalance(const std::string& customer, int bucketAmounts);
    // The customer box's key as the look-up seeks it (upper case and padded unless a cash sale),
    // put back into the box, with the customer's search-key tag selected.
    std::string CustomerBoxKey();
    // The customer's own delivery instruction, if it has one.
    void TakeCustomerDelivery(const std::string& customerCode);
    // The end of a look-up: the type-ahead list hidden, the customer's own tag selected again.
    void EndCustomerLookup();
    // The key the order-number check seeks: the account (the head office's, if any) of the
    // customer shown and the order number box.
    std::string OrderKey() const;

    // A customer is shown: the cash customer, or a code above 0.
    bool CustomerShown() const;
    // Products and services need a date and a customer shown; otherwise the refusal is shown.
    bool LinesMayOpen();
    // The refusal of a button that needs the customer and the date.
    void RefuseWithoutCustomer();
    // Fills List1(list) from the lines and Label1(totalLabel) with their total; `ending` is
    // "Ex" or "ex".
    void ShowLines(int list, const std::vector<std::string>& lines, double (*lineTotal)(std::string_view),
                   int totalLabel, std::string_view ending);
    void ShowServiceLines(std::string_view ending);
    // The freight calculator needs product lines or tasks (and, if `needsCustomer`, a customer
    // shown); `caller` tells it which editor opened it.
    void OpenFreightCalculator(int caller, bool needsCustomer);
    // "Show Detail": the totals breakdown.
    void Command6_Click();

    // The attached job: its charges read from JobNumber's record (returned), a task added to
    // List1(2) and the totals, the job's discount and total shown.
    std::string LoadJobCharges();
    void ListTask(const std::string& task, int n);
    void ShowJobTotals();

    // The stored document's date, order number, department, reference, discount and deposit.
    void ShowStoredHeader(const records::Layout& layout, const std::string& record);
    // Its delivery instruction and comment from its texts table (`texts`).
    void ShowStoredTexts(const records::Layout& texts, const std::string& number);
    // The deposit: the customer of the box, looked up by search key with that tag left selected.
    bool FindBoxCustomer();
    // The stored document's customer: the branch entered, not its head office.
    static std::string StoredCustomerCode(const records::Layout& layout, const std::string& record);
    // Shows the stored document's customer in the customer box; when it is not found, asks
    // whether to go on with the document `document` names ("invoice", "Quote").
    enum class StoredCustomer { Shown, Missing, Declined };
    StoredCustomer ShowStoredCustomer(const std::string& code, std::string_view document);
    // What the saves both read of the header; `emailBox` and `idOrderTick` are the editor's own.
    void ReadHeader(DocumentHeaderEntry& e, int emailBox, int idOrderTick) const;
    // Prints the document just saved (`header`), e-mailed to `emailAddress` of `customerRecord`
    // with "Print as PDF" (its attachment named by `attachmentDate`, yyyymmdd), through the print
    // set of a quote or an invoice, and closes the editor.
    void PrintSavedAndClose(const std::string& header, const std::string& customerRecord,
                            const std::string& emailAddress, const std::string& attachmentDate, bool quote);
    // Readies the receipts screen for a deposit: slot 3 is its own meanwhile.
    void StartDeposit();
    void EndDeposit();

    // A picture of the system's style, as the editors show beside their buttons.
    static QImage StandardPicture(QStyle::StandardPixmap which);
    // "  Total $" and the amount as the totals labels show it.
    static std::string TotalCaption(double sum, std::string_view ending);

    bool unloading_ = false;
    // 1 while a key took the customer from the customer search or the customer editor: the
    // customer box then shows no type-ahead list and keeps the focus.
    int pickListOff_ = 0;

  private:
    // The handlers both editors run alike: the service lines, "E&xit", Down and Up moving
    // between the boxes, Enter moving on from a box, leaving a box, a customer taken from the
    // type-ahead list.
    void Command2_Click();
    void Command5_Click();
    void Text1_KeyDown(int Index, int KeyCode);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void List2_ItemCheck(int Item);
    void FloatTypeAheadList();

    int lastUpBox_;
    const char* exitQuestion_;
    std::span<const HeaderBox> boxes_;
    int nextCaption_ = 100;
};

} // namespace sales
