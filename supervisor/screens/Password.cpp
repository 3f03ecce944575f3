/*
 * Takes a new password from one masked box and hands it to WriteCodeFile together with the program
 * folder. Save closes the screen unless the write fails, and Exit closes it without writing.
 */
#include "Password.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <string>

#include "core/formats.h"
#include "core/users/code_file.h"
#include "core/screen_seams.h"
#include "platform/ui/app.h"

namespace supervisor {

Password::Password() : ui::Form("Password") {
    SetCaption("New Password");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(16);
    grid->addWidget(Label1.widget(), 0, 0);
    grid->addWidget(Text1.widget(), 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Command2.widget());
    grid->addLayout(buttons, 1, 0, 1, 2, Qt::AlignHCenter);

    Label1.SetCaption("New Password");
    Text1.SetPasswordChar('*');
    Text1.widget()->setMinimumWidth(160);
    Command1.SetCaption("Sa&ve");
    Command2.SetCaption("E&xit");

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
}

void Password::Command1_Click() {
    // Trimmed first, so an entry of blanks alone counts as empty. An empty entry writes nothing
    // and Save then simply closes the screen.
    const std::string password = core::Trim(Text1.Text());
    if (!password.empty()) {
        std::string error;
        if (!core::WriteCodeFile(ui::ProgramFolder(), password, error)) {
            core::MsgBox("The new password could not be saved: " + error + "\r\nThe old password is still in force.",
                       ui::vbExclamation);
            // Leaves the screen open with the typed text still in the box, so that Save can be
            // tried again.
            return;
        }
    }
    Unload();
}

void Password::Command2_Click() { Unload(); }

} // namespace supervisor
