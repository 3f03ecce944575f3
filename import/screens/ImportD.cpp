/*
 * Builds the main import screen in code and turns the chosen option, path and mode into one
 * RunImport call. Command1_Click is the centre: it has the input checked, sets core::Busy, runs
 * the import and then reports how it ended. The run calls back with its progress lines, and that
 * callback also handles pending events, so clicks and a close can arrive in mid-run; the handlers
 * that start an import or close the screen test core::Busy first. A wait for another desk's import
 * goes through wait_, and a close asked for then is done after RunImport has returned.
 */
#include "ImportD.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "core/run_state.h"
#include "core/screen_seams.h"
#include "core/screens/screen_registry.h"
#include "core/table_access.h"
#include "import/import_options.h"
#include "import/import_run.h"
#include "import_questions.h"
#include "platform/ui/app.h"
#include "platform/ui/text_codec.h"

namespace data_import {
namespace {

// Both lists fill column by column: 43 options make columns of 15, 15 and 13, and their file names
// columns of 22 and 21.
constexpr int kOptionRows = 15;
constexpr int kFileNameRows = 22;

// "1. usdollar.txt" .. "43. Classifi.txt": the list shows the names as the office saves them.
std::string ListedFileName(int number) {
    // Options count from 1, the control arrays from 0. Option 3, CURSTOCK.TXT, is lowered to
    // curstock.txt and listed as "3. Curstock.txt"; option 1 keeps its small first letter.
    std::string name(Option(number).fileName);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (number > 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return std::to_string(number) + ". " + name;
}

} // namespace

// Each element of a control array is made by Add(i) before it is used by its index. The screen's
// own handlers are set last, so setting up the controls runs none of them.
ImportD::ImportD() : ui::Form("ImportD") {
    // The program's only window: only "E&xit" ends the program.
    EscapeExits = false;
    SetCaption("Import Data ");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(8);

    auto* heading = new QHBoxLayout;
    Label2.SetCaption("Import Data");
    Label2.SetFontSize(14);
    Label2.SetFontBold(true);
    Label3.SetCaption("4.20");
    heading->addWidget(Label2.widget());
    heading->addStretch(1);
    heading->addWidget(Label3.widget());
    page->addLayout(heading);

    auto* middle = new QHBoxLayout;
    Frame1.SetCaption("   Import Options");
    auto* options = new QGridLayout(Frame1.widget());
    options->setVerticalSpacing(2);
    for (int i = 0; i < kOptionCount; ++i) {
        ui::OptionButton& button = Option1.Add(i, Frame1.widget());
        button.SetCaption(Option(i + 1).caption);
        if (!Option(i + 1).toolTip.empty()) button.SetToolTipText(Option(i + 1).toolTip);
        // Option 17 has i = 16, so it goes to row 1 of column 1, both counted from 0.
        options->addWidget(button.widget(), i % kOptionRows, i / kOptionRows);
    }
    middle->addWidget(Frame1.widget(), 1);

    auto* names = new QVBoxLayout;
    Label8.SetCaption("Filenames");
    Label8.SetFontBold(true);
    names->addWidget(Label8.widget());
    auto* nameGrid = new QGridLayout;
    nameGrid->setVerticalSpacing(0);
    for (int i = 0; i < kOptionCount; ++i) {
        ui::Label& label = Label9.Add(i);
        label.SetCaption(ListedFileName(i + 1));
        label.SetFontSize(8);
        nameGrid->addWidget(label.widget(), i % kFileNameRows, i / kFileNameRows);
    }
    names->addLayout(nameGrid);
    names->addStretch(1);
    middle->addLayout(names);
    page->addLayout(middle, 1);

    auto* modes = new QHBoxLayout;
    // The order is tied to Command1_Click, which reads box 0 as Replace, box 1 as Add and box 2 as
    // New.
    const char* modeCaptions[] = {"Replace Mode", "Add Mode", "'New' mode"};
    const char* modeTips[] = {"If a product already exists in the order then replace with new qty",
                              "If a product already exists in the order then ADD  qty",
                              "If a product already exists in the order then  insert separate  qty entry"};
    for (int i = 0; i < 3; ++i) {
        Check1.Add(i).SetCaption(modeCaptions[i]);
        Check1(i).SetToolTipText(modeTips[i]);
        modes->addWidget(Check1(i).widget());
    }
    Label7.SetCaption("Where there is no 'Delivery Date' for an existing entry");
    modes->addWidget(Label7.widget());
    modes->addStretch(1);
    page->addLayout(modes);

    Label4.SetCaption(
        "The file name must be the same as one of those  listed and MUST agree with the Import Option selected.  .   "
        "However the file may be in any directory you wish to choose.   The file must be a Tab seoarated file with "
        "the Product Code  + TAB + Value  format derived from an Excel file with the Product  Code + the relevant "
        "value.  Any number of Product Codes can be included and they will replace the existing value.... For "
        "Customer files  it must be Customer Searchkey + TAB + Value format.");
    Label4.SetWordWrap(true);
    page->addWidget(Label4.widget());
    Label6.SetCaption("Note:  You can save an Excel file as a  TAB separated file using the  'Save As'   option.");
    Label6.SetWordWrap(true);
    page->addWidget(Label6.widget());

    auto* pathRow = new QHBoxLayout;
    Label1.Add(0).SetCaption("Import filename (incl path)");
    pathRow->addWidget(Label1(0).widget());
    pathRow->addWidget(Text1.Add(0).widget(), 1);
    page->addLayout(pathRow);
    auto* progressRow = new QHBoxLayout;
    // The label is set to plain text so that a file line holding tags shows as it stands and is
    // not laid out as rich text.
    Label5.SetFontName("Courier New");
    // The label takes the width the screen gives it, whatever it shows.
    if (auto* label = qobject_cast<QLabel*>(Label5.widget())) label->setTextFormat(Qt::PlainText);
    Label5.widget()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label5.widget()->setMinimumWidth(0);
    progressRow->addWidget(Label5.widget(), 1);
    // wait_ has already given this button its caption and click and hidden it, as members are
    // built before this body runs.
    progressRow->addWidget(Command4.widget());
    page->addLayout(progressRow);

    auto* buttons = new QHBoxLayout;
    Command1.SetCaption("&Do It");
    Command2.SetCaption("E&xit");
    Command3.SetCaption("Import Web Quotes");
    buttons->addWidget(Command3.widget());
    buttons->addStretch(1);
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Command2.widget());
    page->addLayout(buttons);

    Text1.On().GotFocus = [this](int Index) { Text1(Index).SelectAll(); };
    Option1.On().Click = [this](int Index) { Option1_Click(Index); };
    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Unload(); };
    Command3.On().Click = [this](int) { Command3_Click(); };
}

std::string ImportD::StartFolder() {
    // The data folder in use, wherever the program was started.
    return core::DataFolder;
}

void ImportD::Form_Load() {
    // Setting the option fills in its file; the path starts at the folder alone.
    Option1(0).SetValue(true);
    // This has to follow the option, whose click has just put a file name in the box. Do It is
    // refused from here until the path names the option's file.
    Text1(0).SetText(StartFolder());
    Check1(0).SetValue(ui::vbChecked);
}

// With no run, Cancel is left alone and the screen may close. During a run the close is refused
// even if it was waiting, because RunImport has not returned and its callbacks use this screen;
// Command1_Click then unloads it once the run is back.
void ImportD::Form_QueryUnload(int& Cancel, int) {
    if (core::Busy == 0) return;
    // Closed while the run waits for another desk's import: it stops waiting, then the screen
    // closes. A run under way keeps it open.
    wait_.Stop(true);
    Cancel = 1;
}

void ImportD::ShowLine(const std::string& text) {
    // The screen repaints about every 40 ms: a label set for every line would be drawn for few.
    constexpr auto kPace = std::chrono::milliseconds(20);
    const auto now = std::chrono::steady_clock::now();
    if (now - lineShown_ < kPace) {
        // Only the newest held-back line is kept. For lines at 0, 5, 12 and 21 ms the first is
        // shown, the next two are held in turn, and the fourth is shown, so those of 5 and 12 ms
        // never reach the label.
        lineToShow_ = text;
        return;
    }
    lineShown_ = now;
    // A kept line is older than the one shown now; left here, it would be put back over the newer
    // one by ShowLastLine.
    lineToShow_.clear();
    ShowProgress(text);
}

// The last line of a run may come within the pace and would stay unseen without this call. Setting
// lineShown_ back to the clock's zero lets the first line of the next run show at once.
void ImportD::ShowLastLine() {
    if (!lineToShow_.empty()) ShowProgress(lineToShow_);
    lineToShow_.clear();
    lineShown_ = {};
}

void ImportD::ShowProgress(const std::string& text) {
    const int width = Label5.widget()->width();
    if (width <= 0) {
        Label5.SetCaption(text);
        return;
    }
    // Most lines fit by their length alone, without measuring them (a line a run).
    if (width != progressWidth_) {
        // Width over the widest character gives a count that fits whatever the letters: 600 pixels
        // at 12 each give 50. It is worked out again only when the width changes, which is enough
        // while the font is set just once, in the constructor.
        progressWidth_ = width;
        progressFits_ =
            static_cast<size_t>(width / std::max(1, QFontMetrics(Label5.widget()->font()).maxWidth()));
    }
    if (text.size() <= progressFits_) {
        Label5.SetCaption(text);
        return;
    }
    // A longer text may still fit, as narrow letters take less than the widest one, so it is
    // measured before it is cut.
    const QFontMetrics metrics(Label5.widget()->font());
    const QString shown = ui::FromAnsi(text);
    Label5.SetCaption(metrics.horizontalAdvance(shown) <= width
                          ? text
                          : ui::ToAnsi(metrics.elidedText(shown, Qt::ElideRight, width)));
}

void ImportD::Form_Unload(int&) {
    core::CloseAllTables();
}

// This replaces the whole path, including a folder the user typed. The name is joined on without a
// separator, so StartFolder has to end in one. Index 2 is option 3 and gives the data folder plus
// CURSTOCK.TXT.
void ImportD::Option1_Click(int Index) {
    Text1(0).SetText(StartFolder() + std::string(Option(Index + 1).fileName));
}

void ImportD::Command1_Click() {
    // The run handles events, so a second click can arrive before the first has returned.
    if (core::Busy != 0) return;
    // Option 1 is the fallback, so the loop looks only at the others; button k stands for option k
    // + 1.
    int option = 1;
    for (int k = 1; k < kOptionCount; ++k)
        if (Option1(k).Value()) option = k + 1;
    int ticked = 0;
    for (int i = 0; i < 3; ++i)
        ticked += ui::Ticked(Check1(i)) ? 1 : 0;
    std::string file;
    // A refusal comes back as its message, an empty text means go on. Busy is not set yet, so
    // returning here leaves nothing to undo.
    if (const std::string refused = CheckImport(option, Text1(0).Text(), ticked, file); !refused.empty()) {
        core::MsgBox(refused);
        return;
    }
    // The boxes are tested in order, so the first ticked one decides; with neither of the first
    // two ticked the mode is New.
    const OrderMode mode = ui::Ticked(Check1(0))   ? OrderMode::Replace
                           : ui::Ticked(Check1(1)) ? OrderMode::Add
                                                   : OrderMode::New;
    core::Busy = 1;
    ui::SetMousePointer(ui::vbHourglass);
    const RunOutcome outcome = RunImport(
        option, file, mode,
        [this](const std::string& line) {
            // A line means that any wait is over, so Cancel is hidden before the line takes the
            // place of the waiting caption.
            wait_.Over();
            ShowLine(line);
            ui::DoRunEvents();
        },
        AskWithMessageBox, wait_.Ask(), wait_.Waiting());
    ShowLastLine();
    ui::SetMousePointer(ui::vbDefault);
    // Busy has to be 0 before Unload, or Form_QueryUnload would refuse the close again.
    core::Busy = 0;
    if (wait_.End()) {
        Unload();
        return;
    }
    // Without this the waiting caption could stay in the label after a cancelled run.
    if (outcome.kind == RunOutcome::Cancelled) Label5.SetCaption("");
    if (const std::string message = EndMessage(outcome); !message.empty()) core::MsgBox(message);
}

void ImportD::Command3_Click() {
    if (core::Busy != 0) return;
    core::OpenScreen("ImportWeb");
}

} // namespace data_import
