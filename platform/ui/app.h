#pragma once
// Program-wide services of the forms layer: event pumping, pauses, the mouse pointer, colours,
// the program folder and the help window.
#include <QColor>
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// Processes pending window events (long runs call it so the screen stays alive).
void DoEvents();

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
// the program folder in a help window. A missing page does nothing.
void ShowHelp(std::string_view helpFile);

} // namespace ui
