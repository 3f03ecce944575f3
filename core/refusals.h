#pragma once
// A screen's load or a control's run given up once the user has been told (a table it needs is
// held by another workstation's run): thrown by the engine's table access while the screens say
// one is under way (core::ScreenLoadUnderWay, core::ControlRunUnderWay), caught by the forms layer,
// which gives them in `ui` too (platform/ui/load_refused.h).

namespace core {

struct LoadRefused {};
struct RunRefused {};

} // namespace core
