/*
 * Edits a numbered list of names kept in a file of fixed-length records, where the record number
 * is the type's number. TypeFileName and TypeRecordLength choose the file and must be set before
 * the form loads, so one form serves both address and customer types. ListTypes reads the file
 * into the list, a click copies a line into the two boxes, and a save goes through SaveTypeName
 * and lists the file again.
 */
#include "Ctype.h"

#include <string>

#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/screens/line_editing.h"
#include "core/update_lock.h"
#include "records/type_lists.h"
#include "supervisor/screens/entry_boxes.h"
#include "supervisor/screens/form_layout.h"
#include "supervisor/screens/supervisor_state.h"

namespace supervisor {
namespace {

constexpr int kTypeFile = 1;
constexpr int kNumber = 0;
constexpr int kName = 1;

bool OnAddressTypes() { return TypeFileName == records::AddressType.name(); }

// Opens the chosen list as the type file; its record count, or -1 when it could not be opened.
long OpenTypeFile() {
    const long count = core::OpenDataFile(TypeFileName, kTypeFile, TypeRecordLength);
    return core::IsFileOpen(kTypeFile) ? count : -1;
}

} // namespace

bool SaveTypeName(int number, std::string_view name) {
    if (number <= 0 || (OnAddressTypes() && number > records::kLastAddressType)) return false;
    // Taken before the file is opened, so that the count, the gap records and the name are handled
    // under one hold.
    core::UpdateLockHold lock;
    const long count = OpenTypeFile();
    if (count < 0) return false;
    // A gap left by a number beyond the end holds blank names, never zero bytes.
    for (long skipped = count + 1; skipped < number; ++skipped)
        core::WriteFileRecord(kTypeFile, skipped, std::string(static_cast<size_t>(TypeRecordLength), ' '));
    // With 3 records and number 6, records 4 and 5 have just been written blank and this adds the
    // sixth; a number up to the count overwrites that record's name.
    core::WriteFileRecord(kTypeFile, number, core::PadRight(name, TypeRecordLength));
    core::CloseFile(kTypeFile);
    return true;
}

Ctype::Ctype() : ui::Form("Ctype") {
    auto* page = EditorPage(*this);
    auto* boxes = BoxGrid();
    Text1.Add(kNumber).SetMaxLength(2);
    Text1(kNumber).widget()->setFixedWidth(36);
    Text1.Add(kName);
    boxes->addWidget(Text1(kNumber).widget(), 0, 0);
    boxes->addWidget(Label1.widget(), 0, 1);
    boxes->addWidget(Text1(kName).widget(), 0, 2, Qt::AlignLeft);
    boxes->setColumnStretch(3, 1);
    page->addLayout(boxes);
    page->addWidget(List1.widget(), 1);
    AddButtonRow(page, {&Command1, &Command2});

    List1.SetFontName("Courier New");
    List1.widget()->setMinimumSize(260, 220);
    Command1.SetCaption("&Save Item");
    Command2.SetCaption("E&xit");

    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) {
        constexpr int kEnter = 13;
        if (KeyAscii != kEnter) return;
        // Enter in the number box moves on to the name; in the name box it saves, with the key set
        // to 0 so that the box does not act on it.
        if (Index == kNumber) {
            EnterMovesTo(KeyAscii, Text1(kName));
        } else {
            KeyAscii = 0;
            Command1_Click();
        }
    };
    core::LoadOnEveryClick(List1);
    List1.On().Click = [this](int) { List1_Click(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void Ctype::Form_Load() {
    const bool addresses = OnAddressTypes();
    SetCaption(addresses ? "Address Type List" : "Customer Types Entry");
    Label1.SetCaption(addresses ? "Address Type" : "Customer Type");
    Text1(kName).SetMaxLength(TypeRecordLength);
    Text1(kName).widget()->setFixedWidth(addresses ? 110 : 200);
    ListTypes();
}

void Ctype::ListTypes() {
    List1.Clear();
    const long count = OpenTypeFile();
    for (long n = 1; n <= count; ++n)
        List1.AddItem(core::RightAlignNum(std::to_string(n), 2) + " " + core::ReadTextRecord(kTypeFile, n));
    core::CloseFile(kTypeFile);
}

void Ctype::List1_Click() {
    // Takes apart the line ListTypes built: two characters of number, a blank, then the name from
    // position 3. A line of " 7 Trade" gives 7 and Trade.
    const std::string line = List1.Text();
    Text1(kNumber).SetText(core::Trim(line.substr(0, 2)));
    Text1(kName).SetText(line.size() > 3 ? core::Trim(line.substr(3)) : "");
}

void Ctype::Command1_Click() {
    SaveTypeName(core::ParseInt(Text1(kNumber).Text()), Text1(kName).Text());
    ListTypes();
    List1.SetFocus();
}

} // namespace supervisor
