/*
 * Edits one amount of the customer loaded in the editor. The box starts from a label of that
 * editor, the save goes through SaveConsignment by the editor's search key, and the outcome is
 * left in core globals before the form unloads, where the opener can pick it up.
 */
#include "OnConsign.h"

#include <QGridLayout>

#include "Customer.h"
#include "core/formats.h"
#include "core/run_state.h"
#include "core/user_rights.h"
#include "main/customers/side_saves.h"

namespace customers {

OnConsign::OnConsign() : ui::Form("OnConsign") {
    SetCaption("On Consignment");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    Label1.SetCaption("On Consignment Amount $");
    Text1.SetMaxLength(10);
    Text1.SetAlignment(1);
    Text1.widget()->setFixedWidth(110);
    grid->addWidget(Label1.widget(), 0, 0);
    grid->addWidget(Text1.widget(), 0, 1);
    Command1.SetCaption("Save && Exit");
    Command2.SetCaption("Exit");
    grid->addWidget(Command1.widget(), 1, 0, Qt::AlignRight);
    grid->addWidget(Command2.widget(), 1, 1);

    Command1.On().Click = [this](int) { Command1_Click(); };
    Command2.On().Click = [this](int) { Command2_Click(); };
    Text1.On().GotFocus = [this](int) {
        Text1.SelectAll();
    };
}

void OnConsign::Form_Load() {
    const Customer* editor = Customer::Loaded();
    Text1.SetText(editor ? core::Trim(editor->Label1(41).Caption()) : std::string());
}

void OnConsign::Command1_Click() {
    // The right to save is asked before anything is locked or read; a refused user stays on the
    // screen with the typed amount intact.
    if (!core::UserMay(core::UserAction::Save)) return;
    const Customer* editor = Customer::Loaded();
    const std::string written =
        editor ? SaveConsignment(editor->Text1(0).Text(), core::NumericValue(Text1.Text())) : std::string();
    if (written.empty()) {
        // A customer not saved yet: nothing to write to.
        Command2_Click();
        return;
    }
    core::ConsignmentRecord = written;
    core::RecordBuffer = written;
    Unload();
}

// Leaves RecordBuffer alone and clears only ConsignmentRecord. Command1_Click also comes through
// here when SaveConsignment hands back an empty string.
void OnConsign::Command2_Click() {
    core::ConsignmentRecord.clear();
    Unload();
}

} // namespace customers
