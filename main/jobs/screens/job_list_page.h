#pragma once
// The page of the two job lists (available jobs; jobs / tasks): a boxed heading over the list,
// both in a fixed-pitch font so that the heading's captions stand over their columns, and a row
// of buttons under them.
#include "platform/ui/controls.h"

class QHBoxLayout;

namespace ui {
class Form;
}

namespace jobs {

// Lays out `form` as that page, the list at least width x height pixels; the empty button row,
// for the screen to fill.
QHBoxLayout* JobListPage(ui::Form& form, ui::Label& heading, ui::ListBox& list, int width, int height);

} // namespace jobs
