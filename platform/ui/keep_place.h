#pragma once
// A control that comes and goes (a run's progress line, a "completed" notice) keeps its room in
// the layout while hidden, so that nothing around it moves when it shows.
#include "controls.h"

namespace ui {

void KeepPlaceWhenHidden(Control& control);

} // namespace ui
