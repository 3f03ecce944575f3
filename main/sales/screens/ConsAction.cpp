/*
 * Asks how a consignment invoice is to become a standard one and returns the answer as 1 or 2.
 * AskConsignmentAction runs the dialog modally; the choice is worked out from the option buttons
 * as the form unloads, so whichever way it is closed counts as an answer.
 */
#include "ConsAction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/dialogs.h"
#include "platform/ui/vb.h"

namespace sales {

ConsAction::ConsAction() : ui::Form("ConsAction") {
    SetCaption("Consignment Action");
    KeyPreview = true;

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);
    Label1.SetCaption(
        "You are about  to convert a consignment invoice to a standard invoice.  Choose ome of the "
        "options below.");
    Label1.SetWordWrap(true);
    page->addWidget(Label1.widget());

    // The two options share a container, which makes them one group.
    auto* group = new QGroupBox(this);
    auto* options = new QVBoxLayout(group);
    const char* captions[] = {
        "Convert to a stamdard invoice using the same invoice number and discarding the original consignment "
        "invoice.",
        "Create a new invoice number for this invoice and retain the original consignment invoice with the "
        "balance "
        "of products remaining",
    };
    for (int i : {0, 1}) {
        auto& option = Option1.Add(i, group);
        option.SetCaption(captions[i]);
        // An option button does not wrap: the dialog is as wide as the longer caption.
        option.widget()->setMinimumWidth(option.widget()->sizeHint().width());
        options->addWidget(option.widget());
    }
    page->addWidget(group);

    auto* buttons = new QHBoxLayout;
    Command1.SetCaption("E&xit");
    buttons->addStretch(1);
    buttons->addWidget(Command1.widget());
    page->addLayout(buttons);
    Command1.On().Click = [this](int) { Unload(); };
}

void ConsAction::Form_Load() {
    // One option is chosen from the start, so closing the dialog untouched answers 1.
    Option1(0).SetValue(true);
}

void ConsAction::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode != ui::vbKeyEscape) return;
    KeyCode = 0;
    // Escape does the same as the button: it accepts the current option and does not cancel.
    Unload();
}

void ConsAction::Form_Unload(int& Cancel) {
    (void)Cancel;
    ConsignmentChoice = Option1(0).Value() ? 1 : 2;
}

int AskConsignmentAction() {
    ConsAction dialog;
    ui::ShowModal(dialog);
    // The choice is set in Form_Unload, so the form is unloaded before it is read. Another pass
    // through there would give the same answer, as the options haven't changed.
    dialog.Unload();
    return dialog.ConsignmentChoice;
}

} // namespace sales
