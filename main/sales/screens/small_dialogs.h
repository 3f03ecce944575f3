#pragma once
// The frame the editors' small dialogs share (the freight calculator, the dispatch details): a grid
// of captioned boxes above a row with the action button at the left and the exit button at the
// right.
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

} // namespace sales
