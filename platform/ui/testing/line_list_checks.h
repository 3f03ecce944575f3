#pragma once
// What every editor of a list of lines does with its list, checked through the real form: a click
// on the line highlighted already loads it again, over what was typed since; a Delete takes the
// selected line and leaves no line selected, so that a second Delete takes none the boxes never
// showed.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "ui_driver.h"

namespace ui::testing {

// What the editor's boxes show.
using ShownBoxes = std::function<std::vector<std::string>()>;

// Clicks line `line` of `lines` and checks that the boxes show `loaded`; runs `typeOver` (which
// types over the boxes, or adds the line, and leaves the line highlighted) and clicks the line
// again: the boxes show `loaded` once more.
void ExpectEveryClickLoads(UiDriver& ui, ListBox& lines, int line, const ShownBoxes& boxes,
                           const std::vector<std::string>& loaded, const std::function<void()>& typeOver);

// With a line selected, `deleteButton` takes it and leaves no line selected; pressed again it
// takes none, after the message `nothingSelected` when the editor says one.
void ExpectDeleteLeavesNoneSelected(UiDriver& ui, ListBox& lines, CommandButton& deleteButton,
                                    const std::string& nothingSelected = {});

} // namespace ui::testing
