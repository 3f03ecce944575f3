/*
 * Runs one confirmed bulk deletion and shows its progress on the form. The click handler holds
 * core::Busy at 1 while DeleteGroup6666 works and passes it a callback that puts each progress
 * text in the second label. As long as Busy is set, a second click, the Exit button and a close of
 * the window are all turned away.
 */
#include "DeleteProds.h"

#include "core/report/screens/report_screen.h"
#include "core/run_state.h"
#include "core/screen_seams.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "supervisor/deletions.h"
#include "supervisor/screens/form_layout.h"

namespace supervisor {

DeleteProds::DeleteProds() : ui::Form("DeleteProds") {
    SetCaption(" ");
    auto* page = EditorPage(*this);
    auto& what = Label1.Add(0);
    what.SetCaption(" This process will delete ALL products in Group 6666 of the Product Table.");
    what.SetWordWrap(true);
    page->addWidget(what.widget());
    auto& progress = Label1.Add(1);
    progress.widget()->setMinimumSize(380, 22);
    page->addWidget(progress.widget());
    Command1.SetCaption("&Delete Products");
    Command2.SetCaption("E&xit");
    AddButtonRow(page, {&Command1, &Command2});
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) {
        if (core::Busy == 0) Unload();
    };
}

void DeleteProds::Form_Load() {
    core::Busy = 0;
}

void DeleteProds::Form_QueryUnload(int& Cancel, int) {
    core::RefuseCloseWhileBusy(Cancel);
}

void DeleteProds::Command1_Click() {
    if (core::Busy != 0) return;
    if (core::MsgBox("Proceed to Delete ALL Products in Group 6666?", ui::vbYesNo) != ui::vbYes) return;
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    // Each text is followed by a round of event handling so that the label repaints; clicks can
    // therefore arrive mid-run, and Busy must already be set.
    const int deleted = DeleteGroup6666([this](const std::string& text) {
        Label1(1).SetCaption(text);
        ui::DoRunEvents();
    });
    ui::SetMousePointer(ui::vbDefault);
    core::Busy = 0;
    // A negative count skips the message; a count of zero still reports completion.
    if (deleted >= 0) core::MsgBox("Operation complete!");
}

} // namespace supervisor
