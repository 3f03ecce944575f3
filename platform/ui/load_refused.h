#pragma once
// A screen that cannot open (a table it needs is held by another workstation's run) gives its
// loading up by throwing LoadRefused from within Form_Load, once the user has been told: the form
// is left unloaded and is not shown, and whoever opened it goes on. Thrown only while
// LoadUnderWay() is not 0, so that it never crosses an event loop.
#include <functional>

#include "core/refusals.h"

namespace ui {

using core::LoadRefused;

// The load of a form under way on this call stack (a number of its own for each load), or 0:
// none, or a form's event loop runs above it.
long LoadUnderWay();

// The same for a control's event (a button's click, a key, a timer): its run is given up by
// throwing RunRefused once the user has been told, and the program goes on. Loads and runs draw
// their numbers from one count, so that of the two under way the greater is the one nearer.
using core::RunRefused;
long RunUnderWay();

// Runs `event` as a control's event that may be given up with RunRefused.
void RunEvent(const std::function<void()>& event);

// While an event loop runs above a load or a run (a modal form, a message box), none is under way
// for what its events do: nothing thrown there crosses the loop.
class NoLoadUnderWay {
  public:
    NoLoadUnderWay();
    ~NoLoadUnderWay();
    NoLoadUnderWay(const NoLoadUnderWay&) = delete;
    NoLoadUnderWay& operator=(const NoLoadUnderWay&) = delete;

  private:
    long outerLoad_, outerRun_;
};

} // namespace ui
