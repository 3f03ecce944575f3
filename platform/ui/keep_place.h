#pragma once
// Controls that keep their room in a window whatever they show, so that nothing around them moves
// and the window never grows as the screen is used.
#include "controls.h"

namespace ui {

// A control that comes and goes (a run's progress line, a "completed" notice) keeps its room in
// the layout while hidden.
void KeepPlaceWhenHidden(Control& control);

// A label whose text changes as the screen is used (a party's address, a status line) has the
// room of `characters` average characters on `lines` lines from the start, its text wrapped at
// words on more than one line; a longer text is cut short instead of growing the window. Call it
// after the label's font is set.
void ReserveRoom(Label& label, int characters, int lines = 1);

// The same for a label that shows what a clerk typed into a record (a name, an address), which
// may be all capitals, wider than average characters: the room of `characters` capitals a line.
void ReserveRoomForCapitals(Label& label, int characters, int lines = 1);

} // namespace ui
