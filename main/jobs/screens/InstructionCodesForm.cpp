/*
 * Maintains the special instruction codes: a list of the stored records and three boxes to edit
 * one. A record reaches the boxes by a click in the list or by leaving the Code box with a stored
 * code, and either way a snapshot of it is kept in shown_. Saving hands the boxes and that
 * snapshot to SaveSpecInst, and a save or a completed delete refills the list. The table is opened
 * on loading and closed with the form.
 */
#include "InstructionCodesForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/record_merge.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screens/line_editing.h"
#include "core/user_rights.h"
#include "core/screen_seams.h"
#include "platform/table/table.h"
#include "main/jobs/instruction_codes.h"

namespace jobs {
namespace {

constexpr int kEnter = 13;

// Code, blank, text (54), blank, price (8).
std::string ListLine(const std::string& record) {
    // The record's position 0 is skipped. The added blanks move the price from position 58 in the
    // record to 59 in the line, while the text starts at 4 in both; List1_Click cuts the line by
    // these places.
    return record.substr(1, 3) + " " + record.substr(4, 54) + " " + record.substr(58, 8);
}

} // namespace

SpecInst::SpecInst() : ui::Form("SpecInst") {
    SetCaption("Special Instructions");
    KeyPreview = true;

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);

    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(10);
    boxes->setVerticalSpacing(8);
    const char* captions[] = {"Code", "Text", "Price"};
    // The same widths as the fields in the record, so typed text cannot outgrow them.
    const int lengths[] = {3, 54, 8};
    for (int i = 0; i < 3; ++i) {
        Label1.Add(i).SetCaption(captions[i]);
        Text1.Add(i).SetMaxLength(lengths[i]);
        boxes->addWidget(Label1(i).widget(), i, 0);
        boxes->addWidget(Text1(i).widget(), i, 1, Qt::AlignLeft);
    }
    Text1(0).widget()->setFixedWidth(56);
    Text1(1).widget()->setMinimumWidth(440);
    Text1(2).widget()->setFixedWidth(90);
    Text1(2).SetAlignment(1);
    boxes->setColumnStretch(1, 1);
    page->addLayout(boxes);

    auto* list = new QVBoxLayout;
    list->setSpacing(0);
    Label1.Add(3).SetCaption("Code");
    Label1(3).widget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Label1(3).widget()->setStyleSheet("border: 1px solid palette(mid); padding: 2px;");
    for (ui::Control* c : {static_cast<ui::Control*>(&Label1(3)), static_cast<ui::Control*>(&List1)}) {
        c->SetFontName("Courier New");
        c->SetFontSize(8.25);
    }
    List1.widget()->setMinimumSize(540, 260);
    list->addWidget(Label1(3).widget());
    list->addWidget(List1.widget(), 1);
    page->addLayout(list, 1);

    auto* buttons = new QHBoxLayout;
    Command1.SetCaption("Sa&ve");
    Command3.SetCaption("&Delete");
    Command2.SetCaption("E&xit");
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Command3.widget());
    buttons->addStretch(1);
    buttons->addWidget(Command2.widget());
    page->addLayout(buttons);

    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    core::LoadOnEveryClick(List1);
    List1.On().Click = [this](int) { List1_Click(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void SpecInst::Form_Load() {
    core::OpenTable("Specinst", kSpecInstSlot, "CODE", kSpecInstSlot);
    if (!core::DataHandles[kSpecInstSlot]) return; // the program has ended
    FillList();
}

void SpecInst::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Closes all open tables, not just the one this form opened.
    core::CloseAllTables();
}

void SpecInst::FillList() {
    List1.Clear();
    table::Data4* specials = core::DataHandles[kSpecInstSlot];
    // The walk follows the selected CODE tag and stops at the first nonzero return, which the end
    // of the table gives; an empty table leaves the list empty.
    for (int rc = table::d4top(specials); rc == 0; rc = table::d4skip(specials, 1))
        List1.AddItem(ListLine(core::GetRecord(kSpecInstSlot)));
}

void SpecInst::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void SpecInst::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != kEnter) return;
    // The key is used up here. Enter goes from Code to Text to Price, then to the Save button.
    KeyAscii = 0;
    if (Index < 2)
        Text1(Index + 1).SetFocus();
    else
        Command1.SetFocus();
}

void SpecInst::Text1_LostFocus(int Index) {
    if (Index != 0) return;
    std::string code = Text1(0).Text();
    for (char& c : code)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Text1(0).SetText(code);
    // A code not stored leaves the other boxes and the snapshot as they are, so a new instruction
    // can be typed under it.
    if (code.empty() || core::FindRecord(code, kSpecInstSlot) != 0) return;
    Text1(1).SetText(core::Trim(core::RecordBuffer.substr(4, 54)));
    Text1(2).SetText(core::Trim(core::RecordBuffer.substr(58, 8)));
    KeepShown();
}

void SpecInst::KeepShown() {
    // Taken after the boxes are filled, so it holds the text as they show it; only the code is
    // trimmed.
    shown_ = ShownSpecInst{core::Trim(Text1(0).Text()), Text1(1).Text(), Text1(2).Text()};
}

void SpecInst::List1_Click() {
    if (List1.ListIndex() < 0) return;
    const std::string line = List1.Text();
    Text1(0).SetText(line.substr(0, 3));
    Text1(1).SetText(core::Trim(line.substr(4, 54)));
    // 3 for the code, a blank, 54 for the text and a blank put the price at 59.
    Text1(2).SetText(core::Trim(line.substr(59, 8)));
    KeepShown();
}

void SpecInst::Command1_Click() {
    if (!core::UserMay(core::UserAction::Save)) return;
    const std::string code = core::Trim(Text1(0).Text());
    const std::string fault = SpecInstCodeFault(code);
    if (!fault.empty()) {
        core::MsgBox(fault);
        return;
    }
    // The snapshot goes along as a pointer, null when no record has been shown yet or the last
    // save found its record gone.
    const bool saved = SaveSpecInst(code, Text1(1).Text(), Text1(2).Text(), shown_ ? &*shown_ : nullptr);
    // Refilled before the result is looked at, so the list shows the table as it now stands even
    // when the save failed.
    FillList();
    if (!saved) {
        // The snapshot describes a record that is no longer there, so the next save goes without
        // one.
        shown_.reset();
        core::MsgBox(core::kRecordGoneMessage);
        return;
    }
    // The saved values become the new snapshot, ready for a further save of the same record.
    KeepShown();
    core::MsgBox("Saved Ok!");
}

void SpecInst::Command3_Click() {
    if (List1.ListIndex() < 0) return;
    if (!core::UserMay(core::UserAction::Delete)) return;
    // The code comes from the selected line, not from the Code box, which may have been edited
    // since. A false return ends here without a message and leaves the list as it was.
    if (!DeleteSpecInst(List1.Text().substr(0, 3))) return;
    FillList();
    core::MsgBox("Deleted ok!");
}

} // namespace jobs
