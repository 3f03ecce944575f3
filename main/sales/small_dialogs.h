#pragma once
// The frame the editors' small dialogs share (the freight calculator, the dispatch details): a grid
// of captioned boxes above a row with the action button at the left and the exit button at the
// right. Enter moves from box to box, and from the last box to the action button.
#include <QWidget>

#include "platform/ui/controls.h"

class QGridLayout;
class QVBoxLayout;

namespace sales {

struct DialogFrame {
    QVBoxLayout* page;
    QGridLayout* grid;
};
DialogFrame NewDialogFrame(QWidget* dialog);

// Adds the button row under the grid.
void AddDialogButtons(const DialogFrame& frame, ui::CommandButton& action, ui::CommandButton& exit);

// Enter in box `Index`: swallowed, the focus to the next box, or from `lastBox` to `action`.
void EnterMovesOn(ui::ControlArray<ui::TextBox>& boxes, int Index, int lastBox, ui::CommandButton& action,
                  int& KeyAscii);

} // namespace sales
