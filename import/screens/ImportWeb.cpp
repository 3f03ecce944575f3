/*
 * Lets the user pick a CSV file through drive, folder and file lists that feed one another, then
 * imports it as web quotes. Each choice narrows the next, and the path a file click leaves in
 * Label1(0) is what Command1_Click imports. While the import runs, core::Busy bars a second start
 * and a close, though events are still handled. The screen closes itself after an import that ran,
 * and stays open after one that was cancelled or could not start.
 */
#include "ImportWeb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/run_state.h"
#include "core/table_access.h"
#include "core/screen_seams.h"
#include "import/web_quotes.h"
#include "import_questions.h"
#include "platform/ui/app.h"

namespace data_import {

ImportWeb::ImportWeb() : ui::Form("ImportWeb") {
    SetCaption("Import Web Quotes");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(8);

    auto* choose = new QGridLayout;
    const char* captions[] = {"Drive", "Folder", "Select file", "File to Import"};
    for (int i = 0; i < 4; ++i)
        Label2.Add(i).SetCaption(captions[i]);
    choose->addWidget(Label2(0).widget(), 0, 0);
    choose->addWidget(Drive1.widget(), 1, 0);
    choose->addWidget(Label2(1).widget(), 2, 0);
    Label3.SetWordWrap(true);
    choose->addWidget(Label3.widget(), 3, 0, 1, 2);
    choose->addWidget(Dir1.widget(), 4, 0);
    choose->addWidget(Label2(2).widget(), 2, 1);
    choose->addWidget(File1.widget(), 4, 1);
    choose->setRowStretch(4, 1);
    page->addLayout(choose, 1);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Label2(3).widget());
    fileRow->addWidget(Label1.Add(0).widget(), 1);
    page->addLayout(fileRow);
    List1.SetFontName("Courier New");
    List1.widget()->setMinimumHeight(120);
    page->addWidget(List1.widget());

    auto* buttons = new QHBoxLayout;
    // Its caption, click and hidden state come from wait_, which was built before this body runs.
    buttons->addWidget(Command3.widget());
    buttons->addStretch(1);
    Command1.SetCaption("&Do  it");
    Command2.SetCaption("E&xit");
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Command2.widget());
    page->addLayout(buttons);
    resize(640, 520);

    Drive1.On().Change = [this](int) { Drive1_Change(); };
    Dir1.On().Change = [this](int) { Dir1_Change(); };
    File1.On().Click = [this](int) { File1_Click(); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
}

void ImportWeb::Form_Load() {
    if (!OpenWebQuoteTables()) return;
    // Case does not matter to the pattern: WEBORDERS.CSV is listed too.
    File1.SetPattern("*.csv");
    // The folders start at the data folder in use, not wherever the program was started.
    Dir1.SetPath(core::DataFolder);
    // Called directly, so the file list and Label3 are filled whether or not SetPath raised a
    // change.
    Dir1_Change();
}

void ImportWeb::Form_QueryUnload(int& Cancel, int) {
    if (core::Busy == 0) return;
    // Closed while the import waits for another desk's: it stops waiting, then the screen closes.
    wait_.Stop(true);
    // Refused even after Stop, as ImportWebQuotes has yet to return; Command1_Click unloads the
    // screen then.
    Cancel = 1;
}

void ImportWeb::Form_Unload(int&) {
    core::CloseAllTables();
}

void ImportWeb::Drive1_Change() {
    // The new path raises the change of Dir1, which in turn moves the file list and Label3.
    Dir1.SetPath(Drive1.Drive());
}

void ImportWeb::Dir1_Change() {
    File1.SetPath(Dir1.Path());
    Label3.SetCaption(Dir1.Path());
}

void ImportWeb::File1_Click() {
    std::string path = File1.Path();
    // A root folder "/" already ends in the separator and gets no second one, while "/data/shop"
    // becomes "/data/shop/". The empty test comes first because back() needs at least one
    // character.
    if (path.empty() || path.back() != '/') path += '/';
    Label1(0).SetCaption(path + File1.FileName());
}

void ImportWeb::Command1_Click() {
    if (core::Busy != 0) return;
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    const WebImportOutcome outcome = ImportWebQuotes(
        Label1(0).Caption(),
        [this](const std::vector<std::string>& lines) {
            // Each call brings the full set of lines to show, so the list is emptied first, which
            // also removes a waiting caption.
            wait_.Over();
            List1.Clear();
            for (const std::string& line : lines)
                List1.AddItem(line);
            ui::DoRunEvents();
        },
        AskWithMessageBox, wait_.Ask(), wait_.Waiting());
    ui::SetMousePointer(ui::vbDefault);
    // Cleared before Unload, which Form_QueryUnload would otherwise refuse.
    core::Busy = 0;
    if (wait_.End()) {
        Unload();
        return;
    }
    // The user chose to cancel, so no message follows; the list is cleared and the screen stays
    // for another try.
    if (outcome.kind == WebImportOutcome::Cancelled) {
        List1.Clear();
        return;
    }
    core::MsgBox(EndMessage(outcome));
    // The screen stays for another choice when the import could not start.
    if (outcome.kind != WebImportOutcome::Done && outcome.kind != WebImportOutcome::Stopped) return;
    Unload();
}

} // namespace data_import
