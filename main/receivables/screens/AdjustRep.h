#pragma once
// The adjustments report screen, customer or supplier: the adjustments of a date or number range
// as report 16 (customers) or 36 (suppliers), or their adjustment notes on the screen or the
// printer. The supplier screen is purchasing::SAdjustRep.
#include <string>
#include <string_view>

#include "adjustment_note.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace records {
class Layout;
}

namespace receivables {

// What sets the two adjustments report screens apart.
struct AdjustRepParty {
    const char* formName;
    const char* caption;
    const char* nobodyAtStart;     // Label1(16) as the screen opens
    const char* nobodyFound;       // Label1(16) after a key that finds nobody
    const char* partyTable;
    const char* adjustmentTable;
    int pickCaller;
    int reportNumber;
    long settingsRecord;
    const records::Layout* settings;
    const char* keyField; // the settings field of the search-key box
    int keptChecks;       // Check1(0) .. Check1(keptChecks - 1) are kept in the settings
    const core::Party* party; // the side reported
};

class AdjustRep : public ui::Form {
  public:
    AdjustRep(); // the customer adjustments report
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // 0, 1 dates; 2, 3 adjustment numbers; 4 customer or supplier search key.
    ui::ControlArray<ui::TextBox> Text1{*this};
    // 0 "Use Adjust # range", 1 "Standard Adjustments", 2 "Opening Balances",
    // 3 "Show Assigned Period", 7 "Print Adjustment(s)".
    ui::ControlArray<ui::CheckBox> Check1{*this};
    ui::Frame Frame1{*this};
    ui::ControlArray<ui::OptionButton> Option1{*this}; // 0 "&Screen", 1 "P&rinter"
    // 11 progress, 16 the party chosen; captions from 100.
    ui::ControlArray<ui::Label> Label1{*this};
    ui::ListBox List2{*this};
    ui::CommandButton Command1{*this}; // "&Produce Report"
    ui::CommandButton Command2{*this}; // "&Display Report"
    ui::CommandButton Command3{*this}; // "E&xit"

    // The notes of a run: on the screen, or on the printer (the dialog for the first only).
    void PrintAdjustS(const std::string& record);
    bool PrintAdjust(const std::string& record, int& askPrinter);
    // The note's three blocks on the printer, as PrintAdjust draws them.
    void PrintAdjT(const std::string& record);
    void PrintAdjBody(const std::string& record);
    void PrintAdjBot(const std::string& record);

  protected:
    explicit AdjustRep(AdjustRepParty party);

  private:
    void Command1_Click();
    void Text1_Change(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void PartyLookup();
    void TakeListEntry(int place);
    void RestoreSettings();
    void SaveSettings();

    AdjustRepParty party_;
};

} // namespace receivables
