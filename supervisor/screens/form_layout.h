#pragma once
// The common frame of the supervisor's editor forms: a page with even margins, a grid of labelled
// boxes, and the buttons in a row at its foot.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <initializer_list>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace supervisor {

inline QVBoxLayout* EditorPage(ui::Form& form) {
    auto* page = new QVBoxLayout(&form);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);
    return page;
}

inline QGridLayout* BoxGrid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    return grid;
}

// The buttons right-aligned, in the order given.
inline void AddButtonRow(QVBoxLayout* page, std::initializer_list<ui::CommandButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (ui::CommandButton* button : buttons)
        row->addWidget(button->widget());
    page->addLayout(row);
}

} // namespace supervisor
