/*
 * Edits the business details and options of config1.dat record 1, plus two credit tolerances that
 * belong to record 2. Tables tie control numbers to record fields; the constructor, Form_Load and
 * BoxesRecord loop over them, while the closing date, the product group and the tolerances have
 * code of their own. Form_Load puts the records in the shared core copies, fills the controls and
 * remembers the values read. Command1_Click completes the date, has BoxesRecord build the new
 * record 1, passes old and new values to SaveBusinessConfiguration and closes the form.
 */
#include "Configure.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/configuration.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/screen_seams.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "records/config1.h"
#include "records/prodgrp.h"
#include "supervisor/configuration_saves.h"
#include "supervisor/screens/entry_boxes.h"
#include "supervisor/screens/form_layout.h"

namespace supervisor {
namespace {

const records::Layout& kRecord1 = records::BusinessDetails;
const records::Layout& kRecord2 = records::DocumentLayout;

// Serves both as the table's place in core::DataHandles, where ListGroups looks for it, and as the
// last argument of OpenTable.
constexpr int kGroupSlot = 2;
constexpr int kClosingDate = 15;
constexpr int kOverLimitSmall = 17;
constexpr int kOverLimitLarge = 18;
constexpr int kGroupList = 4;
// The four characters BoxesRecord cuts from the list's first entry, so choosing no group stores
// 0000 in DefaultProductGroup.
constexpr char kNoGroup[] = "0000";

// How a box's field is shown and stored: texts without their trailing blanks, the short number
// fields without any blanks.
enum class Shown { TrimmedRight, Trimmed, FirstCharacter };

struct BoxField {
    int box;
    const char* label;
    const char* field;
    int takes;
    Shown shown = Shown::TrimmedRight;
    const char* after = nullptr; // the unit label after the box
};
// Numbers 15, 17 and 18 are left out because the closing date and the two tolerances are built and
// converted by their own code. A box added here is loaded and saved by the loops over this table,
// but the constructor must also place it, since those loops need a control made beforehand.
constexpr BoxField kBoxes[] = {
    {0, " Business Name", "BusinessName", 32},
    {1, " ABN", "Abn", 20},
    {2, "Address 1", "Address1", 36},
    {3, "Address 2", "Address2", 36},
    {4, "Telephone", "Telephone", 14},
    {5, "Mobile", "Mobile", 14},
    {6, "Fax", "Fax", 14},
    {7, "Email", "Email", 40},
    {9, "Product drop list after", "ProductListAfter", 1, Shown::FirstCharacter, "character(s)"},
    {10, "Customer drop list after", "CustomerListAfter", 1, Shown::FirstCharacter, "character(s)"},
    {11, "Leave Invoice Heading blank", "HeadingBlankLines", 2, Shown::Trimmed, "Lines"},
    {12, "Max ListBox Items", "MaxListItems", 3},
    {13, "BSB", "Bsb", 6},
    {14, "Account No.", "AccountNo", 16},
    {16, "Con Note Prefix", "ConNotePrefix", 3},
};

// A number not in the table falls back to the first entry, so the constructor's lists of boxes
// must name numbers found above.
const BoxField& BoxOf(int box) {
    for (const BoxField& b : kBoxes)
        if (b.box == box) return b;
    return kBoxes[0];
}

// The index of the selected entry is the digit stored in the field: 10 Cents is saved as 1, and
// Inc GST as 1 too. The order in which the constructor adds the entries is therefore part of the
// record's format.
struct ListField {
    int list;
    const char* label;
    const char* field;
    bool rounding; // else a price point list
};
constexpr ListField kLists[] = {
    {0, "Round Wholesale Price to ", "RoundWholesale", true},
    {1, "Round Retail Price to", "RoundRetail", true},
    {2, "Wholesale Price Poiunt", "WholesalePriceInc", false},
    {3, "Retail Price Poiunt", "RetailPriceInc", false},
};

struct TickField {
    int check;
    const char* caption;
    const char* field;
    const char* toolTip;
};
constexpr TickField kTicks[] = {
    {0, "Print to Standard Invoice form", "StandardInvoiceForm", nullptr},
    {1, "Retail Default Customer Type", "RetailDefaultType",
     "When entering customers details the default customer type =  Retail"},
    // A tool tip shows "&" as it stands; the caption needs it doubled.
    {2, "Show BSB && Account No.", "ShowBankDetails", "Show BSB & Account Number on Invoices"},
};

// Labels without a box of the table above: the list labels, the closing date, the credit panel.
constexpr int kListLabels = 20;
// Label1 numbers must not meet: the box labels use 0 to 16, the lists 20 to 24, the closing date
// 30, the credit panel 31 to 33, and the units 40 plus the box number, up to 58.
constexpr int kClosingDateLabel = 30;
constexpr int kCreditLabels = 31;
constexpr int kUnitLabels = 40;

} // namespace

Configure::Configure() : ui::Form("Configure") {
    KeyPreview = true;
    SetCaption("Configure");
    auto* page = EditorPage(*this);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(28);
    page->addLayout(columns);
    auto* details = BoxGrid();
    auto* options = BoxGrid();
    columns->addLayout(details);
    columns->addLayout(options, 1);

    // Each box in the grid of its column: its label, the box, and a unit label after it.
    auto place = [this](QGridLayout* grid, int row, const BoxField& b) {
        auto& box = Text1.Add(b.box);
        box.SetMaxLength(b.takes);
        box.SetFontName("Courier New");
        // The width stops growing at 36 characters, or 16 + 9 * 36 = 340 pixels, so Email, which
        // takes 40, is as wide as the addresses.
        box.widget()->setFixedWidth(16 + 9 * std::min(b.takes, 36));
        grid->addWidget(Label1.Add(b.box).widget(), row, 0);
        Label1(b.box).SetCaption(b.label);
        if (b.after) {
            auto* line = new QHBoxLayout;
            line->addWidget(box.widget());
            line->addSpacing(6);
            line->addWidget(Label1.Add(kUnitLabels + b.box).widget());
            Label1(kUnitLabels + b.box).SetCaption(b.after);
            line->addStretch(1);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(box.widget(), row, 1, Qt::AlignLeft);
        }
    };
    int row = 0;
    for (int box : {0, 1, 2, 3, 4, 5, 6, 7, 13, 14})
        place(details, row++, BoxOf(box));
    for (const TickField& t : kTicks) {
        auto& tick = Check1.Add(t.check);
        tick.SetCaption(t.caption);
        if (t.toolTip) tick.SetToolTipText(t.toolTip);
    }
    details->addWidget(Check1(2).widget(), row++, 1);
    Text1.Add(kClosingDate).SetMaxLength(10);
    Text1(kClosingDate).SetFontName("Courier New");
    Text1(kClosingDate).widget()->setFixedWidth(16 + 9 * 10);
    Label1.Add(kClosingDateLabel).SetCaption("Close entry of Transactions before");
    details->addWidget(Label1(kClosingDateLabel).widget(), row, 0);
    details->addWidget(Text1(kClosingDate).widget(), row++, 1, Qt::AlignLeft);
    place(details, row++, BoxOf(16));
    details->setRowStretch(row, 1);

    row = 0;
    for (const ListField& l : kLists) {
        auto& list = Combo1.Add(l.list);
        list.SetStyle(ui::ComboBox::DropDownList);
        if (l.rounding) {
            for (const char* entry : {"Cents", "10 Cents", "1 Dollar"}) list.AddItem(entry);
        } else {
            for (const char* entry : {"Ex GST", "Inc GST"}) list.AddItem(entry);
        }
        Label1.Add(kListLabels + l.list).SetCaption(l.label);
        options->addWidget(Label1(kListLabels + l.list).widget(), row, 0);
        options->addWidget(list.widget(), row++, 1, Qt::AlignLeft);
    }
    for (int box : {9, 10, 11}) place(options, row++, BoxOf(box));
    options->addWidget(Check1(0).widget(), row++, 1);
    place(options, row++, BoxOf(12));
    // These tool tips have to wait until place has made boxes 11 and 12 and their labels.
    Label1(11).SetToolTipText("Not: ABN will always print");
    Text1(11).SetToolTipText("Not: ABN will always print");
    Label1(12).SetToolTipText("Previous payments, expenses etc");
    Text1(12).SetToolTipText("Previous payments, expenses etc");
    auto& groups = Combo1.Add(kGroupList);
    groups.SetStyle(ui::ComboBox::DropDownList);
    groups.SetFontName("Courier New");
    Label1.Add(kListLabels + kGroupList).SetCaption("Default Product group");
    options->addWidget(Label1(kListLabels + kGroupList).widget(), row, 0);
    options->addWidget(groups.widget(), row++, 1);
    options->addWidget(Check1(1).widget(), row++, 1);

    // The credit-limit tolerances of record 2.
    Frame1.SetCaption("CREDIT LIMIT");
    auto* credit = new QGridLayout(Frame1.widget());
    Label1.Add(kCreditLabels).SetCaption("Max % Over Cr Lim");
    credit->addWidget(Label1(kCreditLabels).widget(), 0, 0, 1, 3);
    const char* tolerances[] = {"Under $5000", "$5000 +"};
    // The first pass makes box 17 with label 32 and unit 57, the second box 18 with 33 and 58.
    // They are given the frame's widget as parent so that they belong to the panel.
    for (int i = 0; i < 2; ++i) {
        const int box = kOverLimitSmall + i;
        auto& text = Text1.Add(box, Frame1.widget());
        text.SetMaxLength(3);
        text.SetFontName("Courier New");
        text.widget()->setFixedWidth(16 + 9 * 3);
        Label1.Add(kCreditLabels + 1 + i, Frame1.widget()).SetCaption(tolerances[i]);
        Label1.Add(kUnitLabels + box, Frame1.widget()).SetCaption("%");
        credit->addWidget(Label1(kCreditLabels + 1 + i).widget(), i + 1, 0);
        credit->addWidget(text.widget(), i + 1, 1);
        credit->addWidget(Label1(kUnitLabels + box).widget(), i + 1, 2);
    }
    credit->setColumnStretch(3, 1);
    options->addWidget(Frame1.widget(), row++, 0, 1, 2);
    options->setRowStretch(row, 1);
    options->setColumnStretch(1, 1);

    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("E&xit");
    AddButtonRow(page, {&Command1, &Command2});

    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().LostFocus = [this](int Index) {
        if (Index == kClosingDate) CompleteClosingDate();
    };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void Configure::Form_Load() {
    // Supervisor dates are never refused as future ones; this also keeps any future test off.
    core::ReportNumber = 1;
    auto record1 = core::ReadConfigRecord(1);
    auto record2 = core::ReadConfigRecord(2);
    // Both records must be read before either shared copy is replaced, so a failed read leaves the
    // two as they were.
    if (!record1 || !record2) return;
    core::ConfigRecord1 = std::move(*record1);
    core::ConfigRecord2 = std::move(*record2);
    const std::string& r1 = core::ConfigRecord1;

    for (const BoxField& b : kBoxes) {
        const std::string value = kRecord1.get(r1, b.field);
        Text1(b.box).SetText(b.shown == Shown::TrimmedRight ? core::TrimRight(value) : core::Trim(value));
    }
    const std::string closed = kRecord1.get(r1, "ClosedBefore");
    // A blank date shows as an empty box and is not passed to DateToDisplay; BoxesRecord turns the
    // empty box back into blanks.
    Text1(kClosingDate).SetText(core::Trim(closed).empty() ? "" : core::DateToDisplay(closed));
    Text1(kOverLimitSmall).SetText(core::Trim(kRecord2.get(core::ConfigRecord2, "OverLimitPctSmall")));
    Text1(kOverLimitLarge).SetText(core::Trim(kRecord2.get(core::ConfigRecord2, "OverLimitPctLarge")));
    for (const ListField& l : kLists) {
        const int entry = core::ParseInt(kRecord1.get(r1, l.field));
        // A digit the list does not offer shows its first entry.
        Combo1(l.list).SetListIndex(entry >= 0 && entry < Combo1(l.list).ListCount() ? entry : 0);
    }
    for (const TickField& t : kTicks)
        Check1(t.check).SetValue(kRecord1.get(r1, t.field) == "1" ? ui::vbChecked : ui::vbUnchecked);

    // The table must be open before ListGroups walks it through its handle.
    core::OpenTable(records::ProdGrp.name(), kGroupSlot, "GROUPNUM", kGroupSlot);
    ListGroups();
    // A box that shows its field otherwise than stored (a group no longer there) is written by a
    // save as though typed.
    loaded_ = r1;
    shownSmall_ = kRecord2.get(core::ConfigRecord2, "OverLimitPctSmall");
    shownLarge_ = kRecord2.get(core::ConfigRecord2, "OverLimitPctLarge");
}

void Configure::ListGroups() {
    auto& groups = Combo1(kGroupList);
    groups.Clear();
    groups.AddItem(std::string(kNoGroup) + " No Product Group Specified");
    const std::string chosen = records::BusinessDetails.get(core::ConfigRecord1, "DefaultProductGroup");
    int selected = 0;
    table::Data4* data = core::DataHandles[kGroupSlot];
    // Without an open table the list has just the entry for no group, which is then selected.
    if (data) {
        for (int rc = table::d4top(data); rc == table::r4success; rc = table::d4skip(data, 1)) {
            const std::string& record = table::d4recordLow(data);
            const std::string number = records::ProdGrp.get(record, "GROUPNUM");
            groups.AddItem(number + " " + records::ProdGrp.get(record, "DESCRIPTN"));
            // Entry 0 is the one for no group, so selected == 0 means no match yet, and the first
            // group with the stored number wins. A stored group that is no longer in the table
            // leaves 0 selected.
            if (selected == 0 && number == chosen) selected = groups.ListCount() - 1;
        }
    }
    groups.SetListIndex(selected);
}

void Configure::Form_Unload(int& Cancel) {
    (void)Cancel;
    core::CloseAllTables();
    core::CustSrchCaller = 0;
}

void Configure::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    ConfigurationEditorKey(*this, KeyCode, [this] { Command1_Click(); });
}

// Runs when the box loses the focus and again at the start of a save, because a save by key can
// reach Command1_Click while the cursor is still in the box. Text of blanks becomes empty, which
// BoxesRecord relies on when it tests for no date; other text is replaced by what ValidateDate
// returns.
void Configure::CompleteClosingDate() {
    auto& box = Text1(kClosingDate);
    if (core::Trim(box.Text()).empty()) {
        box.SetText("");
        return;
    }
    box.SetText(core::ValidateDate(box.Text()));
}

std::string Configure::BoxesRecord() const {
    // Fields without a control on this form come through from the shared record, which is first
    // brought to the layout's full width.
    std::string record1 = core::ConfigRecord1;
    record1.resize(static_cast<size_t>(kRecord1.recordWidth()), ' ');
    for (const BoxField& b : kBoxes) {
        const std::string typed = Text1(b.box).Text();
        kRecord1.set(record1, b.field, b.shown == Shown::FirstCharacter ? typed.substr(0, 1) : typed);
    }
    // A list with nothing selected has index -1; the max stores that as 0, the first entry.
    for (const ListField& l : kLists)
        kRecord1.set(record1, l.field, std::to_string(std::max(Combo1(l.list).ListIndex(), 0)));
    for (const TickField& t : kTicks)
        kRecord1.set(record1, t.field, Check1(t.check).Value() == ui::vbChecked ? "1" : "0");
    kRecord1.set(record1, "DefaultProductGroup", Combo1(kGroupList).Text().substr(0, 4));
    const std::string closing = Text1(kClosingDate).Text();
    // No date is written as eight blanks, which Form_Load shows as an empty box again.
    kRecord1.set(record1, "ClosedBefore", closing.empty() ? std::string(8, ' ') : core::DateToKey(closing));
    return record1;
}

void Configure::Command1_Click() {
    ui::SetMousePointer(ui::vbHourglass);
    CompleteClosingDate();
    // BoxesRecord must follow CompleteClosingDate to pick up the completed date. The tolerances go
    // separately, as pairs of the value read and the value typed, because they belong to record 2.
    SaveBusinessConfiguration(loaded_, BoxesRecord(), {shownSmall_, Text1(kOverLimitSmall).Text()},
                              {shownLarge_, Text1(kOverLimitLarge).Text()});
    // The pointer goes back to normal before the message, which waits for the user. The form then
    // closes, so loaded_ needs no refresh after the save.
    ui::SetMousePointer(ui::vbDefault);
    core::MsgBox("Configuration file has been updated.");
    Unload();
}

} // namespace supervisor
