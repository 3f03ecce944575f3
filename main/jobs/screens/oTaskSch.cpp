/*
 * Searches the old tasks by two texts, a group and a job number, and lists each hit as a line in
 * List2. Every search starts the list again, and the rows selected when the form unloads become
 * PickedTasks through the TakePickedLines function shared with TaskSrch. Escape and the Back
 * button both go through that unload.
 */
#include "oTaskSch.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "TaskSrch.h"
#include "core/formats.h"
#include "core/report/screens/found_list.h"
#include "main/products/screens/group_search.h"
#include "platform/ui/app.h"
#include "platform/ui/vb.h"
#include "main/jobs/task_search.h"

namespace jobs {

oTaskSch::oTaskSch() : ui::Form("oTaskSch") {
    SetCaption("Old Task  List  Search Screen");
    KeyPreview = true;
    const char* captions[] = {"Contains", "and", "Group", "Job No.",
                              "Grp      Description                  Print Code   Job No."};
    for (int i = 0; i < 5; ++i)
        Label1.Add(i).SetCaption(captions[i]);
    for (int i = 0; i <= 2; ++i)
        Text1.Add(i);
    Text1(2).SetMaxLength(6);
    Text1(2).widget()->setFixedWidth(80);
    Combo1.widget()->setMinimumWidth(260);
    for (ui::Control* fixed : std::initializer_list<ui::Control*>{&Label1(4), &List2}) {
        fixed->SetFontName("Courier New");
        fixed->SetFontSize(8.25);
    }
    Label1(4).widget()->setContentsMargins(3, 0, 0, 0);
    List2.SetMultiSelect(ui::ListBox::Simple);
    List2.widget()->setMinimumSize(620, 320);
    List2.SetVisible(false);

    auto* page = new QGridLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setVerticalSpacing(8);
    page->addLayout(products::GroupSearchRow(Label1, Text1, Combo1), 0, 0);
    auto* options = new QHBoxLayout;
    options->addWidget(Label1(3).widget());
    options->addWidget(Text1(2).widget());
    products::AddSearchButtons(options, Command2, Command3, Command1);
    page->addLayout(options, 1, 0);
    page->addWidget(Label1(4).widget(), 2, 0);
    page->addWidget(List2.widget(), 3, 0);
    page->setRowStretch(3, 1);

    Command1.On().Click = [this](int) { Unload(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Command3.On().Click = [this](int) {
        core::PrintFoundList(Text1(0).Text() + "/" + Text1(1).Text(), ListLines(List2));
    };
    Text1.On().GotFocus = [this](int Index) { Text1_GotFocus(Index); };
    Text1.On().KeyPress = [this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); };
    // Pads the job number to six characters once the box is left, so the user sees the form that
    // is searched for.
    Text1.On().LostFocus = [this](int Index) {
        if (Index == 2) Text1(2).SetText(core::ZeroPad(Text1(2).Text(), 6));
    };
}

void oTaskSch::Form_Load() {
    products::FillGroupList(Combo1, 0);
}

void oTaskSch::Form_Unload(int& Cancel) {
    (void)Cancel;
    // One part only: columns 61 to 68 of each selected line make the key, replacing whatever
    // PickedTasks held.
    TakePickedLines(List2, {{61, 8}});
}

void oTaskSch::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode != ui::vbKeyEscape) return;
    KeyCode = 0;
    Unload();
}

void oTaskSch::Command2_Click() {
    List2.Clear();
    List2.SetVisible(true);
    ui::SetMousePointer(ui::vbHourglass);
    // Index 0 and no selection (-1) both give an empty group; any other entry gives its first four
    // characters.
    const std::string group = Combo1.ListIndex() > 0 ? Combo1.List(Combo1.ListIndex()).substr(0, 4) : "";
    // The number is padded again here, so the search does not depend on the box having lost the
    // focus first.
    SearchOldTasks(Text1(0).Text(), Text1(1).Text(), group, core::ZeroPad(Text1(2).Text(), 6),
                   [this](const std::string& line) { List2.AddItem(line); });
    ui::SetMousePointer(ui::vbArrow);
}

void oTaskSch::Text1_GotFocus(int Index) {
    Text1(Index).SelectAll();
}

void oTaskSch::Text1_KeyPress(int Index, int& KeyAscii) {
    // Enter in the first text box goes on to the second; from the other two it goes to the Search
    // button. The cast gives both arms of the conditional a common pointer type.
    ui::MoveOnEnter(KeyAscii, Index == 0 ? static_cast<ui::Control*>(&Text1(1)) : &Command2);
}

} // namespace jobs
