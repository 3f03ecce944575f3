#pragma once
// What the searches by text and product group share (the product search, the task searches): the
// group list, the row of the two texts and the group, and the buttons.
#include "platform/ui/controls.h"

class QHBoxLayout;

namespace products {

// "All Groups", then every group of slot 3 in the order of its selected tag, with entry
// `selected` chosen (the first when there is no such entry).
void FillGroupList(ui::ComboBox& groups, int selected);

// labels(0) texts(0) labels(1) texts(1) labels(2) groups ("Contains" .. "and" .. "Group" ..) in
// one row; the two texts 160 pixels wide, the group list a drop-down list taking the room left.
QHBoxLayout* GroupSearchRow(ui::ControlArray<ui::Label>& labels, ui::ControlArray<ui::TextBox>& texts,
                            ui::ComboBox& groups);

// "&Search", "&Print Found List" and "Bac&k" at the right end of `row`.
void AddSearchButtons(QHBoxLayout* row, ui::CommandButton& search, ui::CommandButton& print, ui::CommandButton& back);

} // namespace products
