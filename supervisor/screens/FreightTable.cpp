/*
 * Lists a table in index order and replaces or adds one row at a time, keyed by postcode. Picking
 * a line cuts its text back into the boxes, so the column positions in ListFreight and List1_Click
 * must change together. A save checks the boxes, looks the postcode up, takes the update lock,
 * looks it up again and writes the whole record from a buffer, after which the list is read
 * afresh.
 */
#include "FreightTable.h"

#include <string>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/line_editing.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "records/freight.h"
#include "supervisor/screens/form_layout.h"

namespace supervisor {
namespace {

constexpr int kFreightSlot = 1;
constexpr int kPostcodeTagSlot = 1;
constexpr int kBoxes = 4;
constexpr const char* kCaptions[kBoxes] = {"PostCode", "Basic", "Rate", "Markup %"};
constexpr const char* kNames[kBoxes] = {"Post Code", "Basic", "Rate", "Markup"};
constexpr int kLengths[kBoxes] = {4, 8, 8, 4};

std::string Field(const std::string& record, const char* name) {
    return records::Freight.get(record, name);
}

} // namespace

FreightTable::FreightTable() : ui::Form("FreightTable") {
    SetCaption("PostCode  Freight Table");

    auto* page = EditorPage(*this);
    auto* boxes = BoxGrid();
    for (int i = 0; i < kBoxes; ++i) {
        Label1.Add(i).SetCaption(kCaptions[i]);
        boxes->addWidget(Label1(i).widget(), 0, i);
        auto& box = Text1.Add(i);
        box.SetMaxLength(kLengths[i]);
        box.widget()->setFixedWidth(kLengths[i] == 4 ? 60 : 90);
        boxes->addWidget(box.widget(), 1, i);
    }
    boxes->setColumnStretch(kBoxes, 1);
    page->addLayout(boxes);
    page->addSpacing(8);

    Label1.Add(kBoxes).SetCaption("PostCode  Basic     Rate  Markup");
    Label1(kBoxes).SetFontName("Courier New");
    page->addWidget(Label1(kBoxes).widget());
    page->setSpacing(6);
    List1.SetFontName("Courier New");
    List1.widget()->setMinimumSize(340, 240);
    page->addWidget(List1.widget(), 1);
    AddButtonRow(page, {&Command1, &Command2});

    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("E&xit");
    core::LoadOnEveryClick(List1);
    List1.On().Click = [this](int) { List1_Click(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void FreightTable::Form_Load() {
    core::OpenTable("Freight", kFreightSlot, "POSTCODE", kPostcodeTagSlot);
    if (!core::DataHandles[kFreightSlot]) return;
    ListFreight();
}

void FreightTable::Form_Unload(int& Cancel) {
    (void)Cancel;
    core::CloseAllTables();
}

void FreightTable::ListFreight() {
    List1.Clear();
    table::Data4* freight = core::DataHandles[kFreightSlot];
    // Postcode order comes from the tag named when the table was opened; anything but success,
    // including the end of the table, ends the loop.
    for (int rc = table::d4top(freight); rc == table::r4success; rc = table::d4skip(freight, 1)) {
        const std::string record = core::GetRecord(kFreightSlot);
        List1.AddItem(Field(record, "POSTCODE") + "  " + Field(record, "BASIC") + "  " +
                      Field(record, "RATE") + "  " + Field(record, "MARKUP"));
    }
}

void FreightTable::List1_Click() {
    if (List1.ListIndex() < 0) return;
    // Widths of 4, 8, 8 and 4 with two blanks between them put the columns at 0, 6, 16 and 26, 30
    // characters in all. Padding to 30 keeps substr from throwing on a line that came back
    // shorter.
    const std::string line = core::PadRight(List1.Text(), 30);
    Text1(0).SetText(line.substr(0, 4));
    Text1(1).SetText(core::Trim(line.substr(6, 8)));
    Text1(2).SetText(core::Trim(line.substr(16, 8)));
    Text1(3).SetText(core::Trim(line.substr(26, 4)));
}

void FreightTable::Command1_Click() {
    for (int i = 0; i < kBoxes; ++i) {
        // Zero is treated as missing, so a rate or markup of 0 cannot be entered; the first such
        // box is named and the save stops.
        if (core::NumericValue(Text1(i).Text()) == 0) {
            core::MsgBox(std::string("Must enter a valid ") + kNames[i] + " value!");
            return;
        }
    }
    // "800" becomes "0800", the form in which the key is both searched and stored.
    const std::string key = core::ZeroPad(Text1(0).Text(), 4);
    // FindRecord gives 0 for a match, so the question comes up just for a new postcode, and before
    // the lock so that no other desk waits on the answer.
    if (core::FindRecord(key, kFreightSlot) != 0 &&
        core::MsgBox("This is a new Post Code!  Are you sure you wish to continue?", ui::vbYesNo) != ui::vbYes)
        return;
    // Found again under the lock: a postcode another desk added meanwhile is replaced, not added twice.
    core::LockUpdates();
    if (!core::IsFileOpen(core::kUpdateLockFile)) return;
    const long recordNo =
        core::FindRecord(key, kFreightSlot) == 0 ? table::d4recNoLow(core::DataHandles[kFreightSlot]) : 0;
    // The leading blank is the delete-flag byte of a dBASE record; then come 4, 8, 8 and 4
    // characters, 25 bytes in all.
    core::RecordBuffer = " " + key + core::FormatMoney(core::NumericValue(Text1(1).Text()), 8) +
                         core::Format4Dec(std::string_view(Text1(2).Text()), 8) +
                         core::PadRight(Text1(3).Text(), 4);
    core::WriteRecord(kFreightSlot, recordNo);
    core::CloseFile(core::kUpdateLockFile);
    if (!core::DataHandles[kFreightSlot]) return;
    ListFreight();
    for (int i = 0; i < kBoxes; ++i)
        Text1(i).SetText("");
    core::MsgBox("Saved ok!");
}

} // namespace supervisor
