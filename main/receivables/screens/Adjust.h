#pragma once
// Customer and supplier adjustments: one screen for both parties. It raises or lowers a party's
// balance outside its documents, or enters an opening balance, into a chosen age bucket with its
// ledger postings; lists the party's adjustments and deletes one again. The supplier screen
// (purchasing::SAdjust) types its amounts including GST and picks the ledger account.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/adjustments.h"
#include "core/screens/picklists/party_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace receivables {

// What sets the two adjustment screens apart.
struct AdjustParty {
    const char* formName;
    const char* caption;
    const char* partyTable;
    const char* adjustmentTable;
    const char* ledgerTable;
    int counter;         // the document counter of the adjustment numbers
    int nextNumberLabel; // the Label1 showing the next number
    const char* taxInvoiceCaption;
    const char* amountNote; // Label1(6) beside the amount: "" until a customer shows its price level
    const char* gstCaption;
    const char* reduceNote; // the first note under the boxes
    const char* listTitle;
    const char* listHeading;
    int listWidth; // characters of a list line
    const core::Party* party;
    // Supplier terms: the amount includes GST, a ledger account is picked, no price level.
    bool supplierTerms;
    core::AdjustmentSaveResult (*save)(const core::AdjustmentEntry& entry);
    // Deletes the adjustment of a list line when it is still stored for the party `code`.
    bool (*remove)(std::string_view line, std::string_view code);
    // The party's adjustments as the list shows them, oldest first.
    std::vector<std::string> (*lines)(std::string_view code);
};

class Adjust : public ui::Form {
  public:
    Adjust(); // the customer adjustments
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0 search key, 1 date, 2 tax invoice number, 3 amount, 4 GST, 5 details.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 6 beside the amount, 12 code, 14 name, 15 summary, 18 (customer) or 20 (supplier) next
    // number; captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    // 0 type, 1 period, 2 (supplier) ledger account.
    ui::ControlArray<ui::ComboBox> Combo1{*this};
    ui::ListBox List1{*this};          // type-ahead under the search-key box
    ui::ListBox List2{*this};          // the party's adjustments
    ui::CommandButton Command1{*this}; // "Sa&ve"
    ui::CommandButton Command3{*this}; // "&Delete"
    ui::CommandButton Command4{*this}; // "E&xit"

  protected:
    explicit Adjust(AdjustParty party);

  private:
    void Command1_Click();
    void Command3_Click();
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void Combo1_Click(int Index);
    void Combo1_KeyPress(int Index, int& KeyAscii);

    void PartyLookup();
    void GetAdjustments();
    void LeaveAmount();
    // Selects the first account line beginning with `code`; nothing when there is none.
    void SelectAccount(const std::string& code);
    ui::Control* NextControl(int Index);
    std::string PartyCode() const;

    AdjustParty party_;
    // The search-key box with its type-ahead list; F3 and Esc.
    core::PartyBox partyBox_;
};

} // namespace receivables
