#pragma once
// A screen's load or a control's run given up once the user has been told (a table it needs is
// held by another workstation's run): thrown by the engine's table access while the screens say
// one is under way (core::ScreenLoadUnderWay, core::ControlRunUnderWay), caught by the forms layer,
// which gives them in `ui` too (platform/ui/load_refused.h).

namespace core {

struct LoadRefused {};
struct RunRefused {};

// Closes, as they stand, the numbered files (numbered_files.h) opened within the screen load or
// control's run `opener`, or one begun within it, the update lock's file aside: a load or run given
// up never comes back to close them.
void CloseFilesOpenedWithin(long opener);

} // namespace core
