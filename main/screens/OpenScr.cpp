/*
 * Takes the password and turns it into a logged-in user. core::Busy governs the order: Main sets
 * it to 1 before showing the form, Form_Load clears it when the periods are set up, and until then
 * the button, the keys and a close request are turned away. After that the button, Enter and Esc
 * merely unload the form, so the check sits in one place, Form_Unload, which leaves its result in
 * core::UserId and core::UserLevel for Main.
 */
#include "OpenScr.h"

#include <QGridLayout>

#include "core/formats.h"
#include "core/periods.h"
#include "core/run_failures.h"
#include "core/run_state.h"
#include "core/users/stored_password.h"
#include "core/users/user_file.h"
#include "main/screens/Startup.h"
#include "platform/table/sharing.h"
#include "platform/ui/app.h"
#include "platform/ui/user_settings.h"

namespace main_program {
namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kPasswordLength = 8;

} // namespace

OpenScr::OpenScr() : ui::Form("OpenScr") {
    SetCaption("corvantile - Picture Framing Office");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(16);
    grid->addWidget(Label1.widget(), 0, 0);
    grid->addWidget(Text1.widget(), 0, 1);
    grid->addWidget(Command1.widget(), 1, 0, 1, 2, Qt::AlignHCenter);

    Label1.SetCaption(" Password");
    Text1.SetMaxLength(kPasswordLength);
    Text1.SetPasswordChar('*');
    Command1.SetCaption("&Continue");

    Command1.On().Click = [this](int) { Command1_Click(); };
    Text1.On().KeyPress = [this](int, int& KeyAscii) { Text1_KeyPress(KeyAscii); };
}

void OpenScr::Form_Load() {
    Startup splash;
    splash.Show();
    // The splash must be on the screen before the periods keep the program busy.
    ui::DoEvents();
    core::SetPeriods();
    splash.Unload();
    core::Busy = 0;
}

void OpenScr::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    if (core::Busy != 0) Cancel = 1;
}

void OpenScr::Command1_Click() {
    if (core::Busy != 0) return;
    Unload();
}

void OpenScr::Text1_KeyPress(int& KeyAscii) {
    if (core::Busy != 0) {
        // A zeroed key code swallows the key, so nothing typed during loading reaches the box.
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == kEnter || KeyAscii == kEscape) {
        KeyAscii = 0;
        Unload();
    }
}

void OpenScr::Form_Unload(int& Cancel) {
    (void)Cancel;
    const std::string typed = core::Trim(Text1.Text());
    // Cleared before the search, so an unreadable user file or a password without a match leaves
    // level 0, which is refused below.
    core::UserId.clear();
    core::UserLevel = 0;
    if (auto users = core::ReadUserFile(core::DataFolder)) {
        for (const core::UserLine& user : *users) {
            if (!user.storedPassword || !core::StoredPasswordMatches(*user.storedPassword, typed)) continue;
            // The ID names the user's files: whoever can write the shared folder must not lead them
            // out of it.
            if (!core::IdNamesFilesOfTheFolder(user.id)) {
                std::string shown = user.id;
                // Control characters become '?', so a tab (9) cannot disturb the report. The cast
                // keeps bytes from 0x80 up, negative where char is signed, out of this test.
                for (char& c : shown)
                    if (static_cast<unsigned char>(c) < 0x20) c = '?';
                table::ReportTableRepair(core::DataFolder + core::kUserFileName,
                                         "the user \"" + shown +
                                             "\" refused: a path separator in an ID would lead "
                                             "the user's files out of the data folder");
                continue;
            }
            // An ID of exactly two spaces stands for the empty ID.
            core::UserId = user.id == "  " ? "" : user.id;
            // The first accepted line decides. If its level is 0, the login is refused even when a
            // later line has the same password.
            core::UserLevel = core::ParseInt(user.levelText);
            break;
        }
    }
    if (core::UserLevel == 0) core::EndAfterFailure("Unauthorised access!");
    ui::SetSettingsUser(core::UserId);
}

} // namespace main_program
