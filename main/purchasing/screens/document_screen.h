#pragma once
// What the purchase order and supplier invoice screens show alike: the supplier details, the
// line lists with their totals, and the outstanding orders. Both hold the same label numbers:
// 16 name, 19 code, 21 address, 23 phones, 24 balance, 26 value on order; 27 and 28 the line
// totals, 13/15 products, 22/25 services and 29/30 the document, each ex and inc GST.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

class QGridLayout;
class QVBoxLayout;

namespace ui {
class Form;
}

namespace purchasing {

inline constexpr int kNameLabel = 16;
inline constexpr int kCodeLabel = 19;
inline constexpr int kAddressLabel = 21;
inline constexpr int kPhonesLabel = 23;
inline constexpr int kBalanceLabel = 24;
inline constexpr int kOnOrderLabel = 26;
inline constexpr int kProductsTotalLabel = 27;
inline constexpr int kServicesTotalLabel = 28;
inline constexpr int kProductsExLabel = 13;
inline constexpr int kProductsIncLabel = 15;
inline constexpr int kServicesExLabel = 22;
inline constexpr int kServicesIncLabel = 25;
inline constexpr int kDocumentExLabel = 29;
inline constexpr int kDocumentIncLabel = 30;
inline constexpr int kSupplierLabels[] = {kCodeLabel,   kNameLabel,    kAddressLabel,
                                          kPhonesLabel, kBalanceLabel, kOnOrderLabel};
inline constexpr int kTotalLabels[] = {kProductsTotalLabel, kServicesTotalLabel, kProductsExLabel,
                                       kProductsIncLabel,   kServicesExLabel,    kServicesIncLabel,
                                       kDocumentExLabel,    kDocumentIncLabel};

// The supplier record's code, name, address, phones, balance and value on order in the labels.
void ShowSupplier(ui::ControlArray<ui::Label>& labels, const std::string& supplier);

// The product (or service) lines into `list`, their total ex GST into label 27 (28) as
// "  Total $" amount " Ex" (" ex"), and the totals block from both line arrays.
void ShowProductLines(ui::ListBox& list, ui::ControlArray<ui::Label>& labels);
void ShowServiceLines(ui::ListBox& list, ui::ControlArray<ui::Label>& labels);
// A service line as the screens' lists show it: its GST per unit with two decimals, no order item.
std::string ServiceLineShown(const std::string& line);
void ShowLineTotals(ui::ControlArray<ui::Label>& labels);

// The outstanding orders (FINDATE blank) of supplier `code`, or of all for an empty code, into
// `list` as order number, search key, the first 25 of the name and the due date. Sorder is in
// `sorderSlot`; its FINDATE tag is used and `orderTagSlot` selected afterwards.
void ListOutstandingOrders(ui::ListBox& list, const std::string& code, int sorderSlot, int finDateTagSlot,
                           int orderTagSlot);

// The labels' captions are added as labels numbered from `nextCaption` on.
// "Supplier  Details": the code, address, phones, balance and value on order.
QGridLayout* SupplierDetailsGrid(ui::ControlArray<ui::Label>& labels, int& nextCaption);
// The totals ex and inc GST of the products, the services and the document (`documentTotal`).
QGridLayout* TotalsGrid(ui::ControlArray<ui::Label>& labels, int& nextCaption, const char* documentTotal);
// "&Products" and "&Services", each with its total and its line list below it.
void AddLineLists(QVBoxLayout* page, ui::CommandButton& products, ui::CommandButton& services,
                  ui::ControlArray<ui::Label>& labels, ui::ListBox& productList, ui::ListBox& serviceList);

// Leaving the date box: the date validated into the box and DocumentDate (empty when none).
void LeaveDocumentDate(ui::TextBox& dateBox);

// The line editors open once a supplier and a date are set; otherwise "Need Supplier/date first!"
// and the focus goes to the supplier box.
bool LinesAllowed(ui::ControlArray<ui::Label>& labels, ui::TextBox& supplierBox);

// The supplier box typed in: the type-ahead `list` placed under it and filled (pick list caller
// `caller`); a single match moves on to `next` unless `pickListOff` points to a non-zero value.
void SupplierBoxChanged(ui::Form& form, ui::ListBox& list, ui::TextBox& supplierBox, ui::TextBox& next, int caller,
                        const int* pickListOff);

// Every product and service line place empty, and their copies as loaded.
void EmptyLineArrays();

// The screen's unload: the supplier notes and search no longer answer it, the type-ahead `list`
// hidden and every table closed.
void ClosePurchaseDocument(ui::ListBox& list);

// Leaving the supplier box: its text blank-filled to 10 and in upper case (with the screen's
// PickListState 3, left so for the caller), looked up on the search key tag; MasterRecord takes
// what the look-up left and the code tag is selected again. True when the supplier was found.
bool FindSupplierFromBox(ui::TextBox& supplierBox);

// The load of `form`: the line arrays emptied, the supplier notes and the supplier and product
// searches answering it, its PickListState 3 (for the caller to end).
void StartPurchaseDocument(ui::Form& form);

// A document screen's page, its top row `entry` (the boxes' grid) beside "Supplier  Details".
QVBoxLayout* DocumentPage(ui::Form& form, QGridLayout* entry, ui::ControlArray<ui::Label>& labels,
                          int& nextCaption);

// What a purchase order or a supplier invoice screen does alike with its boxes, lists and buttons.
// Box 1 is the supplier, with the type-ahead list under it, box 2 the date; Enter moves on through
// the boxes to "&Products"; lists 0 and 1 hold the product and service lines. The side tells the
// line editors, the help file and the type-ahead list's caller.
class DocumentEntry {
  public:
    struct Side {
        const char* productEditor;
        const char* serviceEditor;
        const char* helpFile;
        int pickListCaller;
        // The screen's PickListOff: while it is set, a single match in the type-ahead list does not
        // move on. None when a single match always moves on.
        const int* pickListOff;
    };
    // Wires the boxes' typing and Enter, the type-ahead list's click and the line and exit
    // buttons; `supplierLeft` is the screen's leaving of the supplier box.
    DocumentEntry(ui::Form& form, const Side& side, ui::ControlArray<ui::TextBox>& boxes,
                  ui::ControlArray<ui::Label>& labels, ui::ControlArray<ui::ListBox>& lists,
                  ui::ListBox& typeAhead, ui::CommandButton& products, ui::CommandButton& services,
                  ui::CommandButton& exit, std::function<void()> supplierLeft);

    // "&Products" and "&Services": the line editor, once a supplier and a date are set, then the lines.
    void OpenProductLines();
    void OpenServiceLines();
    // The supplier box or the date box left; other boxes are the screen's own.
    void BoxLeft(int Index);
    // The supplier box's look-up: the supplier shown, or "Not selected"; `then` is told which,
    // before the type-ahead list is hidden and PickListState ends.
    void LeaveSupplierBox(const std::function<void(bool found)>& then);
    // A stored document's supplier (by code) shown and its search key and the document's `date`
    // in the boxes, with PickListState 3 (for the caller to end).
    void ShowStoredSupplier(const std::string& code, const std::string& date);
    // The supplier's details, the totals and both line lists emptied.
    void ClearSupplierAndLines();
    void TakePick(int place);
    // F3: the supplier search.
    void SearchSupplier();
    // F1 help, F2 "&Products" and the type-ahead list's hot keys.
    void Key(int& KeyCode);

  private:
    ui::Form& form_;
    Side side_;
    ui::ControlArray<ui::TextBox>& boxes_;
    ui::ControlArray<ui::Label>& labels_;
    ui::ControlArray<ui::ListBox>& lists_;
    ui::ListBox& typeAhead_;
    ui::CommandButton& products_;
    std::function<void()> supplierLeft_;
};

} // namespace purchasing
