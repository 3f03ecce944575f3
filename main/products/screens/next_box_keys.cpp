/*
 * Both handlers zero their key so that it is not processed further, then let MoveOn look up the
 * target in the editor's table.
 */
#include "next_box_keys.h"

#include <QWidget>

#include "platform/ui/controls.h"
#include "platform/ui/vb.h"

namespace products {
namespace {

void MoveOn(const NextBoxes& editor, int Index) {
    // A box beyond the table's end keeps the focus, as kStay does below, though its key is still
    // used up.
    if (Index < 0 || static_cast<size_t>(Index) >= editor.next.size()) return;
    const int next = editor.next[static_cast<size_t>(Index)];
    if (next >= 0)
        editor.boxes(next).SetFocus();
    else if (next == kToSave)
        editor.save.SetFocus();
}

} // namespace

void NextBoxOnDown(const NextBoxes& editor, int Index, int& KeyCode) {
    if (KeyCode != ui::vbKeyDown) return;
    KeyCode = 0;
    MoveOn(editor, Index);
}

void NextBoxOnEnter(const NextBoxes& editor, int Index, int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) return;
    KeyAscii = 0;
    MoveOn(editor, Index);
}

} // namespace products
