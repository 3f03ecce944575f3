#include "pick_lists.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include <QWidget>

#include "core/formats.h"
#include "core/party.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "platform/table/table.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/vb.h"
#include "records/config1.h"
#include "records/layout.h"

namespace core {
namespace {

constexpr int kMarkedEntries = 26;
constexpr int kMarkLength = 5;
constexpr int kMostRowsShown = 20;
constexpr int kRowTwips = 245;
constexpr int kFrameTwips = 200;
constexpr int kOneEntryTwips = 445;

// Where config1.dat record 1 holds the least typed lengths (offsets from 0).

constexpr int kShownAsListCaller = 20;

using records::Mid;

// The typed text without blanks at both ends, in upper case.
std::string SearchText(std::string_view typed) {
    return UpperCase(Trim(typed));
}

// A one-character setting of ConfigRecord1 read as a number (blank or missing reads as 0).
int LeastTyped(std::string_view field) {
    return ParseInt(records::BusinessDetails.get(ConfigRecord1, field));
}

std::string Mark(int place) {
    if (place >= kMarkedEntries) return std::string(kMarkLength, ' ');
    return std::string(" ^") + static_cast<char>('A' + place) + "  ";
}

// One table a pick list searches: where its key lies and what its entries show after the mark.
struct PickTable {
    int slot;
    int keyPosition;
    int keyLength;
    std::string (*text)(std::string_view record);
};

constexpr PickTable kProducts{2, 6, 9, [](std::string_view r) { return Mid(r, 15, 32); }};
constexpr PickTable kInstructions{14, 2, 3, [](std::string_view r) { return Mid(r, 5, 54); }};

constexpr int kSearchKeyTagSlot = 21;
constexpr int kCodeTagSlot = 1;

struct Matches {
    int count = 0;
    std::string firstEntry;
    std::string firstRecord;
};

// Clears the list and adds every record, from a seek of `text` along the table's order, whose
// key begins with `text`; the pass ends at the first record that does not.
Matches FillList(const PickTable& t, const std::string& text, ui::ListBox& list) {
    list.Clear();
    table::Data4* d = DataHandles[static_cast<size_t>(t.slot)];
    Matches found;
    int result = table::d4seek(d, text);
    // A text longer than the key begins no key; comparing past the key would match on the text
    // that follows it in the record.
    const bool canMatch = text.size() <= static_cast<size_t>(t.keyLength);
    while (canMatch && (result == table::r4success || result == table::r4after)) {
        const std::string record = GetRecord(t.slot);
        if (Mid(record, t.keyPosition, static_cast<int>(text.size())) != text) break;
        std::string entry = Mid(record, t.keyPosition, t.keyLength) + Mark(found.count) + t.text(record);
        list.AddItem(entry);
        if (found.count == 0) {
            found.firstEntry = std::move(entry);
            found.firstRecord = record;
        }
        ++found.count;
        result = table::d4skip(d, 1);
    }
    return found;
}

void ShowList(ui::ListBox& list, int heightTwips) {
    list.Move(list.Left(), list.Top(), list.Width(), heightTwips);
    list.SetVisible(true);
}

void ShowSeveral(ui::ListBox& list, int count) {
    ShowList(list, std::min(count, kMostRowsShown) * kRowTwips + kFrameTwips);
}

// Writes a single match with the screen's PickListState 3, so that the box's change event starts
// no new search, then leaves it at 2 for the caller and hides the list.
template <class Write> void TakeSingleMatch(ui::ListBox& list, Write write) {
    list.form().PickListState = 3;
    write();
    list.form().PickListState = 2;
    list.SetVisible(false);
}

bool Knows(std::span<const int> callers, int caller) {
    return std::find(callers.begin(), callers.end(), caller) != callers.end();
}

void WriteBox(ui::TextBox* box, std::string_view text) {
    if (box) box->SetText(text);
}

// Writes a single match's key into the box the user is typing it in. A user who goes on typing
// the whole key (the focus may have moved on by then) has the rest taken as part of it, and the
// Tab or Enter that would leave the box after it.
void WriteKey(ui::TextBox* box, std::string_view key, const std::string& typed) {
    if (!box) return;
    const bool typing = box->HasFocus();
    box->SetText(key);
    if (!typing) return;
    const std::string rest = typed.size() < key.size() ? TrimRight(key.substr(typed.size())) : std::string();
    box->form().TakeRestOfKey(rest, box->widget());
}

// The customer and supplier lists: the SEARCHKEY tag for the search, the CODE tag again after.
void SearchKeyPickList(const PickTable& t, std::span<const int> callersWithBox, std::string_view typed,
                       ui::ListBox& list, int caller, ui::TextBox* box) {
    if (list.form().PickListState == 3) return;
    const std::string text = SearchText(typed);
    if (static_cast<int>(text.size()) < LeastTyped("CustomerListAfter")) return;
    table::Data4* d = DataHandles[static_cast<size_t>(t.slot)];
    table::d4tagSelect(d, TagHandles[kSearchKeyTagSlot]);
    const Matches found = FillList(t, text, list);
    table::d4tagSelect(d, TagHandles[kCodeTagSlot]);

    if (found.count == 0) {
        list.SetVisible(false);
    } else if (found.count == 1 && caller == kShownAsListCaller) {
        ShowList(list, kOneEntryTwips);
    } else if (found.count == 1) {
        TakeSingleMatch(list, [&] {
            if (Knows(callersWithBox, caller)) WriteKey(box, found.firstEntry.substr(0, t.keyLength), text);
        });
    } else {
        ShowSeveral(list, found.count);
    }
}

// InvProds, Task (element box), OrdProds, OrderRep, SalesAnal, SinvProd, InvoiceRep, QuoteRep,
// SupInvRep.
constexpr std::array<int, 9> kProductCallers{2, 4, 5, 6, 7, 8, 9, 10, 11};
// The product editor and the task editor's product box show a single match as a list.
constexpr std::array<int, 2> kProductListCallers{1, 3};
constexpr int kTaskElementCaller = 4;
constexpr int kTaskInstructionCaller = 1;

} // namespace

void PartyPickList(const Party& party, std::string_view typed, ui::ListBox& list, int caller,
                   ui::TextBox* box) {
    SearchKeyPickList(PickTable{1, 8, 10, party.pickLine}, party.pickCallersWithBox, typed, list, caller,
                      box);
}

void CustomerPickList(std::string_view typed, ui::ListBox& list, int caller, ui::TextBox* box) {
    PartyPickList(kCustomerParty, typed, list, caller, box);
}

void SupplierPickList(std::string_view typed, ui::ListBox& list, int caller, ui::TextBox* box) {
    PartyPickList(kSupplierParty, typed, list, caller, box);
}

bool ProductPickList(std::string_view typed, ui::ListBox& list, int caller, ui::TextBox* box) {
    if (list.form().PickListState == 3) return false;
    const std::string text = SearchText(typed);
    if (static_cast<int>(text.size()) < LeastTyped("ProductListAfter")) return false;
    bool picked = false;
    const Matches found = FillList(kProducts, text, list);

    if (found.count == 0) {
        list.SetVisible(false);
    } else if (found.count == 1 && Knows(kProductListCallers, caller)) {
        ShowList(list, kOneEntryTwips);
    } else if (found.count == 1) {
        PickedText = found.firstEntry.substr(kProducts.keyLength + kMarkLength);
        TakeSingleMatch(list, [&] {
            if (!Knows(kProductCallers, caller)) return;
            WriteKey(box, found.firstEntry.substr(0, kProducts.keyLength), text);
            picked = caller == kTaskElementCaller;
        });
    } else {
        ShowSeveral(list, found.count);
    }
    return picked;
}

void ServicePickList(std::string_view typed, ui::ListBox& list, int caller, ui::TextBox* codeBox,
                     ui::TextBox* priceBox) {
    if (list.form().PickListState == 3) return;
    const std::string text = SearchText(typed);
    if (text.empty()) return;
    const Matches found = FillList(kInstructions, text, list);

    if (found.count == 0) {
        list.SetVisible(false);
    } else if (found.count == 1) {
        PickedText = found.firstEntry.substr(kInstructions.keyLength + kMarkLength);
        TakeSingleMatch(list, [&] {
            if (caller != kTaskInstructionCaller) return;
            WriteKey(codeBox, found.firstEntry.substr(0, kInstructions.keyLength), text);
            // The price of the matched record: the table already stands on the record after it.
            WriteBox(priceBox, Trim(Mid(found.firstRecord, 59, 8)));
        });
    } else {
        ShowSeveral(list, found.count);
    }
}

int PickListHotKey(int& KeyCode, const ui::ListBox& list) {
    int picked = -1;
    int& countdown = list.form().HotKeyCountdown;
    if (KeyCode == ui::vbKeyControl && list.Visible()) {
        countdown = 2;
    } else if (countdown == 1) {
        const int place = KeyCode - ui::vbKeyA;
        if (place >= 0 && place < list.ListCount()) {
            picked = place;
            // Ctrl with X, V or Z would otherwise also edit the box the pick has just filled.
            KeyCode = 0;
        }
    }
    if (countdown > 0) --countdown;
    return picked;
}

bool LookUpSearchKey(ui::TextBox& box, int slot, int searchTag) {
    box.form().PickListState = 3;
    box.SetText(UpperCase(PadRight(box.Text(), 10)));
    SelectTag(slot, searchTag);
    const bool found = FindRecord(box.Text(), slot) == 0;
    MasterRecord = RecordBuffer;
    SelectTag(slot, slot);
    box.form().PickListState = 0;
    return found;
}

} // namespace core
