/*
 * Shows and edits the dispatch state, date and consignment note of one stored invoice. Loading
 * reads the fields from the invoice record the caller left in RecordBuffer; saving collects the
 * controls into DispatchDetails and passes them to SaveDispatchDetails with the record number and
 * the invoice number shown. The dialog itself writes nothing to the table.
 */
#include "Dispatch.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/formats.h"
#include "core/numbered_files.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/update_lock.h"
#include "core/user_rights.h"
#include "core/screen_seams.h"
#include "platform/table/table.h"
#include "platform/ui/vb.h"
#include "records/config1.h"
#include "records/invoice.h"
#include "small_dialogs.h"

namespace sales {

Dispatch::Dispatch() : ui::Form("Dispatch") {
    SetCaption("Dispatch Information");

    const DialogFrame frame = NewDialogFrame(this);
    QGridLayout* grid = frame.grid;
    // Labels 3 and 5 have no caption here because they hold values, the invoice number and the
    // prefix; the other four name the fields.
    for (int i = 0; i <= 5; ++i)
        Label1.Add(i);
    Label1(2).SetCaption("Invoice Number");
    Label1(0).SetCaption("Dispatch Date");
    Label1(4).SetCaption("Con Note Prefix");
    Label1(4).SetToolTipText("This can be modified in Supervisor Configure");
    Label1(1).SetCaption("Con Note   ");
    Check1.SetCaption("Dispatched");
    Text1.Add(0).SetMaxLength(10);
    Text1.Add(1).SetMaxLength(10);
    for (int i : {0, 1})
        Text1(i).widget()->setFixedWidth(120);
    grid->addWidget(Label1(2).widget(), 0, 0);
    grid->addWidget(Label1(3).widget(), 0, 1);
    grid->addWidget(Check1.widget(), 1, 1);
    grid->addWidget(Label1(0).widget(), 2, 0);
    grid->addWidget(Text1(0).widget(), 2, 1, Qt::AlignLeft);
    grid->addWidget(Label1(4).widget(), 3, 0);
    grid->addWidget(Label1(5).widget(), 3, 1);
    grid->addWidget(Label1(1).widget(), 4, 0);
    grid->addWidget(Text1(1).widget(), 4, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    frame.page->addLayout(grid);

    Command1.SetCaption("Sa&ve Exit");
    Command2.SetCaption("E&xit");
    AddDialogButtons(frame, Command1, Command2);

    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    Text1.On().LostFocus = [this](int Index) { Text1_LostFocus(Index); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
}

void Dispatch::Form_Load() {
    const std::string& record = core::RecordBuffer;
    // This caption is also data: saving reads the invoice number back from it, so nothing may be
    // added to the text.
    Label1(3).SetCaption(records::Invoice.get(record, "INVNUM"));
    // Anything but "1", a blank included, counts as not dispatched.
    Check1.SetValue(records::Invoice.get(record, "DISPATCHED") == "1" ? ui::vbChecked : ui::vbUnchecked);
    const std::string date = records::Invoice.get(record, "DISPDATE");
    // A blank date is left empty and never goes through the date conversion.
    Text1(0).SetText(core::Trim(date).empty() ? "" : core::DateToDisplay(date));
    Label1(5).SetCaption(records::Invoice.get(record, "CONPREFIX"));
    Text1(1).SetText(core::Trim(records::Invoice.get(record, "CONNOTE")));
    // The tick first: leaving the date box dates it today, which only a dispatched invoice wants.
    Check1.SetFocus();
}

void Dispatch::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void Dispatch::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter goes from the date to the consignment note and from there to the save button.
    ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Text1(1)) : &Command1);
}

void Dispatch::Text1_LostFocus(int Index) {
    // Only the date is checked on leaving; the consignment note is taken as typed.
    if (Index == 0) Text1(0).SetText(core::ValidateDate(Text1(0).Text()));
}

void Dispatch::Command1_Click() {
    // Without the right to save, the dialog stays open with the entries in place.
    if (!core::UserMay(core::UserAction::Save)) return;
    const DispatchDetails details{Check1.Value() == ui::vbChecked, Text1(0).Text(), Text1(1).Text()};
    // An empty message means there is nothing to report. The record number and the invoice number
    // are both passed, so the save knows which invoice was on display as well as where it is
    // stored.
    if (const std::string message = SaveDispatchDetails(DispatchRecordNo, Label1(3).Caption(), details);
        !message.empty())
        core::MsgBox(message);
    Unload();
}

void Dispatch::Command2_Click() {
    // Asked at each use of this button, whether or not something was changed; No returns to the
    // dialog.
    if (core::MsgBox("Are you sure you want to exit without saving?", ui::vbYesNo) == ui::vbYes) Unload();
}

} // namespace sales
