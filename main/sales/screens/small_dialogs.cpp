/*
 * Builds the Qt layouts of small dialogs: a vertical page, a grid and a button row.
 */
#include "small_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sales {

// The grid comes back unattached: the caller adds it to `page` before calling AddDialogButtons, so
// the buttons land beneath it.
DialogFrame NewDialogFrame(QWidget* dialog) {
    auto* page = new QVBoxLayout(dialog);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    return {page, grid};
}

void AddDialogButtons(const DialogFrame& frame, ui::CommandButton& action, ui::CommandButton& exit) {
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(action.widget());
    buttons->addStretch(1);
    buttons->addWidget(exit.widget());
    frame.page->addLayout(buttons);
}

} // namespace sales
