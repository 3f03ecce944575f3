/*
 * Edits the shared FreeText in a box of its own. Loading copies the text in, and unloading copies
 * it back and sets the opener's state, so every key that closes the form, Escape included, keeps
 * what was typed.
 */
#include "AddFreeText.h"

#include <QVBoxLayout>

#include "core/formats.h"
#include "platform/ui/vb.h"
#include "main/jobs/task_state.h"

namespace jobs {

AddFreeText::AddFreeText(ui::Form& opener) : ui::Form("AddFreeText"), opener_(opener) {
    SetCaption("Free Text");
    // The form gets keys before the text box, which lets its own handlers close it.
    KeyPreview = true;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->addWidget(Text1.widget());
    Text1.SetFontName("Courier New");
    Text1.SetFontSize(8.25);
    Text1.widget()->setMinimumWidth(460);
}

void AddFreeText::Form_Load() {
    Text1.SetText(core::Trim(FreeText));
}

void AddFreeText::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode == ui::vbKeyEscape || KeyCode == ui::vbKeyDown) {
        KeyCode = 0;
        Unload();
    }
}

void AddFreeText::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::vbKeyReturn) {
        // Zeroed so that the text box does not also act on the key.
        KeyAscii = 0;
        Unload();
    }
}

void AddFreeText::Form_Unload(int& Cancel) {
    (void)Cancel;
    FreeText = Text1.Text();
    opener_.PickListState = 4;
}

} // namespace jobs
