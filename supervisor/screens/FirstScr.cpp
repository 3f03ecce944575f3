/*
 * Asks for a password and, when CheckCodeFile accepts it, closes the login and runs the rest of
 * the program from inside the same click. OpenMenu prepares the table library, calls for the index
 * repair, loads the configuration and then stays in the modal menu until that closes. A refused
 * password shows the error number and ends the program.
 */
#include "FirstScr.h"

#include <QGridLayout>
#include <string>

#include "core/configuration.h"
#include "core/formats.h"
#include "core/maintenance/catalogue_repair.h"
#include "core/program_end.h"
#include "core/run_state.h"
#include "core/users/code_file.h"
#include "core/screen_seams.h"
#include "platform/table/table.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogs.h"
#include "supervisor/screens/Mmenu.h"

namespace supervisor {
namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;

// After the login: the table library, the business details, then the menu until the program ends.
void OpenMenu() {
    // The handle must exist before the two settings that follow, and both are made before the
    // index repair runs.
    core::CodeBaseHandle = table::code4initVB();
    // Index files are not opened with their tables, and a new index replaces an old file.
    core::LastResult = static_cast<std::int16_t>(table::code4autoOpen(core::CodeBaseHandle, 0));
    core::LastResult = static_cast<std::int16_t>(table::code4safety(core::CodeBaseHandle, 0));
    core::RepairIndexesFrom(core::CatalogueVariant::Supervisor);
    // Without configuration record 1 the menu never opens; with it, the shared copy is filled
    // before Mmenu is built.
    auto record1 = core::ReadConfigRecord(1);
    if (!record1) return;
    core::ConfigRecord1 = std::move(*record1);
    // The menu is a local object, so it lives just as long as ShowModal keeps this call waiting.
    Mmenu menu;
    ui::ShowModal(menu);
}

} // namespace

FirstScr::FirstScr() : ui::Form("FirstScr") {
    SetCaption("corvantile Supervisor");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(16);
    grid->addWidget(Label1.Add(1).widget(), 0, 0, 1, 2);
    grid->addWidget(Label1.Add(0).widget(), 1, 0);
    grid->addWidget(Text1.widget(), 1, 1);
    grid->addWidget(Command1.widget(), 2, 0, 1, 2, Qt::AlignHCenter);

    Label1(1).SetCaption(" To gain access to this module enter your           password and Click the PROCEED "
                         "button or     press  ENTER.");
    Label1(1).SetWordWrap(true);
    Label1(1).widget()->setMinimumWidth(320);
    Label1(0).SetCaption("Password");
    Text1.SetPasswordChar('*');
    Command1.SetCaption("&Proceed");

    Command1.On().Click = [this](int) { Command1_Click(); };
    Text1.On().KeyPress = [this](int, int& KeyAscii) { Text1_KeyPress(KeyAscii); };
}

void FirstScr::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii == kEnter) {
        // Setting the key to zero swallows it, so the box does not handle it as well.
        KeyAscii = 0;
        Command1_Click();
    } else if (KeyAscii == kEscape) {
        KeyAscii = 0;
        core::EndProgram(0);
    }
}

void FirstScr::Command1_Click() {
    // Trailing blanks go (the stored password was trimmed); leading ones stay and so never match.
    const std::string typed = core::TrimRight(Text1.Text());
    Text1.SetText(typed);
    const core::CodeFileCheck check = core::CheckCodeFile(ui::ProgramFolder(), typed);
    if (!check.accepted) {
        core::MsgBox("Incorrect or No Password! (" + std::to_string(check.errorNumber) + ")");
        core::EndProgram(1);
        // The return keeps the login from going on to the menu should EndProgram come back.
        return;
    }
    Unload();
    OpenMenu();
}

} // namespace supervisor
