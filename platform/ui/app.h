#pragma once
// Program-wide services of the forms layer: event pumping, pauses, the mouse pointer, colours,
// the program folder and the help window.
#include <QColor>
#include <cstdint>
#include <string>
#include <string_view>

#include "vb.h"

namespace ui {

// Processes pending window events (long runs call it so the screen stays alive).
void DoEvents();

// A function called whenever this layer is about to let the user act: before window events are
// processed and before a message box, input box or modal form is shown. A run that keeps locks
// other desks may wait on (the table layer's read holds) lets them go there. Null for none.
void SetBeforeUserActs(void (*hook)());
void BeforeUserActs();

// DoEvents for a run's progress shown per record: at most one pass every kRunEventsPaceMs (vb.h), so
// that the progress label and Exit stay live without the window being repainted for every record (a
// repaint costs about half a millisecond on a real display, more than reading the record).
void DoRunEvents();

// While held, DoRunEvents handles nothing: a run keeping the update lock across records must not let
// the user start another update of this program meanwhile.
void HoldRunEvents(bool hold);

// A blocking pause on the calling (user interface) thread.
void Sleep(int milliseconds);

// vbHourglass while a long run is going on; vbDefault (or vbArrow) afterwards.
void SetMousePointer(int pointer);
int MousePointer();

// A colour written &H00BBGGRR (blue, green, red).
QColor VbColor(std::uint32_t bgr);

// The folder holding the running program, ending in '/'.
std::string ProgramFolder();

// For tests: ProgramFolder gives `folder` (ending in '/') instead; an empty text restores it.
void SetProgramFolderForTesting(std::string folder);

// Opens the HTML page with the base name of a help file ("corva32.hlp" -> corva32.html) from
// the program folder in a help window; a missing page is named in a message.
void ShowHelp(std::string_view helpFile);

} // namespace ui
