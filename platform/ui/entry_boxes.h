#pragma once
// Which widgets of a form are entry boxes: the ones a form opens with the focus in.
class QWidget;

namespace ui {

// A box the user types into: a text box or memo that is not read-only, or an editable combo.
bool IsEntryBox(const QWidget* w);

} // namespace ui
