/*
 * Offers the clean-up jobs of the system on one form: purging transactions up to a date, deleting
 * unused products and groups, deleting idle customers, and deleting old quote or invoice notes.
 * The first three share a pattern: ask, set core::Busy, show the hourglass and the progress label,
 * run the job with ShowProgress as its callback, and on success finish in EndTableRun, which
 * closes the form. Busy keeps another of these runs from starting, and the form from closing,
 * while events are handled mid-run. The notes buttons work without progress and leave the form
 * open.
 */
#include "Housekp.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/configuration.h"
#include "core/dates.h"
#include "core/formats.h"
#include "core/gst_rates.h"
#include "core/numbered_files.h"
#include "core/report/screens/report_screen.h"
#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "platform/ui/app.h"
#include "platform/ui/keep_place.h"
#include "platform/ui/vb.h"
#include "supervisor/deletions.h"
#include "supervisor/screens/form_layout.h"
#include "supervisor/purge.h"

namespace supervisor {

Housekp::Housekp() : ui::Form("Housekp") {
    SetCaption("Housekeeping");
    auto* page = EditorPage(*this);

    Label6.SetCaption("    BACKUP BEFORE PROCEEDING!!!");
    Label6.SetFontBold(true);
    // Colours are in Visual Basic order, blue-green-red from the high byte down, so 0x000000FF is
    // red, here under white text.
    Label6.SetBackColor(0x000000FF);
    Label6.SetForeColor(0x00FFFFFF);
    page->addWidget(Label6.widget());
    Label1.SetCaption(
        "The purpose of this operation is to remove transaction details for transactions before the specified "
        "date.  This will speed up your system and reduce space occupied by files.               One transaction "
        "entry for each customer with the balance at the specified date will be created to reflect the balance of "
        "all the preceding transactions  for the customer.");
    Label1.SetWordWrap(true);
    page->addWidget(Label1.widget());
    Label5.SetCaption(" This will enhance system performance considerably and enable deletion of customers and "
                      "products not active after the data specified!");
    Label5.SetWordWrap(true);
    page->addWidget(Label5.widget());

    auto* purge = BoxGrid();
    Label4.SetCaption("Remove details to");
    Text1.SetMaxLength(10);
    Text1.widget()->setFixedWidth(100);
    purge->addWidget(Label4.widget(), 0, 0);
    purge->addWidget(Text1.widget(), 0, 1);
    Check1.SetCaption("Customers");
    Check2.SetCaption("Suppliers");
    Check3.SetCaption("Delete ONLY Supplier Invoices before date");
    Check3.SetToolTipText("Because of problem with original Supplier deletions");
    purge->addWidget(Check1.widget(), 0, 2);
    purge->addWidget(Check2.widget(), 0, 3);
    purge->addWidget(Check3.widget(), 1, 2, 1, 2);
    Command1.SetCaption("&Do It");
    purge->addWidget(Command1.widget(), 0, 4);
    purge->setColumnStretch(5, 1);
    page->addLayout(purge);

    // Progress stays hidden until a run starts, yet keeps its space so the controls below do not
    // jump when it appears.
    Label3.SetVisible(false);
    Label3.widget()->setMinimumHeight(22);
    ui::KeepPlaceWhenHidden(Label3);
    page->addWidget(Label3.widget());

    auto* deletions = BoxGrid();
    Command3.SetCaption("Delete all unused Products  and Groups");
    Command3.SetToolTipText("Unless specified in  NewProd.txt");
    Command4.SetCaption("Delete All Customers with zero balance and no transactions");
    deletions->addWidget(Command3.widget(), 0, 0, 1, 3);
    deletions->addWidget(Command4.widget(), 1, 0, 1, 3);
    Label2.Add(2).SetCaption("Number");
    deletions->addWidget(Label2(2).widget(), 2, 1);
    const char* notes[] = {"Delete Quote Notes", "Delete Invoice  Notes"};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is quotes and 1 invoices in both arrays; Command5_Click relies on that pairing.
        Command5.Add(i).SetCaption(notes[i]);
        Text2.Add(i).SetMaxLength(10);
        Text2(i).widget()->setFixedWidth(100);
        deletions->addWidget(Command5(i).widget(), 3 + i, 0);
        deletions->addWidget(Text2(i).widget(), 3 + i, 1);
    }
    Text2(0).SetToolTipText("Delete Quote Notes preceding specified number");
    Label2.Add(3).SetCaption(
        "Notes for Quotes or Invoices will be deleted for Quote or Invoice Numbers preceding the number specified.");
    Label2(3).SetWordWrap(true);
    deletions->addWidget(Label2(3).widget(), 3, 2, 2, 1);
    deletions->setColumnStretch(2, 1);
    page->addLayout(deletions);

    Command2.SetCaption("E&xit");
    AddButtonRow(page, {&Command2});

    Text1.On().KeyPress = [this](int, int& KeyAscii) { Text1_KeyPress(KeyAscii); };
    Text1.On().LostFocus = [this](int) { Text1_LostFocus(); };
    Text2.On().LostFocus = [this](int Index) { Text2_LostFocus(Index); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
    Command4.On().Click = [this](int) { Command4_Click(); };
    Command5.On().Click = [this](int Index) { Command5_Click(Index); };
}

void Housekp::Form_Load() {
    // The date box neither refuses a future date nor shows a message.
    core::ReportNumber = 1;
    core::Busy = 0;
    if (auto record = core::ReadConfigRecord(1)) core::ConfigRecord1 = *record;
    // Closed first in case the number is still in use. The file then stays open as long as the
    // form, and Command1_Click tests it to learn whether the program ended during a purge.
    core::CloseFile(core::kGstRateFile);
    core::OpenDataFile("gst", core::kGstRateFile, 20);
}

void Housekp::Form_QueryUnload(int& Cancel, int) {
    core::RefuseCloseWhileBusy(Cancel);
}

void Housekp::Form_Unload(int&) {
    core::CloseAllTables();
    core::CloseFile(core::kGstRateFile);
    core::ReportNumber = 0;
}

void Housekp::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    Command1.SetFocus();
}

void Housekp::Text1_LostFocus() {
    // The mode is a shared global, so it is set again right before the check that depends on it.
    core::ReportNumber = 1;
    Text1.SetText(core::ValidateDate(Text1.Text()));
}

void Housekp::Text2_LostFocus(int Index) {
    // "1234" becomes "00001234", so the number has its eight digits once the box is left.
    Text2(Index).SetText(core::ZeroPad(Text2(Index).Text(), 8));
}

void Housekp::ShowProgress(const std::string& text) {
    Label3.SetCaption(text);
    // Handling events here repaints the label in the middle of a long run; it also lets clicks
    // through, which is what the Busy tests at the top of the handlers are for.
    ui::DoEvents();
}

void Housekp::EndTableRun(const std::string& message) {
    ui::SetMousePointer(ui::vbDefault);
    Label3.SetCaption("Operation has completed!");
    ui::DoEvents();
    // Must come before Unload: Form_QueryUnload refuses to close while Busy is set.
    core::Busy = 0;
    core::MsgBox(message);
    Unload();
}

void Housekp::Command1_Click() {
    if (core::Busy != 0) return;
    core::ReportNumber = 1;
    const std::string typed = Text1.Text();
    if (core::Trim(typed).empty()) {
        core::MsgBox("No Date !!");
        return;
    }
    PurgeChoice choice;
    // The day-first date is turned round into year, month, day: "31/12/2023" gives "20231231",
    // which sorts as text in date order. A text under 10 characters cannot be cut up this way and
    // goes to CutOffRefusal as typed.
    choice.cutOff = typed.size() >= 10 ? typed.substr(6, 4) + typed.substr(3, 2) + typed.substr(0, 2) : typed;
    if (const std::string refused = CutOffRefusal(choice.cutOff, core::SystemDate()); !refused.empty()) {
        core::MsgBox(refused);
        return;
    }
    if (core::MsgBox("Remove ALL transactions to " + typed + ".  Are you sure?", ui::vbYesNo) != ui::vbYes) return;
    choice.customers = Check1.Value() == ui::vbChecked;
    choice.suppliers = Check2.Value() == ui::vbChecked;
    choice.invoicesOnly = Check3.Value() == ui::vbChecked;
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    Label3.SetVisible(true);
    // An empty message means success. The missing-Sadjust message with Customers ticked is shown
    // further down and the run still ends as completed; any other message ends the click here with
    // the form left open.
    const std::string message = PurgeBefore(choice, [this](const std::string& text) { ShowProgress(text); });
    // Only a missing Sadjust table leaves the customer side to run.
    if (!message.empty() && (message != kMissingSadjustMessage || !choice.customers)) {
        ui::SetMousePointer(ui::vbDefault);
        core::Busy = 0;
        core::MsgBox(message);
        return;
    }
    if (!core::IsFileOpen(core::kGstRateFile)) return; // the program has ended
    if (!message.empty()) {
        ui::SetMousePointer(ui::vbDefault);
        core::MsgBox(message);
    }
    EndTableRun("Operation Completeed Successfully!");
}

void Housekp::Command2_Click() {
    if (core::Busy != 0) return;
    core::CloseAllTables();
    Unload();
}

void Housekp::Command3_Click() {
    if (core::Busy != 0) return;
    if (core::MsgBox("Delete ALL unused products & Groups.  Are you sure?", ui::vbYesNo) != ui::vbYes) return;
    // Raised after the question, so that answering No leaves the form free to be closed or used
    // again.
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    Label3.SetVisible(true);
    const int count = DeleteUnusedProducts([this](const std::string& text) { ShowProgress(text); });
    if (count < 0) return;
    // Groups are judged after the products have gone, so the order matters: a group can lose its
    // last product in the step before.
    const int groups = DeleteUnusedGroups();
    if (groups < 0) return;
    EndTableRun("Operation Completeed Successfully!  " + std::string(" ") + std::to_string(count) +
                " Products deleted! " + std::string(" ") + std::to_string(groups) + " Groups deleted!");
}

void Housekp::Command4_Click() {
    if (core::Busy != 0) return;
    if (core::MsgBox("Delete ALL customers who have no transactions on the system.  Are you sure?", ui::vbYesNo) !=
        ui::vbYes)
        return;
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    Label3.SetVisible(true);
    const int count = DeleteCustomersWithoutTransactions([this](const std::string& text) { ShowProgress(text); });
    if (count < 0) return;
    EndTableRun("Operation Completeed Successfully!  " + std::string(" ") + std::to_string(count) +
                " Customers deleted!");
}

// Q selects quotes and V invoices. The number is taken as the box shows it, after Text2_LostFocus
// has padded it, and the question repeats it so the user can check the limit before anything is
// deleted.
void Housekp::Command5_Click(int Index) {
    const char letter = Index == 0 ? 'Q' : 'V';
    const std::string word = Index == 0 ? "Quote" : "Invoice";
    const std::string number = Text2(Index).Text();
    if (core::MsgBox("You are about to delete Notes for " + word + " numbers preceding " + number + "!  Proceed?",
                   ui::vbYesNo) != ui::vbYes)
        return;
    // No callback is passed, so the hourglass is the one sign of work until the message.
    ui::SetMousePointer(ui::vbHourglass);
    DeleteNotesBelow(letter, number);
    ui::SetMousePointer(ui::vbDefault);
    core::MsgBox("Operation complete.");
}

} // namespace supervisor
